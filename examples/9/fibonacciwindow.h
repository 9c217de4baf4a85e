// Example 9, "Генерация последовательности Фибоначчи": the shared window with
// this example's inputs and job. The job makes the table of the first
// numbers, F(n) by fast doubling (checked against GMP's mpz_fib_ui and turned
// into decimal on the worker thread), and the Pisano period π(m).
#pragma once

#include "estimate.h"
#include "examplewindow.h"

#include <cstddef>

namespace example9 {
frame::ExampleWindow *makeWindow(QWidget *parent = nullptr);

// The cost of a run: F(index) by doubling and its decimal digits (b·log²b
// for b bits, the divide and conquer of the conversion on top of fast
// products), and the table of the first `count` numbers (count², numbers
// of up to 0.21·count digits added and written out).
frame::CostQuery runCost(std::size_t count, unsigned long index);
// The job itself on small sizes, for the terms of `query`.
QList<std::pair<QString, frame::CostSample>> calibrateRun(const frame::CostQuery &query);
} // namespace example9
