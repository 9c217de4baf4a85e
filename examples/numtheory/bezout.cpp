// The extended Euclidean algorithm, row by row.
#include "numtheory/bezout.h"

namespace numtheory {

Bezout extendedEuclid(const mpz_class &a, const mpz_class &b, const Progress &progress)
{
    Bezout result;
    result.a = a;
    result.b = b;
    mpz_class r0 = abs(a), r1 = abs(b);
    mpz_class x0 = a < 0 ? -1 : 1, y0 = 0, x1 = 0, y1 = b < 0 ? -1 : 1;
    result.rows.add({0, 0, r0, x0, y0});
    result.rows.add({1, 0, r1, x1, y1});
    const double startBits = double(mpz_sizeinbase(r1.get_mpz_t(), 2));
    mpz_class q, r2, t;
    std::size_t i = 1;
    while (r1 != 0) {
        if (i % 64 == 0)
            progress.step(1.0 - double(mpz_sizeinbase(r1.get_mpz_t(), 2)) / startBits);
        mpz_tdiv_qr(q.get_mpz_t(), r2.get_mpz_t(), r0.get_mpz_t(), r1.get_mpz_t());
        t = x0 - q * x1;
        x0.swap(x1);
        x1.swap(t);
        t = y0 - q * y1;
        y0.swap(y1);
        y1.swap(t);
        r0.swap(r1);
        r1.swap(r2);
        ++i;
        result.rows.add({i, q, r1, x1, y1});
    }
    // r0 is the gcd, a·x0 + b·y0 = r0.
    result.gcd = r0;
    result.x = x0;
    result.y = y0;
    if (result.gcd == 0) {
        result.x = 0;
        result.y = 0;
    }
    return result;
}

} // namespace numtheory
