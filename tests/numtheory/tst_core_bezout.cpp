// The extended Euclidean algorithm against GMP's mpz_gcdext, and every row of
// its table by the equation r_i = a·x_i + b·y_i.
#include "numtheory/bezout.h"
#include "tst_core_common.h"

using namespace numtheory;
using coretest::str;

namespace {

// Every kept row satisfies the invariant and the remainders fall.
bool rowsHold(const Bezout &e)
{
    for (const auto &part : {e.rows.head(), e.rows.tail()})
        for (const BezoutRow &row : part)
            if (row.remainder != e.a * row.x + e.b * row.y)
                return false;
    return true;
}

// The table's numbering, on every three consecutive kept rows: row i holds
// the quotient that produced it, q_i = ⌊r_{i−2}/r_{i−1}⌋ and
// r_i = r_{i−2} − q_i·r_{i−1}, the same for x and y. The kept rows are the
// first ones and the last ones, numbered without a gap in each part, and
// the last row is the one with remainder 0.
QString tableFault(const Bezout &e)
{
    const std::vector<BezoutRow> head = e.rows.head(), tail = e.rows.tail();
    if (head.size() + tail.size() + e.rows.omitted() != e.rows.total())
        return "counts do not add up";
    if (e.rows.last().index + 1 != e.rows.total() || e.rows.last().remainder != 0)
        return "the last row is not the zero remainder";
    if (!tail.empty() && tail.front().index != head.size() + e.rows.omitted())
        return "the tail does not start after the omitted rows";
    for (const std::vector<BezoutRow> *part : {&head, &tail})
        for (std::size_t k = 0; k < part->size(); ++k) {
            const BezoutRow &row = (*part)[k];
            if (k > 0 && row.index != (*part)[k - 1].index + 1)
                return QString("row %1 out of order").arg(row.index);
            if (row.remainder != e.a * row.x + e.b * row.y)
                return QString("row %1 breaks r = a·x + b·y").arg(row.index);
            if (row.index < 2) {
                if (row.quotient != 0)
                    return QString("starting row %1 has a quotient").arg(row.index);
                continue;
            }
            if (k < 2)
                continue;
            const BezoutRow &r2 = (*part)[k - 2], &r1 = (*part)[k - 1];
            if (row.quotient != r2.remainder / r1.remainder ||
                row.remainder != r2.remainder - row.quotient * r1.remainder ||
                row.x != r2.x - row.quotient * r1.x || row.y != r2.y - row.quotient * r1.y)
                return QString("row %1 is not row(i−2) − q_i·row(i−1)").arg(row.index);
        }
    return {};
}

} // namespace

class TestBezout : public QObject
{
    Q_OBJECT

private slots:
    void handCases_data();
    void handCases();
    void exhaustiveSmall();
    void randomAgainstGmp();
    void fibonacciIsTheLongestRun();
    void keptRowsAcrossTheBound_data();
    void keptRowsAcrossTheBound();
    void coefficientBounds();
};

void TestBezout::handCases_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("rows");
    QTest::newRow("240 46") << 240 << 46 << 2 << -9 << 47 << 7;
    QTest::newRow("46 240") << 46 << 240 << 2 << 47 << -9 << 8;
    QTest::newRow("-240 46") << -240 << 46 << 2 << 9 << 47 << 7;
    QTest::newRow("240 -46") << 240 << -46 << 2 << -9 << -47 << 7;
    QTest::newRow("17 5") << 17 << 5 << 1 << -2 << 7 << 5;
    QTest::newRow("12 0") << 12 << 0 << 12 << 1 << 0 << 2;
    QTest::newRow("0 -12") << 0 << -12 << 12 << 0 << -1 << 3;
    QTest::newRow("0 0") << 0 << 0 << 0 << 0 << 0 << 2;
    QTest::newRow("7 7") << 7 << 7 << 7 << 0 << 1 << 3;
    QTest::newRow("1 1") << 1 << 1 << 1 << 0 << 1 << 3;
}

void TestBezout::handCases()
{
    QFETCH(int, a);
    QFETCH(int, b);
    const Bezout e = extendedEuclid(a, b);
    QTEST(int(e.gcd.get_si()), "g");
    QTEST(int(e.x.get_si()), "x");
    QTEST(int(e.y.get_si()), "y");
    QTEST(int(e.rows.total()), "rows");
    QVERIFY(rowsHold(e));
    QCOMPARE(e.rows.last().remainder, mpz_class(0));
    QCOMPARE(tableFault(e), QString());
}

void TestBezout::exhaustiveSmall()
{
    for (int a = -40; a <= 40; ++a)
        for (int b = -40; b <= 40; ++b) {
            const Bezout e = extendedEuclid(a, b);
            mpz_class g, s, t;
            mpz_gcdext(g.get_mpz_t(), s.get_mpz_t(), t.get_mpz_t(), mpz_class(a).get_mpz_t(),
                       mpz_class(b).get_mpz_t());
            const QString where = QString("a=%1 b=%2 gave %3 %4 %5, GMP %6 %7 %8")
                                      .arg(a)
                                      .arg(b)
                                      .arg(str(e.gcd), str(e.x), str(e.y), str(g), str(s), str(t));
            QVERIFY2(e.gcd == g && a * e.x + b * e.y == g && rowsHold(e), qPrintable(where));
            // Minimal coefficients: the same as GMP's.
            QVERIFY2(e.x == s && e.y == t, qPrintable(where));
        }
}

void TestBezout::randomAgainstGmp()
{
    coretest::Numbers numbers(5);
    for (int i = 0; i < 3000; ++i) {
        mpz_class a = numbers.signedInt(), b = numbers.signedInt();
        if (i % 7 == 0) {
            // A shared factor, so that the GCD is not almost always 1.
            const mpz_class c = numbers.positive();
            a *= c;
            b *= c;
        }
        const Bezout e = extendedEuclid(a, b);
        mpz_class g, s, t;
        mpz_gcdext(g.get_mpz_t(), s.get_mpz_t(), t.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        const QString where = "a=" + str(a) + " b=" + str(b);
        QVERIFY2(e.gcd == g && a * e.x + b * e.y == g, qPrintable(where));
        QVERIFY2(e.x == s && e.y == t, qPrintable(where + " x=" + str(e.x) + " gmp " + str(s)));
        QVERIFY2(rowsHold(e), qPrintable(where));
    }
}

void TestBezout::fibonacciIsTheLongestRun()
{
    // Consecutive Fibonacci numbers F(301), F(300): every quotient is 1, and
    // the trace keeps its first and last rows of the 301 in all.
    mpz_class f300, f301;
    mpz_fib2_ui(f301.get_mpz_t(), f300.get_mpz_t(), 301);
    const Bezout e = extendedEuclid(f301, f300);
    QCOMPARE(e.gcd, mpz_class(1));
    QCOMPARE(e.rows.total(), std::size_t(301));
    QCOMPARE(e.rows.omitted(), std::size_t(301 - 200 - 5));
    for (std::size_t i = 2; i < 100; ++i)
        QCOMPARE(e.rows.head()[i].quotient, mpz_class(1));
    QVERIFY(rowsHold(e));
}

void TestBezout::keptRowsAcrossTheBound_data()
{
    // Runs of F(n + 1), F(n): n + 1 rows, around the 200 of the head and the
    // 5 of the tail, and a long run of 10 000-digit numbers.
    QTest::addColumn<unsigned long>("n");
    for (unsigned long n : {198ul, 199ul, 200ul, 201ul, 202ul, 203ul, 204ul, 205ul, 206ul, 207ul,
                            300ul, 47'850ul})
        QTest::addRow("F(%lu)", n + 1) << n;
}

void TestBezout::keptRowsAcrossTheBound()
{
    QFETCH(unsigned long, n);
    mpz_class f, g;
    mpz_fib2_ui(f.get_mpz_t(), g.get_mpz_t(), n + 1);
    for (int sign : {1, -1}) {
        const Bezout e = extendedEuclid(sign * f, g);
        QCOMPARE(e.rows.total(), std::size_t(n + 1));
        QCOMPARE(e.rows.head().size(), std::min<std::size_t>(n + 1, 200));
        QCOMPARE(e.rows.tail().size(), std::min<std::size_t>(n + 1 - e.rows.head().size(), 5));
        const QString fault = tableFault(e);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The gcd row, second to last, holds the answer.
        std::vector<BezoutRow> kept = e.rows.head();
        for (BezoutRow &row : e.rows.tail())
            kept.push_back(std::move(row));
        const BezoutRow &gcdRow = kept[kept.size() - 2];
        QCOMPARE(gcdRow.index + 2, e.rows.total());
        QCOMPARE(gcdRow.remainder, e.gcd);
        QCOMPARE(gcdRow.x, e.x);
        QCOMPARE(gcdRow.y, e.y);
    }
}

void TestBezout::coefficientBounds()
{
    // What bezout.h promises: |x| ≤ max(1, |b|/d), |y| ≤ max(1, |a|/d), and
    // half of |b|/d, |a|/d when neither number divides the other.
    for (int a = -60; a <= 60; ++a)
        for (int b = -60; b <= 60; ++b) {
            const Bezout e = extendedEuclid(a, b);
            if (e.gcd == 0)
                continue;
            const mpz_class d = e.gcd, x = abs(e.x), y = abs(e.y);
            const QString where = QString("a=%1 b=%2").arg(a).arg(b);
            QVERIFY2(d * x <= std::max(mpz_class(std::abs(b)), d) &&
                         d * y <= std::max(mpz_class(std::abs(a)), d),
                     qPrintable(where));
            const bool divides = (b != 0 && a % b == 0) || (a != 0 && b % a == 0);
            if (!divides)
                QVERIFY2(2 * d * x <= std::abs(b) && 2 * d * y <= std::abs(a), qPrintable(where));
        }
}

QTEST_APPLESS_MAIN(TestBezout)
#include "tst_core_bezout.moc"
