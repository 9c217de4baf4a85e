// Tests of factorize(): published factorisations of hard cases, every n up
// to a bound against a plain trial-division reference, thousands of random
// numbers (the factors multiply back to n and each passes an independent
// primality check), the arithmetic functions, unsplit parts and cancelling.
#include "numtheory/factor.h"
#include "numtheory/primality.h"

#include <QTest>

#include <atomic>
#include <map>
#include <numeric>
#include <random>
#include <string>
#include <thread>

using namespace numtheory;

// Must stand at global scope and ahead of its first use. It lets a FactorMethod be stored in a
// QVariant, which is how the addColumn and QFETCH calls below carry it.
Q_DECLARE_METATYPE(numtheory::FactorMethod)

namespace {

// Decimal digits, the form mpz_class's string constructor reads back, so the data tables can hold
// numbers of any length as QString columns.
QString str(const mpz_class &n)
{
    return QString::fromStdString(n.get_str());
}

// "p^e*q*…" in ascending order, composite parts marked with a "C".
QString canonical(const Factorization &f)
{
    // Nothing is sorted here: the order is that of f.factors, so comparing the string with an
    // expected one also checks that factorize() returns its factors in ascending order. An empty
    // list, as for n = 1, gives "".
    QStringList parts;
    for (const Factor &p : f.factors) {
        QString s = str(p.value);
        if (p.exponent > 1)
            s += '^' + QString::number(p.exponent);
        if (p.composite)
            s += 'C';
        parts << s;
    }
    return parts.join('*');
}

// Composite parts are multiplied in like primes, so a match with n says nothing about primality;
// randomNumbers() checks that separately. An empty list gives 1.
mpz_class product(const Factorization &f)
{
    mpz_class n = 1, power;
    for (const Factor &p : f.factors) {
        mpz_pow_ui(power.get_mpz_t(), p.value.get_mpz_t(), p.exponent);
        n *= power;
    }
    return n;
}

// Miller–Rabin with the first twelve primes as bases: certain below 3.3·10^24.
bool millerRabin(const mpz_class &n)
{
    if (n < 2)
        return false;
    static const unsigned bases[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37};
    // Settles n equal to a base and multiples of a base before the powers are taken. Without it
    // the prime 37 would fail on base 37, whose powers are 0 modulo 37. What passes is odd and
    // coprime to the bases.
    for (unsigned p : bases)
        if (n % p == 0)
            return n == p;
    mpz_class d = n - 1;
    // Writes n − 1 as d·2^s with d odd: the lowest set bit gives s. For n = 41, 40 = 101000 in
    // binary, so s = 3 and d = 5. Since n is odd here, s is at least 1.
    const unsigned long s = mpz_scan1(d.get_mpz_t(), 0);
    mpz_tdiv_q_2exp(d.get_mpz_t(), d.get_mpz_t(), s);
    for (unsigned a : bases) {
        mpz_class x, base = a;
        mpz_powm(x.get_mpz_t(), base.get_mpz_t(), d.get_mpz_t(), n.get_mpz_t());
        if (x == 1 || x == n - 1)
            continue;
        bool witness = true;
        // Squares a^d up to s − 1 times, looking for −1 modulo n. For n = 41 and a = 2, 2^5 = 32
        // and 32² = 1024 ≡ 40 = n − 1, so base 2 is no witness. With s = 1 the loop is skipped and
        // the base stays a witness.
        for (unsigned long r = 1; r < s && witness; ++r) {
            x = x * x % n;
            witness = x != n - 1;
        }
        if (witness)
            return false;
    }
    return true;
}

// The factorisation of a small n by trial division, in the same notation.
QString reference(std::uint64_t n)
{
    QStringList parts;
    // The bound is tested against the shrinking n, and smaller primes are already divided out, so
    // a p that divides is prime. For 12: p = 2 is taken twice, 3 is left, 3·3 > 3 ends the loop,
    // and the result is "2^2*3".
    for (std::uint64_t p = 2; p * p <= n; ++p) {
        unsigned e = 0;
        while (n % p == 0) {
            n /= p;
            ++e;
        }
        if (e > 0)
            parts << QString::number(p) + (e > 1 ? '^' + QString::number(e) : QString());
    }
    // What is left has no divisor up to its square root, so it is a single prime with exponent 1.
    // For n = 1 nothing is added and the result is "", as from canonical().
    if (n > 1)
        parts << QString::number(n);
    return parts.join('*');
}

mpz_class power(unsigned long base, unsigned long e)
{
    mpz_class r;
    mpz_ui_pow_ui(r.get_mpz_t(), base, e);
    return r;
}

// The defaults except for the thread count; tests that need weaker or stronger stages change the
// returned copy.
FactorOptions twoThreads()
{
    FactorOptions o;
    o.threads = 2;
    return o;
}

// The first prime strictly above the given decimal number, which need not be prime itself; a prime
// argument is skipped.
mpz_class nextPrime(const char *from)
{
    mpz_class p, start(from);
    mpz_nextprime(p.get_mpz_t(), start.get_mpz_t());
    return p;
}

} // namespace

// Qt Test runs the private slots in declaration order. A slot with a matching _data slot is called
// once for each row of that table, and QFETCH reads the row's columns by name. The class has no
// data members, so the tests don't depend on each other.
class TestFactor : public QObject
{
    Q_OBJECT

private slots:
    void knownFactorisations_data();
    void knownFactorisations();
    void methods_data();
    void methods();
    void everyNumberUpTo20000();
    void randomNumbers();
    void randomProductsOfKnownPrimes();
    void arithmeticFunctions();
    void arithmeticFunctionsOfLargeNumbers();
    void unreachablePartStaysComposite();
    void partsBeyondTheDigitLimit_data();
    void partsBeyondTheDigitLimit();
    void primalityOfEveryIntegerNearZero();
    void traceDescribesTheWork();
    void pretestChoosesTheMethod_data();
    void pretestChoosesTheMethod();
    void rejectsNonPositive_data();
    void rejectsNonPositive();
    void cancelsBeforeStart();
    void cancelsWhileEcmRuns();
    void reportsCompletion();
};

void TestFactor::knownFactorisations_data()
{
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("factors");

    // 1 has no prime factors: the list is empty, yet complete() must still be true.
    QTest::newRow("1") << "1"
                       << "";
    QTest::newRow("2") << "2"
                       << "2";
    QTest::newRow("2^64") << str(power(2, 64)) << "2^64";
    QTest::newRow("3^40") << str(power(3, 40)) << "3^40";
    QTest::newRow("Carmichael 561") << "561"
                                    << "3*11*17";
    QTest::newRow("Carmichael 1105") << "1105"
                                     << "5*13*17";
    QTest::newRow("Carmichael 1729") << "1729"
                                     << "7*13*19";
    QTest::newRow("Carmichael 41041") << "41041"
                                      << "7*11*13*41";
    QTest::newRow("Carmichael 825265") << "825265"
                                       << "5*7*17*19*73";
    QTest::newRow("Carmichael 321197185") << "321197185"
                                          << "5*19*23*29*37*137";
    // Chernick's form (6k+1)(12k+1)(18k+1) with k = 1000051: three 7- and 8-digit primes.
    QTest::newRow("Carmichael, Chernick") << "1296198694153288947529"
                                          << "6000307*12000613*18000919";
    QTest::newRow("F5") << "4294967297"
                        << "641*6700417";
    QTest::newRow("F6") << "18446744073709551617"
                        << "274177*67280421310721";
    QTest::newRow("F7") << "340282366920938463463374607431768211457"
                        << "59649589127497217*5704689200685129054721";
    QTest::newRow("M67, Cole") << str(power(2, 67) - 1) << "193707721*761838257287";
    QTest::newRow("M101") << str(power(2, 101) - 1) << "7432339208719*341117531003194129";
    QTest::newRow("M61 prime") << "2305843009213693951"
                               << "2305843009213693951";
    QTest::newRow("M127 prime") << str(power(2, 127) - 1) << str(power(2, 127) - 1);
    QTest::newRow("square of a prime") << "1000000014000000049"
                                       << "1000000007^2";
    QTest::newRow("cube of a prime") << "1000000021000000147000000343"
                                     << "1000000007^3";
    // The square is computed rather than typed in, so the row depends on one literal for the
    // prime.
    QTest::newRow("square of a 20-digit prime")
        << str(mpz_class("100000000000000000039") * mpz_class("100000000000000000039"))
        << "100000000000000000039^2";
    QTest::newRow("p^2 q") << str(mpz_class(1000000007) * 1000000007 * 1000000009)
                           << "1000000007^2*1000000009";
    QTest::newRow("two close primes") << "1000000016000000063"
                                      << "1000000007*1000000009";
    QTest::newRow("600851475143") << "600851475143"
                                  << "71*839*1471*6857";
    QTest::newRow("10^20 + 1") << "100000000000000000001"
                               << "73*137*1676321*5964848081";
    QTest::newRow("2^100") << str(power(2, 100)) << "2^100";
    // 65521 and 65537 are the neighbouring primes on either side of 2^16. This row and the next
    // put factors just below and just above that point.
    QTest::newRow("65537^2, the trial bound's edge") << "4295098369"
                                                     << "65537^2";
    QTest::newRow("65521*65537") << "4294049777"
                                 << "65521*65537";
}

void TestFactor::knownFactorisations()
{
    QFETCH(QString, n);
    QFETCH(QString, factors);
    const Factorization f = factorize(mpz_class(n.toStdString()), {}, twoThreads());
    QCOMPARE(canonical(f), factors);
    QVERIFY(f.complete());
}

// Each row sets the limits of rho, ECM and the sieve, with 0 to take a stage out, then names one
// factor of n and the method that must be credited with it.
void TestFactor::methods_data()
{
    QTest::addColumn<QString>("n");
    QTest::addColumn<unsigned>("rhoIterations");
    QTest::addColumn<unsigned>("ecmDigits");
    QTest::addColumn<unsigned>("sieveDigits");
    QTest::addColumn<QString>("factor");
    QTest::addColumn<FactorMethod>("method");

    // Read from a default FactorOptions, so rows that don't alter a limit follow the library's
    // defaults.
    const unsigned rho = FactorOptions{}.rhoIterations, ecm = FactorOptions{}.ecmDigits,
                   sieve = FactorOptions{}.sieveDigits;
    QTest::newRow("small prime by trial")
        << "561" << rho << ecm << sieve << "11" << FactorMethod::TrialDivision;
    // 561 = 3·11·17: the 17 left once 3 and 11 are divided out is credited to trial division, not
    // to the primality test.
    QTest::newRow("prime cofactor by trial")
        << "561" << rho << ecm << sieve << "17" << FactorMethod::TrialDivision;
    QTest::newRow("F6 by rho") << "18446744073709551617" << rho << ecm << sieve << "274177"
                               << FactorMethod::PollardRho;
    // The method that splits a number is credited with the factor it found; the cofactor is
    // credited to the test that recognised it as prime.
    QTest::newRow("F6 cofactor by the test") << "18446744073709551617" << rho << ecm << sieve
                                             << "67280421310721" << FactorMethod::ProbablePrime;
    QTest::newRow("F6 by ECM without rho")
        << "18446744073709551617" << 0u << ecm << sieve << "274177" << FactorMethod::Ecm;
    QTest::newRow("F7 by ECM without the sieve")
        << "340282366920938463463374607431768211457" << rho << ecm << 0u << "59649589127497217"
        << FactorMethod::Ecm;
    QTest::newRow("square by perfect power") << "1000000014000000049" << rho << ecm << sieve
                                             << "1000000007" << FactorMethod::PerfectPower;
    QTest::newRow("prime by the test") << "2305843009213693951" << rho << ecm << sieve
                                       << "2305843009213693951" << FactorMethod::ProbablePrime;
    // Rho needs on the order of √p steps, some 10^8 for F7's 17-digit factor, so 1000 won't reach
    // it. With the other stages off, the factor expected is F7 itself.
    QTest::newRow("F7 unsplit without ECM")
        << "340282366920938463463374607431768211457" << 1000u << 0u << 0u
        << "340282366920938463463374607431768211457" << FactorMethod::Unsplit;
    QTest::newRow("F7 by the sieve without ECM")
        << "340282366920938463463374607431768211457" << 1000u << 0u << sieve << "59649589127497217"
        << FactorMethod::QuadraticSieve;
    QTest::newRow("30 digits by the sieve")
        << "835335421664715628332785044427" << rho << 0u << sieve << "835335420633403"
        << FactorMethod::QuadraticSieve;
}

void TestFactor::methods()
{
    QFETCH(QString, n);
    QFETCH(unsigned, rhoIterations);
    QFETCH(unsigned, ecmDigits);
    QFETCH(unsigned, sieveDigits);
    QFETCH(QString, factor);
    QFETCH(FactorMethod, method);

    FactorOptions options = twoThreads();
    options.rhoIterations = rhoIterations;
    options.ecmDigits = ecmDigits;
    options.sieveDigits = sieveDigits;
    const Factorization f = factorize(mpz_class(n.toStdString()), {}, options);
    // Looks the factor up by value, since its position in the list differs from row to row.
    const auto it = std::find_if(f.factors.begin(), f.factors.end(), [&](const Factor &p) {
        return p.value == mpz_class(factor.toStdString());
    });
    // Has to come before it is dereferenced: on failure QVERIFY2 returns from the test.
    QVERIFY2(it != f.factors.end(), qPrintable(canonical(f)));
    QCOMPARE(it->method, method);
    QCOMPARE(it->composite, method == FactorMethod::Unsplit);
    // step is an index into f.trace, so a factor found by any of the methods in the table must
    // point at an existing entry.
    QVERIFY(it->step >= 0 && it->step < int(f.trace.size()));
}

void TestFactor::everyNumberUpTo20000()
{
    // Starts at 1 because factorize() refuses 0. The cast gives mpz_class an integer type it can
    // be built from on platforms where uint64_t is unsigned long long.
    for (std::uint64_t n = 1; n <= 20000; ++n) {
        const Factorization f = factorize(static_cast<unsigned long>(n));
        if (canonical(f) != reference(n))
            QFAIL(qPrintable(
                QString("n = %1: %2, expected %3").arg(n).arg(canonical(f), reference(n))));
    }
}

void TestFactor::randomNumbers()
{
    // Uniform numbers of 2 to 24 digits: most have one large prime factor,
    // some two of ten digits or more, which go to rho and ECM.
    std::mt19937_64 rng(20261218);
    // rng chooses the length and gmp the number. Both seeds are fixed, so a failing number turns
    // up again on the next run.
    gmp_randclass gmp(gmp_randinit_default);
    gmp.seed(20261218);
    for (int i = 0; i < 3000; ++i) {
        const unsigned long digits = 2 + rng() % 23;
        // The draw is 0 to 10^digits − 1, and adding 2 keeps out 0 and 1. At 24 digits n is at
        // most 10^24 + 1, inside the range where millerRabin() is certain.
        const mpz_class n = gmp.get_z_range(power(10, digits)) + 2;
        const Factorization f = factorize(n, {}, twoThreads());
        const QString shown = str(n) + " -> " + canonical(f);
        QVERIFY2(f.complete(), qPrintable(shown));
        QVERIFY2(product(f) == n, qPrintable(shown));
        for (std::size_t k = 0; k < f.factors.size(); ++k) {
            QVERIFY2(millerRabin(f.factors[k].value), qPrintable(shown));
            // Strictly ascending: a repeated prime must be merged into one entry with a higher
            // exponent, not listed twice.
            QVERIFY2(k == 0 || f.factors[k - 1].value < f.factors[k].value, qPrintable(shown));
        }
    }
}

void TestFactor::randomProductsOfKnownPrimes()
{
    // Products of two to four random primes of 3 to 13 digits, with
    // repeats: the factorisation must be exactly the primes put in.
    std::mt19937_64 rng(7);
    gmp_randclass gmp(gmp_randinit_default);
    gmp.seed(7);
    for (int i = 0; i < 200; ++i) {
        // The map merges a prime drawn more than once and iterates in ascending order, the two
        // things canonical() must match.
        std::map<mpz_class, unsigned> primes;
        mpz_class n = 1;
        const int count = 2 + int(rng() % 3);
        for (int k = 0; k < count; ++k) {
            mpz_class p;
            // 3 + rng() % 11 lies between 3 and 13 and sets the power of ten that the draw stays
            // below; p is the first prime above the draw.
            mpz_class start = gmp.get_z_range(power(10, 3 + rng() % 11));
            mpz_nextprime(p.get_mpz_t(), start.get_mpz_t());
            // About one prime in four goes in squared. Exponents add up in the map, so a prime
            // drawn once plain and once squared is expected as p^3, matching what n was multiplied
            // by.
            const unsigned e = rng() % 4 == 0 ? 2 : 1;
            primes[p] += e;
            n *= e == 2 ? p * p : p;
        }
        QStringList expected;
        for (const auto &[p, e] : primes)
            expected << str(p) + (e > 1 ? '^' + QString::number(e) : QString());
        const Factorization f = factorize(n, {}, twoThreads());
        QCOMPARE(canonical(f), expected.join('*'));
    }
}

void TestFactor::arithmeticFunctions()
{
    // Against the definitions, on every n up to 1500.
    for (unsigned n = 1; n <= 1500; ++n) {
        // For n = 12 the divisors 1, 2, 3, 4, 6 and 12 give tau = 6 and sigma = 28, and 1, 5, 7
        // and 11 give phi = 4. For n = 1 all three are 1, because gcd(1, 1) = 1; this checks the
        // functions on an empty factor list.
        unsigned long tau = 0, sigma = 0, phi = 0;
        for (unsigned d = 1; d <= n; ++d) {
            if (n % d == 0) {
                ++tau;
                sigma += d;
            }
            if (std::gcd(n, d) == 1)
                ++phi;
        }
        const Factorization f = factorize(n);
        const QByteArray where = "n = " + QByteArray::number(n);
        QVERIFY2(divisorCount(f) == tau, where);
        QVERIFY2(divisorSum(f) == sigma, where);
        QVERIFY2(eulerPhi(f) == phi, where);
    }
}

void TestFactor::arithmeticFunctionsOfLargeNumbers()
{
    // F6 = p·q: τ = 4, σ = (p + 1)(q + 1), φ = (p − 1)(q − 1); 2^100: τ = 101.
    const mpz_class p = 274177, q("67280421310721");
    const Factorization f6 = factorize(p * q);
    QVERIFY(divisorCount(f6) == 4);
    QVERIFY(divisorSum(f6) == (p + 1) * (q + 1));
    QVERIFY(eulerPhi(f6) == (p - 1) * (q - 1));
    const Factorization two = factorize(power(2, 100));
    QVERIFY(divisorCount(two) == 101);
    // The divisors of 2^100 are 1, 2, 4, … 2^100, which sum to 2^101 − 1. The numbers coprime to
    // it are the odd ones, half of them, hence 2^99 below.
    QVERIFY(divisorSum(two) == power(2, 101) - 1);
    QVERIFY(eulerPhi(two) == power(2, 99));
}

void TestFactor::unreachablePartStaysComposite()
{
    // Two 20-digit primes and a small one, with rho and ECM kept too weak
    // and no sieve: the 40-digit part is reported as composite and the
    // functions refuse it.
    FactorOptions weak;
    // Rho would need on the order of 10^10 steps for primes near 10^20, so 500 leave the part
    // whole.
    weak.rhoIterations = 500;
    weak.ecmDigits = 0;
    weak.sieveDigits = 0;
    const mpz_class big = mpz_class("100000000000000000039") * mpz_class("100000000000000000129");
    const Factorization f = factorize(3 * big, {}, weak);
    QCOMPARE(canonical(f), "3*" + str(big) + "C");
    QVERIFY(!f.complete());
    // The factors are in ascending order, so back() is the large part and not the 3.
    QCOMPARE(f.factors.back().method, FactorMethod::Unsplit);
    QVERIFY(!f.factors.back().proven);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, divisorCount(f));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, eulerPhi(f));
}

void TestFactor::partsBeyondTheDigitLimit_data()
{
    // With maxPartDigits = 40: what is left after trial division is split
    // when it has at most 40 digits (exactly counted), left whole when it has
    // more, unless it is a perfect power.
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("expected"); // canonical(); C marks an unsplit part
    // p12·q28 just below 10^40, and a 41-digit prime just above.
    const auto nextPrime = [](const mpz_class &from) {
        mpz_class p;
        mpz_nextprime(p.get_mpz_t(), from.get_mpz_t());
        return p;
    };
    const mpz_class p12 = nextPrime(power(10, 11) * 9);
    // Starting 1000000 below 10^40 / p12 leaves ample room for the next prime to stay under the
    // quotient, so p12·q28 falls short of 10^40 and has exactly 40 digits. A digit count estimated
    // one too high would leave it whole.
    const mpz_class q28 = nextPrime(mpz_class(power(10, 40) / p12 - 1000000));
    // One digit over the limit. The C expected after it marks a part left alone, not one shown to
    // be composite: p41 is prime.
    const mpz_class p41 = nextPrime(power(10, 40));
    const mpz_class p20("100000000000000000039");
    QTest::newRow("40-digit semiprime") << str(p12 * q28) << str(p12) + "*" + str(q28);
    // The whole number is far longer than 40 digits, but 2^300 goes in trial division and the
    // limit applies to what remains.
    QTest::newRow("2^300 and a 41-digit prime")
        << str(mpz_class(power(2, 300) * p41)) << "2^300*" + str(p41) + "C";
    // More than 60 digits, over the limit, yet resolved because it is a perfect power.
    QTest::newRow("cube of a 21-digit prime") << str(mpz_class(p20 * p20 * p20)) << str(p20) + "^3";
    QTest::newRow("3^100 and the 41-digit prime")
        << str(mpz_class(power(3, 100) * p41)) << "3^100*" + str(p41) + "C";
}

void TestFactor::partsBeyondTheDigitLimit()
{
    QFETCH(QString, n);
    QFETCH(QString, expected);
    FactorOptions options;
    options.maxPartDigits = 40;
    const Factorization f = factorize(mpz_class(n.toStdString()), {}, options);
    QCOMPARE(canonical(f), expected);
    // Testing the end of the string is enough, as the unsplit part in these rows is the largest
    // factor and so is printed last.
    QCOMPARE(f.complete(), !expected.endsWith('C'));
}

void TestFactor::primalityOfEveryIntegerNearZero()
{
    // A prime is an integer p ≥ 2 with no divisor d, 1 < d < p: negative
    // numbers, 0 and 1 are not prime.
    for (long n = -2000; n <= 2000; ++n) {
        // False from the start for n < 2, so the loop below is skipped for negative numbers, 0 and
        // 1. For the others it stops at the first divisor.
        bool prime = n >= 2;
        for (long d = 2; prime && d * d <= n; ++d)
            prime = n % d != 0;
        QVERIFY2(isProbablePrime(n) == prime, qPrintable(QString::number(n)));
        // In this range primality() must answer Prime and not merely ProbablePrime, which is all
        // it claims for the large prime below.
        QVERIFY2((primality(n) == Primality::Prime) == prime, qPrintable(QString::number(n)));
    }
    // Minus the prime 2^127 − 1: a test that dropped the sign would accept it.
    QVERIFY(!isProbablePrime(mpz_class("-170141183460469231731687303715884105727")));
    QCOMPARE(primality(mpz_class("170141183460469231731687303715884105727")),
             Primality::ProbablePrime);
}

void TestFactor::traceDescribesTheWork()
{
    // 2^5 · 3 · F7 without the sieve: trial division finds 2 and 3, rho
    // gives up, ECM splits F7.
    const mpz_class f7("340282366920938463463374607431768211457");
    FactorOptions options = twoThreads();
    options.sieveDigits = 0;
    const Factorization f = factorize(96 * f7, {}, options);
    QCOMPARE(canonical(f), "2^5*3*59649589127497217*5704689200685129054721");

    // get_if gives a null pointer if the first step is of another kind, so the check below comes
    // before any use of trial. The pointer refers into f.trace.
    const auto *trial = std::get_if<TrialDivisionStep>(&f.trace.front());
    QVERIFY(trial);
    QCOMPARE(trial->found.size(), std::size_t(2));
    // Each entry pairs a prime with its exponent; 96 = 2^5·3 gives (2, 5) first.
    QCOMPARE(trial->found[0], std::make_pair(std::uint32_t(2), 5u));
    QVERIFY(trial->cofactor == f7);

    bool sawRho = false, sawEcm = false;
    for (const FactorStep &step : f.trace) {
        if (const auto *rho = std::get_if<RhoStep>(&step)) {
            sawRho = true;
            QVERIFY(rho->n == f7);
            // A divisor of 0 means none was found. Having given up, rho must have spent its whole
            // default budget, as the next check demands.
            QVERIFY(rho->divisor == 0);
            QCOMPARE(rho->iterations, std::uint64_t(FactorOptions{}.rhoIterations));
            QCOMPARE(rho->rows.size(), kRhoTraceRows);
        }
        if (const auto *ecm = std::get_if<EcmStep>(&step)) {
            sawEcm = true;
            QVERIFY(ecm->b1 > 0 && ecm->b2 >= ecm->b1);
            // A run may end early, on finding a divisor, so fewer curves than planned are allowed
            // but not more.
            QVERIFY(ecm->curvesRun <= ecm->curvesPlanned);
            if (ecm->divisor != 0) {
                // The curve that found the divisor is the last one recorded, and it must name the
                // stage that succeeded.
                QVERIFY(ecm->curves.back().divisor == ecm->divisor);
                QVERIFY(ecm->curves.back().stage == 1 || ecm->curves.back().stage == 2);
                QVERIFY(f7 % ecm->divisor == 0);
            }
        }
    }
    // Without this the checks in the loop would pass unnoticed on a trace holding no rho or ECM
    // step.
    QVERIFY(sawRho && sawEcm);
}

void TestFactor::pretestChoosesTheMethod_data()
{
    // Parts the sieve would take, and what the ECM pretest before it does:
    // a factor within its depth is ECM's, so the sieve never runs; a
    // balanced product is left to the sieve; a prime power is the perfect
    // power's, before any pretest.
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("expected"); // canonical()
    QTest::addColumn<QList<FactorMethod>>("methods");
    QTest::addColumn<int>("depth"); // of the pretest (factor.h's table); −1: no pretest
    QTest::addColumn<bool>("sieve");

    // The digits only fix where each search starts; nextPrime() supplies the primes.
    const mpz_class p20 = nextPrime("31415926535897932384"),
                    p25 = nextPrime("2718281828459045235360287"),
                    p30 = nextPrime("141421356237309504880168872420"),
                    p50 = nextPrime("17320508075688772935274463415058723669428052538103");
    // The methods are listed in ascending order of the factors: ECM for p20, the primality test
    // for p50. The product has 69 digits, a third of which is 23, so a depth of 20 meets the
    // digits / 3 bound checked in the test.
    QTest::newRow("20-digit × 50-digit prime")
        << str(p20 * p50) << str(p20) + "*" + str(p50)
        << QList<FactorMethod>{FactorMethod::Ecm, FactorMethod::ProbablePrime} << 20 << false;
    QTest::newRow("20-digit prime squared × 30-digit prime")
        << str(p20 * p20 * p30) << str(p20) + "^2*" + str(p30)
        << QList<FactorMethod>{FactorMethod::Ecm, FactorMethod::ProbablePrime} << 20 << false;
    QTest::newRow("cube of a 20-digit prime")
        << str(mpz_class(p20 * p20 * p20)) << str(p20) + "^3"
        << QList<FactorMethod>{FactorMethod::PerfectPower} << -1 << false;
    // The empty string means the factors themselves aren't compared. A depth of 0 differs from −1:
    // a pretest step must be in the trace, but with no depth chosen.
    QTest::newRow("two 25-digit primes")
        << str(p25 * nextPrime("5772156649015328606065120")) << ""
        << QList<FactorMethod>{FactorMethod::QuadraticSieve, FactorMethod::QuadraticSieve} << 0
        << true;
}

void TestFactor::pretestChoosesTheMethod()
{
    QFETCH(QString, n);
    QFETCH(QString, expected);
    QFETCH(QList<FactorMethod>, methods);
    QFETCH(int, depth);
    QFETCH(bool, sieve);
    const Factorization f = factorize(mpz_class(n.toStdString()), {}, twoThreads());
    if (!expected.isEmpty())
        QCOMPARE(canonical(f), expected);
    QVERIFY(f.complete());
    // Comes before the loop because methods is indexed by the factor's position.
    QCOMPARE(f.factors.size(), std::size_t(methods.size()));
    for (std::size_t k = 0; k < f.factors.size(); ++k) {
        const Factor &p = f.factors[k];
        QCOMPARE(p.method, methods[qsizetype(k)]);
        // Follows step back into the trace: a factor credited to ECM must point at an ECM run, not
        // at the pretest or another step.
        if (p.method == FactorMethod::Ecm)
            QVERIFY2(std::holds_alternative<EcmStep>(f.trace[std::size_t(p.step)]),
                     qPrintable(str(p.value)));
    }
    const auto pretest = std::find_if(f.trace.begin(), f.trace.end(), [](const FactorStep &s) {
        return std::holds_alternative<PretestStep>(s);
    });
    QCOMPARE(pretest != f.trace.end(), depth >= 0);
    if (pretest != f.trace.end()) {
        const PretestStep &plan = std::get<PretestStep>(*pretest);
        QCOMPARE(int(plan.depth), depth);
        QVERIFY(plan.depth <= plan.digits / 3 && plan.depth <= plan.depthLimit);
        QVERIFY(plan.costShare <= plan.shareLimit);
        // The plan must have stopped for a reason: no deeper level exists (nextDepth is 0), the
        // next one passes the depth limit, or its cost share passes the share limit. If none
        // holds, a deeper pretest should have been chosen.
        QVERIFY(plan.nextDepth == 0 || plan.nextDepth > plan.depthLimit ||
                plan.nextShare > plan.shareLimit);
    }
    const bool sieved = std::any_of(f.trace.begin(), f.trace.end(), [](const FactorStep &s) {
        return std::holds_alternative<SiqsStep>(s);
    });
    // Checked in both directions: the sieve must appear in the trace for the balanced product and
    // be absent when ECM or the perfect power test has done the work.
    QCOMPARE(sieved, sieve);
}

void TestFactor::rejectsNonPositive_data()
{
    QTest::addColumn<int>("n");
    QTest::newRow("0") << 0;
    QTest::newRow("-1") << -1;
    QTest::newRow("-12") << -12;
}

void TestFactor::rejectsNonPositive()
{
    QFETCH(int, n);
    // The int converts to mpz_class. The macro also fails if nothing is thrown or the exception is
    // of an unrelated type.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, factorize(n));
}

void TestFactor::cancelsBeforeStart()
{
    // The flag is already set when factorize() is called, so Cancelled must be thrown even though
    // the number is a quick one.
    const std::atomic<bool> cancel{true};
    std::atomic<int> permille{0};
    QVERIFY_THROWS_EXCEPTION(
        Cancelled, factorize(mpz_class("18446744073709551617"), Progress(&cancel, &permille)));
}

void TestFactor::cancelsWhileEcmRuns()
{
    // Two 30-digit primes: hours of ECM at the 40-digit level. Cancelled
    // from another thread once the curves are running, it must return.
    const mpz_class n =
        mpz_class("1000000000000000000000000000057") * mpz_class("1000000000000000000000000000099");
    FactorOptions deep = twoThreads();
    deep.ecmDigits = 40;
    deep.sieveDigits = 0; // ECM alone, level by level
    std::atomic<bool> cancel{false};
    std::atomic<int> permille{0};
    // The wait relies on factorize() raising permille to 109 from the main thread; both variables
    // are atomic because the two threads share them.
    std::thread canceller([&] {
        // Rho's share of the bar ends at 10.9 %: ECM starts after it.
        while (permille.load() < 109)
            std::this_thread::yield();
        cancel = true;
    });
    QVERIFY_THROWS_EXCEPTION(Cancelled, factorize(n, Progress(&cancel, &permille), deep));
    // The lambda holds references to cancel and permille, so the thread has to end before they go
    // out of scope.
    canceller.join();
}

void TestFactor::reportsCompletion()
{
    const std::atomic<bool> cancel{false};
    std::atomic<int> permille{0};
    // The factors are ignored; only the progress value left behind matters, and it must be exactly
    // 1000, the full bar.
    factorize(mpz_class("340282366920938463463374607431768211457"), Progress(&cancel, &permille),
              twoThreads());
    QCOMPARE(permille.load(), 1000);
}

// Supplies a main() that creates no application object, since these tests need no event loop. The
// moc output is included after it because the Q_OBJECT class is defined in this .cpp and not in a
// header.
QTEST_APPLESS_MAIN(TestFactor)
#include "tst_factor.moc"
