// Fresh numbers for the "Случайные" button: integers of a given length or
// below a bound, from one generator seeded by the system and shared by all
// threads under a lock.
// Cost: linear in the number of digits.
#pragma once

#include <gmpxx.h>

#include <cstddef>

namespace frame {

// A positive integer of exactly `digits` decimal digits (digits ≥ 1).
mpz_class randomDigits(std::size_t digits);
// The first prime after a random number of `digits` digits (it may have one
// digit more). Cost: GMP's mpz_nextprime, milliseconds up to 50 digits.
mpz_class randomPrime(std::size_t digits);
// Uniform in [0, bound) (bound > 0).
mpz_class randomBelow(const mpz_class &bound);
// Uniform in [low, high].
long randomBetween(long low, long high);

} // namespace frame
