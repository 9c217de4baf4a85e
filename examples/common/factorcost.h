// The cost of factoring a number with numtheory::factorize at its default
// methods, as examples 6 and 11 run it: the growth law of the quadratic
// sieve, the bound of the elliptic-curve search on a part too long for the
// sieve, the query a window's estimate asks for a number, and the
// calibrations.
//
// Cost: the query divides out the primes below 2^16 (as trial division
// does) and makes one probable-prime test (cheap, on the GUI thread); the
// sieve's calibration factors a 50- and a 54-digit product of two primes, a
// few tenths of a second in all; the curves' runs one curve a thread on a
// 110- and a 220-digit prime, and a short run of rho on each, about as long.
#pragma once

#include "estimate.h"

#include <gmpxx.h>

#include <optional>

namespace frame {

// The growth law of the quadratic sieve on a d-digit part, L(N)^0.8 with
// L(N) = exp(√(ln N · ln ln N)): the sieve's cost depends on the part's
// length alone (parts shorter than 20 digits count as 20). The exponent is
// measured from 50 to 70 digits (bench_estimate 6): 0.75 on all cores, 0.9
// on two, where fewer threads share the longer sieves.
double sieveWork(double digits);

// Where the factoring stands in the run. Alone: it is the whole job, and ECM
// searches a part of more than 100 digits (after the small primes) through
// its whole schedule of levels unless it finds a divisor. PartOfJob: other terms follow, and such a part is left
// unsplit (FactorOptions::maxPartDigits = 100), so it costs nothing.
enum class FactorJob { Alone, PartOfJob };

// The cost of factoring n under the fit `key`: the small primes divided out
// first, then the part left decides. A prime, or nothing left: an instant,
// one term of the law's least work when the factoring is alone, no term as
// part of a job (so that the many quick runs of such a job do not crowd the
// calibration's samples out of the fit). A composite part the sieve takes
// (up to 100 digits): a bound, the time if it is a product of two primes of
// equal length. A longer one, alone: with ecmDigits > 0 the bound of rho's
// budget and all of ECM's levels up to ecmDigits-digit factors (ecmCost),
// nothing with 0 or for a perfect power (split before any curve); as part
// of a job, no term. Nothing for n < 2.
std::optional<CostQuery> factorCost(const mpz_class &n, const QString &key, FactorJob job,
                                    unsigned ecmDigits = 0);

// The work of one modular multiplication on a part of `digits` digits, in
// the unit of the curves' and rho's laws: l² + 100 for l limbs of 64 bits,
// schoolbook products with a fixed part for the call (a curve per B1 costs
// 2.4·10⁻⁶ s at 101 digits and 5.5·10⁻⁵ s at 1000 on the development
// machine, 1.9·10⁻⁸·(l² + 100) within 15 %).
double mulWork(double digits);

// The bound of the search on a part of more than 100 digits, the terms
// `prefix`/rho (rho's budget of FactorOptions::rhoIterations steps on one
// thread, mulWork each) and `prefix`/ecm (every curve of every level up to
// ecmDigits, (B1 + 700)·mulWork each, the curves of a level rounded up to
// a whole number of rounds on all threads), with its condition.
CostQuery ecmCost(double digits, unsigned ecmDigits, const QString &prefix);

// The whole factorisation of two hard products of two primes, each sample
// under `key`.
QList<std::pair<QString, CostSample>> calibrateFactoring(const QString &key);

// One round of curves of the 15-digit level (a curve a thread) and a short
// run of rho, on a 110- and a 220-digit prime, under `prefix`/ecm and
// `prefix`/rho.
QList<std::pair<QString, CostSample>> calibrateEcm(const QString &prefix);

} // namespace frame
