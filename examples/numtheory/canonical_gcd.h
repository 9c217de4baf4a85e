// The GCD and the LCM of several integers through their canonical
// factorisations: each number is factored (factor.h), the primes of all of
// them are set side by side, the GCD takes each prime to its smallest power
// and the LCM to its largest. Euclid's algorithm on the same numbers is the
// check, with the count of its divisions.
//
// Cost: that of factoring each number (factor.h, which quotes measured
// times): a composite part of 30 to 100 digits goes to the quadratic sieve,
// whose time is set by the size of the part (a 40-digit product of two
// 20-digit primes takes some 0.06 s on all cores), any other to rho and
// ECM, whose time grows with the size of the factor found. Euclid then needs
// at most about five divisions per decimal digit of the smaller number of
// each step (Lamé). A part the factoring cannot split stays in as a
// composite base (see CanonicalGcd::bases): the GCD and LCM are exact all
// the same.
#pragma once

#include "numtheory/progress.h"

#include <gmpxx.h>

#include <cstdint>
#include <vector>

namespace numtheory {

struct CanonicalNumber
{
    mpz_class n; // as given, sign included
    // |n| = ∏ bases[i]^exponents[i] over CanonicalGcd::bases; empty for 0.
    std::vector<unsigned> exponents;
};

struct CanonicalGcd
{
    std::vector<CanonicalNumber> numbers;
    // The primes of all the nonzero numbers, ascending. A part that the
    // factoring could not split stays in as one composite base; the bases
    // are always pairwise coprime, so the smallest and largest powers still
    // give the exact GCD and LCM.
    std::vector<mpz_class> bases;
    std::vector<bool> baseIsPrime;
    // Per base: the smallest exponent over the nonzero numbers (0 when some
    // number lacks the base), and the largest.
    std::vector<unsigned> gcdExponents;
    std::vector<unsigned> lcmExponents;
    mpz_class gcd; // ∏ base^gcdExponent; gcd(0, …, 0) = 0
    mpz_class lcm; // ∏ base^lcmExponent; 0 when a number is 0
    bool anyZero = false;
    bool allZero = false;

    // Euclid's check, gcd(gcd(a₁, a₂), a₃)…, each by remainders
    // (gcd_algorithms.h, gcdEuclid), and the divisions of all of them.
    mpz_class euclidGcd;
    std::uint64_t euclidDivisions = 0;
};

// Throws std::invalid_argument for fewer than two numbers and Cancelled when
// progress is cancelled (checked between the factorisations and inside them);
// the factoring's std::runtime_error (factor.h) passes through.
CanonicalGcd canonicalGcd(const std::vector<mpz_class> &numbers, const Progress &progress = {});

} // namespace numtheory
