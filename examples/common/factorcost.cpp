/*
 * Predicts the cost of factoring a number as amounts of work under named keys, and times small
 * real runs that show how many seconds such amounts take. factorCost() strips the small primes,
 * then decides from the length and primality of what is left whether the run counts as instant,
 * goes to the sieve or goes to ecmCost(). Predictions and calibrations share sieveWork(),
 * mulWork() and the factor (B1 + 700), so a change on one side must be made on the other or the
 * samples no longer fit the queries.
 */
#include "factorcost.h"

#include "numerals.h"
#include "numtheory/factor.h"
#include "numtheory/primality.h"
#include "numtheory/workers.h"

#include <chrono>
#include <cmath>

double frame::sieveWork(double digits)
{
    // The floor of 20 digits also keeps ln ln N well above zero. 20 digits give about 4.1e4, 50
    // digits about 1.3e8.
    const double lnN = std::max(digits, 20.0) * std::log(10.0);
    return std::exp(0.8 * std::sqrt(lnN * std::log(lnN)));
}

double frame::mulWork(double digits)
{
    // Limbs are whole, so the work rises in steps: 110 digits are 365.4 bits, 6 limbs, 136 units;
    // 220 digits are 12 limbs, 244 units.
    const double limbs = std::ceil(std::max(digits, 1.0) * std::log2(10.0) / 64);
    return limbs * limbs + 100;
}

frame::CostQuery frame::ecmCost(double digits, unsigned ecmDigits, const QString &prefix)
{
    const double threads = numtheory::threadsToUse(0);
    double curves = 0;
    // The levels up to ecmDigits add up. A partly filled round lasts as long as a full one, so 25
    // curves on 8 threads count as 4 rounds, 32 curves.
    for (const numtheory::EcmLevel &level : numtheory::ecmLevels())
        if (level.digits <= ecmDigits)
            curves += std::ceil(double(level.curves) / threads) * threads * (double(level.b1) + 700);
    CostQuery query;
    query.terms << CostTerm{prefix + "/rho", double(numtheory::FactorOptions{}.rhoIterations) *
                                                 mulWork(digits)}
                << CostTerm{prefix + "/ecm", curves * mulWork(digits)};
    query.condition = QStringLiteral("столько идут все кривые ECM для множителей %1; найденный "
                                     "делитель прервёт их раньше, и части разложатся отдельно")
                          .arg(count("до %n цифр", ecmDigits));
    return query;
}

std::optional<frame::CostQuery> frame::factorCost(const mpz_class &n, const QString &key,
                                                  FactorJob job, unsigned ecmDigits)
{
    if (n < 2)
        return std::nullopt;
    // The primes trial division takes (FactorOptions::trialBound), so that
    // the part left is the one the methods after it see.
    static const std::vector<std::uint32_t> small = numtheory::primesBelow(1u << 16);
    mpz_class m = n;
    for (const std::uint32_t p : small) {
        // The primes below p are already divided out, so m < p means m is 1.
        if (mpz_cmp_ui(m.get_mpz_t(), p) < 0)
            break;
        if (mpz_divisible_ui_p(m.get_mpz_t(), p))
            mpz_remove(m.get_mpz_t(), m.get_mpz_t(), mpz_class(p).get_mpz_t());
    }
    CostQuery query;
    const double digits = double(digitCount(m));
    const bool unsplit = digits > 100 && job == FactorJob::PartOfJob;
    // The length is tested first, which spares a long part of a larger job the primality test. A
    // query without terms means no cost worth counting, unlike nullopt, which means no estimate
    // can be given.
    if (unsplit || m == 1 || mpz_probab_prime_p(m.get_mpz_t(), 2) != 0 || digits < 30) {
        if (job == FactorJob::Alone)
            query.terms << CostTerm{key, sieveWork(20)};
        return query;
    }
    // Only FactorJob::Alone gets here. The key's text before its first slash becomes the prefix,
    // so "a/b" leads to "a/ecm" and "a/rho".
    if (digits > 100) {
        if (ecmDigits == 0 || mpz_perfect_power_p(m.get_mpz_t()))
            return std::nullopt;
        return ecmCost(digits, ecmDigits, key.section('/', 0, 0));
    }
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
        // Two 25-digit primes may multiply to 49 digits, so the pair is redrawn until the length
        // matches the one passed to sieveWork().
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

QList<std::pair<QString, frame::CostSample>> frame::calibrateEcm(const QString &prefix)
{
    QList<std::pair<QString, CostSample>> out;
    gmp_randclass random(gmp_randinit_default);
    random.seed(20240602);
    const unsigned threads = numtheory::threadsToUse(0);
    numtheory::EcmLevel level = numtheory::ecmLevels().front();
    // One curve a thread makes exactly one full round, so the work below equals what ecmCost()
    // counts for it. The level is a copy; the shared table keeps its own count.
    level.curves = threads;
    for (const int digits : {110, 220}) {
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), 10, unsigned(digits - 1));
        p += random.get_z_range(p);
        // A prime has no divisor to find, so no run can end early on one and the whole counted
        // work is timed.
        mpz_nextprime(p.get_mpz_t(), p.get_mpz_t());
        using Clock = std::chrono::steady_clock;
        auto start = Clock::now();
        (void)numtheory::ecmRun(p, level, 1, 0);
        std::chrono::duration<double> spent = Clock::now() - start;
        out.append({prefix + "/ecm",
                    {double(threads) * (double(level.b1) + 700) * mulWork(digits), spent.count()}});
        constexpr std::uint64_t kSteps = 1u << 13;
        start = Clock::now();
        (void)numtheory::rhoBrent(p, 1, kSteps);
        spent = Clock::now() - start;
        out.append({prefix + "/rho", {double(kSteps) * mulWork(digits), spent.count()}});
    }
    return out;
}
