// Tests of Fermat's method: the number of steps against the closed form
// (n/a + a)/2 − ⌈√n⌉ + 1 on every small odd n and on close and far-apart
// large factors, the table's rows, the step limit and the count it states,
// and the full factorisation against trial division.
#include "numtheory/fermat.h"

#include <QTest>

#include <atomic>

using namespace numtheory;

namespace {

QString str(const mpz_class &n)
{
    return QString::fromStdString(n.get_str());
}

// A step count as a long integer (unsigned long is 32 bits on Windows).
mpz_class count(std::uint64_t steps)
{
    mpz_class c;
    // Imports one 8-byte word in native byte order with no nail bits, so all 64 bits of the count
    // arrive.
    mpz_import(c.get_mpz_t(), 1, 1, sizeof steps, 0, 0, &steps);
    return c;
}

// Strictly greater than n even when n is itself prime, so nextPrime(p) yields a second, different
// factor.
mpz_class nextPrime(const mpz_class &n)
{
    mpz_class p;
    mpz_nextprime(p.get_mpz_t(), n.get_mpz_t());
    return p;
}

mpz_class ceilSqrt(const mpz_class &n)
{
    mpz_class r;
    mpz_sqrt(r.get_mpz_t(), n.get_mpz_t());
    // mpz_sqrt rounds down, so 1 is added unless n is a perfect square: 33 gives 5 and then 6,
    // while 36 stays 6.
    return r * r == n ? r : r + 1;
}

// Writes prime powers as in 3^4*5*7, leaving out an exponent of 1; no parts give an empty string.
// The text must match reference() character for character, so a change of notation has to be made
// in both.
QString parts(const FermatFactorization &f)
{
    QStringList out;
    for (const FermatPart &p : f.parts)
        out << str(p.value) + (p.exponent > 1 ? '^' + QString::number(p.exponent) : QString());
    return out.join('*');
}

// The odd part's factorisation by trial division, in the same notation.
QString reference(unsigned n)
{
    // n must be at least 1: zero stays even under halving and would never leave this loop.
    while (n % 2 == 0)
        n /= 2;
    QStringList out;
    // The bound shrinks along with n. For 45, p = 3 leaves n = 5 with exponent 2; 5·5 > 5 ends the
    // loop, and 5 is appended below as the last prime.
    for (unsigned p = 3; p * p <= n; p += 2) {
        unsigned e = 0;
        while (n % p == 0) {
            n /= p;
            ++e;
        }
        if (e)
            out << QString::number(p) + (e > 1 ? '^' + QString::number(e) : QString());
    }
    if (n > 1)
        out << QString::number(n);
    return out.join('*');
}

FermatOptions limit(std::uint64_t steps)
{
    FermatOptions o;
    o.stepLimit = steps;
    return o;
}

} // namespace

// Qt Test runs the private slots in declaration order. A slot ending in _data is no test: it fills
// the table for the slot of the same name, which runs once per row.
class TestFermat : public QObject
{
    Q_OBJECT

private slots:
    void everySmallOddNumber();
    void largeFactors_data();
    void largeFactors();
    void stopsAtTheLimit();
    void statedCountIsTheRealOne();
    void primeStoppedAtTheLimit();
    void fullFactorisation_data();
    void fullFactorisation();
    void fullFactorisationOfEverySmallNumber();
    void rejectsBadInput();
    void cancels();
};

void TestFermat::everySmallOddNumber()
{
    // Every odd n from 3 to 20001: the split with a the largest divisor
    // ≤ √n, after exactly the closed-form number of steps, and the rows.
    const FermatOptions options = limit(1'000'000);
    for (unsigned n = 3; n <= 20001; n += 2) {
        unsigned a = 1;
        // Divisors come in rising order, so the last hit is the largest; a stays 1 for a prime.
        for (unsigned d = 1; d * d <= n; ++d)
            if (n % d == 0)
                a = d;
        const FermatRun run = fermatRun(n, {}, options);
        const QString where =
            QString("n = %1: steps %2, a = %3").arg(n).arg(run.steps).arg(str(run.a));
        QVERIFY2(run.found && run.a == a && run.b == n / a, qPrintable(where));
        QVERIFY2(run.x * run.x - run.y * run.y == n, qPrintable(where));
        // For n = 33 the start is 6: 36 − 33 = 3 is no square, 49 − 33 = 16 is, so two steps; the
        // formula gives (11 + 3)/2 − 6 + 1 = 2.
        QVERIFY2(count(run.steps) == fermatStepCount(n, a), qPrintable(where));

        // The first options.rows steps each keep a row; a longer run adds one more for its last
        // step, so the end is visible even when the middle is omitted.
        const std::size_t kept = std::min<std::uint64_t>(run.steps, options.rows);
        QVERIFY2(run.rows.size() == (run.steps > options.rows ? kept + 1 : kept),
                 qPrintable(where));
        QVERIFY2(run.omitted() == run.steps - run.rows.size(), qPrintable(where));
        for (std::size_t k = 0; k < kept; ++k) {
            const FermatRow &row = run.rows[k];
            const mpz_class x = run.start + unsigned(k);
            QVERIFY2(row.x == x && row.r == x * x - n, qPrintable(where));
            QVERIFY2(row.square == (k + 1 == run.steps), qPrintable(where));
        }
        QVERIFY2(run.rows.back().x == run.x && run.rows.back().square, qPrintable(where));
    }
}

void TestFermat::largeFactors_data()
{
    QTest::addColumn<QString>("p");
    QTest::addColumn<QString>("q");
    const mpz_class p20 = nextPrime(mpz_class("100000000000000000000"));
    const mpz_class p50 = nextPrime(mpz_class("1" + std::string(50, '0')));
    QTest::newRow("twin-like 10 digits") << "1000000007"
                                         << "1000000009";
    QTest::newRow("neighbours, 20 digits") << str(p20) << str(nextPrime(p20));
    QTest::newRow("neighbours, 50 digits") << str(p50) << str(nextPrime(p50));
    // For close factors the method takes about (q − p)²/(8p) steps, so the gap relative to the
    // size decides. Here that is 10^22/(8·10^20) = 12.5, about 13 steps; the next row keeps the
    // same ratio.
    QTest::newRow("20 digits, gap 10^11") << str(p20) << str(nextPrime(p20 + mpz_class("100000000000")));
    QTest::newRow("50 digits, gap 10^26")
        << str(p50) << str(nextPrime(p50 + mpz_class("1" + std::string(26, '0'))));
    // With p = q the start is already p and x² − n = 0 counts as a square, so one step is enough.
    QTest::newRow("square of a 20-digit prime") << str(p20) << str(p20);
}

void TestFermat::largeFactors()
{
    QFETCH(QString, p);
    QFETCH(QString, q);
    const mpz_class a(p.toStdString()), b(q.toStdString()), n = a * b;
    const FermatRun run = fermatRun(n);
    QVERIFY(run.found);
    // Holds only if the table lists the smaller factor first, since a is the one not above √n.
    QVERIFY(run.a == a && run.b == b);
    QVERIFY(count(run.steps) == fermatStepCount(n, a));
    QVERIFY(run.start == ceilSqrt(n));
}

void TestFermat::stopsAtTheLimit()
{
    // 3·100003: the split 3·100003 lies 49 456 steps away.
    const mpz_class n = 3 * 100003;
    const FermatRun run = fermatRun(n, {}, limit(100));
    QVERIFY(!run.found);
    QCOMPARE(run.steps, std::uint64_t(100));
    // 20 leading rows and the row of step 100 make 21, which leaves 100 − 21 = 79 omitted.
    QCOMPARE(run.rows.size(), std::size_t(21));
    QCOMPARE(run.omitted(), std::uint64_t(79));
    QVERIFY(run.rows.back().x == run.start + 99);
    QVERIFY(!run.rows.back().square);

    const FermatFactorization f = fermatFactorize(n, {}, limit(100));
    QCOMPARE(f.parts.size(), std::size_t(1));
    const FermatPart &part = f.parts[0];
    QCOMPARE(part.verdict, FermatVerdict::Composite);
    QVERIFY(part.a == 3 && part.b == 100003);
    // ⌈√300009⌉ = 548, so (3 + 100003)/2 − 548 + 1 = 49456.
    QVERIFY(part.stepsNeeded == 49456);
    QVERIFY(!f.complete());
}

void TestFermat::statedCountIsTheRealOne()
{
    // The count stated when stopping is where the method really ends: with
    // one step fewer it stops, with that many it finds the split.
    for (const char *text : {"300009", "1000000000000063", "2305843009213693951"}) {
        const mpz_class n(text);
        const FermatFactorization stopped = fermatFactorize(n, {}, limit(10));
        QCOMPARE(stopped.parts.size(), std::size_t(1));
        const mpz_class needed = stopped.parts[0].stepsNeeded;
        if (needed > 5'000'000)
            continue; // the two primes below: checked by the formula only
        const std::uint64_t steps = needed.get_ui();
        // Both sides of the boundary: for 300009, 49455 steps must fail and 49456 succeed.
        QVERIFY(!fermatRun(n, {}, limit(steps - 1)).found);
        const FermatRun run = fermatRun(n, {}, limit(steps));
        QVERIFY2(run.found && run.a == stopped.parts[0].a, text);
    }
}

void TestFermat::primeStoppedAtTheLimit()
{
    // A prime reaches only 1·n, after (n + 1)/2 − ⌈√n⌉ + 1 steps.
    const mpz_class n("2305843009213693951");
    const FermatFactorization f = fermatFactorize(n, {}, limit(1000));
    QCOMPARE(f.parts.size(), std::size_t(1));
    // 1000 steps end far short of the trivial split, so the verdict is only probable; complete()
    // accepts it all the same.
    QCOMPARE(f.parts[0].verdict, FermatVerdict::ProbablePrime);
    QVERIFY(f.parts[0].a == 1 && f.parts[0].b == n);
    QVERIFY(f.parts[0].stepsNeeded == (n + 1) / 2 - ceilSqrt(n) + 1);
    QVERIFY(f.complete());

    // Small enough to run to the end: the trivial split proves it prime.
    const FermatFactorization small = fermatFactorize(1000003, {}, limit(1'000'000));
    QCOMPARE(small.parts[0].verdict, FermatVerdict::Prime);
    QVERIFY(small.runs.back().a == 1);
    QVERIFY(count(small.runs.back().steps) == fermatStepCount(1000003, 1));
}

void TestFermat::fullFactorisation_data()
{
    QTest::addColumn<QString>("n");
    QTest::addColumn<unsigned>("twos");
    QTest::addColumn<QString>("odd");
    // Whether every part reached its trivial split within the limit; the
    // 10-digit primes would need 5·10^8 steps and pass the test instead.
    QTest::addColumn<bool>("proven");
    QTest::newRow("2") << "2" << 1u << "" << true;
    QTest::newRow("2^10") << "1024" << 10u << "" << true;
    QTest::newRow("2^5 3^4 5 7") << "90720" << 5u << "3^4*5*7" << true;
    QTest::newRow("561") << "561" << 0u << "3*11*17" << true;
    QTest::newRow("3^10") << "59049" << 0u << "3^10" << true;
    QTest::newRow("close primes") << "1000000016000000063" << 0u << "1000000007*1000000009"
                                  << false;
    QTest::newRow("2 p^2") << "2000000028000000098" << 1u << "1000000007^2" << false;
    // The split takes (641 + 6700417)/2 − 65537 + 1 = 3284993 steps and the proof of 6700417 takes
    // 3347621, both within the limit of 10^7 used below.
    QTest::newRow("F5") << "4294967297" << 0u << "641*6700417" << true;
}

void TestFermat::fullFactorisation()
{
    QFETCH(QString, n);
    QFETCH(unsigned, twos);
    QFETCH(QString, odd);
    QFETCH(bool, proven);
    const FermatFactorization f =
        fermatFactorize(mpz_class(n.toStdString()), {}, limit(10'000'000));
    QCOMPARE(f.twos, twos);
    QCOMPARE(parts(f), odd);
    QVERIFY(f.complete());
    // One flag covers all parts, so a row must not mix proven and probable primes.
    for (const FermatPart &p : f.parts)
        QCOMPARE(p.verdict, proven ? FermatVerdict::Prime : FermatVerdict::ProbablePrime);
}

void TestFermat::fullFactorisationOfEverySmallNumber()
{
    for (unsigned n = 2; n <= 5000; ++n) {
        const FermatFactorization f = fermatFactorize(n);
        // __builtin_ctz counts trailing zero bits, the exponent of 2 in n: 12 = 1100b gives 2. It
        // is undefined for 0, which the loop's start excludes.
        QVERIFY2(f.twos == unsigned(__builtin_ctz(n)), qPrintable(QString::number(n)));
        QVERIFY2(f.odd * (mpz_class(1) << f.twos) == n, qPrintable(QString::number(n)));
        if (parts(f) != reference(n))
            QFAIL(
                qPrintable(QString("n = %1: %2, expected %3").arg(n).arg(parts(f), reference(n))));
    }
}

void TestFermat::rejectsBadInput()
{
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, fermatFactorize(1));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, fermatFactorize(-15));
    // 10 is even, and a number ≡ 2 mod 4 is never a difference of two squares, so a search could
    // not succeed.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, fermatRun(10));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, fermatRun(1));
}

void TestFermat::cancels()
{
    // Set before the call, so the test needs no second thread and no timing.
    const std::atomic<bool> cancel{true};
    std::atomic<int> permille{0};
    QVERIFY_THROWS_EXCEPTION(
        Cancelled, fermatFactorize(mpz_class("2305843009213693951"), Progress(&cancel, &permille)));
}

QTEST_APPLESS_MAIN(TestFermat)
#include "tst_fermat.moc"
