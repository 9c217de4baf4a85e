// The strong probable-prime test and the small primes that the factoring
// methods walk through.
//
// A prime is an integer p ≥ 2 whose only positive divisors are 1 and p; 0, 1
// and every negative number are not prime (primality(−7) is NotPrime: ask
// about |n| where that is meant).
//
// primality() is GMP's test (Baillie–PSW followed by a Miller–Rabin round
// with a random base): no composite number is known to pass it, and numbers
// below 2^64 get a certain answer. Its cost is a few modular exponentiations,
// O(log³ n) with schoolbook arithmetic. primesBelow() is the library's plain
// sieve of Eratosthenes, linear in its bound in time and bits.
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <vector>

namespace numtheory {

enum class Primality
{
    NotPrime,      // composite, or below 2
    ProbablePrime, // passed the test; not proven
    Prime,         // certainly prime
};

Primality primality(const mpz_class &n);

// n ≥ 2 and passes the test.
inline bool isProbablePrime(const mpz_class &n)
{
    return primality(n) != Primality::NotPrime;
}

// The largest bound primesBelow() and primeFlags() take: every prime below
// it fits 32 bits.
inline constexpr std::uint64_t kMaxSieveBound = std::uint64_t(1) << 32;

// The primes p < bound, ascending (bound ≤ kMaxSieveBound, throws
// std::invalid_argument otherwise).
std::vector<std::uint32_t> primesBelow(std::uint64_t bound);

// Primality flags of the numbers below bound: flags[k] for k < bound
// (bound ≤ kMaxSieveBound, throws std::invalid_argument otherwise).
std::vector<bool> primeFlags(std::uint64_t bound);

} // namespace numtheory
