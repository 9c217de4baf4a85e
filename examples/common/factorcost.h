// The cost of factoring a number with numtheory::factorize at its default
// methods and depth, as examples 6 and 11 run it: the growth law of the
// quadratic sieve, the query a window's estimate asks for a number, and the
// calibration on two hard products.
//
// Cost: the query divides out the primes below 2000 and makes one probable-
// prime test (cheap, on the GUI thread); the calibration factors a 50- and a
// 54-digit product of two primes, a few tenths of a second in all.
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
// searches a part of more than 100 digits (after the small primes), which no
// law predicts. PartOfJob: other terms follow, and such a part is left
// unsplit (FactorOptions::maxPartDigits = 100), so it costs nothing.
enum class FactorJob { Alone, PartOfJob };

// The cost of factoring n under the fit `key`: the small primes divided out
// first, then the part left decides. A prime, or nothing left: an instant,
// one term of the law's least work when the factoring is alone, no term as
// part of a job (so that the many quick runs of such a job do not crowd the
// calibration's samples out of the fit). A composite part the sieve takes
// (up to 100 digits): a bound, the time if it is a product of two primes of
// equal length. A longer one: nothing when alone, no term as part of a job.
// Nothing for n < 2.
std::optional<CostQuery> factorCost(const mpz_class &n, const QString &key, FactorJob job);

// The whole factorisation of two hard products of two primes, each sample
// under `key`.
QList<std::pair<QString, CostSample>> calibrateFactoring(const QString &key);

} // namespace frame
