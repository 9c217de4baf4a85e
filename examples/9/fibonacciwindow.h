// Example 9, "Генерация последовательности Фибоначчи": the shared window with
// this example's inputs and job. The job makes the table of the first
// numbers, F(n) by fast doubling (checked against GMP's mpz_fib_ui and turned
// into decimal on the worker thread), and the Pisano period π(m).
#pragma once

#include "examplewindow.h"

namespace example9 {
frame::ExampleWindow *makeWindow(QWidget *parent = nullptr);
}
