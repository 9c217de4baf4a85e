// What every public function of the library promises about its arguments:
// an argument outside the stated range throws (std::invalid_argument, or
// std::out_of_range for an empty trace) with a message, and the nearest
// allowed argument is accepted. Also the exact digit count that every limit
// by digits goes through, at the boundaries where mpz_sizeinbase errs.
#include "numtheory/bignum.h"
#include "numtheory/canonical_gcd.h"
#include "numtheory/crt.h"
#include "numtheory/division.h"
#include "numtheory/factor.h"
#include "numtheory/fermat.h"
#include "numtheory/fibonacci.h"
#include "numtheory/fraction.h"
#include "numtheory/modular.h"
#include "numtheory/primality.h"
#include "numtheory/radix.h"
#include "numtheory/trace.h"

#include "random_numbers.h"

#include <QTest>

#include <cstring>
#include <functional>
#include <stdexcept>

using namespace numtheory;

namespace {

// Names the exception a row must raise. std::invalid_argument and std::out_of_range both derive
// from std::logic_error and neither from the other, so each has its own catch clause in
// badArgumentsThrow(), which compares the clause reached with this value.
enum class Throws
{
    InvalidArgument,
    OutOfRange,
};

// One row of the precondition table. The calls are stored as closures, so nothing runs while the
// table is built, only when badArgumentsThrow() invokes them.
struct Case
{
    const char *name;
    std::function<void()> bad;  // breaks the precondition
    std::function<void()> good; // the nearest call that keeps it (may be empty)
    // Last and defaulted, so a row of three initialisers means InvalidArgument; only the
    // empty-trace row names another kind.
    Throws kind = Throws::InvalidArgument;
};

// Input for the rows on unsplit parts. The product 1000036000099 has 13 digits, far over the limit
// of 5 set here, so a factor is to stay composite in the result. Raising maxPartDigits to 13 or
// more would undo that and take away what those rows test.
Factorization unsplit()
{
    FactorOptions options;
    options.maxPartDigits = 5;
    return factorize(mpz_class(1000003) * 1000033, {}, options);
}

// Builds a number with only its integer digits set; the other fields keep their defaults. The
// string is not checked here, so convert() is what meets a digit too large for the base, as with
// "1A" in base 10.
radix::Number digits(const char *integer)
{
    radix::Number n;
    n.integerDigits = integer;
    return n;
}

// Built once, on the first call, and shared by the data slot and the test, so an index taken in
// one names the same row in the other.
const std::vector<Case> &cases()
{
    using fibonacci::kMaxModulus;
    // Where a range has an edge, the two calls sit on either side of it: toDigits() must refuse
    // base 37 and accept 36. A {} in third place gives an empty function, meaning no accepted call
    // is tried. Results are discarded, since only throwing or returning counts. mpq_class(1, 0)
    // can be built because the constructor does not reduce the fraction, so the zero denominator
    // reaches the function under test.
    static const std::vector<Case> table = {
        {"residue m = 0", [] { residue(5, 0); }, [] { residue(5, 1); }},
        {"residue m < 0", [] { residue(5, -3); }, {}},
        {"powerMod k < 0", [] { powerMod(2, -1, 5); }, [] { powerMod(2, 0, 5); }},
        {"powerMod m = 0", [] { powerMod(2, 3, 0); }, [] { powerMod(2, 3, 1); }},
        {"inverseMod m = 0", [] { inverseMod(3, 0); }, {}},
        {"inverseMod m = 1", [] { inverseMod(3, 1); }, [] { inverseMod(3, 2); }},
        {"totient 0", [] { totient(0); }, [] { totient(1); }},
        {"totient negative", [] { totient(-6); }, {}},
        {"multiplicativeOrder m = 0", [] { multiplicativeOrder(10, 0); },
         [] { multiplicativeOrder(10, 1); }},
        {"multiplicativeOrder gcd > 1", [] { multiplicativeOrder(6, 9); },
         [] { multiplicativeOrder(5, 9); }},
        {"divide by 0", [] { divide(5, 0, DivisionConvention::Euclidean); },
         [] { divide(5, -1, DivisionConvention::Euclidean); }},
        {"longDivision a < 0", [] { longDivision(-1, 3); }, [] { longDivision(0, 3); }},
        {"longDivision b = 0", [] { longDivision(5, 0); }, [] { longDivision(5, 1); }},
        {"fraction divided by 0",
         [] { fractionOperation(mpq_class(1, 2), 0, FractionOp::Divide); },
         [] { fractionOperation(mpq_class(1, 2), 0, FractionOp::Multiply); }},
        {"fraction with denominator 0",
         [] { fractionOperation(mpq_class(1, 0), 1, FractionOp::Add); }, {}},
        {"decimalExpansion denominator 0", [] { decimalExpansion(mpq_class(1, 0), 10); },
         [] { decimalExpansion(mpq_class(1, 3), 0); }},
        {"congruences none", [] { solveCongruences({}); },
         [] { solveCongruences({{1, 1}}); }},
        {"congruence modulus 0", [] { solveCongruences({{1, 3}, {1, 0}}); }, {}},
        {"factorize 0", [] { factorize(0); }, [] { factorize(1); }},
        {"factorize negative", [] { factorize(-5); }, {}},
        {"divisorCount of an unsplit part", [] { divisorCount(unsplit()); },
         [] { divisorCount(factorize(12)); }},
        {"divisorSum of an unsplit part", [] { divisorSum(unsplit()); }, {}},
        {"eulerPhi of an unsplit part", [] { eulerPhi(unsplit()); }, {}},
        {"rho n = 3", [] { rhoBrent(3, 1, 10); }, [] { rhoBrent(4, 1, 10); }},
        {"ecmCurve Suyama sigma < 6", [] { ecmCurve(15, 5, 100, 1000, EcmParam::Suyama); },
         [] { ecmCurve(15, 6, 100, 1000, EcmParam::Suyama); }},
        {"ecmCurve batch sigma < 2", [] { ecmCurve(900720143, 1, 100, 1000); },
         [] { ecmCurve(900720143, 2, 100, 1000); }},
        {"ecmCurve sigma 2^32", [] { ecmCurve(900720143, 1ull << 32, 100, 1000); },
         [] { ecmCurve(900720143, (1ull << 32) - 1, 100, 1000); }},
        {"ecmCurve even n", [] { ecmCurve(16, 6, 100, 1000); }, {}},
        {"ecmCurve b2 < b1", [] { ecmCurve(15, 6, 100, 99); },
         [] { ecmCurve(15, 6, 100, 100); }},
        {"ecmRun even n", [] { ecmRun(16, ecmLevels().front(), 1, 1); },
         [] { ecmRun(15, ecmLevels().front(), 1, 1); }},
        {"fermatRun even", [] { fermatRun(4); }, [] { fermatRun(3); }},
        {"fermatRun 1", [] { fermatRun(1); }, {}},
        {"fermatFactorize 1", [] { fermatFactorize(1); }, [] { fermatFactorize(2); }},
        {"fermatStepCount a = 0", [] { fermatStepCount(15, 0); },
         [] { fermatStepCount(15, 1); }},
        {"fermatStepCount a does not divide", [] { fermatStepCount(15, 2); },
         [] { fermatStepCount(15, 3); }},
        {"fermatStepCount a > root", [] { fermatStepCount(15, 5); }, {}},
        {"fermatStepCount even n", [] { fermatStepCount(16, 1); }, {}},
        {"canonicalGcd one number", [] { canonicalGcd({5}); }, [] { canonicalGcd({5, 0}); }},
        {"pisanoPeriod 0", [] { fibonacci::pisanoPeriod(0); },
         [] { fibonacci::pisanoPeriod(1); }},
        {"pisanoPeriod above the maximum", [] { fibonacci::pisanoPeriod(kMaxModulus + 1); },
         [] { fibonacci::pisanoPeriod(kMaxModulus); }},
        {"pisanoPeriodByWalk 0", [] { fibonacci::pisanoPeriodByWalk(0); },
         [] { fibonacci::pisanoPeriodByWalk(1); }},
        {"Fibonacci residues mod 0", [] { fibonacci::residues(0, 5); },
         [] { fibonacci::residues(1, 5); }},
        {"Fibonacci residues above the maximum",
         [] { fibonacci::residues(kMaxModulus + 1, 5); },
         [] { fibonacci::residues(kMaxModulus, 5); }},
        {"toDigits base 1", [] { radix::toDigits(5, 1); }, [] { radix::toDigits(5, 2); }},
        {"toDigits base 37", [] { radix::toDigits(5, 37); }, [] { radix::toDigits(5, 36); }},
        {"fromDigits base 37", [] { radix::fromDigits("1", 37); },
         [] { radix::fromDigits("Z", 36); }},
        {"fromDigits digit of a larger base", [] { radix::fromDigits("12", 2); },
         [] { radix::fromDigits("11", 2); }},
        {"fromDigits a sign", [] { radix::fromDigits("-1", 10); }, {}},
        {"parse base 1", [] { radix::parse("1", 1); }, [] { radix::parse("1", 2); }},
        {"convert to base 37", [] { radix::convert(digits("1"), 10, 37); },
         [] { radix::convert(digits("1"), 10, 36); }},
        {"convert a digit of a larger base", [] { radix::convert(digits("1A"), 10, 2); },
         [] { radix::convert(digits("1A"), 11, 2); }},
        {"digitChar 36", [] { radix::digitChar(36); }, [] { radix::digitChar(35); }},
        {"digitChar -1", [] { radix::digitChar(-1); }, [] { radix::digitChar(0); }},
        {"primesBelow above 2^32", [] { primesBelow(kMaxSieveBound + 1); },
         [] { primesBelow(0); }},
        {"primeFlags above 2^32", [] { primeFlags(kMaxSieveBound + 1); }, {}},
        {"last step of an empty trace", [] { Steps<int>().last(); },
         [] {
             // One entry is the smallest trace that has a last step.
             Steps<int> steps;
             steps.add(1);
             steps.last();
         },
         Throws::OutOfRange},
    };
    return table;
}

// Exact for every k, where a double would already round 10^23.
mpz_class tenTo(unsigned long k)
{
    mpz_class x;
    mpz_ui_pow_ui(x.get_mpz_t(), 10, k);
    return x;
}

} // namespace

// Qt Test pairs each slot with the one of the same name plus _data and runs it once per row;
// digitCountsOfRandomNumbers() has no such partner and runs once.
class TestPreconditions : public QObject
{
    Q_OBJECT

private slots:
    void badArgumentsThrow_data();
    void badArgumentsThrow();
    void digitCounts_data();
    void digitCounts();
    void digitCountsOfRandomNumbers();
};

void TestPreconditions::badArgumentsThrow_data()
{
    // Only the position travels through Qt's test table; the closures stay in cases().
    QTest::addColumn<int>("index");
    for (std::size_t i = 0; i < cases().size(); ++i)
        QTest::newRow(cases()[i].name) << int(i);
}

void TestPreconditions::badArgumentsThrow()
{
    QFETCH(int, index);
    const Case &c = cases()[std::size_t(index)];
    // Runs outside the try block, so an exception from the allowed call fails the test instead of
    // passing for the expected one. The check is needed because calling an empty std::function
    // throws std::bad_function_call.
    if (c.good)
        c.good();
    // The message is copied: what() dies with the exception.
    std::string message;
    try {
        c.bad();
        // Reached only if bad() returned normally.
        QFAIL("no exception");
    } catch (const std::invalid_argument &e) {
        QCOMPARE(c.kind, Throws::InvalidArgument);
        message = e.what();
    } catch (const std::out_of_range &e) {
        // A row with the default kind that ends up here fails: the type of the exception is part
        // of the promise, not just the throw.
        QCOMPARE(c.kind, Throws::OutOfRange);
        message = e.what();
    }
    // Six characters is the shortest message accepted, so an empty what() fails.
    QVERIFY2(message.size() > 5, message.c_str());
}

void TestPreconditions::digitCounts_data()
{
    // Just below, at and just above 10^k, and at 2^132, the smallest power
    // of two whose 40 digits mpz_sizeinbase counts as 41.
    QTest::addColumn<QString>("x");
    // 10^19 and 10^20 lie on either side of 2^64, where a number outgrows one 64-bit limb; 10^39
    // and 10^40 enclose 2^132.
    for (unsigned long k : {1ul, 2ul, 19ul, 20ul, 39ul, 40ul, 41ul, 100ul, 1000ul}) {
        const mpz_class p = tenTo(k);
        // The wrappers turn GMP's expression templates into numbers, as the list needs a single
        // element type.
        for (const mpz_class &x : {mpz_class(p - 1), p, mpz_class(p + 1)})
            QTest::addRow("10^%lu%s", k, x < p ? " - 1" : x > p ? " + 1" : "")
                << QString::fromStdString(x.get_str());
    }
    // Bit length alone cannot settle the count: 2^132 ≈ 5.44·10^39 has 40 digits, while 2^133 − 1
    // ≈ 1.09·10^40, also 133 bits long, has 41.
    const mpz_class two132 = mpz_class(1) << 132;
    QTest::newRow("2^132 - 1") << QString::fromStdString(mpz_class(two132 - 1).get_str());
    QTest::newRow("2^132") << QString::fromStdString(two132.get_str());
    // The sign must not count as a digit.
    QTest::newRow("-(2^132)") << QString::fromStdString(mpz_class(-two132).get_str());
    // Zero has no leading digit or logarithm to count from, yet is written with one digit.
    QTest::newRow("0") << "0";
    QTest::newRow("-9") << "-9";
}

void TestPreconditions::digitCounts()
{
    QFETCH(QString, x);
    // With no base given, GMP reads the prefix: a row written with a leading 0 would be taken as
    // octal.
    const mpz_class n(x.toStdString());
    // abs() drops the minus that get_str() would write, so −9 is compared with the length of "9",
    // which is 1.
    QCOMPARE(decimalDigits(n), mpz_class(abs(n)).get_str().size());
}

void TestPreconditions::digitCountsOfRandomNumbers()
{
    // Numbers of every bit length up to 2000: a power of two and a random
    // number of that length, against the length of the decimal string.
    const unsigned long seed = qEnvironmentVariableIntValue("DIGITS_SEED") + 132;
    // An unset variable reads as 0 and gives seed 132. To repeat a run, set DIGITS_SEED to the
    // printed seed less 132.
    qInfo("seed %lu (DIGITS_SEED adds to it)", seed);
    RandomNumbers random(seed);
    for (mp_bitcnt_t bits = 1; bits <= 2000; ++bits) {
        // The smallest number of this bit length, hence the one an estimate from the length most
        // easily counts a digit too high; bits = 133 gives 2^132 again.
        const mpz_class power = mpz_class(1) << (bits - 1);
        const mpz_class x = power + random.uniform(bits - 1);
        QCOMPARE(decimalDigits(power), power.get_str().size());
        QCOMPARE(decimalDigits(x), x.get_str().size());
    }
}

// The class with Q_OBJECT lives in this .cpp, so moc's output has to be included after it, or the
// meta-object would be missing at link time.
QTEST_APPLESS_MAIN(TestPreconditions)
#include "tst_preconditions.moc"
