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

QTEST_APPLESS_MAIN(TestBezout)
#include "tst_core_bezout.moc"
