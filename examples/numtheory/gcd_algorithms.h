// Four algorithms for the greatest common divisor, our own, each with the
// number of steps it took; GMP's mpz_gcd is only the reference they are
// checked and timed against.
//
// For numbers of n limbs (64-bit words):
// - Euclid by remainders: (a, b) → (b, a mod b); O(n) divisions of O(n)
//   each (the division itself is GMP's mpz_tdiv_r), so O(n²).
// - Euclid by subtraction: (a, b) → (a − b, b) for a ≥ b, on our limbs;
//   the number of steps is the sum of all quotients and may be as large as
//   the numbers themselves, so the run stops at a step limit and says so.
// - Binary (Stein): strips factors of two and subtracts odd from odd, on
//   our limbs; O(n) shifts and subtractions per bit, O(n²) word operations.
// - Lehmer: Euclid's quotients are found from the leading 124 bits of both
//   numbers in double-word arithmetic, collected in a 2×2 matrix with
//   single-word entries, and applied to the long numbers in one pass; each
//   pass removes about 60 bits. Still O(n²) but with a small constant. A
//   pass whose first quotient is already too large does one division
//   instead (GMP's mpz_tdiv_r, rare).
// Every function takes the signs away (gcd ≥ 0, gcd(0, 0) = 0) and checks
// the Progress for a cancel every few thousand steps.
#pragma once

#include "numtheory/progress.h"

#include <gmpxx.h>

#include <cstdint>

namespace numtheory {

struct GcdResult
{
    mpz_class gcd;
    std::uint64_t steps = 0; // divisions, subtractions or passes over the numbers
    bool gaveUp = false;     // subtraction only: the step limit was reached, gcd is unset
};

inline constexpr std::uint64_t kDefaultSubtractionLimit = 1000000;

GcdResult gcdEuclid(const mpz_class &a, const mpz_class &b, const Progress &progress = {});
GcdResult gcdSubtraction(const mpz_class &a, const mpz_class &b,
                         std::uint64_t stepLimit = kDefaultSubtractionLimit,
                         const Progress &progress = {});
GcdResult gcdBinary(const mpz_class &a, const mpz_class &b, const Progress &progress = {});
GcdResult gcdLehmer(const mpz_class &a, const mpz_class &b, const Progress &progress = {});

} // namespace numtheory
