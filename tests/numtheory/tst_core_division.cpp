// Division with remainder in three conventions, checked by the equations that
// define them, and school long division against GMP's quotient.
#include "numtheory/division.h"
#include "tst_core_common.h"

#include <stdexcept>

using namespace numtheory;
using coretest::str;

// Feeds small, random and invalid operands to divide() and longDivision() and checks what comes
// back against the equations of division with remainder. QtTest runs each private slot as one test
// and repeats conventions() for each row that conventions_data() adds. The random tests store no
// expected results: a failed equation prints the operands. The tests share no state, and each
// random one builds its own seeded generator, so their order does not matter.
class TestDivision : public QObject
{
    Q_OBJECT

private slots:
    void conventions_data();
    void conventions();
    void randomSatisfyDefinitions();
    void zeroDivisorThrows();
    void longDivisionSteps();
    void longDivisionAgainstGmp();
};

void TestDivision::conventions_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("truncating"); // "q r"
    QTest::addColumn<QString>("flooring");
    QTest::addColumn<QString>("euclidean");
    QTest::newRow("7 2") << 7 << 2 << "3 1"
                         << "3 1"
                         << "3 1";
    // The exact quotient is -3.5. Truncating rounds towards zero to -3 and leaves -7 + 6 = -1;
    // flooring rounds down to -4 and leaves -7 + 8 = 1. The Euclidean remainder may not be
    // negative, so it agrees with flooring here, but with truncating for 7 and -2.
    QTest::newRow("-7 2") << -7 << 2 << "-3 -1"
                          << "-4 1"
                          << "-4 1";
    QTest::newRow("7 -2") << 7 << -2 << "-3 1"
                          << "-4 -1"
                          << "-3 1";
    QTest::newRow("-7 -2") << -7 << -2 << "3 -1"
                           << "3 -1"
                           << "4 1";
    QTest::newRow("6 -3") << 6 << -3 << "-2 0"
                          << "-2 0"
                          << "-2 0";
    QTest::newRow("0 5") << 0 << 5 << "0 0"
                         << "0 0"
                         << "0 0";
    QTest::newRow("3 7") << 3 << 7 << "0 3"
                         << "0 3"
                         << "0 3";
    QTest::newRow("-3 7") << -3 << 7 << "0 -3"
                          << "-1 4"
                          << "-1 4";
}

void TestDivision::conventions()
{
    QFETCH(int, a);
    QFETCH(int, b);
    // Joins quotient and remainder in the "q r" form of the table, so that one comparison covers
    // both.
    auto text = [&](DivisionConvention c) {
        const QuotientRemainder d = divide(a, b, c);
        return str(d.q) + " " + str(d.r);
    };
    QTEST(text(DivisionConvention::Truncating), "truncating");
    QTEST(text(DivisionConvention::Flooring), "flooring");
    QTEST(text(DivisionConvention::Euclidean), "euclidean");
    // C++'s own operators are the truncating convention.
    QCOMPARE(text(DivisionConvention::Truncating), QString("%1 %2").arg(a / b).arg(a % b));
}

void TestDivision::randomSatisfyDefinitions()
{
    coretest::Numbers numbers(4);
    for (int i = 0; i < 3000; ++i) {
        const mpz_class a = numbers.signedInt();
        mpz_class b = numbers.signedInt();
        // A zero divisor makes divide() throw, which zeroDivisorThrows() tests, so a random zero
        // is replaced before use.
        if (b == 0)
            b = -1;
        const QString where = str(a) + " / " + str(b);
        const auto t = divide(a, b, DivisionConvention::Truncating);
        const auto f = divide(a, b, DivisionConvention::Flooring);
        const auto e = divide(a, b, DivisionConvention::Euclidean);
        for (const auto &d : {t, f, e})
            QVERIFY2(b * d.q + d.r == a && abs(d.r) < abs(b), qPrintable(where));
        // The identity and the size bound above still allow two results when the division is not
        // exact, such as (-3, -1) and (-4, 1) for -7 and 2. The sign of the remainder decides
        // between them, and a zero remainder fits all three conventions.
        QVERIFY2(t.r == 0 || sgn(t.r) == sgn(a), qPrintable(where));
        QVERIFY2(f.r == 0 || sgn(f.r) == sgn(b), qPrintable(where));
        QVERIFY2(e.r >= 0, qPrintable(where));
    }
}

void TestDivision::zeroDivisorThrows()
{
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, divide(5, 0, DivisionConvention::Euclidean));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, longDivision(5, 0));
}

void TestDivision::longDivisionSteps()
{
    // 1234 : 7 = 176, remainder 2: 12 − 7 = 5, 53 − 49 = 4, 44 − 42 = 2.
    const LongDivision ld = longDivision(1234, 7);
    QCOMPARE(QString::fromStdString(ld.quotient), QString("176"));
    QCOMPARE(ld.remainder, mpz_class(2));
    QCOMPARE(ld.steps.total(), std::size_t(3));
    QCOMPARE(ld.steps.head()[0].partial, mpz_class(12));
    // Digit indexes count from 0. The first partial dividend, 12, already uses the digits at 0 and
    // 1, which is why four digits take three steps.
    QCOMPARE(ld.steps.head()[0].lastDigit, std::size_t(1));
    QCOMPARE(ld.steps.head()[1].partial, mpz_class(53));
    QCOMPARE(ld.steps.head()[1].product, mpz_class(49));
    QCOMPARE(ld.steps.head()[2].remainder, mpz_class(2));
    // A zero digit inside the quotient: 1015 : 5 = 203.
    const LongDivision z = longDivision(1015, 5);
    QCOMPARE(QString::fromStdString(z.quotient), QString("203"));
    // The steps see 10, then 1, then 15. The middle one must be kept with digit 0, or the quotient
    // would read 23.
    QCOMPARE(z.steps.head()[1].digit, 0u);
    // A dividend below the divisor.
    const LongDivision small = longDivision(3, 7);
    QCOMPARE(QString::fromStdString(small.quotient), QString("0"));
    QCOMPARE(small.remainder, mpz_class(3));
}

void TestDivision::longDivisionAgainstGmp()
{
    coretest::Numbers numbers(11);
    for (int i = 0; i < 2000; ++i) {
        const mpz_class a = numbers.state().get_z_bits(1 + numbers.below(130));
        // Adding 1 keeps the divisor above zero; the dividend may be zero.
        const mpz_class b = numbers.state().get_z_bits(1 + numbers.below(40)) + 1;
        const LongDivision ld = longDivision(a, b);
        const QString where = str(a) + " : " + str(b);
        QVERIFY2(mpz_class(ld.quotient, 10) == a / b && ld.remainder == a % b, qPrintable(where));
        QVERIFY2(ld.steps.total() <= ld.dividend.size(), qPrintable(where));
        // A remainder from 0 to below b, together with partial = product + remainder, leaves just
        // one possible digit for each step.
        for (const LongDivisionStep &s : ld.steps.head())
            QVERIFY2(s.digit < 10 && s.product == b * s.digit &&
                         s.partial == s.product + s.remainder && s.remainder < b,
                     qPrintable(where));
    }
}

// The tests need no application object or event loop. The moc include below supplies the
// meta-object code for a Q_OBJECT class declared in a source file.
QTEST_APPLESS_MAIN(TestDivision)
#include "tst_core_division.moc"
