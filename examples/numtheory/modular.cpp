// Residues, powers, inverses and φ.
#include "numtheory/modular.h"

#include "numtheory/smallfactor.h"

#include <stdexcept>

namespace numtheory {

mpz_class residue(const mpz_class &a, const mpz_class &m)
{
    mpz_class r;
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
    mpz_class product = residue(1, m);
    const std::size_t bits = k == 0 ? 0 : mpz_sizeinbase(k.get_mpz_t(), 2);
    for (std::size_t i = 0; i < bits; ++i) {
        if (i % 16 == 0)
            progress.step(double(i) / double(bits));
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
    ModInverse result;
    const mpz_class r = residue(a, m);
    result.euclid = extendedEuclid(r, m, progress);
    result.gcd = result.euclid.gcd;
    result.exists = result.gcd == 1;
    if (result.exists)
        result.inverse = residue(result.euclid.x, m);
    return result;
}

Totient totient(const mpz_class &m, const Progress &progress)
{
    Totient result;
    const core_detail::SmallFactorization f = core_detail::smallFactor(m, progress);
    for (const auto &[p, e] : f.primes)
        result.factors.push_back({p, e});
    result.unfactored = f.rest;
    result.known = f.complete();
    if (result.known) {
        result.value = m;
        for (const auto &[p, e] : f.primes)
            result.value = result.value / p * (p - 1);
    }
    return result;
}

} // namespace numtheory
