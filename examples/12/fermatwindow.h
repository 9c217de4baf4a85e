// Example 12, "Поиск множителей методом Ферма": the shared window with this
// example's inputs and job. The job splits off the powers of 2, runs the
// method on the odd part and on every factor it finds, and writes each
// run's table of x, x² − m and whether it is a square, with the count of
// steps a part stopped at the limit would need.
#pragma once

#include "estimate.h"
#include "examplewindow.h"

#include <gmpxx.h>

#include <cstdint>
#include <optional>

namespace example12 {
frame::ExampleWindow *makeWindow(QWidget *parent = nullptr);

// The cost of the method on n with at most `limit` steps a run: steps times
// the length of the odd part in limbs (each step an addition and a square
// test). For a prime odd part the steps are known exactly (up to the split
// 1·m or the limit); for a composite one the limit is a bound, reached when
// its factors are far apart. A composite stopped by the limit is then
// searched for factors by the elliptic-curve method, which the estimate
// leaves out. Nothing for n < 2.
std::optional<frame::CostQuery> fermatCost(const mpz_class &n, std::uint64_t limit);
// Runs of the method on primes of two lengths, for the terms of `query`.
QList<std::pair<QString, frame::CostSample>> calibrateFermat(const frame::CostQuery &query);
} // namespace example12
