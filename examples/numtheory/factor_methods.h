// The splitting methods behind factorize(), callable one at a time (the
// tests and the benchmark drive each alone).
//
// rhoBrent() costs about √p iterations for the smallest prime p of n, one
// modular squaring and one multiplication each, and a gcd per batch of 128.
// ecmRun() runs curves of one bound level: stage 1 is about 1.44·B1 ladder
// steps of 11 modular multiplications, stage 2 about two multiplications per
// prime up to B2.
#pragma once

#include "numtheory/factor.h"

#include <cstdint>
#include <vector>

namespace numtheory {

// One run of Brent's rho on n > 3 with x ↦ x² + c, from x_0 = 2, for at
// most budget iterations; a prime n gives no divisor, and so do, almost
// always, c = 0 and c ≡ −2 (mod n), whose maps are degenerate (factorize()
// skips them). progress is checked and reported once per batch (a caller
// that runs rho as one stage passes Progress::part). Throws
// std::invalid_argument for n ≤ 3.
RhoStep rhoBrent(const mpz_class &n, unsigned long c, std::uint64_t budget,
                 const Progress &progress = {});

// A bound level of ECM: B1, B2 and the number of curves that find a factor
// of about `digits` digits with good probability.
struct EcmLevel
{
    unsigned digits;
    std::uint64_t b1;
    std::uint64_t b2;
    std::uint64_t curves;
};

// The levels in increasing size (15, 20, …, 40 digits).
const std::vector<EcmLevel> &ecmLevels();

// Stage 1 and stage 2 on the curve with parameter sigma ≥ 6, for an odd
// n > 3 and 1 ≤ b1 ≤ b2 (throws std::invalid_argument otherwise). Returns
// the curve's record (stage 0 and divisor 0 when it found nothing).
EcmCurve ecmCurve(const mpz_class &n, std::uint64_t sigma, std::uint64_t b1, std::uint64_t b2);

// Runs up to level.curves curves on an odd n > 3 (throws
// std::invalid_argument otherwise), with sigmas drawn from seed, on
// `threads` threads (0: all cores), until one finds a proper divisor. Each
// finished curve reports the share of the level's curves done; every thread
// checks progress for cancellation, and Cancelled is thrown here once all
// have stopped.
EcmStep ecmRun(const mpz_class &n, const EcmLevel &level, std::uint64_t seed, unsigned threads,
               const Progress &progress = {});

} // namespace numtheory
