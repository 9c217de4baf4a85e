// A small factoring routine for the core group's own needs (Euler's φ, the
// length of a decimal period): trial division by the primes below 10⁵, a
// probable-prime test, and Pollard's rho in Brent's form with a step budget.
// What it cannot split within the budget is returned as `rest`, never called
// prime.
//
// Cost: trial division is about 10⁴ divisions of n by a word; rho needs about
// √p steps for a prime factor p, each a product and a reduction modulo the
// part being split.
#pragma once

#include "numtheory/progress.h"

#include <gmpxx.h>

#include <cstdint>
#include <vector>

namespace numtheory::core_detail {

struct PrimePower
{
    mpz_class prime;
    unsigned long exponent = 1;
};

struct SmallFactorization
{
    std::vector<PrimePower> primes; // ascending
    mpz_class rest = 1;             // a composite part left unsplit (1 when complete)
    bool complete() const { return rest == 1; }
};

// n ≥ 1. Parts longer than `rhoDigits` digits are not given to rho; rho stops
// after `rhoBudget` steps on a part.
SmallFactorization smallFactor(const mpz_class &n, const Progress &progress,
                               std::size_t rhoDigits = 40, std::uint64_t rhoBudget = 1u << 24);

// The multiplicative order of a modulo m (gcd(a, m) = 1, m ≥ 2), or 0 when
// the factoring it needs did not succeed.
mpz_class multiplicativeOrder(const mpz_class &a, const mpz_class &m, const Progress &progress);

} // namespace numtheory::core_detail
