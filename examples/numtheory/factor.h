// Factoring integers into primes, with the trace of how each factor was found.
//
// factorize() removes the primes below FactorOptions::trialBound by trial
// division, then takes the parts left one by one. A part that passes the
// strong probable-prime test (primality.h) is a factor; a composite one is
// first tried as a perfect power, and then
//   - from 30 up to FactorOptions::sieveDigits digits (100 by default, 110 at
//     most) gets a short run of Pollard's rho in Brent's form, from 60 digits
//     a short run of Lenstra's elliptic-curve method (factors up to 15
//     digits; 20 from 75 digits), and then the quadratic sieve (siqs.h),
//     which always splits it, at a cost set by the size of the part alone;
//   - of any other size gets rho for up to FactorOptions::rhoIterations
//     steps, then ECM (Montgomery curves, Suyama's parametrisation, a
//     two-stage search) level by level up to FactorOptions::ecmDigits-digit
//     factors.
// A divisor found splits the part in two and both pieces go back into the
// queue; a prime found is divided out of every part still waiting.
//
// Cost: trial division is about the number of primes below the bound (6542
// below the default 65 536); rho needs about √p steps for a prime factor p;
// ECM's cost grows with the size of the factor, not of n (a 12-digit factor
// of a 30-digit number: some 27 ms on one thread, Split12Ecm in
// bench/bench_factor); the sieve's with the size of the part. Whole
// factorisations of a product of two primes of equal length
// (bench/factor_vs_gp.sh, one run on a shared 15-core machine under a load
// of about 7), on all cores and on one thread: 40 digits 0.06 s and 0.07 s,
// 50 digits 0.14 s and 0.6 s, 60 digits 1.0 s and 4.6 s, 70 digits 7 s and
// 50 s. The curves and the sieve run on FactorOptions::threads threads.
//
// Failure: factorize() throws std::invalid_argument for n < 1 and Cancelled
// when progress is cancelled; the sieve's std::runtime_error, should it find
// no proper divisor (siqs.h), passes through. A part that no method split
// within the limits, or one longer than FactorOptions::maxPartDigits (not
// even tested then), is reported as Unsplit and composite, never as prime.
#pragma once

#include "numtheory/progress.h"
#include "numtheory/siqs.h"

#include <gmpxx.h>

#include <cstdint>
#include <variant>
#include <vector>

namespace numtheory {

// How a factor was found.
enum class FactorMethod
{
    TrialDivision,  // a prime below FactorOptions::trialBound
    PerfectPower,   // the base of a perfect power m = b^k
    PollardRho,     // split off by Pollard's rho (Brent's form)
    Ecm,            // split off by Lenstra's elliptic-curve method
    QuadraticSieve, // split off by the self-initialising quadratic sieve
    ProbablePrime,  // what was left after splitting passed the probable-prime test
    Unsplit,        // a composite part that no method split within the limits, or a
                    // part longer than FactorOptions::maxPartDigits, not tested
};

struct Factor
{
    mpz_class value;       // a prime, or (method == Unsplit) a composite
    unsigned exponent = 1; // value^exponent divides n exactly
    FactorMethod method = FactorMethod::ProbablePrime;
    bool composite = false; // true only for an unsplit part (not prime as far as is known)
    bool proven = false;    // primality is certain (small, or proven by the test)
    int step = -1;          // index into Factorization::trace of the step that found it
};

// Trial division of n by the primes below bound.
struct TrialDivisionStep
{
    mpz_class n;
    std::uint32_t bound = 0;
    std::uint64_t primesTried = 0;
    std::vector<std::pair<std::uint32_t, unsigned>> found; // prime, exponent
    mpz_class cofactor;                                    // n without those primes
    std::uint32_t stoppedAt = 0; // the first prime not tried, p² > cofactor: the cofactor
                                 // is then 1 or prime (0: the division ran to the bound)
};

// m = root^exponent with the largest such exponent.
struct PerfectPowerStep
{
    mpz_class n;
    mpz_class root;
    unsigned exponent = 1;
};

// The verdict of the probable-prime test on one part.
struct PrimalityStep
{
    mpz_class n;
    bool prime = false;  // passed the test
    bool proven = false; // and is certainly prime
};

// One iteration of rho: x_i = x_{i-1}² + c mod n, and y, the value saved at
// the last power of two; compared tells whether |x_i − y| entered the product.
struct RhoRow
{
    std::uint64_t i = 0;
    mpz_class x;
    mpz_class y;
    bool compared = false;
};

// One run of rho on n with the map x ↦ x² + c, starting from x_0 = 2.
struct RhoStep
{
    mpz_class n;
    unsigned long c = 1;
    std::uint64_t iterations = 0; // up to last.i when a gcd exceeded 1
    std::uint64_t gcds = 0;       // gcd(∏|x − y|, n) computations
    std::vector<RhoRow> rows;     // the first iterations (at most kRhoTraceRows)
    RhoRow last;                  // when a gcd exceeded 1: the iteration that brought it in
    mpz_class divisor;            // a proper divisor of n, or 0 when the run failed
    bool cycleClosed = false;     // failed because the sequence closed its cycle mod n
};

inline constexpr std::size_t kRhoTraceRows = 12;

// One elliptic curve: By² = x³ + Ax² + x with Suyama's parameter sigma.
struct EcmCurve
{
    std::uint64_t index = 0; // number of the curve in the run, from 1
    std::uint64_t sigma = 0;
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
    std::uint64_t curvesPlanned = 0;
    std::uint64_t curvesRun = 0;
    std::vector<EcmCurve> curves; // the first curves and the one that succeeded
    mpz_class divisor;            // a proper divisor of n, or 0
};

inline constexpr std::size_t kEcmTraceCurves = 8;

using FactorStep =
    std::variant<TrialDivisionStep, PerfectPowerStep, PrimalityStep, RhoStep, EcmStep, SiqsStep>;

struct FactorOptions
{
    std::uint32_t trialBound = 65536;       // primes below this divide by trial (3 at least)
    std::uint64_t rhoIterations = 1u << 18; // rho's budget per part (0: no rho)
    unsigned ecmDigits = 25;                // ECM looks for factors up to this size (0: no ECM)
    unsigned sieveDigits = 100; // parts of 30 up to this many digits (at most 110) go to the
                                // quadratic sieve (0: none)
    unsigned threads = 0;       // ECM and sieve threads; 0: all cores
    std::uint64_t seed = 1;     // picks rho's constants and ECM's sigmas
    // A part left after trial division with more decimal digits than this
    // (counted exactly) is only taken apart as a perfect power; otherwise
    // it is left Unsplit without a primality test, which on a number of
    // many thousand digits would take minutes. 0: no limit.
    std::size_t maxPartDigits = 0;
    // A part longer than maxPartDigits but of at most this many digits still
    // gets the probable-prime test (a few modular powers: some 50 ms at 1000
    // digits), so that a prime is named as one and not left unsplit.
    std::size_t testDigits = 0;
};

struct Factorization
{
    mpz_class n;
    std::vector<Factor> factors; // ascending by value; n = ∏ value^exponent
    std::vector<FactorStep> trace;

    // Every factor is prime (no Unsplit part).
    bool complete() const;
};

// Factors n ≥ 1 (1 has no factors). Throws std::invalid_argument for n < 1
// and Cancelled when progress is cancelled.
Factorization factorize(const mpz_class &n, const Progress &progress = {},
                        FactorOptions options = {});

// Arithmetic functions from a complete factorisation: the number of
// divisors τ(n), their sum σ(n) and Euler's φ(n). Throw std::invalid_argument
// when the factorisation has an unsplit part.
mpz_class divisorCount(const Factorization &f);
mpz_class divisorSum(const Factorization &f);
mpz_class eulerPhi(const Factorization &f);

} // namespace numtheory
