// Tests of the Fibonacci module: fast doubling against GMP's mpz_fib_ui and
// published values, the table of the first numbers, and Pisano periods
// against the published table, the direct walk and the defining property.
#include "numtheory/fibonacci.h"
#include "random_numbers.h"

#include <QTest>

#include <atomic>
#include <numeric>
#include <string>

using namespace numtheory;
using namespace numtheory::fibonacci;

namespace {

mpz_class gmpFib(unsigned long n)
{
    mpz_class f;
    mpz_fib_ui(f.get_mpz_t(), n);
    return f;
}

// (F(n), F(n + 1)) mod m by powers of the matrix [[1, 1], [1, 0]] on GMP's
// integers: a method independent of the module's doubling.
std::pair<mpz_class, mpz_class> fibPairByMatrix(const mpz_class &n, const mpz_class &m)
{
    // r = [[F(k+1), F(k)], [F(k), F(k-1)]], starting at the identity (k = 0).
    mpz_class r11 = 1, r12 = 0, r22 = 1;
    // a holds M^(2^i) at the top of round i. Powers of one symmetric matrix are symmetric and
    // commute, so three entries describe each product.
    mpz_class a11 = 1, a12 = 1, a22 = 0;
    const std::size_t bits = mpz_sizeinbase(n.get_mpz_t(), 2);
    for (std::size_t i = 0; i < bits; ++i) {
        // Bits are read from the lowest up; a set bit multiplies the current power into r. For n =
        // 3, round 0 makes r = (1, 1, 0) and a = (2, 1, 1), round 1 makes r = (3, 2, 1), so the
        // result is F(3) = 2, F(4) = 3.
        if (mpz_tstbit(n.get_mpz_t(), i)) {
            // All three products need the old r, so they go to temporaries before r is
            // overwritten; the squaring below does the same for a.
            const mpz_class t11 = (r11 * a11 + r12 * a12) % m;
            const mpz_class t12 = (r11 * a12 + r12 * a22) % m;
            const mpz_class t22 = (r12 * a12 + r22 * a22) % m;
            r11 = t11, r12 = t12, r22 = t22;
        }
        const mpz_class s11 = (a11 * a11 + a12 * a12) % m;
        const mpz_class s12 = (a11 * a12 + a12 * a22) % m;
        const mpz_class s22 = (a12 * a12 + a22 * a22) % m;
        a11 = s11, a12 = s12, a22 = s22;
    }
    return {r12, r11};
}

// True for any positive multiple of π(m), as the pair (0, 1) comes round again there; that a
// period is the smallest needs the separate check in pisanoOfLargeModuli.
bool returnsToStart(std::uint64_t period, std::uint64_t m)
{
    const auto [f, g] =
        fibPairByMatrix(mpz_class(std::to_string(period)), mpz_class(std::to_string(m)));
    // 1 % m and not 1, since modulo 1 the starting pair is (0, 0).
    return f == 0 && g == mpz_class(1) % mpz_class(std::to_string(m));
}

std::string u64(std::uint64_t x)
{
    return std::to_string(x);
}

} // namespace

class TestFibonacci : public QObject
{
    Q_OBJECT

private slots:
    void doublingMatchesGmpOnAllSmallIndices();
    void doublingMatchesGmpOnRandomIndices();
    void publishedNumbers_data();
    void publishedNumbers();
    void tenMillionth();
    void doublingStepsFollowTheBits_data();
    void doublingStepsFollowTheBits();
    void firstNumbersFollowTheRecurrence();
    void firstNumbersEdgeCounts();

    void publishedPisanoPeriods();
    void pisanoRuleMatchesWalk();
    void pisanoOfRandomModuliMatchesWalk();
    void pisanoOfLargeModuli_data();
    void pisanoOfLargeModuli();
    void pisanoPartsMultiplyBack();
    void residuesRepeatWithThePeriod();

    void cancelStopsEveryLongRun();
    void progressReachesTheEnd();
};

void TestFibonacci::doublingMatchesGmpOnAllSmallIndices()
{
    // Starts at 0, where there is no set bit to double from, and builds the message only on a
    // mismatch.
    for (unsigned long n = 0; n <= 3000; ++n)
        if (number(n) != gmpFib(n))
            QFAIL(qPrintable(QString("F(%1) differs from mpz_fib_ui").arg(n)));
}

void TestFibonacci::doublingMatchesGmpOnRandomIndices()
{
    RandomNumbers random(9);
    // Mixed sizes: indices of 12 to 21 bits, and powers of two with their
    // neighbours, where the bit pattern is all ones or all zeros.
    for (int i = 0; i < 40; ++i) {
        const unsigned long n = random.below(1ul << (12 + i % 10));
        if (number(n) != gmpFib(n))
            QFAIL(qPrintable(QString("F(%1) differs from mpz_fib_ui").arg(n)));
    }
    for (unsigned long k = 10; k <= 20; ++k)
        for (unsigned long n : {(1ul << k) - 1, 1ul << k, (1ul << k) + 1})
            if (number(n) != gmpFib(n))
                QFAIL(qPrintable(QString("F(%1) differs from mpz_fib_ui").arg(n)));
}

void TestFibonacci::publishedNumbers_data()
{
    QTest::addColumn<qulonglong>("n");
    QTest::addColumn<QString>("value");
    QTest::newRow("F(0)") << 0ull << "0";
    QTest::newRow("F(1)") << 1ull << "1";
    QTest::newRow("F(2)") << 2ull << "1";
    QTest::newRow("F(3)") << 3ull << "2";
    QTest::newRow("F(10)") << 10ull << "55";
    QTest::newRow("F(12)") << 12ull << "144";
    QTest::newRow("F(50)") << 50ull << "12586269025";
    // The next one, F(94) = 19740274219868223167, is above 2^64 − 1 = 18446744073709551615.
    QTest::newRow("F(93), the largest in 64 bits") << 93ull << "12200160415121876738";
    QTest::newRow("F(100)") << 100ull << "354224848179261915075";
}

void TestFibonacci::publishedNumbers()
{
    QFETCH(qulonglong, n);
    QFETCH(QString, value);
    QCOMPARE(QString::fromStdString(number(n).get_str()), value);
}

void TestFibonacci::tenMillionth()
{
    // F(10⁷) has 2 089 877 decimal digits; F(10⁶) has 208 988.
    const mpz_class f = number(kMaxIndex);
    QVERIFY(f == gmpFib(kMaxIndex));
    // F(n) is close to φ^n/√5, whose decimal logarithm for n = 10^7 is n·log10 φ − log10 √5 ≈
    // 2089876.05, hence 2089877 digits.
    QCOMPARE(f.get_str().size(), std::size_t(2'089'877));
    QCOMPARE(number(1'000'000).get_str().size(), std::size_t(208'988));
}

void TestFibonacci::doublingStepsFollowTheBits_data()
{
    QTest::addColumn<qulonglong>("n");
    for (qulonglong n : {1ull, 2ull, 5ull, 64ull, 1000ull, 10'000'000ull})
        QTest::newRow(qPrintable(QString::number(n))) << n;
}

void TestFibonacci::doublingStepsFollowTheBits()
{
    QFETCH(qulonglong, n);
    const std::vector<DoublingStep> steps = doublingSteps(n);
    QVERIFY(!steps.empty());
    QCOMPARE(steps.front().index, 1ul);
    QCOMPARE(steps.back().index, n);
    // Each step takes one more bit of n from the top: 5 = 101b gives the indices 1, 2·1 + 0 = 2
    // and 2·2 + 1 = 5. The leading 1 is the first step, so zero, which has none, gives an empty
    // list.
    for (std::size_t i = 1; i < steps.size(); ++i)
        QCOMPARE(steps[i].index, 2 * steps[i - 1].index + unsigned(steps[i].bit));
    QVERIFY(doublingSteps(0).empty());
}

void TestFibonacci::firstNumbersFollowTheRecurrence()
{
    const std::vector<mpz_class> table = firstNumbers(kMaxTable);
    QCOMPARE(table.size(), kMaxTable);
    // The table begins at F(1), not F(0): entry i holds F(i + 1), hence the shift in the checks
    // and messages below.
    QVERIFY(table[0] == 1 && table[1] == 1);
    for (std::size_t i = 2; i < table.size(); ++i)
        if (table[i] != table[i - 1] + table[i - 2])
            QFAIL(qPrintable(QString("F(%1) breaks the recurrence").arg(i + 1)));
    // The loop above compares the table only with itself; these entries tie it to GMP's values and
    // confirm the index shift.
    for (std::size_t i : {0, 1, 99, 1000, 9999})
        QVERIFY2(table[i] == gmpFib(i + 1), qPrintable(QString("F(%1)").arg(i + 1)));
}

void TestFibonacci::firstNumbersEdgeCounts()
{
    // Fewer than two entries leave no room for both starting ones, so the size has to be respected
    // from the first write.
    QVERIFY(firstNumbers(0).empty());
    QCOMPARE(firstNumbers(1).size(), std::size_t(1));
    QVERIFY(firstNumbers(1)[0] == 1);
    QCOMPARE(firstNumbers(2).size(), std::size_t(2));
}

void TestFibonacci::publishedPisanoPeriods()
{
    // π(1) … π(40), the published table of Pisano periods.
    const std::uint64_t table[] = {1,  3,   8,  6,  20, 24, 16, 12, 24, 60, 10,  24, 28, 48,
                                   40, 24,  36, 24, 18, 60, 16, 30, 48, 24, 100, 84, 72, 48,
                                   14, 120, 30, 48, 40, 36, 80, 24, 76, 18, 56,  60};
    for (std::uint64_t m = 1; m <= 40; ++m)
        QVERIFY2(pisanoPeriod(m).period == table[m - 1],
                 qPrintable(QString("π(%1) = %2").arg(m).arg(pisanoPeriod(m).period)));
    // π(10^k) = 15·10^(k-1) for k ≥ 3.
    QCOMPARE(pisanoPeriod(100).period, std::uint64_t(300));
    std::uint64_t power = 1000, expected = 1500;
    // The update after k = 18 still runs and leaves 10^19 and 1.5·10^19, both below 2^64 ≈
    // 1.84·10^19; one more round would overflow.
    for (int k = 3; k <= 18; ++k, power *= 10, expected *= 10)
        QVERIFY2(pisanoPeriod(power).period == expected, qPrintable(QString("10^%1").arg(k)));
}

void TestFibonacci::pisanoRuleMatchesWalk()
{
    for (std::uint64_t m = 1; m <= 3000; ++m) {
        const std::uint64_t rule = pisanoPeriod(m).period;
        const std::uint64_t walk = pisanoPeriodByWalk(m);
        if (rule != walk)
            QFAIL(qPrintable(QString("m = %1: rule %2, walk %3").arg(m).arg(rule).arg(walk)));
    }
}

void TestFibonacci::pisanoOfRandomModuliMatchesWalk()
{
    RandomNumbers random(10);
    for (int i = 0; i < 12; ++i) {
        // With π(m) ≤ 6m, a period here stays below about 2.5 million, short enough to walk.
        const std::uint64_t m = 3000 + random.below(400'000);
        const std::uint64_t rule = pisanoPeriod(m).period;
        const std::uint64_t walk = pisanoPeriodByWalk(m);
        if (rule != walk)
            QFAIL(qPrintable(QString("m = %1: rule %2, walk %3").arg(m).arg(rule).arg(walk)));
    }
}

void TestFibonacci::pisanoOfLargeModuli_data()
{
    QTest::addColumn<qulonglong>("m");
    QTest::newRow("prime 1e9+7") << 1'000'000'007ull;
    QTest::newRow("prime below 10^18") << 999'999'999'999'999'877ull;
    QTest::newRow("two 9-digit primes") << 999'999'937ull * 999'999'929ull;
    QTest::newRow("prime square") << 1'000'003ull * 1'000'003ull;
    QTest::newRow("10^18") << qulonglong(kMaxModulus);
    QTest::newRow("2^59") << (1ull << 59);
    QTest::newRow("3^37") << 450'283'905'890'997'363ull;
    // For odd n > 3 the period of F(n) is just 4n, so this 18-digit modulus has the tiny period
    // 348, against 1.5·10^18 for 10^18.
    QTest::newRow("F(87), a Fibonacci number") << 679'891'637'638'612'258ull;
}

void TestFibonacci::pisanoOfLargeModuli()
{
    QFETCH(qulonglong, m);
    const Pisano p = pisanoPeriod(m);
    QVERIFY2(returnsToStart(p.period, m), qPrintable(QString::fromStdString(u64(p.period))));
    // Minimality: no prime q of the period leaves a period π/q, and the
    // bound π(m) ≤ 6m holds.
    QVERIFY(p.period / 6 <= m);
    std::uint64_t rest = p.period;
    std::vector<std::uint64_t> primes;
    // The period is the lcm of p^(e − 1)·π(p) over the parts, so each of its primes is some
    // part.prime or divides some primePeriod. Collecting them from there avoids factoring the
    // whole period; repeats only repeat a check.
    for (const PrimePowerPeriod &part : p.parts) {
        primes.push_back(part.prime);
        std::uint64_t x = part.primePeriod;
        // x shrinks as factors are removed, and what is left above 1 is prime: 20 yields 2, 2 and
        // then 5.
        for (std::uint64_t q = 2; q * q <= x; ++q)
            for (; x % q == 0; x /= q)
                primes.push_back(q);
        if (x > 1)
            primes.push_back(x);
    }
    // A shorter true period would divide period/q for some prime q, so testing these quotients is
    // enough. The remainder test is needed because a part.prime need not divide the period: π(7) =
    // 16.
    for (std::uint64_t q : primes)
        if (rest % q == 0)
            QVERIFY2(!returnsToStart(rest / q, m), qPrintable(QString("π/%1").arg(q)));
}

void TestFibonacci::pisanoPartsMultiplyBack()
{
    const Pisano p = pisanoPeriod(2ull * 2 * 2 * 3 * 3 * 5 * 7 * 7 * 7 * 101);
    std::uint64_t product = 1;
    std::uint64_t lcm = 1;
    for (const PrimePowerPeriod &part : p.parts) {
        for (unsigned i = 0; i < part.exponent; ++i)
            product *= part.prime;
        // p^(e − 1), the factor by which the period grows from p to p^e: 7^3 gives 49·16 = 784,
        // 2^4 gives 8·3 = 24.
        std::uint64_t power = 1;
        for (unsigned i = 1; i < part.exponent; ++i)
            power *= part.prime;
        QCOMPARE(part.period, power * part.primePeriod);
        lcm = std::lcm(lcm, part.period);
    }
    QCOMPARE(product, p.modulus);
    // The periods 24, 24, 20, 784 and 50 have the lcm 58800.
    QCOMPARE(p.period, lcm);
    // Wall's check for each repeated prime, against the residues themselves:
    // F(3) = 2 mod 4, F(8) = 21 = 3 mod 9, F(20) = 6765 = 15 mod 25,
    // F(16) = 987 = 7 mod 49; a prime to the first power needs none.
    for (const PrimePowerPeriod &part : p.parts) {
        QCOMPARE(part.stable, 1u);
        if (part.exponent < 2) {
            QCOMPARE(part.squareResidue, std::uint64_t(0));
            continue;
        }
        const std::uint64_t square = part.prime * part.prime;
        // Counting from F(0), primePeriod + 2 residues are needed to read index primePeriod + 1
        // below.
        const std::vector<std::uint64_t> r = residues(square, part.primePeriod + 2);
        QCOMPARE(part.squareResidue, r[part.primePeriod]);
        QCOMPARE(part.squareNextResidue, r[part.primePeriod + 1]);
        // The pair at π(p) is not (0, 1) modulo p², so π(p²) differs from π(p), as the factor p^(e
        // − 1) above assumes.
        QVERIFY(part.squareResidue != 0 || part.squareNextResidue != 1);
    }
    // The fixed indices rely on the parts being in rising order of the prime: 2, 3, 5, 7, 101.
    QCOMPARE(p.parts[0].squareResidue, std::uint64_t(2));
    QCOMPARE(p.parts[1].squareResidue, std::uint64_t(3));
    QCOMPARE(p.parts[3].squareResidue, std::uint64_t(7));
    QCOMPARE(p.parts.size(), std::size_t(5));
    QCOMPARE(p.parts[0].primePeriod, std::uint64_t(3));
    QCOMPARE(p.parts[2].primePeriod, std::uint64_t(20));
    QVERIFY(pisanoPeriod(1).parts.empty());
}

void TestFibonacci::residuesRepeatWithThePeriod()
{
    for (std::uint64_t m : {2ull, 7ull, 10ull, 144ull}) {
        const std::uint64_t period = pisanoPeriod(m).period;
        // Three periods let each residue of the first be compared with later ones; GMP's value
        // rules out a sequence that repeats but is wrong.
        const std::vector<std::uint64_t> r = residues(m, 3 * period);
        for (std::size_t i = 0; i < r.size(); ++i) {
            QVERIFY(mpz_class(std::to_string(r[i])) == gmpFib(i) % mpz_class(std::to_string(m)));
            if (i >= period)
                QCOMPARE(r[i], r[i - period]);
        }
    }
    // Modulo 1 even F(1) is 0. The extra parentheses keep the commas in the braces from splitting
    // the macro's arguments.
    QCOMPARE(residues(1, 3), (std::vector<std::uint64_t>{0, 0, 0}));
}

void TestFibonacci::cancelStopsEveryLongRun()
{
    // The flag is up before the calls, so a run that never looks at it would go on to its end and
    // fail the test.
    std::atomic<bool> cancel{true};
    std::atomic<int> permille{0};
    const Progress cancelled(&cancel, &permille);
    QVERIFY_THROWS_EXCEPTION(Cancelled, number(kMaxIndex, cancelled));
    QVERIFY_THROWS_EXCEPTION(Cancelled, firstNumbers(kMaxTable, cancelled));
    QVERIFY_THROWS_EXCEPTION(Cancelled, pisanoPeriodByWalk(999'999'937, cancelled));
}

void TestFibonacci::progressReachesTheEnd()
{
    std::atomic<bool> cancel{false};
    std::atomic<int> permille{0};
    const Progress progress(&cancel, &permille);
    number(100'000, progress);
    QCOMPARE(permille.load(), 1000);
    // Reset, or the 1000 left by number() would satisfy the second check even if pisanoPeriod
    // reported nothing.
    permille = 0;
    pisanoPeriod(1'000'000'007, progress);
    QCOMPARE(permille.load(), 1000);
}

QTEST_APPLESS_MAIN(TestFibonacci)
#include "tst_fibonacci.moc"
