// Division with remainder in the three conventions students meet, and the
// school long division of a short dividend.
//
// Costs: divide() is one GMP division. longDivision() takes one step per
// digit of the dividend, each a division of a number of the divisor's length
// by the divisor, so it is linear in the product of the two lengths.
#pragma once

#include "numtheory/progress.h"
#include "numtheory/trace.h"

#include <gmpxx.h>

#include <cstddef>
#include <string>
#include <vector>

namespace numtheory {

enum class DivisionConvention
{
    Truncating, // q rounded towards zero, r has a's sign (C++'s / and %)
    Flooring,   // q rounded down, r has b's sign
    Euclidean,  // 0 ≤ r < |b|
};

struct QuotientRemainder
{
    mpz_class q, r; // a = b·q + r
};

// b ≠ 0 (throws std::invalid_argument otherwise).
QuotientRemainder divide(const mpz_class &a, const mpz_class &b, DivisionConvention convention);

// One step of long division: the part of the dividend under consideration,
// the quotient digit, its product with the divisor, and the remainder.
struct LongDivisionStep
{
    mpz_class partial;     // remainder so far with the next digit brought down
    unsigned digit = 0;    // next digit of the quotient
    mpz_class product;     // digit · divisor
    mpz_class remainder;   // partial − product
    std::size_t lastDigit; // index of the dividend's digit brought down last
};

struct LongDivision
{
    std::string dividend; // digits of the (non-negative) dividend
    mpz_class divisor;    // > 0
    std::string quotient; // digits, without leading zeros ("0" when zero)
    mpz_class remainder;
    // Steps from the first partial dividend that is at least the divisor;
    // a dividend of up to 64 digits keeps them all.
    Steps<LongDivisionStep> steps{64, 8};
};

// a ≥ 0, b > 0 (throws std::invalid_argument otherwise).
LongDivision longDivision(const mpz_class &a, const mpz_class &b, const Progress &progress = {});

} // namespace numtheory
