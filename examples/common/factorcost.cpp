#include "factorcost.h"

#include "numerals.h"
#include "numtheory/factor.h"

#include <chrono>
#include <cmath>

double frame::sieveWork(double digits)
{
    const double lnN = std::max(digits, 20.0) * std::log(10.0);
    return std::exp(0.8 * std::sqrt(lnN * std::log(lnN)));
}

std::optional<frame::CostQuery> frame::factorCost(const mpz_class &n, const QString &key,
                                                  FactorJob job)
{
    if (n < 2)
        return std::nullopt;
    mpz_class m = n;
    for (unsigned long p = 2; p < 2000; p += (p == 2 ? 1 : 2))
        if (mpz_divisible_ui_p(m.get_mpz_t(), p))
            mpz_remove(m.get_mpz_t(), m.get_mpz_t(), mpz_class(p).get_mpz_t());
    CostQuery query;
    const double digits = double(digitCount(m));
    const bool unsplit = digits > 100 && job == FactorJob::PartOfJob;
    if (unsplit || m == 1 || mpz_probab_prime_p(m.get_mpz_t(), 2) != 0 || digits < 30) {
        if (job == FactorJob::Alone)
            query.terms << CostTerm{key, sieveWork(20)};
        return query;
    }
    if (digits > 100)
        return std::nullopt;
    query.terms << CostTerm{key, sieveWork(digits)};
    query.condition = QStringLiteral("худший случай — два простых множителя одной длины");
    return query;
}

QList<std::pair<QString, frame::CostSample>> frame::calibrateFactoring(const QString &key)
{
    QList<std::pair<QString, CostSample>> out;
    gmp_randclass random(gmp_randinit_default);
    random.seed(20240601);
    // Not shorter: below 50 digits the run's fixed part (the pretest's plan,
    // starting the sieve's threads) weighs on the time, and a constant fitted
    // there came out twice too high for 56 to 70 digits.
    for (const int digits : {50, 54}) {
        // Two primes of digits/2 digits each, drawn until the product has
        // all its digits.
        mpz_class low, n;
        mpz_ui_pow_ui(low.get_mpz_t(), 10, unsigned(digits / 2 - 1));
        do {
            mpz_class p = low + random.get_z_range(9 * low), q = low + random.get_z_range(9 * low);
            mpz_nextprime(p.get_mpz_t(), p.get_mpz_t());
            mpz_nextprime(q.get_mpz_t(), q.get_mpz_t());
            n = p * q;
        } while (digitCount(n) != std::size_t(digits));
        const auto start = std::chrono::steady_clock::now();
        numtheory::factorize(n);
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        out.append({key, {sieveWork(digits), spent.count()}});
    }
    return out;
}
