// The self-initialising quadratic sieve: a proper divisor of a composite n
// from many congruences (Ax + B)² ≡ A·Q(x) (mod n) whose right sides factor
// over a base of small primes.
//
// The method multiplies n by a small multiplier k (Knuth–Schroeppel) so
// that many small primes are quadratic residues of kn, and takes as factor
// base the primes p with (kn/p) = 1 below a bound chosen by the size of n.
// Each polynomial Q(x) = Ax² + 2Bx + C with B² − kn = AC has A a product of
// s factor-base primes near √(2kn)/M; the 2^(s−1) values of B that square to
// kn modulo A are walked in Gray-code order, each step a single addition per
// root. Every polynomial is sieved over −M ≤ x < M in blocks that fit the
// first-level cache, by adding approximate logarithms; the largest primes go
// through buckets. A value whose logarithm sum comes close to log|Q(x)| is
// divided by the primes that hit it; it is a relation when what is left is
// 1 (full), a prime below the large-prime bound (partial) or, from 68
// digits of k·n on, a product of two such primes, split by rho (a double
// partial). The partials are the edges of a graph on the large primes and
// 1; each cycle in it multiplies to a relation in which every large prime
// is squared (two partials with the same large prime are the shortest),
// and union–find counts the cycles as the partials come in. Once there are more
// relations than primes, structured Gaussian elimination (singletons,
// merges of light columns) and dense elimination over GF(2) give subsets
// whose products are squares, x² ≡ y² (mod n), and gcd(x − y, n) splits n
// with probability at least 1/2 each.
//
// Cost: sub-exponential, about exp(√(ln n · ln ln n)): each ten digits more
// multiply the time by some 8 to 11 (factor.h quotes whole factorisations
// measured with bench/factor_vs_gp.sh), and the threads divide the sieving.
// The linear algebra, on one thread, takes a few per cent of a one-thread
// run from 50 digits on, some 10 % of a 70-digit one on 15 threads. Memory:
// a 70-digit factorisation (bench_factor_cli) peaks at some 49 MB on one
// thread, most of it the partials kept for the cycles (about 100 000 with
// two large primes), and each further thread adds under a megabyte.
//
// Failure: n < 4, a prime n or n out of the parameter table (above 110
// digits) throw std::invalid_argument. A number with a prime factor below
// 2^16 or a perfect power is not sieved: the small prime or the root comes
// back at once. std::runtime_error says that no proper divisor came out of
// twenty rounds of extra relations (every square found was trivial), or that
// a number was too small for the sieve's polynomials (too few primes for A,
// or every A near the ideal used). Cancelled is thrown within a few
// milliseconds of progress being cancelled (every thread checks between
// blocks and polynomials).
#pragma once

#include "numtheory/progress.h"

#include <gmpxx.h>

#include <cstddef>
#include <cstdint>

namespace numtheory {

// What the sieve did, for the trace of a factorisation.
struct SiqsStep
{
    mpz_class n;
    unsigned multiplier = 1;           // k: the sieve works on k·n
    std::size_t factorBaseSize = 0;    // primes in the base (with −1 as a column of its own)
    std::uint32_t largestPrime = 0;    // the base's largest prime
    std::uint32_t largePrimeBound = 0; // a partial's large prime lies below this
    std::uint32_t sieveInterval = 0;   // M: each polynomial is sieved over −M ≤ x < M
    unsigned primesPerA = 0;           // s: A is a product of s primes
    std::uint64_t aValues = 0;         // A values (each with 2^(s−1) polynomials)
    std::uint64_t polynomials = 0;     // polynomials sieved
    std::uint64_t fullRelations = 0;
    std::uint64_t combinedRelations = 0; // from cycles of partials (two sharing a large prime, …)
    std::uint64_t partialRelations = 0;  // partials collected
    std::uint64_t doublePartials = 0;    // of them, with two large primes
    std::uint64_t doubleLargeBound = 0;  // a cofactor below this may be two large primes (0: off)
    std::size_t longestCycle = 0;        // partials in the longest cycle
    std::size_t relationsNeeded = 0;
    std::size_t matrixRows = 0, matrixColumns = 0;   // as built from the relations
    std::size_t reducedRows = 0, reducedColumns = 0; // left for dense elimination
    std::size_t dependencies = 0;                    // subsets found whose product is a square
    std::size_t dependency = 0;                      // the one that split n, from 1 (0: none)
    std::size_t dependencySize = 0;                  // relations in it
    std::size_t dependencyCycles = 0;                // of them, cycles of partials
    mpz_class x, y;                                  // x² ≡ y² (mod n), x ≢ ±y
    mpz_class divisor;     // gcd(x − y, n), or the small prime or root found first
    bool shortcut = false; // divisor is a small prime of n or the root of a power
    double sieveSeconds = 0.0, algebraSeconds = 0.0;
};

struct SiqsOptions
{
    unsigned threads = 0;   // sieving threads; 0: all cores
    std::uint64_t seed = 1; // picks the A values
    // Partials whose cofactor is a product of two large primes, combined
    // through the cycles of the large-prime graph: by the size of n (where
    // they were measured to pay), always, or never.
    enum class DoubleLargePrimes
    {
        BySize,
        Always,
        Never
    };
    DoubleLargePrimes doubleLargePrimes = DoubleLargePrimes::BySize;
};

// A proper divisor of the composite n ≥ 4 with its record. progress gets
// the share of the relations found, and 1 once the divisor is known.
SiqsStep quadraticSieve(const mpz_class &n, const SiqsOptions &options = {},
                        const Progress &progress = {});

} // namespace numtheory
