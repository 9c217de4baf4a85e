// Euclid by remainders and by subtraction, the binary algorithm and
// Lehmer's, with their step counts.
#include "numtheory/gcd_algorithms.h"

#include "numtheory/bignum.h"

#include <algorithm>
#include <utility>

namespace numtheory {

using bignum::DoubleLimb;
using bignum::Limb;
using bignum::Limbs;

namespace {

__extension__ typedef __int128 SignedDoubleLimb;

// Steps between two looks at the Progress.
constexpr std::uint64_t kCheckEvery = 4096;

// x −= y for x ≥ y, then normalized.
void subtractInPlace(Limbs &x, const Limbs &y)
{
    bignum::subtractFrom(x.data(), x.size(), y.data(), y.size());
    bignum::normalize(x);
}

// The number of trailing zero bits of a nonzero number.
std::size_t trailingZeros(const Limbs &x)
{
    std::size_t i = 0;
    while (x[i] == 0)
        ++i;
    return i * bignum::kLimbBits + std::size_t(__builtin_ctzll(x[i]));
}

void shiftRight(Limbs &x, std::size_t bits)
{
    const std::size_t words = bits / bignum::kLimbBits;
    const unsigned rest = unsigned(bits % bignum::kLimbBits);
    if (words >= x.size()) {
        x.clear();
        return;
    }
    if (rest == 0) {
        x.erase(x.begin(), x.begin() + std::ptrdiff_t(words));
        return;
    }
    const std::size_t n = x.size() - words;
    for (std::size_t i = 0; i + 1 < n; ++i)
        x[i] = (x[i + words] >> rest) | (x[i + words + 1] << (bignum::kLimbBits - rest));
    x[n - 1] = x[n - 1 + words] >> rest;
    x.resize(n);
    bignum::normalize(x);
}

// Bits [k, k + 128) of x.
DoubleLimb bitsFrom(const Limbs &x, std::size_t k)
{
    const std::size_t word = k / bignum::kLimbBits;
    const unsigned rest = unsigned(k % bignum::kLimbBits);
    auto at = [&](std::size_t i) -> DoubleLimb { return i < x.size() ? x[i] : 0; };
    DoubleLimb v = at(word) | (at(word + 1) << 64);
    if (rest)
        v = (v >> rest) | (at(word + 2) << (128 - rest));
    return v;
}

// x mod y through GMP's division, for the rare step where Lehmer's
// leading bits cannot tell the quotient.
Limbs remainder(const Limbs &x, const Limbs &y)
{
    mpz_class r = bignum::toMpz(x);
    const mpz_class d = bignum::toMpz(y);
    mpz_tdiv_r(r.get_mpz_t(), r.get_mpz_t(), d.get_mpz_t());
    return bignum::fromMpz(r);
}

// The matrix of Lehmer's pass: (u, v) → (A·u + B·v, C·u + D·v).
struct Cosequence
{
    std::int64_t a = 1, b = 0, c = 0, d = 1;
    std::uint64_t quotients = 0;
};

// Euclid's steps on the leading bits x ≥ y of the two numbers for as long
// as the quotient is the same for both ends of the interval the true values
// lie in (Knuth's condition), with the entries kept below 2^62.
Cosequence leadingCosequence(SignedDoubleLimb x, SignedDoubleLimb y)
{
    constexpr SignedDoubleLimb kBound = SignedDoubleLimb(1) << 62;
    Cosequence m;
    for (;;) {
        const SignedDoubleLimb yc = y + m.c, yd = y + m.d;
        const SignedDoubleLimb xa = x + m.a, xb = x + m.b;
        if (yc <= 0 || yd <= 0 || xa <= 0 || xb <= 0)
            break;
        SignedDoubleLimb q;
        // Most quotients are 1, 2 or 3; a few subtractions beat a division.
        if (xa < 4 * yc) {
            q = 0;
            for (SignedDoubleLimb r = xa; r >= yc; r -= yc)
                ++q;
        } else {
            q = SignedDoubleLimb(DoubleLimb(xa) / DoubleLimb(yc));
        }
        // The same quotient from the other end: q·yd ≤ xb < (q + 1)·yd.
        if (q == 0 || q >= kBound)
            break;
        SignedDoubleLimb low;
        if (__builtin_mul_overflow(q, yd, &low) || low > xb || xb - low >= yd)
            break;
        const SignedDoubleLimb ac = SignedDoubleLimb(m.a) - q * m.c;
        const SignedDoubleLimb bd = SignedDoubleLimb(m.b) - q * m.d;
        if (ac >= kBound || ac <= -kBound || bd >= kBound || bd <= -kBound)
            break;
        m.a = m.c;
        m.c = std::int64_t(ac);
        m.b = m.d;
        m.d = std::int64_t(bd);
        const SignedDoubleLimb r = x - q * y;
        x = y;
        y = r;
        ++m.quotients;
    }
    return m;
}

// out = s·x + t·y where s and t have opposite signs (or one is zero) and the
// result is known to be ≥ 0; x and y have n limbs (y zero-extended).
struct Combination
{
    std::uint64_t plus;  // magnitude of the positive coefficient
    std::uint64_t minus; // magnitude of the other
    bool plusOnX;        // whether the positive one multiplies x
};

Combination combination(std::int64_t s, std::int64_t t)
{
    if (s > 0 || t <= 0)
        return {std::uint64_t(s), std::uint64_t(-t), true};
    return {std::uint64_t(t), std::uint64_t(-s), false};
}

// (u, v) ← (A·u + B·v, C·u + D·v) in one pass, both results normalized.
void applyCosequence(Limbs &u, Limbs &v, const Cosequence &m)
{
    const std::size_t n = u.size();
    v.resize(n, 0);
    const Combination first = combination(m.a, m.b), second = combination(m.c, m.d);
    SignedDoubleLimb carryU = 0, carryV = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const Limb ui = u[i], vi = v[i];
        const DoubleLimb p1 = DoubleLimb(first.plus) * (first.plusOnX ? ui : vi);
        const DoubleLimb m1 = DoubleLimb(first.minus) * (first.plusOnX ? vi : ui);
        const DoubleLimb p2 = DoubleLimb(second.plus) * (second.plusOnX ? ui : vi);
        const DoubleLimb m2 = DoubleLimb(second.minus) * (second.plusOnX ? vi : ui);
        const SignedDoubleLimb su = SignedDoubleLimb(p1) - SignedDoubleLimb(m1) + carryU;
        const SignedDoubleLimb sv = SignedDoubleLimb(p2) - SignedDoubleLimb(m2) + carryV;
        u[i] = Limb(su);
        v[i] = Limb(sv);
        carryU = su >> 64;
        carryV = sv >> 64;
    }
    bignum::normalize(u);
    bignum::normalize(v);
}

GcdResult finish(Limbs g, std::uint64_t steps)
{
    GcdResult result;
    result.gcd = bignum::toMpz(g);
    result.steps = steps;
    return result;
}

} // namespace

GcdResult gcdEuclid(const mpz_class &a, const mpz_class &b, const Progress &progress)
{
    mpz_class x = abs(a), y = abs(b);
    GcdResult result;
    while (sgn(y) != 0) {
        mpz_tdiv_r(x.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
        mpz_swap(x.get_mpz_t(), y.get_mpz_t());
        if (++result.steps % kCheckEvery == 0)
            progress.check();
    }
    result.gcd = x;
    return result;
}

GcdResult gcdSubtraction(const mpz_class &a, const mpz_class &b, std::uint64_t stepLimit,
                         const Progress &progress)
{
    Limbs x = bignum::fromMpz(a), y = bignum::fromMpz(b);
    std::uint64_t steps = 0;
    while (!x.empty() && !y.empty()) {
        const int order = bignum::compare(x, y);
        if (order == 0)
            break;
        if (order < 0)
            std::swap(x, y);
        if (steps == stepLimit) {
            GcdResult result;
            result.steps = steps;
            result.gaveUp = true;
            return result;
        }
        subtractInPlace(x, y);
        if (++steps % kCheckEvery == 0)
            progress.check();
    }
    return finish(x.empty() ? y : x, steps);
}

GcdResult gcdBinary(const mpz_class &a, const mpz_class &b, const Progress &progress)
{
    Limbs x = bignum::fromMpz(a), y = bignum::fromMpz(b);
    if (x.empty())
        return finish(y, 0);
    if (y.empty())
        return finish(x, 0);
    const std::size_t zx = trailingZeros(x), zy = trailingZeros(y);
    shiftRight(x, zx);
    shiftRight(y, zy);
    std::uint64_t steps = 0;
    // Both odd: their difference is even and has the same odd divisors.
    for (int order; (order = bignum::compare(x, y)) != 0;) {
        if (order < 0)
            std::swap(x, y);
        subtractInPlace(x, y);
        shiftRight(x, trailingZeros(x));
        if (++steps % kCheckEvery == 0)
            progress.check();
    }
    GcdResult result = finish(x, steps);
    result.gcd <<= std::min(zx, zy);
    return result;
}

GcdResult gcdLehmer(const mpz_class &a, const mpz_class &b, const Progress &progress)
{
    Limbs u = bignum::fromMpz(a), v = bignum::fromMpz(b);
    if (bignum::compare(u, v) < 0)
        std::swap(u, v);
    std::uint64_t steps = 0;
    // Passes while the smaller number is longer than two words.
    while (v.size() > 2) {
        const std::size_t shift = bignum::bitLength(u) - 124;
        const Cosequence m = leadingCosequence(SignedDoubleLimb(bitsFrom(u, shift)),
                                               SignedDoubleLimb(bitsFrom(v, shift)));
        if (m.b == 0) {
            Limbs r = remainder(u, v);
            u = std::move(v);
            v = std::move(r);
        } else {
            applyCosequence(u, v, m);
        }
        if (++steps % 64 == 0)
            progress.check();
    }
    if (v.empty())
        return finish(u, steps);
    // The rest in double-word arithmetic.
    if (u.size() > 2) {
        Limbs r = remainder(u, v);
        u = std::move(v);
        v = std::move(r);
        ++steps;
    }
    auto value = [](const Limbs &x) {
        return DoubleLimb(x.empty() ? 0 : x[0]) | (DoubleLimb(x.size() > 1 ? x[1] : 0) << 64);
    };
    DoubleLimb x = value(u), y = value(v);
    while (y != 0) {
        const DoubleLimb r = x % y;
        x = y;
        y = r;
        ++steps;
    }
    return finish(Limbs{Limb(x), Limb(x >> 64)}, steps);
}

} // namespace numtheory
