// Fractions against GMP's rational arithmetic, and decimal expansions against
// known periods and by rebuilding the fraction from its digits.
#include "numtheory/fraction.h"
#include "tst_core_common.h"

#include <stdexcept>

using namespace numtheory;
using coretest::str;

// Checks the intermediate steps and results of fractionOperation() and the digits, period and
// preperiod of decimalExpansion(). Table rows enter as text, pass through q() to become reduced
// fractions, and are compared as text again. Random operands go both to the tested function and to
// reference(), which does the same operation with GMP. For expansions, fromDigits() goes the
// opposite way and turns the digits back into a fraction. Where a period is too long to see in the
// digits, modular powers of 10 confirm its length.
Q_DECLARE_METATYPE(numtheory::FractionOp)

namespace {

// Parses "n/d" or a plain integer. The string constructor does not reduce the fraction, while
// GMP's arithmetic and equality expect lowest terms and a positive denominator, hence
// canonicalize().
mpq_class q(const char *text)
{
    mpq_class v(text);
    v.canonicalize();
    return v;
}

// The expected value, computed by GMP alone. Division needs a nonzero y, so the caller has to
// leave out that case first.
mpq_class reference(const mpq_class &x, const mpq_class &y, FractionOp op)
{
    switch (op) {
    case FractionOp::Add:
        return x + y;
    case FractionOp::Subtract:
        return x - y;
    case FractionOp::Multiply:
        return x * y;
    case FractionOp::Divide:
        return x / y;
    }
    // Reached only if op holds none of the four enumerators; each case above returns.
    return 0;
}

// The value of integerPart,preperiod(period) as a fraction.
mpq_class fromDigits(const DecimalExpansion &e)
{
    mpz_class tenPre, tenPeriod;
    mpz_ui_pow_ui(tenPre.get_mpz_t(), 10, e.preperiod.size());
    mpz_ui_pow_ui(tenPeriod.get_mpz_t(), 10, e.period.size());
    mpq_class v = e.integerPart;
    // An empty string is not a number to mpz_class, whose constructor would throw, so a missing
    // preperiod or period is skipped.
    if (!e.preperiod.empty())
        v += mpq_class(mpz_class(e.preperiod, 10), tenPre);
    // A period of n digits repeated for ever is worth period / (10^n - 1), moved right by the
    // length of the preperiod. For 0,08(3) this gives 8/100 + 3/(100 · 9) = 75/900 = 1/12.
    if (!e.period.empty())
        v += mpq_class(mpz_class(e.period, 10), tenPre * (tenPeriod - 1));
    // GMP's equality compares numerators and denominators, so the 75/900 of such a sum must become
    // 1/12 before the caller compares it.
    v.canonicalize();
    // The integer part and the digits describe the absolute value, so the sign comes last: -5/2 is
    // rebuilt as 2 + 5/10 and then negated.
    return e.negative ? mpq_class(-v) : v;
}

} // namespace

class TestFraction : public QObject
{
    Q_OBJECT

private slots:
    void operations_data();
    void operations();
    void randomAgainstMpq();
    void divisionByZeroThrows();
    void knownExpansions_data();
    void knownExpansions();
    void longPeriodIsCut();
    void unfactorablePeriodIsUnknown();
    void periodsOfLongDenominators_data();
    void periodsOfLongDenominators();
    void expansionsRebuildTheFraction();
};

void TestFraction::operations_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    // A column of this enum type relies on the Q_DECLARE_METATYPE near the top.
    QTest::addColumn<FractionOp>("op");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("lcm");      // for + and −
    QTest::addColumn<QString>("reducing"); // the GCD that reduces the result
    QTest::addColumn<QString>("mixed");    // whole and rest
    QTest::newRow("1/6 + 1/4") << "1/6"
                               << "1/4" << FractionOp::Add << "5/12"
                               << "12"
                               << "1"
                               << "0 5";
    // With the common denominator 6 the sum is 1/6 + 2/6 = 3/6; the GCD 3 reduces it to 1/2.
    QTest::newRow("1/6 + 1/3") << "1/6"
                               << "1/3" << FractionOp::Add << "1/2"
                               << "6"
                               << "3"
                               << "0 1";
    QTest::newRow("5/6 - 1/3") << "5/6"
                               << "1/3" << FractionOp::Subtract << "1/2"
                               << "6"
                               << "3"
                               << "0 1";
    // The mixed form describes the absolute value: -1/4 has whole part 0 and rest 1, with no sign
    // in either.
    QTest::newRow("1/2 - 3/4") << "1/2"
                               << "3/4" << FractionOp::Subtract << "-1/4"
                               << "4"
                               << "1"
                               << "0 1";
    QTest::newRow("7/3 + 1") << "7/3"
                             << "1" << FractionOp::Add << "10/3"
                             << "3"
                             << "1"
                             << "3 1";
    // Numerators and denominators are multiplied before anything is cancelled: 18/12, then the GCD
    // 6 gives 3/2, which is 1 and 1/2. Cancelling crosswise first would give the same value but a
    // different GCD. The lcm column is empty because products and quotients need no common
    // denominator.
    QTest::newRow("2/3 * 9/4") << "2/3"
                               << "9/4" << FractionOp::Multiply << "3/2"
                               << ""
                               << "6"
                               << "1 1";
    QTest::newRow("-2/3 * 3/2") << "-2/3"
                                << "3/2" << FractionOp::Multiply << "-1"
                                << ""
                                << "6"
                                << "1 0";
    // Dividing multiplies by the reciprocal: 3 · 8 = 24 over 4 · 3 = 12, with the minus sign moved
    // to the numerator. The GCD 12 leaves -2.
    QTest::newRow("3/4 / -3/8") << "3/4"
                                << "-3/8" << FractionOp::Divide << "-2"
                                << ""
                                << "12"
                                << "2 0";
    // The raw result is 0/5. The GCD of 0 and 5 is 5, so zero is reduced to 0/1.
    QTest::newRow("0 / 5/7") << "0"
                             << "5/7" << FractionOp::Divide << "0"
                             << ""
                             << "5"
                             << "0 0";
    QTest::newRow("-7/2 + 0") << "-7/2"
                              << "0" << FractionOp::Add << "-7/2"
                              << "2"
                              << "1"
                              << "3 1";
}

void TestFraction::operations()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(FractionOp, op);
    QFETCH(QString, value);
    QFETCH(QString, lcm);
    QFETCH(QString, reducing);
    QFETCH(QString, mixed);
    const FractionSteps s = fractionOperation(q(x.toLatin1()), q(y.toLatin1()), op);
    QCOMPARE(str(s.value), value);
    // An empty lcm cell means that the field is not checked for this row.
    if (!lcm.isEmpty())
        QCOMPARE(str(s.lcm), lcm);
    QCOMPARE(str(s.reducingGcd), reducing);
    QCOMPARE(str(s.whole) + " " + str(s.restNumerator), mixed);
}

void TestFraction::randomAgainstMpq()
{
    coretest::Numbers numbers(20261218);
    // The order matters for reading failures: the message prints i % 4 as the operation, so "op3"
    // is a division.
    const FractionOp ops[] = {FractionOp::Add, FractionOp::Subtract, FractionOp::Multiply,
                              FractionOp::Divide};
    for (int i = 0; i < 3000; ++i) {
        // The two-argument constructor stores the pair as given, so both operands are reduced
        // before use.
        mpq_class x(numbers.signedInt(), numbers.positive()),
            y(numbers.signedInt(), numbers.positive());
        x.canonicalize();
        y.canonicalize();
        const FractionOp op = ops[i % 4];
        // A zero divisor would throw in fractionOperation() and is no valid input for reference()
        // either. divisionByZeroThrows() covers it.
        if (op == FractionOp::Divide && y == 0)
            continue;
        const FractionSteps s = fractionOperation(x, y, op);
        const mpq_class expected = reference(x, y, op);
        const QString where = str(x) + " op" + QString::number(i % 4) + " " + str(y);
        QVERIFY2(s.value == expected, qPrintable(where + " gave " + str(s.value)));
        // The steps must be consistent with one another.
        QVERIFY2(s.rawDenominator > 0 && s.rawNumerator == s.value.get_num() * s.reducingGcd &&
                     s.rawDenominator == s.value.get_den() * s.reducingGcd,
                 qPrintable(where));
        if (op == FractionOp::Add || op == FractionOp::Subtract) {
            // For 1/6 and 1/4 the LCM is 12, factorX is 2, factorY is 3 and numeratorX is 1 · 2 =
            // 2. The LCM is recomputed from the operands, so a common denominator that is merely a
            // multiple of it fails.
            mpz_class lcm;
            mpz_lcm(lcm.get_mpz_t(), x.get_den().get_mpz_t(), y.get_den().get_mpz_t());
            QVERIFY2(s.lcm == lcm && s.numeratorX == x.get_num() * s.factorX &&
                         s.factorX * x.get_den() == lcm && s.factorY * y.get_den() == lcm,
                     qPrintable(where));
        }
        // The bounds on the rest make the split unique: 3/2 must be 1 and 1, and not 0 and 3.
        QVERIFY2(s.whole * s.value.get_den() + s.restNumerator == abs(s.value.get_num()) &&
                     s.restNumerator < s.value.get_den() && s.restNumerator >= 0,
                 qPrintable(where));
    }
}

void TestFraction::divisionByZeroThrows()
{
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                             fractionOperation(q("1/2"), q("0"), FractionOp::Divide));
}

void TestFraction::knownExpansions_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("integer");
    QTest::addColumn<QString>("preperiod");
    QTest::addColumn<QString>("period");
    QTest::newRow("1/7") << "1/7"
                         << "0"
                         << ""
                         << "142857";
    QTest::newRow("1/6") << "1/6"
                         << "0"
                         << "1"
                         << "6";
    QTest::newRow("22/7") << "22/7"
                          << "3"
                          << ""
                          << "142857";
    QTest::newRow("1/97")
        << "1/97"
        << "0"
        << ""
        << "010309278350515463917525773195876288659793814432989690721649484536082474"
           "226804123711340206185567";
    // Digits are kept as text because leading zeros count: the period has nine digits, the first
    // of them 0.
    QTest::newRow("1/81") << "1/81"
                          << "0"
                          << ""
                          << "012345679";
    // 56 = 8 · 7. The factor 2^3 gives three digits before the period, and the 7 gives a period of
    // six, which starts at 857142 because of where the preperiod ends.
    QTest::newRow("1/56") << "1/56"
                          << "0"
                          << "017"
                          << "857142";
    QTest::newRow("1/3") << "1/3"
                         << "0"
                         << ""
                         << "3";
    QTest::newRow("-5/2") << "-5/2"
                          << "-2"
                          << "5"
                          << "";
    QTest::newRow("3/8") << "3/8"
                         << "0"
                         << "375"
                         << "";
    QTest::newRow("integer") << "42"
                             << "42"
                             << ""
                             << "";
    QTest::newRow("zero") << "0"
                          << "0"
                          << ""
                          << "";
    QTest::newRow("1/12") << "1/12"
                          << "0"
                          << "08"
                          << "3";
}

void TestFraction::knownExpansions()
{
    QFETCH(QString, x);
    QFETCH(QString, integer);
    QFETCH(QString, preperiod);
    QFETCH(QString, period);
    // The limit of 1000 digits is well above the longest row, 1/97 with 96 digits, so no expansion
    // here is cut.
    const DecimalExpansion e = decimalExpansion(q(x.toLatin1()), 1000);
    // The sign is held apart from the integer part. Zero must not be marked negative, or this
    // would read "-0".
    QCOMPARE((e.negative ? "-" : "") + str(e.integerPart), integer);
    QCOMPARE(QString::fromStdString(e.preperiod), preperiod);
    QCOMPARE(QString::fromStdString(e.period), period);
    QVERIFY(e.periodKnown && e.complete());
    // A terminating expansion counts as a known period of length 0.
    QCOMPARE(e.periodLength, mpz_class(static_cast<unsigned long>(period.size())));
    QCOMPARE(e.preperiodLength, std::size_t(preperiod.size()));
}

void TestFraction::longPeriodIsCut()
{
    // 9967 is prime and 10 is a primitive root modulo it: the period has 9966
    // digits, of which only the first 100 are computed. 1/9973 has a period
    // of 554 only.
    QCOMPARE(decimalExpansion(q("1/9973"), 100).periodLength, mpz_class(554));
    const DecimalExpansion e = decimalExpansion(q("1/9967"), 100);
    QVERIFY(e.periodKnown);
    // The length is exact although the digits stop at 100, so it cannot come from seeing the
    // digits repeat.
    QCOMPARE(e.periodLength, mpz_class(9966));
    QCOMPARE(e.period.size(), std::size_t(100));
    QVERIFY(!e.complete());
    QCOMPARE(QString::fromStdString(e.period.substr(0, 8)), QString("00010033"));
}

void TestFraction::unfactorablePeriodIsUnknown()
{
    // The denominator is a product of two 30-digit primes: the order of 10 is
    // out of the quick factoring's reach, and no repeat shows in 200 digits.
    mpz_class p("100000000000000000000000000319"), r("100000000000000000000000000379");
    // Confirms the premise. Were either number composite, the denominator might be easier to
    // factor and the period could become known.
    QVERIFY(mpz_probab_prime_p(p.get_mpz_t(), 30) && mpz_probab_prime_p(r.get_mpz_t(), 30));
    const DecimalExpansion e = decimalExpansion(mpq_class(1, p * r), 200);
    QVERIFY(!e.periodKnown);
    // With no repeat among the 200 digits, their count is all that can be said: a lower bound for
    // the period.
    QCOMPARE(e.periodAtLeast, std::size_t(200));
    QCOMPARE(e.period.size(), std::size_t(200));
}

void TestFraction::periodsOfLongDenominators_data()
{
    // Denominators whose part prime to 10 has 40 digits or more, with the
    // period's length; none of the periods shows within the 50 digits.
    QTest::addColumn<QString>("denominator");
    QTest::addColumn<QString>("period");
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, 40);
    // 40 is the least exponent: each smaller positive power of 10 is greater than 1 and less than
    // the modulus, so it cannot be congruent to 1.
    QTest::newRow("10^40 - 1") << str(mpz_class(power - 1)) << "40";
    mpz_ui_pow_ui(power.get_mpz_t(), 3, 100);
    const QString threes = str(power);
    mpz_ui_pow_ui(power.get_mpz_t(), 3, 98);
    // 10 is 1 + 9, so its order modulo 3^k is 3^(k-2) for k of 2 or more. It is 1 modulo 9, 3
    // modulo 27, and 3^98 here.
    QTest::newRow("3^100") << threes << str(power);
    // 5964848081·(10^30 + 57), at or above 2^132: 40 digits exactly.
    QTest::newRow("40 digits above 2^132") << "5964848081000000000000000000339996340617" << "";
    mpz_ui_pow_ui(power.get_mpz_t(), 7, 100);
    // The shift multiplies by 2^200, which lengthens only the preperiod, to 200 digits. That alone
    // is past the 50 digits asked for, yet the period must still be known, since it depends on
    // 7^100 alone.
    QTest::newRow("2^200 · 7^100") << str(mpz_class(power << 200)) << "";
}

void TestFraction::periodsOfLongDenominators()
{
    QFETCH(QString, denominator);
    QFETCH(QString, period);
    const mpz_class d(denominator.toStdString());
    const DecimalExpansion e = decimalExpansion(mpq_class(1, d), 50);
    QVERIFY(e.periodKnown);
    // An empty cell leaves the length to the modular checks below, which need no stored value.
    if (!period.isEmpty())
        QCOMPARE(str(e.periodLength), period);
    // 10^L ≡ 1 modulo the part prime to 10, and L is the least: 10^(L/p) is
    // not 1 for a few small primes p of L.
    mpz_class power;
    mpz_powm(power.get_mpz_t(), mpz_class(10).get_mpz_t(), e.periodLength.get_mpz_t(),
             e.coprimePart.get_mpz_t());
    // Taking 1 modulo the coprime part also covers a part of 1, where each residue is 0.
    QCOMPARE(power, mpz_class(1 % e.coprimePart));
    // Only primes that divide L are tried. For L = 40 these are 2 and 5, so 10^20 and 10^8 must
    // differ from 1; a length twice or five times too long would fail.
    for (unsigned long p : {2ul, 3ul, 5ul, 7ul})
        if (mpz_divisible_ui_p(e.periodLength.get_mpz_t(), p)) {
            mpz_powm(power.get_mpz_t(), mpz_class(10).get_mpz_t(),
                     mpz_class(e.periodLength / p).get_mpz_t(), e.coprimePart.get_mpz_t());
            QVERIFY(power != 1);
        }
}

void TestFraction::expansionsRebuildTheFraction()
{
    // Every fraction with a denominator up to 400: the digits give the
    // fraction back, and the period is the shortest one (the remainders of the
    // long division repeat first after periodLength steps).
    coretest::Numbers numbers(97);
    for (unsigned long den = 1; den <= 400; ++den) {
        // The remainder keeps the sign of the dividend, so the numerators lie strictly between -5
        // · den and 5 · den and bring in negative, zero and improper fractions.
        mpz_class num = numbers.signedInt() % mpz_class(5 * den);
        mpq_class x(num, den);
        x.canonicalize();
        // A denominator d up to 400 has a period shorter than d and at most 8 digits before it, so
        // 2000 digits are enough for completeness.
        const DecimalExpansion e = decimalExpansion(x, 2000);
        QVERIFY2(e.complete(), qPrintable(str(x)));
        QVERIFY2(fromDigits(e) == x, qPrintable(str(x)));
        // Shortest period: brute force on the remainders.
        const unsigned long d = x.get_den().get_ui();
        unsigned long r = mpz_class(abs(x.get_num()) % d).get_ui();
        // Skips the remainders that belong to the preperiod. For 1/12 they go 1, 10, 4, and 4 is
        // the first that repeats.
        for (std::size_t i = 0; i < e.preperiodLength; ++i)
            r = r * 10 % d;
        unsigned long length = 0;
        // A remainder of 0 means that the expansion ends. Entering the loop would count a period
        // of 1 instead of 0.
        if (r != 0) {
            unsigned long s = r;
            // s starts equal to r, so the test has to follow the first step. Past the preperiod
            // the remainders form a cycle and s returns to r: for 1/12, 40 mod 12 is 4 again, so
            // the length is 1.
            do {
                s = s * 10 % d;
                ++length;
            } while (s != r);
        }
        QVERIFY2(e.periodLength == length, qPrintable(str(x)));
    }
}

QTEST_APPLESS_MAIN(TestFraction)
#include "tst_core_fraction.moc"
