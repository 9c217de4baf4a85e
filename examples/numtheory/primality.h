// The strong probable-prime test and the small primes that the factoring
// methods walk through.
//
// primality() is GMP's test (Baillie–PSW followed by a Miller–Rabin round
// with a random base): no composite number is known to pass it, and numbers
// below 2^64 get a certain answer. Its cost is a few modular exponentiations,
// O(log³ n) with schoolbook arithmetic. primesBelow() is a sieve of
// Eratosthenes, linear in its bound in time and bits.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <vector>

namespace numtheory {

enum class Primality
{
    Composite,
    ProbablePrime, // passed the test; not proven
    Prime,         // certainly prime
};

Primality primality(const mpz_class &n);

inline bool isProbablePrime(const mpz_class &n)
{
    return primality(n) != Primality::Composite;
}

// The primes p < bound, ascending.
std::vector<std::uint32_t> primesBelow(std::uint32_t bound);

// Primality flags of the numbers below bound: flags[k] for k < bound.
std::vector<bool> primeFlags(std::uint32_t bound);

} // namespace numtheory
