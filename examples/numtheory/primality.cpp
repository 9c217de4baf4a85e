#include "numtheory/primality.h"

#include <stdexcept>

namespace numtheory {

Primality primality(const mpz_class &n)
{
    // GMP's test answers for |n|; a prime is positive.
    if (n < 2)
        return Primality::NotPrime;
    // 25 repetitions: GMP runs Baillie–PSW and then one Miller–Rabin round.
    switch (mpz_probab_prime_p(n.get_mpz_t(), 25)) {
    case 2:
        return Primality::Prime;
    case 1:
        // Below 2^64 Baillie–PSW is known to make no mistake.
        return mpz_sizeinbase(n.get_mpz_t(), 2) <= 64 ? Primality::Prime : Primality::ProbablePrime;
    default:
        return Primality::NotPrime;
    }
}

std::vector<bool> primeFlags(std::uint64_t bound)
{
    if (bound > kMaxSieveBound)
        throw std::invalid_argument("primeFlags needs a bound of at most 2^32");
    std::vector<bool> flags(bound, true);
    for (std::uint64_t k = 0; k < bound && k < 2; ++k)
        flags[k] = false;
    for (std::uint64_t p = 2; p * p < bound; ++p)
        if (flags[p])
            for (std::uint64_t m = p * p; m < bound; m += p)
                flags[m] = false;
    return flags;
}

std::vector<std::uint32_t> primesBelow(std::uint64_t bound)
{
    const std::vector<bool> flags = primeFlags(bound);
    std::vector<std::uint32_t> primes;
    for (std::uint64_t k = 2; k < bound; ++k)
        if (flags[k])
            primes.push_back(std::uint32_t(k));
    return primes;
}

} // namespace numtheory
