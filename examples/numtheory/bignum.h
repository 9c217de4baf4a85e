// Natural numbers as vectors of 64-bit machine words ("limbs"), least
// significant limb first, and their conversion from and to GMP's integers.
//
// This is the representation our own multiplication and GCD algorithms work
// on, so that they owe nothing to GMP's arithmetic. A normalized number has
// no leading zero limbs; zero is the empty vector. Conversions copy the
// limbs once (linear time); comparison and subtraction are linear in the
// worst case.
//
// decimalDigits() is the exact number of decimal digits of a GMP integer,
// the one count that every limit by digits goes through: one
// mpz_sizeinbase and, when that may be one too large, one power of ten.
#pragma once

#include <gmpxx.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace numtheory::bignum {

using Limb = std::uint64_t;
using Limbs = std::vector<Limb>;
__extension__ typedef unsigned __int128 DoubleLimb;

inline constexpr int kLimbBits = 64;

// Drops leading zero limbs.
inline void normalize(Limbs &x)
{
    while (!x.empty() && x.back() == 0)
        x.pop_back();
}

// The magnitude |x| as limbs.
inline Limbs fromMpz(const mpz_class &x)
{
    const std::size_t words = (mpz_sizeinbase(x.get_mpz_t(), 2) + kLimbBits - 1) / kLimbBits;
    Limbs limbs(sgn(x) == 0 ? 0 : words);
    std::size_t count = 0;
    if (!limbs.empty())
        mpz_export(limbs.data(), &count, -1, sizeof(Limb), 0, 0, x.get_mpz_t());
    limbs.resize(count);
    return limbs;
}

// The natural number held by limbs (leading zeros allowed).
inline mpz_class toMpz(const Limb *limbs, std::size_t n)
{
    mpz_class x;
    if (n > 0)
        mpz_import(x.get_mpz_t(), n, -1, sizeof(Limb), 0, 0, limbs);
    return x;
}

inline mpz_class toMpz(const Limbs &limbs)
{
    return toMpz(limbs.data(), limbs.size());
}

// Compares two normalized numbers: negative, zero or positive.
inline int compare(const Limb *a, std::size_t na, const Limb *b, std::size_t nb)
{
    if (na != nb)
        return na < nb ? -1 : 1;
    for (std::size_t i = na; i-- > 0;)
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    return 0;
}

inline int compare(const Limbs &a, const Limbs &b)
{
    return compare(a.data(), a.size(), b.data(), b.size());
}

// r[0..nr) −= b[0..nb) for nb ≤ nr; returns the borrow out of r (1 when
// b was larger). Leading zeros of r are left as they are.
inline Limb subtractFrom(Limb *r, std::size_t nr, const Limb *b, std::size_t nb)
{
    Limb borrow = 0;
    std::size_t i = 0;
    for (; i < nb; ++i) {
        const Limb x = r[i], y = b[i];
        r[i] = x - y - borrow;
        borrow = (x < y) || (x == y && borrow);
    }
    for (; borrow && i < nr; ++i)
        borrow = (r[i]-- == 0);
    return borrow;
}

// The number of significant bits of a normalized number (0 for zero).
inline std::size_t bitLength(const Limbs &x)
{
    if (x.empty())
        return 0;
    return x.size() * kLimbBits - static_cast<std::size_t>(__builtin_clzll(x.back()));
}

} // namespace numtheory::bignum

namespace numtheory {

// The number of decimal digits of |x| (1 for zero), exact.
inline std::size_t decimalDigits(const mpz_class &x)
{
    // mpz_sizeinbase may overstate by one for base 10; only then does the
    // comparison with 10^(digits − 1) decide.
    std::size_t digits = mpz_sizeinbase(x.get_mpz_t(), 10);
    if (digits > 1) {
        mpz_class power;
        mpz_ui_pow_ui(power.get_mpz_t(), 10, digits - 1);
        if (mpz_cmpabs(x.get_mpz_t(), power.get_mpz_t()) < 0)
            --digits;
    }
    return digits;
}

} // namespace numtheory
