// Tests of our GCD algorithms: against GMP's mpz_gcd on hand cases and on
// random pairs of mixed sizes, the predicate that the gcd divides both and
// is a combination of them, the step counts of known cases, the step limit
// of subtraction, cancellation, and the race's table.
#include "numtheory/gcd_algorithms.h"
#include "numtheory/gcd_race.h"
#include "random_numbers.h"

#include <QTest>

#include <atomic>
#include <string>

using namespace numtheory;

Q_DECLARE_METATYPE(mpz_class)

namespace {

mpz_class power2(unsigned long e)
{
    mpz_class x;
    mpz_ui_pow_ui(x.get_mpz_t(), 2, e);
    return x;
}

mpz_class fibonacci(unsigned long n)
{
    mpz_class f;
    mpz_fib_ui(f.get_mpz_t(), n);
    return f;
}

std::string brief(const mpz_class &x)
{
    const std::string s = x.get_str(16);
    return s.size() <= 60 ? s : s.substr(0, 30) + "…(" + std::to_string(s.size()) + " hex)";
}

// All four against mpz_gcd; subtraction may give up at its limit.
void checkAll(const mpz_class &a, const mpz_class &b, std::uint64_t subtractionLimit = 200000)
{
    mpz_class expected;
    mpz_gcd(expected.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    const std::string where = " for a=" + brief(a) + " b=" + brief(b);
    const struct
    {
        const char *name;
        GcdResult result;
    } results[] = {
        {"Euclid", gcdEuclid(a, b)},
        {"subtraction", gcdSubtraction(a, b, subtractionLimit)},
        {"binary", gcdBinary(a, b)},
        {"Lehmer", gcdLehmer(a, b)},
    };
    for (const auto &r : results) {
        if (r.result.gaveUp)
            continue;
        if (r.result.gcd != expected)
            QFAIL((std::string(r.name) + " gives " + brief(r.result.gcd) + ", GMP " +
                   brief(expected) + where)
                      .c_str());
    }
}

} // namespace

class TestGcd : public QObject
{
    Q_OBJECT

private slots:
    void handCases_data();
    void handCases();
    void randomPairsOfMixedSizes();
    void gcdIsACombinationThatDividesBoth();
    void stepCounts();
    void subtractionGivesUpAtItsLimit();
    void cancelStopsEveryAlgorithm();
    void raceTable();
};

void TestGcd::handCases_data()
{
    QTest::addColumn<mpz_class>("a");
    QTest::addColumn<mpz_class>("b");
    const mpz_class word("18446744073709551615");         // 2^64 − 1
    const mpz_class ones(mpz_class(power2(64 * 40)) - 1); // forty all-ones limbs
    QTest::newRow("0, 0") << mpz_class(0) << mpz_class(0);
    QTest::newRow("0, 5") << mpz_class(0) << mpz_class(5);
    QTest::newRow("−5, 0") << mpz_class(-5) << mpz_class(0);
    QTest::newRow("0, long") << mpz_class(0) << ones;
    QTest::newRow("1, 1") << mpz_class(1) << mpz_class(1);
    QTest::newRow("−12, 18") << mpz_class(-12) << mpz_class(18);
    QTest::newRow("12, −18") << mpz_class(12) << mpz_class(-18);
    QTest::newRow("equal words") << word << word;
    QTest::newRow("equal long") << ones << ones;
    QTest::newRow("2^100, 2^37·3") << power2(100) << mpz_class(power2(37) * 3);
    QTest::newRow("2^1000, 2^999") << power2(1000) << power2(999);
    QTest::newRow("2^64, 2^64 − 1") << power2(64) << word;
    QTest::newRow("2^128 + 1, 2^64 + 1") << mpz_class(power2(128) + 1) << mpz_class(power2(64) + 1);
    QTest::newRow("F(100), F(101)") << fibonacci(100) << fibonacci(101);
    QTest::newRow("F(2001), F(2000)") << fibonacci(2001) << fibonacci(2000);
    QTest::newRow("F(3000), F(1500): F(1500) divides") << fibonacci(3000) << fibonacci(1500);
    QTest::newRow("all ones, word") << ones << word;
    QTest::newRow("all ones 40 and 20 limbs") << ones << mpz_class(power2(64 * 20) - 1);
    QTest::newRow("long, 1") << ones << mpz_class(1);
    QTest::newRow("unbalanced 10000 bits, 200 bits")
        << mpz_class(power2(10000) - 1) << mpz_class(power2(200) - 1);
    // Leading bits that agree far down, where Lehmer's first quotient is 1
    // with a huge remainder quotient behind it.
    QTest::newRow("near-equal long") << ones << mpz_class(ones - 1);
    QTest::newRow("2^5000 + 1, 2^5000") << mpz_class(power2(5000) + 1) << power2(5000);
    QTest::newRow("2^5000 + 2^4000, 2^4999")
        << mpz_class(power2(5000) + power2(4000)) << power2(4999);
    QTest::newRow("common factor 2^300 + 7") << mpz_class((power2(300) + 7) * fibonacci(700))
                                             << mpz_class((power2(300) + 7) * fibonacci(701));
}

void TestGcd::handCases()
{
    QFETCH(mpz_class, a);
    QFETCH(mpz_class, b);
    checkAll(a, b);
    checkAll(b, a);
}

void TestGcd::randomPairsOfMixedSizes()
{
    RandomNumbers random(1812);
    for (int round = 0; round < 400; ++round) {
        // Sizes from a few bits to 20 000, balanced and not, some with a
        // large common factor, some with long runs of equal bits.
        const unsigned long bitsA = 2 + random.below(1ul << (1 + random.below(14)));
        const unsigned long bitsB = round % 4 ? bitsA + random.below(70) : 2 + random.below(bitsA);
        mpz_class a = round % 3 ? random.uniform(bitsA) : random.runs(bitsA);
        mpz_class b = round % 3 ? random.uniform(bitsB) : random.runs(bitsB);
        if (round % 5 == 0) {
            const mpz_class g = random.uniform(1 + random.below(3000)) + 1;
            a *= g;
            b *= g;
        }
        if (round % 7 == 0)
            a = -a;
        checkAll(a, b, 20000);
        if (QTest::currentTestFailed()) {
            qWarning("round %d: %lu and %lu bits", round, bitsA, bitsB);
            return;
        }
    }
}

void TestGcd::gcdIsACombinationThatDividesBoth()
{
    // Lehmer's matrices must keep the gcd: it divides a and b, and
    // a·x + b·y = g has a solution exactly when g is their gcd.
    RandomNumbers random(77);
    for (int round = 0; round < 100; ++round) {
        const mpz_class a = random.uniform(64 + random.below(8000));
        const mpz_class b = random.uniform(64 + random.below(8000));
        const mpz_class g = gcdLehmer(a, b).gcd;
        QVERIFY(sgn(g) > 0 || (sgn(a) == 0 && sgn(b) == 0));
        QVERIFY2(mpz_divisible_p(a.get_mpz_t(), g.get_mpz_t()), brief(a).c_str());
        QVERIFY2(mpz_divisible_p(b.get_mpz_t(), g.get_mpz_t()), brief(b).c_str());
        mpz_class x, y, d;
        mpz_gcdext(d.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        QCOMPARE(mpz_class(a * x + b * y), g);
    }
}

void TestGcd::stepCounts()
{
    // Lamé: Euclid on F(n+1), F(n) takes n − 1 divisions, each quotient 1,
    // so subtraction takes as many steps.
    for (unsigned long n : {3ul, 10ul, 100ul, 1000ul}) {
        QCOMPARE(gcdEuclid(fibonacci(n + 1), fibonacci(n)).steps, n - 1);
        QCOMPARE(gcdSubtraction(fibonacci(n + 1), fibonacci(n)).steps, n - 1);
    }
    // 7 − 3 = 4, 4 − 3 = 1, 3 − 1 = 2, 2 − 1 = 1: four steps.
    QCOMPARE(gcdSubtraction(7, 3).steps, std::uint64_t(4));
    // Binary: 2^k and 2^k share everything, no subtraction at all.
    const GcdResult powers = gcdBinary(power2(500), power2(300));
    QCOMPARE(powers.gcd, power2(300));
    QCOMPARE(powers.steps, std::uint64_t(0));
    // Lehmer removes about 60 bits a pass: far fewer passes than divisions.
    const mpz_class f = fibonacci(20001), g = fibonacci(20000);
    const GcdResult lehmer = gcdLehmer(f, g);
    QCOMPARE(lehmer.gcd, mpz_class(1));
    QVERIFY2(lehmer.steps < gcdEuclid(f, g).steps / 20, std::to_string(lehmer.steps).c_str());
}

void TestGcd::subtractionGivesUpAtItsLimit()
{
    // gcd(10^30, 1) by subtraction takes 10^30 − 1 steps.
    mpz_class big;
    mpz_ui_pow_ui(big.get_mpz_t(), 10, 30);
    const GcdResult r = gcdSubtraction(big, 1, 1000);
    QVERIFY(r.gaveUp);
    QCOMPARE(r.steps, std::uint64_t(1000));
    const GcdResult exact = gcdSubtraction(1001, 1, 1000);
    QVERIFY(!exact.gaveUp);
    QCOMPARE(exact.gcd, mpz_class(1));
    QCOMPARE(exact.steps, std::uint64_t(1000));
}

void TestGcd::cancelStopsEveryAlgorithm()
{
    const std::atomic<bool> cancel{true};
    const Progress progress(&cancel, nullptr);
    const mpz_class f = fibonacci(30001), g = fibonacci(30000);
    QVERIFY_THROWS_EXCEPTION(Cancelled, gcdEuclid(f, g, progress));
    QVERIFY_THROWS_EXCEPTION(Cancelled, gcdSubtraction(f, g, 1000000, progress));
    QVERIFY_THROWS_EXCEPTION(Cancelled, gcdBinary(f, g, progress));
    QVERIFY_THROWS_EXCEPTION(Cancelled, gcdLehmer(f, g, progress));
    QVERIFY_THROWS_EXCEPTION(Cancelled, raceGcd(GcdRaceSettings{}, progress));
}

void TestGcd::raceTable()
{
    GcdRaceSettings settings;
    settings.bits = {64, 1000, 3000};
    settings.pairs = 3;
    settings.subtractionLimit = 50;
    std::atomic<int> permille{0};
    const std::atomic<bool> cancel{false};
    const auto rows = raceGcd(settings, Progress(&cancel, &permille));
    QCOMPARE(rows.size(), std::size_t(6));
    QCOMPARE(permille.load(), 1000);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const GcdRaceRow &row = rows[i];
        QCOMPARE(row.fibonacci, i >= 3);
        QCOMPARE(row.pairs, 3u);
        for (const GcdTiming &t : row.methods) {
            QVERIFY(t.agrees);
            QVERIFY(t.medianSeconds > 0);
        }
        QCOMPARE(row[GcdMethod::Gmp].medianSteps, 0.0);
        if (row.fibonacci) {
            // F(n+1), F(n) of about the asked size; Euclid needs n − 1 steps.
            QVERIFY(std::abs(double(row.bits) - double(settings.bits[i - 3])) < 3);
            QCOMPARE(row[GcdMethod::Euclid].medianSteps, double(row.index - 1));
        } else {
            QCOMPARE(row.bits, settings.bits[i]);
        }
    }
    // Random 1000-bit pairs need far more than 50 subtractions.
    QCOMPARE(rows[1][GcdMethod::Subtraction].gaveUp, 3u);
    QCOMPARE(rows[1][GcdMethod::Subtraction].medianSteps, 50.0);
}

QTEST_APPLESS_MAIN(TestGcd)
#include "tst_gcd.moc"
