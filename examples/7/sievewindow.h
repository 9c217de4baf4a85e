// Example 7, "Решето Эратосфена": the shared window with this example's
// inputs and jobs. The grid mode sieves up to 10 000 and hands the passes to
// the animated grid below the result; the count mode runs the segmented,
// threaded π(N) up to 10¹² and lists the last primes below N.
#pragma once

#include "estimate.h"
#include "examplewindow.h"

#include <cstdint>
#include <optional>

namespace example7 {
frame::ExampleWindow *makeWindow(QWidget *parent = nullptr);

// The cost of counting the primes up to n on `threads` threads: its growth
// law (numtheory::primePiWork) with one constant per number of threads that
// run at once; nothing outside the count's range.
std::optional<frame::CostQuery> countCost(std::uint64_t n, unsigned threads);
// The count on small bounds, for the terms of `query`.
QList<std::pair<QString, frame::CostSample>> calibrateCount(const frame::CostQuery &query);
} // namespace example7
