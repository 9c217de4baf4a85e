// Lenstra's elliptic-curve method (ECM) through the GMP-ECM library: curves
// one at a time, with the record of each that a trace shows.
//
// Contract: ecmCurve() runs one curve on n: stage 1 multiplies a point by
// every prime power up to B1, stage 2 (GMP-ECM's, with fast polynomial
// arithmetic) allows one more prime up to at least B2. A curve finds the
// prime p of n when its group order modulo p has no prime factor above B1
// but one up to B2. ecmRun() runs up to level.curves curves of one level on
// `threads` threads, curve by curve, until one gives a proper divisor; the
// curves' σ are drawn from the seed, so a run is repeatable (the curve is
// the same with the `ecm` program's -sigma param:σ). ecmLevels() are the
// levels in increasing size: B1 and the expected number of curves from
// GMP-ECM's table of optimal bounds, B2 its default for that B1
// (ecmDefaultB2()).
//
// Cost: a curve costs about 1.44·B1 point operations of stage 1 (some 10
// modular multiplications each, with GMP-ECM's batch arithmetic) and a stage
// 2 of about half that; so roughly linear in B1, and growing with the size
// of n as a modular multiplication does. Whole levels, measured by
// bench_factor (EcmLevel/<digits>/<size of n>), are quoted in factor.h, where
// they set the depth of the pretest before the quadratic sieve.
//
// Failure: std::invalid_argument for an even n or n ≤ 3, and for σ or B1, B2
// out of range; std::runtime_error when GMP-ECM reports an error. Every
// thread checks progress between curves and GMP-ECM checks it within a
// curve (in batch mode only in stage 2, hence ecmParamFor()), so Cancelled
// is thrown here within about a tenth of a second of progress being
// cancelled.
#pragma once

#include "numtheory/progress.h"

#include <gmpxx.h>

#include <cstdint>
#include <vector>

namespace numtheory {

// GMP-ECM's parametrisations of the curve from σ.
enum class EcmParam
{
    Suyama = 0, // By² = x³ + Ax² + x with Suyama's u = σ² − 5, v = 4σ; 6 ≤ σ < 2^32
    Batch = 1,  // A = 4σ²/2^64 − 2 mod n, x₀ = 2, stage 1 in batch mode; 2 ≤ σ < 2^32
};

// One elliptic curve of a run.
struct EcmCurve
{
    std::uint64_t index = 0; // number of the curve in the run, from 1
    std::uint64_t sigma = 0;
    EcmParam param = EcmParam::Batch;
    int stage = 0;     // 0: nothing found; 1 or 2: the stage that found divisor
    mpz_class divisor; // a proper divisor of n, or 0
};

// A batch of curves on n with the bounds B1 (stage 1) and B2 (stage 2),
// chosen to find factors of about `digits` digits.
struct EcmStep
{
    mpz_class n;
    unsigned digits = 0;
    std::uint64_t b1 = 0;
    std::uint64_t b2 = 0;
    EcmParam param = EcmParam::Batch;
    std::uint64_t curvesPlanned = 0;
    std::uint64_t curvesRun = 0;  // curves that ran to the end
    std::vector<EcmCurve> curves; // the first curves and the one that succeeded
    mpz_class divisor;            // a proper divisor of n, or 0
};

inline constexpr std::size_t kEcmTraceCurves = 8;

// A level of ECM: B1, B2 and the number of curves that find a factor of
// `digits` digits with probability about 1 − 1/e.
struct EcmLevel
{
    unsigned digits;
    std::uint64_t b1;
    std::uint64_t b2;
    std::uint64_t curves;
};

// The levels in increasing size (15, 20, …, 45 digits).
const std::vector<EcmLevel> &ecmLevels();

// The parametrisation ecmRun() takes for b1 on an n of `digits` digits: the
// batch one, 1.1 to 1.5 times faster, while a curve's stage 1, which does
// not stop early in batch mode, lasts a few hundredths of a second (B1 up
// to 50 000 at 60 digits, less on a longer n, as B1·(digits/60)^1.5);
// Suyama's beyond.
EcmParam ecmParamFor(std::uint64_t b1, std::size_t digits);

// GMP-ECM's default stage 2 bound for b1: (11/6 · B1)^1.43, rounded.
std::uint64_t ecmDefaultB2(std::uint64_t b1);

// Stage 1 and stage 2 on one curve, for an odd n > 3, 1 ≤ b1 ≤ b2 and σ in
// the range of param (throws std::invalid_argument otherwise). Returns the
// curve's record, index 0 (stage 0 and divisor 0 when it found nothing).
EcmCurve ecmCurve(const mpz_class &n, std::uint64_t sigma, std::uint64_t b1, std::uint64_t b2,
                  EcmParam param = EcmParam::Batch);

// Runs up to level.curves curves on an odd n > 3 (throws
// std::invalid_argument otherwise), with σ drawn from seed, on `threads`
// threads (0: all cores), until one finds a proper divisor. Each finished
// curve reports the share of the level's curves done.
EcmStep ecmRun(const mpz_class &n, const EcmLevel &level, std::uint64_t seed, unsigned threads,
               const Progress &progress = {});

} // namespace numtheory
