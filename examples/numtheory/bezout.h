// The extended Euclidean algorithm with its table: Bézout's coefficients x, y
// with a·x + b·y = gcd(a, b), for any integers a and b.
//
// Row i keeps r_i = a·x_i + b·y_i. The first two rows are r_0 = |a|,
// r_1 = |b| (x_0 = ±1, y_1 = ±1 by the signs of a and b, the other
// coefficient 0). Every row i ≥ 2 comes from the two before it by one
// division with remainder,
//     q_i = ⌊r_{i−2} / r_{i−1}⌋,   r_i = r_{i−2} − q_i·r_{i−1},
// and the same for x and y; row i holds the quotient q_i that produced it
// (rows 0 and 1 hold 0). The last row has r = 0, the one before it holds the
// gcd d and the answer x, y (both 0 for a = b = 0). In every case
// |x| ≤ max(1, |b|/d) and |y| ≤ max(1, |a|/d); when neither of |a|, |b|
// divides the other, even |x| ≤ |b|/(2d) and |y| ≤ |a|/(2d).
//
// Cost: O(log min(|a|, |b|)) steps, each a division and two products. The
// trace keeps a bounded number of rows (trace.h) and builds no others: the
// last rows are rebuilt from the final state, so the table costs a few
// products more than the bare algorithm, whatever the number of steps.
#pragma once

#include "numtheory/progress.h"
#include "numtheory/trace.h"

#include <gmpxx.h>

namespace numtheory {

struct BezoutRow
{
    std::size_t index = 0; // i
    mpz_class quotient;    // q_i = ⌊r_{i−2} / r_{i−1}⌋, which gave r_i (0 in rows 0 and 1)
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
