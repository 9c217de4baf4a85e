// Residues, powers, inverses and φ.
#include "numtheory/modular.h"

#include "numtheory/factor.h"

#include <algorithm>
#include <stdexcept>

namespace numtheory {

namespace {

// factorize() within the limit that φ and the order promise.
Factorization factorWithinLimit(const mpz_class &n, const Progress &progress)
{
    FactorOptions options;
    options.maxPartDigits = kSplitDigits;
    options.testDigits = kTestDigits;
    return factorize(n, progress, options);
}

} // namespace

mpz_class residue(const mpz_class &a, const mpz_class &m)
{
    if (m < 1)
        throw std::invalid_argument("residue needs m >= 1");
    mpz_class r;
    // mpz_mod gives a result in [0, m) whatever the sign of a, where mpz_tdiv_r would keep that
    // sign: −7 modulo 5 gives 3, not −2.
    mpz_mod(r.get_mpz_t(), a.get_mpz_t(), m.get_mpz_t());
    return r;
}

ModPower powerMod(const mpz_class &a, const mpz_class &k, const mpz_class &m,
                  const Progress &progress)
{
    if (k < 0 || m < 1)
        throw std::invalid_argument("powerMod needs k >= 0 and m >= 1");
    ModPower result;
    mpz_class square = residue(a, m);
    // Reducing the 1 matters for m = 1, where the answer is 0: with k = 0 the loop never runs and
    // this value is returned as it stands.
    mpz_class product = residue(1, m);
    // mpz_sizeinbase gives 1 for zero, so k = 0 is set apart to get no rows.
    const std::size_t bits = k == 0 ? 0 : mpz_sizeinbase(k.get_mpz_t(), 2);
    for (std::size_t i = 0; i < bits; ++i) {
        if (i % 16 == 0)
            progress.step(double(i) / double(bits));
        // At bit 0 square already holds a^1, so a k of n bits takes n − 1 squarings. For 3^13 mod
        // 7 (13 is 1101 in binary) the squares are 3, 2, 4, 2 and the product goes 3, 3, 5, 3.
        if (i > 0) {
            square *= square;
            mpz_tdiv_r(square.get_mpz_t(), square.get_mpz_t(), m.get_mpz_t());
            ++result.squarings;
        }
        const bool set = mpz_tstbit(k.get_mpz_t(), i);
        if (set) {
            product *= square;
            mpz_tdiv_r(product.get_mpz_t(), product.get_mpz_t(), m.get_mpz_t());
            ++result.multiplications;
        }
        result.rows.add({i, set, square, product});
    }
    result.value = product;
    return result;
}

ModInverse inverseMod(const mpz_class &a, const mpz_class &m, const Progress &progress)
{
    if (m < 2)
        throw std::invalid_argument("inverseMod needs m >= 2");
    ModInverse result;
    const mpz_class r = residue(a, m);
    result.euclid = extendedEuclid(r, m, progress);
    result.gcd = result.euclid.gcd;
    result.exists = result.gcd == 1;
    // r·x + m·y = 1 makes x an inverse, but x may be negative and is brought into [0, m): for 3
    // modulo 7, 3·(−2) + 7·1 = 1 gives 5.
    if (result.exists)
        result.inverse = residue(result.euclid.x, m);
    return result;
}

Totient totient(const mpz_class &m, const Progress &progress)
{
    if (m < 1)
        throw std::invalid_argument("totient needs m >= 1");
    Totient result;
    const Factorization f = factorWithinLimit(m, progress);
    mpz_class power;
    for (const Factor &p : f.factors) {
        if (p.composite) {
            mpz_pow_ui(power.get_mpz_t(), p.value.get_mpz_t(), p.exponent);
            result.unfactored *= power;
        } else {
            result.factors.push_back({p.value, p.exponent});
        }
    }
    result.known = f.complete();
    if (result.known)
        result.value = eulerPhi(f);
    return result;
}

mpz_class multiplicativeOrder(const mpz_class &a, const mpz_class &m, const Progress &progress)
{
    if (m < 1)
        throw std::invalid_argument("multiplicativeOrder needs m >= 1");
    mpz_class g;
    mpz_gcd(g.get_mpz_t(), a.get_mpz_t(), m.get_mpz_t());
    if (g != 1)
        throw std::invalid_argument("multiplicativeOrder needs gcd(a, m) = 1");
    if (m == 1)
        return 1;
    const Factorization fm = factorWithinLimit(m, progress.part(0.0, 0.5));
    if (!fm.complete())
        return 0;
    // Carmichael's λ(m), a multiple of the order, and its primes: those of
    // m that divide it and those of each p − 1.
    mpz_class lambda = 1, part;
    std::vector<mpz_class> primes;
    const Progress factoring = progress.part(0.5, 0.9);
    for (std::size_t i = 0; i < fm.factors.size(); ++i) {
        const Factor &p = fm.factors[i];
        // λ(p^e) = p^(e − 1)·(p − 1) for odd p. The prime p itself divides it only when e > 1, so
        // only then does it join the primes to try.
        mpz_pow_ui(part.get_mpz_t(), p.value.get_mpz_t(), p.exponent - 1);
        if (p.exponent > 1)
            primes.push_back(p.value);
        const double share = 1.0 / double(fm.factors.size());
        const Factorization fp = factorWithinLimit(
            mpz_class(p.value - 1), factoring.part(double(i) * share, double(i + 1) * share));
        if (!fp.complete())
            return 0;
        for (const Factor &q : fp.factors)
            primes.push_back(q.value);
        part *= p.value - 1;
        // For 2^e with e ≥ 3 λ is 2^(e − 2), half of φ: for m = 8 the part 4 becomes 2.
        if (p.value == 2 && p.exponent >= 3)
            part /= 2;
        mpz_lcm(lambda.get_mpz_t(), lambda.get_mpz_t(), part.get_mpz_t());
    }
    std::sort(primes.begin(), primes.end());
    primes.erase(std::unique(primes.begin(), primes.end()), primes.end());
    mpz_class order = lambda, candidate, power;
    for (std::size_t i = 0; i < primes.size(); ++i) {
        const mpz_class &p = primes[i];
        progress.step(0.9 + 0.1 * double(i) / double(primes.size()));
        // a^order ≡ 1 holds throughout, from λ(m) down. Once dividing by p fails, the order needs
        // all the factors p still left, so the next prime follows. For a = 2, m = 7: λ = 6, 2^3 ≡
        // 1 removes the 2, 2^1 ≢ 1 keeps the 3, and the order is 3.
        while (mpz_divisible_p(order.get_mpz_t(), p.get_mpz_t())) {
            candidate = order / p;
            mpz_powm(power.get_mpz_t(), a.get_mpz_t(), candidate.get_mpz_t(), m.get_mpz_t());
            if (power != 1)
                break;
            order = candidate;
        }
    }
    progress.report(1.0);
    return order;
}

} // namespace numtheory
