// Tests of the GCD and LCM through canonical factorisations: against GMP's
// mpz_gcd and mpz_lcm on random lists (numbers built from shared primes, so
// that the GCDs are not all 1, and plain random ones), with zeros and
// negative numbers, and the exponent table read back into each number.
#include "numtheory/canonical_gcd.h"
#include "random_numbers.h"

#include <QTest>

#include <atomic>
#include <stdexcept>
#include <string>

using namespace numtheory;

namespace {

// Folds the list through mpz_gcd. The running value starts at 0 because gcd(0, n) = |n|, so zeros
// in the list change nothing, signs drop out and an all-zero list gives 0.
mpz_class gmpGcd(const std::vector<mpz_class> &numbers)
{
    mpz_class g = 0;
    for (const mpz_class &n : numbers)
        mpz_gcd(g.get_mpz_t(), g.get_mpz_t(), n.get_mpz_t());
    return g;
}

// Folds the list through mpz_lcm, starting from the neutral 1. An LCM with 0 is 0 in GMP, so a
// single zero fixes the result at 0 whatever follows.
mpz_class gmpLcm(const std::vector<mpz_class> &numbers)
{
    mpz_class l = 1;
    for (const mpz_class &n : numbers)
        mpz_lcm(l.get_mpz_t(), l.get_mpz_t(), n.get_mpz_t());
    return l;
}

QString show(const std::vector<mpz_class> &numbers)
{
    QStringList parts;
    for (const mpz_class &n : numbers)
        parts << QString::fromStdString(n.get_str());
    return parts.join(", ");
}

// Everything the result must satisfy, whatever the numbers.
void checkAgainstGmp(const std::vector<mpz_class> &numbers)
{
    // A check that fails in here leaves only this helper, not the test that called it. Callers
    // that loop therefore ask QTest::currentTestFailed() after each call.
    const CanonicalGcd r = canonicalGcd(numbers);
    const QString where = show(numbers);
    QVERIFY2(r.gcd == gmpGcd(numbers), qPrintable("gcd of " + where));
    QVERIFY2(r.lcm == gmpLcm(numbers), qPrintable("lcm of " + where));
    QVERIFY2(r.euclidGcd == r.gcd, qPrintable("Euclid on " + where));
    // The sizes are compared first because the loops below index these exponent lists by the
    // position of a base.
    QCOMPARE(r.numbers.size(), numbers.size());
    QCOMPARE(r.gcdExponents.size(), r.bases.size());
    QCOMPARE(r.lcmExponents.size(), r.bases.size());
    for (std::size_t b = 0; b < r.bases.size(); ++b) {
        QVERIFY2(r.baseIsPrime[b], qPrintable("a composite base in " + where));
        // Strictly rising bases also rule out duplicates, so a prime has one column of exponents.
        if (b > 0)
            QVERIFY(r.bases[b - 1] < r.bases[b]);
    }
    for (const CanonicalNumber &entry : r.numbers) {
        // Zero is not a product of prime powers: its entry must have no exponents, and there is
        // nothing to multiply back.
        if (entry.n == 0) {
            QVERIFY(entry.exponents.empty());
            continue;
        }
        // A nonzero number has one exponent per base, 0 where the prime does not divide it. Over
        // the bases 2, 3, 5, 7, 360 has 3, 2, 1, 0 and 84 has 2, 1, 0, 1.
        QCOMPARE(entry.exponents.size(), r.bases.size());
        mpz_class product = 1;
        for (std::size_t b = 0; b < r.bases.size(); ++b) {
            mpz_class power;
            mpz_pow_ui(power.get_mpz_t(), r.bases[b].get_mpz_t(), entry.exponents[b]);
            product *= power;
            // The GCD takes the smallest exponent of each prime and the LCM the largest: for 360
            // and 84, 2²·3 = 12 and 2³·3²·5·7 = 2520.
            QVERIFY(entry.exponents[b] >= r.gcdExponents[b]);
            QVERIFY(entry.exponents[b] <= r.lcmExponents[b]);
        }
        // The exponents do not carry the sign, hence abs. For 1 and -1 all exponents are 0 and the
        // product stays 1.
        QVERIFY2(product == abs(entry.n), qPrintable("exponents of " + where));
    }
}

} // namespace

class TestCanonical : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs the two by name: this slot fills the table, and handPicked() then runs once
    // for each row.
    void handPicked_data();
    void handPicked();
    void randomFromSharedPrimes();
    void randomLarge();
    void exhaustiveSmallPairs();
    void fewerThanTwoNumbers();
    void cancelled();
};

void TestCanonical::handPicked_data()
{
    // Numbers travel as decimal strings, since some rows exceed 64 bits.
    QTest::addColumn<QStringList>("numbers");
    QTest::addColumn<QString>("gcd");
    QTest::addColumn<QString>("lcm");

    QTest::newRow("textbook") << QStringList{"360", "84"} << "12"
                              << "2520";
    // 126 = 2·3²·7 has a single factor 2, so the GCD drops from 12 to 6, but it divides 2520 and
    // leaves the LCM alone.
    QTest::newRow("three") << QStringList{"360", "84", "126"} << "6"
                           << "2520";
    QTest::newRow("coprime") << QStringList{"35", "64"} << "1"
                             << "2240";
    QTest::newRow("negative") << QStringList{"-360", "84"} << "12"
                              << "2520";
    QTest::newRow("both negative") << QStringList{"-12", "-18"} << "6"
                                   << "36";
    // Every integer divides 0, so the GCD is the absolute value of the other number, while the LCM
    // becomes 0.
    QTest::newRow("with zero") << QStringList{"0", "84"} << "84"
                               << "0";
    QTest::newRow("zero and negative") << QStringList{"-84", "0"} << "84"
                                       << "0";
    QTest::newRow("all zero") << QStringList{"0", "0", "0"} << "0"
                              << "0";
    QTest::newRow("one") << QStringList{"1", "97"} << "1"
                         << "97";
    QTest::newRow("minus one") << QStringList{"-1", "-1"} << "1"
                               << "1";
    QTest::newRow("equal") << QStringList{"1001", "1001"} << "1001"
                           << "1001";
    // The exponents of 2 are 10, 12 and 9, so the GCD is 2⁹ and the LCM 2¹².
    QTest::newRow("prime powers") << QStringList{"1024", "4096", "512"} << "512"
                                  << "4096";
    // F6 = 274177 · 67280421310721 and a multiple of its larger factor.
    QTest::newRow("F6") << QStringList{"18446744073709551617", "201841263932163"}
                        << "67280421310721"
                        << "55340232221128654851";
    // The square of the 20-digit prime 10¹⁹ + 51 beside three times the prime.
    QTest::newRow("square of a large prime")
        << QStringList{"100000000000000001020000000000000002601", "30000000000000000153"}
        << "10000000000000000051"
        << "300000000000000003060000000000000007803";
}

void TestCanonical::handPicked()
{
    QFETCH(QStringList, numbers);
    QFETCH(QString, gcd);
    QFETCH(QString, lcm);
    std::vector<mpz_class> values;
    for (const QString &n : numbers)
        values.emplace_back(n.toStdString());
    const CanonicalGcd r = canonicalGcd(values);
    QCOMPARE(QString::fromStdString(r.gcd.get_str()), gcd);
    QCOMPARE(QString::fromStdString(r.lcm.get_str()), lcm);
    QCOMPARE(QString::fromStdString(r.euclidGcd.get_str()), gcd);
    checkAgainstGmp(values);
}

void TestCanonical::randomFromSharedPrimes()
{
    // Products of powers of a few primes (small and of up to 12 digits),
    // so that the lists share factors with various exponents.
    RandomNumbers random(2026);
    const std::vector<mpz_class> primes = {mpz_class(2),
                                           mpz_class(3),
                                           mpz_class(5),
                                           mpz_class(7),
                                           mpz_class(101),
                                           mpz_class(65537),
                                           mpz_class("1000000007"),
                                           mpz_class("999999999989")};
    for (int round = 0; round < 120; ++round) {
        std::vector<mpz_class> numbers(2 + random.below(4));
        for (mpz_class &n : numbers) {
            // A default mpz_class is 0, which would absorb every factor.
            n = 1;
            // The exponent is drawn once, in the loop's initialiser: up to 5 for the primes below
            // 100, up to 2 for 101 and 65537, and at most 1 for the two largest.
            for (const mpz_class &p : primes)
                for (unsigned long e = random.below(p < 100 ? 6 : p < 100000 ? 3 : 2); e > 0; --e)
                    n *= p;
            if (random.below(4) == 0)
                n = -n;
            // Comes after the sign change and overrides the product, so about one number in 25 is
            // zero.
            if (random.below(25) == 0)
                n = 0;
        }
        checkAgainstGmp(numbers);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestCanonical::randomLarge()
{
    // Random numbers of up to 25 digits: their factors are whatever comes.
    RandomNumbers random(18);
    for (int round = 0; round < 60; ++round) {
        std::vector<mpz_class> numbers(2 + random.below(3));
        // The added 1 keeps this factor, and the cofactor below, from being 0. All numbers are
        // multiples of it, so their GCD is too.
        const mpz_class common = random.uniform(1 + random.below(40)) + 1;
        for (mpz_class &n : numbers)
            n = common * (random.uniform(1 + random.below(44)) + 1);
        checkAgainstGmp(numbers);
        if (QTest::currentTestFailed())
            return;
    }
}

void TestCanonical::exhaustiveSmallPairs()
{
    // All 81·81 = 6561 ordered pairs, which covers both orders, all sign combinations, zeros and
    // equal numbers.
    for (int a = -40; a <= 40; ++a)
        for (int b = -40; b <= 40; ++b) {
            checkAgainstGmp({mpz_class(a), mpz_class(b)});
            if (QTest::currentTestFailed())
                return;
        }
}

void TestCanonical::fewerThanTwoNumbers()
{
    // An empty list and a single number must both be refused by an exception, not answered.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, canonicalGcd({}));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, canonicalGcd({mpz_class(12)}));
}

void TestCanonical::cancelled()
{
    // The flag is already set before the call, so the outcome does not depend on timing or on a
    // second thread.
    std::atomic<bool> cancel{true};
    std::atomic<int> permille{0};
    QVERIFY_THROWS_EXCEPTION(
        Cancelled, canonicalGcd({mpz_class("1000000000000000000000000000000000000000000000007"),
                                 mpz_class(12)},
                                Progress(&cancel, &permille)));
}

// Runs the private slots under a QCoreApplication, without a GUI. The moc output is included below
// because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestCanonical)
#include "tst_canonical.moc"
