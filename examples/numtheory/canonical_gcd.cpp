// Factoring each number, making the factors a pairwise coprime base, and
// reading the GCD and LCM off the exponents.
#include "numtheory/canonical_gcd.h"

#include "numtheory/factor.h"
#include "numtheory/gcd_algorithms.h"
#include "numtheory/primality.h"

#include <algorithm>
#include <stdexcept>

namespace numtheory {

namespace {

// Splits the values into pairwise coprime ones whose products give back each
// of them: while two share a divisor g, they give way to g and their
// cofactors. Primes never split, so with complete factorisations this only
// removes duplicates.
std::vector<mpz_class> coprimeBase(std::vector<mpz_class> values)
{
    for (bool changed = true; changed;) {
        changed = false;
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        values.erase(std::remove(values.begin(), values.end(), mpz_class(1)), values.end());
        for (std::size_t i = 0; i < values.size() && !changed; ++i)
            for (std::size_t j = i + 1; j < values.size() && !changed; ++j) {
                mpz_class g;
                mpz_gcd(g.get_mpz_t(), values[i].get_mpz_t(), values[j].get_mpz_t());
                if (g == 1)
                    continue;
                const mpz_class a = values[i] / g;
                const mpz_class b = values[j] / g;
                values[i] = g;
                values[j] = a;
                values.push_back(b);
                changed = true;
            }
    }
    return values;
}

// The exponent of the base in n (n ≠ 0).
unsigned valuation(const mpz_class &n, const mpz_class &base)
{
    mpz_class rest;
    return unsigned(mpz_remove(rest.get_mpz_t(), n.get_mpz_t(), base.get_mpz_t()));
}

} // namespace

CanonicalGcd canonicalGcd(const std::vector<mpz_class> &numbers, const Progress &progress)
{
    if (numbers.size() < 2)
        throw std::invalid_argument("canonicalGcd needs at least two numbers");

    CanonicalGcd result;
    std::vector<mpz_class> factors;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        progress.step(double(i) / double(numbers.size()));
        const mpz_class magnitude = abs(numbers[i]);
        if (magnitude == 0) {
            result.anyZero = true;
            continue;
        }
        if (magnitude == 1)
            continue;
        const Factorization f = factorize(magnitude, progress);
        for (const Factor &factor : f.factors)
            factors.push_back(factor.value);
    }
    result.allZero =
        std::all_of(numbers.begin(), numbers.end(), [](const mpz_class &n) { return n == 0; });

    result.bases = coprimeBase(std::move(factors));
    for (const mpz_class &base : result.bases)
        result.baseIsPrime.push_back(isProbablePrime(base));

    const std::size_t count = result.bases.size();
    result.gcdExponents.assign(count, 0);
    result.lcmExponents.assign(count, 0);
    bool firstNonzero = true;
    for (const mpz_class &n : numbers) {
        CanonicalNumber entry{n, {}};
        if (n != 0) {
            const mpz_class magnitude = abs(n);
            for (std::size_t b = 0; b < count; ++b) {
                const unsigned e = valuation(magnitude, result.bases[b]);
                entry.exponents.push_back(e);
                result.gcdExponents[b] = firstNonzero ? e : std::min(result.gcdExponents[b], e);
                result.lcmExponents[b] = std::max(result.lcmExponents[b], e);
            }
            firstNonzero = false;
        }
        result.numbers.push_back(std::move(entry));
    }

    // A zero is divisible by everything, so it leaves the GCD to the other
    // numbers; its only multiple is 0, so it makes the LCM 0.
    result.gcd = result.allZero ? 0 : 1;
    result.lcm = result.anyZero ? 0 : 1;
    for (std::size_t b = 0; b < count; ++b) {
        mpz_class power;
        if (!result.allZero) {
            mpz_pow_ui(power.get_mpz_t(), result.bases[b].get_mpz_t(), result.gcdExponents[b]);
            result.gcd *= power;
        }
        if (!result.anyZero) {
            mpz_pow_ui(power.get_mpz_t(), result.bases[b].get_mpz_t(), result.lcmExponents[b]);
            result.lcm *= power;
        }
    }

    result.euclidGcd = abs(numbers.front());
    for (std::size_t i = 1; i < numbers.size(); ++i) {
        const GcdResult step = gcdEuclid(result.euclidGcd, numbers[i], progress);
        result.euclidGcd = step.gcd;
        result.euclidDivisions += step.steps;
    }
    progress.report(1.0);
    return result;
}

} // namespace numtheory
