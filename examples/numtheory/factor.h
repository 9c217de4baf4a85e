// Factoring integers into primes, with the trace of how each factor was found.
//
// factorize() removes the primes below FactorOptions::trialBound by trial
// division, then takes the parts left one by one. A part that passes the
// strong probable-prime test (primality.h) is a factor; a composite one is
// first tried as a perfect power, and then
//   - from 30 up to FactorOptions::sieveDigits digits (100 by default, 110 at
//     most) gets a short run of Pollard's rho in Brent's form (rho.h), the
//     ECM pretest, and then the quadratic sieve (siqs.h), which always
//     splits it, at a cost set by the size of the part alone;
//   - of any other size gets rho for up to FactorOptions::rhoIterations
//     steps, then ECM (ecm_engine.h, GMP-ECM's curves) level by level up
//     to FactorOptions::ecmDigits-digit factors.
// A divisor found splits the part in two and both pieces go back into the
// queue; a prime found is divided out of every part still waiting.
//
// The pretest is chosen by cost: ECM's levels (15, 20, 25, … digits) run in
// increasing size while the level's digits stay within a third of the
// part's and the planned cost of all the levels so far (every curve run to
// its end) stays within kPretestShare of the sieve's predicted time. Both
// costs come from a model measured with bench_factor (EcmLevel, SieveOneThread;
// the figures are beside the model in factor.cpp); only their ratio counts.
// The depths that come out, for parts of d digits:
//     d:      30–52  53–64  65–77  78–89  90–104  105–110
//     depth:    —     15     20     25     30      35
// (2/9 to 1/3 of the digits from 53 on; FactorOptions::ecmDigits caps the
// depth, at 25 by default). A 20-digit prime times a 50-digit one is split
// by the pretest's 20-digit level, not by the sieve: bench_factor_cli took
// 0.9 s and 0.15 s on two such products on one core, 0.09 s and 0.07 s on
// all cores, where the build without the pretest, run beside it, took 22 s
// on each on one core and 2.6 s and 2.9 s on all.
//
// Cost: trial division is about the number of primes below the bound (6542
// below the default 65 536); rho needs about √p steps for a prime factor p;
// ECM's cost grows with the size of the factor, not of n; the sieve's with
// the size of the part. Whole factorisations of a product of two primes of
// equal length about double their time every three digits, on one core and
// on all; bench/factor_vs_peers.sh measures them beside PARI/GP and FLINT,
// and bench_factor times the parts. The curves and the sieve run on
// FactorOptions::threads threads.
//
// Failure: factorize() throws std::invalid_argument for n < 1 and Cancelled
// when progress is cancelled; the sieve's std::runtime_error, should it find
// no proper divisor (siqs.h), and GMP-ECM's (ecm_engine.h) pass through. A
// part that no method split within the limits, or one longer than
// FactorOptions::maxPartDigits (not even tested then), is reported as
// Unsplit and composite, never as prime.
#pragma once

#include "numtheory/ecm_engine.h"
#include "numtheory/progress.h"
#include "numtheory/rho.h"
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

// The share of the sieve's predicted time that the ECM pretest may cost.
inline constexpr double kPretestShare = 0.2;

// The plan of the ECM pretest before the quadratic sieve: the depth it runs
// to, chosen by cost (see the top of this file).
struct PretestStep
{
    mpz_class n;
    std::size_t digits = 0;   // of n
    unsigned depth = 0;       // ECM's levels up to factors of this size run (0: none)
    unsigned depthLimit = 0;  // a third of the digits, and no more than ecmDigits
    double shareLimit = 0.0;  // the share of the sieve's time they may cost (kPretestShare)
    double costShare = 0.0;   // their curves' planned cost as a share of the sieve's
    unsigned nextDepth = 0;   // the next level, left out (0: none left)
    double nextShare = 0.0;   // what the levels up to it would cost, as a share
};

using FactorStep = std::variant<TrialDivisionStep, PerfectPowerStep, PrimalityStep, RhoStep,
                                PretestStep, EcmStep, SiqsStep>;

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
