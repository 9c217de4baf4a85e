// Fibonacci numbers by additions and by fast doubling, and Pisano periods
// from the factorisation of the modulus (see fibonacci.h).
#include "numtheory/fibonacci.h"

#include "numtheory/factor.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>

namespace numtheory::fibonacci {

namespace {

__extension__ typedef unsigned __int128 u128;

std::uint64_t mulMod(std::uint64_t a, std::uint64_t b, std::uint64_t m)
{
    return std::uint64_t(u128(a) * b % m);
}

// The prime factors of n ≥ 1 with multiplicity, in increasing order. Below
// 2⁶⁴ every part left after trial division has a prime factor below 2³², in
// reach of rho and, failing that, of ECM, so the factorisation is complete.
void requireModulus(std::uint64_t m, const char *what)
{
    if (m < 1 || m > kMaxModulus)
        throw std::invalid_argument(std::string(what) + " needs 1 <= m <= 10^18");
}

std::vector<std::uint64_t> primeFactors(std::uint64_t n)
{
    const Factorization f = factorize(mpz_class(std::to_string(n)));
    std::vector<std::uint64_t> primes;
    for (const Factor &factor : f.factors)
        primes.insert(primes.end(), factor.exponent, std::stoull(factor.value.get_str()));
    return primes;
}

// (F(n), F(n + 1)) mod m by doubling: F(2k) = F(k)·(2F(k + 1) - F(k)),
// F(2k + 1) = F(k)² + F(k + 1)².
std::pair<std::uint64_t, std::uint64_t> pairMod(std::uint64_t n, std::uint64_t m)
{
    std::uint64_t a = 0, b = 1 % m;
    for (int bit = 63 - std::countl_zero(n | 1); bit >= 0; --bit) {
        const std::uint64_t twoB = (2 * u128(b)) % m;
        const std::uint64_t c = mulMod(a, (twoB + m - a) % m, m);
        const std::uint64_t d = std::uint64_t((u128(mulMod(a, a, m)) + mulMod(b, b, m)) % m);
        if ((n >> bit) & 1) {
            a = d;
            b = (c + d) % m;
        } else {
            a = c;
            b = d;
        }
    }
    return {a, b};
}

std::uint64_t primePeriod(std::uint64_t p)
{
    if (p == 2)
        return 3;
    if (p == 5)
        return 20;
    const std::uint64_t r = p % 5;
    std::uint64_t d = (r == 1 || r == 4) ? p - 1 : 2 * (p + 1);
    const std::pair<std::uint64_t, std::uint64_t> start{0, 1};
    for (std::uint64_t f : primeFactors(d))
        if (d % f == 0 && pairMod(d / f, p) == start)
            d /= f;
    return d;
}

} // namespace

std::vector<mpz_class> firstNumbers(std::size_t n, const Progress &progress)
{
    std::vector<mpz_class> numbers;
    numbers.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (i < 2)
            numbers.emplace_back(1);
        else
            numbers.emplace_back(numbers[i - 1] + numbers[i - 2]);
        if (i % 256 == 0) {
            // The work grows with the square of the count.
            const double done = double(i) / double(n);
            progress.step(done * done);
        }
    }
    return numbers;
}

std::vector<DoublingStep> doublingSteps(unsigned long n)
{
    std::vector<DoublingStep> steps;
    for (int bit = std::bit_width(n) - 1; bit >= 0; --bit)
        steps.push_back({int((n >> bit) & 1), n >> bit});
    return steps;
}

mpz_class number(unsigned long n, const Progress &progress)
{
    if (n <= 2)
        return n == 0 ? 0 : 1;
    const unsigned long half = n >> 1;
    const int top = std::bit_width(half) - 1;
    // f = F(k), g = F(k - 1), starting at k = 1.
    mpz_class f = 1, g = 0, a, b, t;
    unsigned long k = 1;
    for (int bit = top - 1; bit >= 0; --bit) {
        // Each step costs about twice the one before; the last product
        // about as much as the last step.
        progress.step(std::ldexp(0.4, -bit - 1));
        mpz_mul(a.get_mpz_t(), f.get_mpz_t(), f.get_mpz_t());
        mpz_mul(b.get_mpz_t(), g.get_mpz_t(), g.get_mpz_t());
        mpz_add(t.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t()); // F(2k - 1)
        mpz_mul_2exp(f.get_mpz_t(), a.get_mpz_t(), 2);
        mpz_sub(f.get_mpz_t(), f.get_mpz_t(), b.get_mpz_t());
        if (k & 1)
            mpz_sub_ui(f.get_mpz_t(), f.get_mpz_t(), 2); // F(2k + 1)
        else
            mpz_add_ui(f.get_mpz_t(), f.get_mpz_t(), 2);
        if ((half >> bit) & 1) {
            mpz_sub(g.get_mpz_t(), f.get_mpz_t(), t.get_mpz_t()); // F(2k)
            k = 2 * k + 1;
        } else {
            mpz_sub(f.get_mpz_t(), f.get_mpz_t(), t.get_mpz_t()); // F(2k)
            mpz_swap(g.get_mpz_t(), t.get_mpz_t());
            k = 2 * k;
        }
    }
    progress.step(0.6);
    // k = half: one product gives F(2k) or F(2k + 1).
    if ((n & 1) == 0) {
        mpz_mul_2exp(t.get_mpz_t(), g.get_mpz_t(), 1);
        mpz_add(t.get_mpz_t(), t.get_mpz_t(), f.get_mpz_t());
        mpz_mul(a.get_mpz_t(), f.get_mpz_t(), t.get_mpz_t());
    } else {
        mpz_mul_2exp(f.get_mpz_t(), f.get_mpz_t(), 1);
        mpz_add(t.get_mpz_t(), f.get_mpz_t(), g.get_mpz_t());
        mpz_sub(b.get_mpz_t(), f.get_mpz_t(), g.get_mpz_t());
        mpz_mul(a.get_mpz_t(), t.get_mpz_t(), b.get_mpz_t());
        if (k & 1)
            mpz_sub_ui(a.get_mpz_t(), a.get_mpz_t(), 2);
        else
            mpz_add_ui(a.get_mpz_t(), a.get_mpz_t(), 2);
    }
    progress.step(1.0);
    return a;
}

Pisano pisanoPeriod(std::uint64_t m, const Progress &progress)
{
    requireModulus(m, "pisanoPeriod");
    Pisano result{m, 1, {}};
    if (m <= 1)
        return result;
    const std::vector<std::uint64_t> primes = primeFactors(m);
    progress.step(0.5);
    for (std::size_t i = 0; i < primes.size();) {
        const std::uint64_t p = primes[i];
        unsigned exponent = 0;
        for (; i < primes.size() && primes[i] == p; ++i)
            ++exponent;
        PrimePowerPeriod part{p, exponent, primePeriod(p), 0};
        // π(p^t) = π(p) while the pair at π(p) is still (0, 1) mod p^t;
        // p^t divides m, so it fits in 64 bits.
        std::uint64_t power = p; // p^t
        for (unsigned t = 2; t <= exponent; ++t) {
            power *= p;
            const auto [f, next] = pairMod(part.primePeriod, power);
            if (t == 2) {
                part.squareResidue = f;
                part.squareNextResidue = next;
            }
            if (f != 0 || next != 1)
                break;
            part.stable = t;
        }
        std::uint64_t period = part.primePeriod;
        for (unsigned k = part.stable; k < exponent; ++k)
            period *= p;
        part.period = period;
        result.parts.push_back(part);
        result.period = result.period / std::gcd(result.period, period) * period;
        progress.check();
    }
    progress.report(1.0);
    return result;
}

std::uint64_t pisanoPeriodByWalk(std::uint64_t m, const Progress &progress)
{
    requireModulus(m, "pisanoPeriodByWalk");
    if (m <= 1)
        return 1;
    std::uint64_t a = 0, b = 1;
    for (std::uint64_t i = 1;; ++i) {
        const std::uint64_t c = a + b >= m ? a + b - m : a + b;
        a = b;
        b = c;
        if (a == 0 && b == 1)
            return i;
        if ((i & 0xFFFF) == 0)
            progress.step(double(i) / (6.0 * double(m)));
    }
}

std::vector<std::uint64_t> residues(std::uint64_t m, std::size_t count)
{
    requireModulus(m, "residues");
    std::vector<std::uint64_t> out;
    out.reserve(count);
    std::uint64_t a = 0, b = 1 % m;
    for (std::size_t i = 0; i < count; ++i) {
        out.push_back(a);
        const std::uint64_t c = a + b >= m ? a + b - m : a + b;
        a = b;
        b = c;
    }
    return out;
}

} // namespace numtheory::fibonacci
