// Example 6, "Простые множители": the shared window with this example's
// inputs and job. The job factors n (trial division, rho, ECM, the
// probable-prime test), then writes the canonical form, τ(n), σ(n), φ(n),
// the table of factors with the method that found each, and the trace.
#pragma once

#include "estimate.h"
#include "examplewindow.h"

#include <gmpxx.h>

#include <optional>

namespace example6 {
frame::ExampleWindow *makeWindow(QWidget *parent = nullptr);

// The growth law of the quadratic sieve on a d-digit part, L(N)^0.7 with
// L(N) = exp(√(ln N · ln ln N)): the sieve's cost depends on the part's
// length alone (parts shorter than 20 digits count as 20).
double sieveWork(double digits);
// The cost of factoring n: the small primes divided out first (cheap, on
// the GUI thread), then the part left decides. A prime, or nothing left:
// an instant. A composite part the sieve takes (up to 100 digits): a bound,
// the time if it is a product of two primes of equal length. A longer one:
// nothing, since what ECM finds there depends on factors nobody knows yet.
std::optional<frame::CostQuery> factorCost(const mpz_class &n);
// The whole factorisation of two hard products of two primes, for the
// terms of `query`.
QList<std::pair<QString, frame::CostSample>> calibrateFactor(const frame::CostQuery &query);
} // namespace example6
