// The extended Euclidean algorithm with its table: Bézout's coefficients x, y
// with a·x + b·y = gcd(a, b).
//
// Every row keeps r_i = a·x_i + b·y_i. It starts from r_0 = |a|, r_1 = |b|
// (x_0 = ±1, y_1 = ±1 by the signs of a and b) and goes on by
// r_{i+1} = r_{i-1} − q_i·r_i and the same for x and y, until the remainder
// is 0. The coefficients are the minimal ones: |x| ≤ |b|/(2d), |y| ≤ |a|/(2d)
// apart from the trivial cases.
//
// Cost: O(log min(|a|, |b|)) steps, each a division and two products; the
// trace keeps a bounded number of rows (trace.h).
#pragma once

#include "numtheory/progress.h"
#include "numtheory/trace.h"

#include <gmpxx.h>

namespace numtheory {

struct BezoutRow
{
    std::size_t index = 0; // i
    mpz_class quotient;    // q_i = ⌊r_{i-1} / r_i⌋ (0 in the two starting rows)
    mpz_class remainder;   // r_i
    mpz_class x, y;        // r_i = a·x + b·y
};

struct Bezout
{
    mpz_class a, b;
    mpz_class gcd;  // ≥ 0; 0 only for a = b = 0
    mpz_class x, y; // a·x + b·y = gcd
    Steps<BezoutRow> rows{200, 5};
};

Bezout extendedEuclid(const mpz_class &a, const mpz_class &b, const Progress &progress = {});

} // namespace numtheory
