// Tests of the number systems module: integer conversions against GMP's
// mpz_get_str and mpz_set_str in every base, the reading of typed numbers
// (with a period in brackets) and its errors, and fractional conversions
// checked exactly with mpq and against the walk that stops at the first
// repeated remainder.
#include "numtheory/radix.h"
#include "random_numbers.h"

#include <QTest>

#include <atomic>
#include <cctype>
#include <map>
#include <string>

using namespace numtheory;
using namespace numtheory::radix;

namespace {

// GMP's digits in the form toDigits writes them: GMP uses lower case for these bases, the module
// upper case. A minus sign passes unchanged.
std::string gmpDigits(const mpz_class &x, int base)
{
    std::string s = x.get_str(base);
    for (char &c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Keeps failure messages readable when a number has thousands of digits: up to 60 characters in
// full, otherwise the first 30 and the length.
std::string brief(const std::string &s)
{
    return s.size() <= 60 ? s : s.substr(0, 30) + "…(" + std::to_string(s.size()) + " chars)";
}

// For texts the tests know to be valid. A helper that returns a value cannot use QFAIL, so a text
// that does not parse stops the whole program through qFatal. The tests of rejected texts call
// parse directly.
Number parsed(const std::string &text, int base)
{
    auto result = parse(text, base);
    if (auto *error = std::get_if<InputError>(&result))
        qFatal("\"%s\" in base %d does not parse (position %zu)", text.c_str(), base,
               error->position);
    return std::get<Number>(result);
}

// The exact value of a typed number: I + F/p^k, plus P/(p^k·(p^l − 1)) for a
// period P of l digits.
mpq_class valueOf(const Number &n, int base)
{
    // Example "0,1(6)" in base 10: scale = 10 gives 1/10, repeat = 10 adds 6/(10·9) = 1/15, and
    // the sum is 1/6.
    mpz_class scale, repeat;
    mpz_ui_pow_ui(scale.get_mpz_t(), unsigned(base), n.fractionDigits.size());
    // fromDigits reads an empty string as 0, so a missing integer part or fraction needs no case
    // of its own; with no fraction digits the scale is 1.
    mpq_class v(fromDigits(n.integerDigits, base) * scale + fromDigits(n.fractionDigits, base),
                scale);
    // Without a period, repeat − 1 would be 1 − 1 = 0 and stand in the denominator.
    if (!n.periodDigits.empty()) {
        mpz_ui_pow_ui(repeat.get_mpz_t(), unsigned(base), n.periodDigits.size());
        v += mpq_class(fromDigits(n.periodDigits, base), scale * (repeat - 1));
    }
    // Equality of mpq_class compares numerators and denominators, so both sides must be in lowest
    // terms: 2/12 would not equal 1/6.
    v.canonicalize();
    // −v is an expression object; converting it gives both branches of the conditional one type.
    return n.negative ? mpq_class(-v) : v;
}

// The exact value of a conversion's answer: I + P/q^μ + R/(q^μ·(q^λ - 1)).
mpq_class valueOf(const Conversion &c)
{
    // Example 0,0(0011) in base 2: one digit before the period and four in it give 3/(2·(2^4 − 1))
    // = 3/30 = 1/10. The period must be whole: one that was cut short would be read as a shorter
    // period with another value, so callers skip answers marked periodTruncated.
    const int q = c.to;
    mpz_class qmu, qla;
    mpz_ui_pow_ui(qmu.get_mpz_t(), unsigned(q), c.preperiod.size());
    mpz_ui_pow_ui(qla.get_mpz_t(), unsigned(q), c.period.size());
    mpq_class v(fromDigits(c.integerDigits, q));
    v += mpq_class(fromDigits(c.preperiod, q), qmu);
    if (!c.period.empty())
        v += mpq_class(fromDigits(c.period, q), qmu * (qla - 1));
    v.canonicalize();
    return c.negative ? mpq_class(-v) : v;
}

// μ and λ of numerator/denominator in base q by long division, stopping at
// the first remainder seen before.
std::pair<std::size_t, std::size_t> walkPeriod(mpz_class r, const mpz_class &d, int q)
{
    // Maps each remainder to the number of digits written before it came up. Example 1/6 in base
    // 10: remainder 1 at place 0, 4 at place 1, 4 again at place 2, hence μ = 1 and λ = 1. There
    // are at most d remainders, so the walk ends, but it stores them all and suits only short
    // periods.
    std::map<mpz_class, std::size_t> seen;
    for (std::size_t i = 0;; ++i) {
        // Tested before the remainder is stored; otherwise a terminating fraction would repeat the
        // remainder 0 and seem to have a period of one digit.
        if (r == 0)
            return {i, 0};
        // emplace leaves an existing entry alone, so on a repeat it->second is still the first
        // place.
        auto [it, inserted] = seen.emplace(r, i);
        if (!inserted)
            return {it->second, i - it->second};
        // The next remainder of long division; the digit itself, r·q / d, is not needed here.
        r = r * q % d;
    }
}

} // namespace

// The tests build on one another: reading and writing integers is compared with GMP, parse with
// hand-written fields, and convert with exact fractions that valueOf forms through fromDigits. If
// the integer tests fail, the later failures may only be consequences.
class TestRadix : public QObject
{
    Q_OBJECT

private slots:
    void digitsOfEveryBaseMatchGmp();
    void randomIntegersOfMixedSizesMatchGmp();
    void boundariesOfThePowers();
    void paddingAndLeadingZeros();
    void hundredThousandDigits();

    void parseAccepts_data();
    void parseAccepts();
    void parseRejects_data();
    void parseRejects();
    void parseReadsAPeriod_data();
    void parseReadsAPeriod();

    void handConversions_data();
    void handConversions();
    void randomFractionsAreExact();
    void periodIsTheFirstRepeatedRemainder();
    void typedPeriodsAreExact();
    void longTypedPeriodBetweenPowersOfOneBase();
    void longPeriodIsCutButItsLengthIsExact();
    void traceFollowsTheSchoolRules();
    void longInputsHaveNoTrace();

    void cancelStopsLongConversions();
};

void TestRadix::digitsOfEveryBaseMatchGmp()
{
    // For each base, base − 1 is the largest single digit and base the first number with two,
    // written "10".
    for (int base = kMinBase; base <= kMaxBase; ++base)
        for (long v : {0l, 1l, -1l, long(base) - 1, long(base), 1000000007l, -123456789l}) {
            const mpz_class x(v);
            QCOMPARE(toDigits(x, base), gmpDigits(x, base));
            // The absolute value is read back because fromDigits takes digits without a sign,
            // while toDigits writes one.
            QVERIFY(fromDigits(gmpDigits(abs(x), base), base) == abs(x));
        }
}

void TestRadix::randomIntegersOfMixedSizesMatchGmp()
{
    RandomNumbers random(10);
    for (int i = 0; i < 300; ++i) {
        // The + 1 brings the largest base into the draw.
        const int base = int(kMinBase + random.below(kMaxBase - kMinBase + 1));
        // 200 rounds stay below 3000 bits; the last 100 may reach 200,000, long enough to be split
        // over several levels.
        const mp_bitcnt_t bits = i < 200 ? random.below(3000) : random.below(200'000);
        const mpz_class x = i % 2 ? random.runs(bits) : random.uniform(bits);
        const std::string ours = toDigits(x, base);
        const std::string expected = gmpDigits(x, base);
        // A plain comparison instead of QCOMPARE, so that the message is built only on failure and
        // brief can shorten numbers of many thousand digits.
        if (ours != expected)
            QFAIL(qPrintable(QString("base %1, %2 bits: got %3, want %4")
                                 .arg(base)
                                 .arg(bits)
                                 .arg(QString::fromStdString(brief(ours)))
                                 .arg(QString::fromStdString(brief(expected)))));
        // Reading back, in lower case as GMP writes it.
        mpz_class back = fromDigits(x.get_str(base), base);
        if (back != x)
            QFAIL(qPrintable(QString("reading base %1, %2 bits differs").arg(base).arg(bits)));
    }
}

void TestRadix::boundariesOfThePowers()
{
    // base^k - 1, base^k and base^k + 1 around the split points of the
    // divide and conquer (word-sized chunks times powers of two).
    for (int base : {2, 3, 10, 16, 35, 36})
        for (unsigned long k : {1ul, 19ul, 64ul, 600ul, 1024ul, 2049ul, 5000ul}) {
            // In its own base p is a one with k zeros, p − 1 is k times the largest digit, and p +
            // 1 ends in 1. A block of zeros lost or added where two halves meet changes the length
            // of such strings.
            mpz_class p;
            mpz_ui_pow_ui(p.get_mpz_t(), unsigned(base), k);
            for (const mpz_class &x : {mpz_class(p - 1), p, mpz_class(p + 1)}) {
                const std::string s = toDigits(x, base);
                QVERIFY2(s == gmpDigits(x, base),
                         qPrintable(QString("base %1, k %2").arg(base).arg(k)));
                QVERIFY(fromDigits(s, base) == x);
            }
        }
}

void TestRadix::paddingAndLeadingZeros()
{
    // The third argument is a least length, filled with zeros on the left; zero itself becomes all
    // padding.
    QCOMPARE(toDigits(5, 10, 4), std::string("0005"));
    QCOMPARE(toDigits(0, 2, 3), std::string("000"));
    // A number that already has the asked length gets no padding.
    QCOMPARE(toDigits(35, 36, 1), std::string("Z"));
    mpz_class big;
    // 7^3000 is a one and 3000 zeros in base 7, 3001 digits, so a width of 5000 puts 5000 − 3001 =
    // 1999 zeros in front.
    mpz_ui_pow_ui(big.get_mpz_t(), 7, 3000);
    const std::string padded = toDigits(big, 7, 5000);
    QCOMPARE(padded.size(), std::size_t(5000));
    QCOMPARE(padded.substr(0, 1999), std::string(1999, '0'));
    QCOMPARE(padded.substr(1999), "1" + std::string(3000, '0'));
    // Leading zeros add nothing: "12" in base 3 is 1·3 + 2 = 5.
    QVERIFY(fromDigits("0000000000000000000000000000000000000012", 3) == 5);
    QVERIFY(fromDigits("", 10) == 0);
}

void TestRadix::hundredThousandDigits()
{
    RandomNumbers random(11);
    std::string decimal(100'000, '0');
    for (char &c : decimal)
        c = char('0' + random.below(10));
    // A leading digit other than 0 makes sure the number really has 100,000 digits.
    decimal[0] = '7';
    // Read by GMP, so the expected value does not depend on the function under test.
    mpz_class expected(decimal, 10);
    QVERIFY(fromDigits(decimal, 10) == expected);
    for (int base : {2, 16, 36})
        QCOMPARE(toDigits(expected, base), gmpDigits(expected, base));
}

// Expected fields hold upper-case digits with signs, separators and white space removed. A missing
// part stays an empty string and is not filled with "0".
void TestRadix::parseAccepts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("base");
    QTest::addColumn<bool>("negative");
    QTest::addColumn<QString>("integer");
    QTest::addColumn<QString>("fraction");
    QTest::newRow("integer") << "255" << 10 << false << "255"
                             << "";
    QTest::newRow("lower case") << "ff" << 16 << false << "FF"
                                << "";
    QTest::newRow("mixed case, base 36") << "zZ9a" << 36 << false << "ZZ9A"
                                         << "";
    QTest::newRow("minus") << "-101" << 2 << true << "101"
                           << "";
    QTest::newRow("minus sign U+2212") << "\u22127" << 8 << true << "7"
                                       << "";
    QTest::newRow("plus") << "+7" << 8 << false << "7"
                          << "";
    QTest::newRow("point") << "12.5" << 10 << false << "12"
                           << "5";
    QTest::newRow("comma") << "0,1" << 3 << false << "0"
                           << "1";
    QTest::newRow("no integer digits") << ".5" << 10 << false << ""
                                       << "5";
    QTest::newRow("no fraction digits") << "5." << 10 << false << "5"
                                        << "";
    // White space, line breaks included, is dropped wherever it stands, also between digits and
    // after a sign.
    QTest::newRow("spaces and line breaks") << " 1 000\n 000 " << 10 << false << "1000000"
                                            << "";
    QTest::newRow("space after sign") << "- 12" << 10 << true << "12"
                                      << "";
}

void TestRadix::parseAccepts()
{
    QFETCH(QString, text);
    QFETCH(int, base);
    QFETCH(bool, negative);
    QFETCH(QString, integer);
    QFETCH(QString, fraction);
    // parsed stops the program on a rejected text, so a row that no longer parses does not show up
    // as an ordinary failure.
    const Number n = parsed(text.toStdString(), base);
    QCOMPARE(n.negative, negative);
    QCOMPARE(QString::fromStdString(n.integerDigits), integer);
    QCOMPARE(QString::fromStdString(n.fractionDigits), fraction);
}

// Positions count characters from 1, spaces and signs included.
void TestRadix::parseRejects_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("base");
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("character");
    using K = InputError::Kind;
    QTest::newRow("empty") << "" << 10 << int(K::Empty) << 0 << "";
    // For an input without digits the position is the number of characters read: 2 for " -", 1 for
    // ".", 0 for an empty text. No character is named.
    QTest::newRow("only a sign") << " -" << 10 << int(K::Empty) << 2 << "";
    QTest::newRow("only a point") << "." << 10 << int(K::Empty) << 1 << "";
    QTest::newRow("8 in base 8") << "1278" << 8 << int(K::DigitTooLarge) << 4 << "8";
    QTest::newRow("2 in base 2") << "-1012" << 2 << int(K::DigitTooLarge) << 5 << "2";
    // The character is reported as typed, in lower case, although accepted digits are stored in
    // upper case.
    QTest::newRow("g in base 16") << "ffg" << 16 << int(K::DigitTooLarge) << 3 << "g";
    QTest::newRow("letter in base 10 fraction")
        << "3.14a" << 10 << int(K::DigitTooLarge) << 5 << "a";
    QTest::newRow("Cyrillic А looks like A")
        << "1\u0410" << 16 << int(K::NotADigit) << 2 << "\u0410";
    // The minus sign takes three bytes in UTF-8, so the letter starts at the fourth byte but is
    // the second character. The character comes back whole, with both of its bytes.
    QTest::newRow("position counts characters, not bytes")
        << "\u2212\u0431" << 10 << int(K::NotADigit) << 2 << "\u0431";
    QTest::newRow("slash") << "1/3" << 10 << int(K::NotADigit) << 2 << "/";
    QTest::newRow("second point") << "1.2.3" << 10 << int(K::SecondSeparator) << 4 << ".";
    QTest::newRow("point then comma") << "1.2,3" << 10 << int(K::SecondSeparator) << 4 << ",";
    QTest::newRow("sign inside") << "12-3" << 10 << int(K::MisplacedSign) << 3 << "-";
    QTest::newRow("two signs") << "--1" << 10 << int(K::MisplacedSign) << 2 << "-";
    // An empty period is reported at its opening bracket, here character 3, although it shows only
    // when the closing one is read.
    QTest::newRow("empty period") << "0,()" << 10 << int(K::EmptyPeriod) << 3 << "(";
    QTest::newRow("empty period, spaces") << "0, ( )" << 10 << int(K::EmptyPeriod) << 4 << "(";
    QTest::newRow("period in the integer part")
        << "1(3)" << 10 << int(K::MisplacedBracket) << 2 << "(";
    QTest::newRow("period without a separator")
        << "(3)" << 10 << int(K::MisplacedBracket) << 1 << "(";
    QTest::newRow("bracket inside the period")
        << "0,(3(3))" << 10 << int(K::MisplacedBracket) << 5 << "(";
    QTest::newRow("closing bracket alone") << "0,3)" << 10 << int(K::MisplacedBracket) << 4 << ")";
    // Once a period is closed, any further bracket, digit or separator is AfterPeriod, taking
    // precedence over the kinds that describe the same characters elsewhere.
    QTest::newRow("second period") << "0,(3)(3)" << 10 << int(K::AfterPeriod) << 6 << "(";
    QTest::newRow("digit after the period") << "0,(3)3" << 10 << int(K::AfterPeriod) << 6 << "3";
    QTest::newRow("separator after the period")
        << "0,(3)," << 10 << int(K::AfterPeriod) << 6 << ",";
    // Known only at the end of the text, yet the position points back to the bracket that was left
    // open.
    QTest::newRow("unclosed period") << "0,1(6" << 10 << int(K::UnclosedPeriod) << 4 << "(";
    // Inside the brackets a separator still counts as the second one, and a minus as a misplaced
    // sign.
    QTest::newRow("separator in the period")
        << "0,(3.3)" << 10 << int(K::SecondSeparator) << 5 << ".";
    QTest::newRow("sign in the period") << "0,(-3)" << 10 << int(K::MisplacedSign) << 4 << "-";
    QTest::newRow("digit of a larger base in the period")
        << "0,(12)" << 2 << int(K::DigitTooLarge) << 5 << "2";
}

// These rows leave the sign and the integer digits unchecked and look at how the digits after the
// separator are divided between fraction and period.
void TestRadix::parseReadsAPeriod_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("base");
    QTest::addColumn<QString>("fraction");
    QTest::addColumn<QString>("period");
    QTest::newRow("pure") << "0,(3)" << 10 << ""
                          << "3";
    QTest::newRow("after digits") << "0,1(6)" << 10 << "1"
                                  << "6";
    // Spaces may stand around and inside the brackets as well.
    QTest::newRow("spaces and case") << " 0 , 0 ( 0 0 1 1 ) " << 2 << "0"
                                     << "0011";
    QTest::newRow("letters") << "-a,(ff)" << 16 << ""
                             << "FF";
    QTest::newRow("no integer digits") << ",(142857)" << 10 << ""
                                       << "142857";
}

void TestRadix::parseReadsAPeriod()
{
    QFETCH(QString, text);
    QFETCH(int, base);
    QFETCH(QString, fraction);
    QFETCH(QString, period);
    // The period is kept as typed, without the brackets; leading zeros as in "0011" count, since
    // they are part of its length.
    const Number n = parsed(text.toStdString(), base);
    QCOMPARE(QString::fromStdString(n.fractionDigits), fraction);
    QCOMPARE(QString::fromStdString(n.periodDigits), period);
}

void TestRadix::parseRejects()
{
    QFETCH(QString, text);
    QFETCH(int, base);
    QFETCH(int, kind);
    QFETCH(int, position);
    QFETCH(QString, character);
    auto result = parse(text.toStdString(), base);
    // Must come before std::get, which throws if the text was accepted.
    QVERIFY(std::holds_alternative<InputError>(result));
    const InputError e = std::get<InputError>(result);
    QCOMPARE(int(e.kind), kind);
    QCOMPARE(int(e.position), position);
    QCOMPARE(QString::fromStdString(e.character), character);
    // digit is compared for this kind only, where the character is an ASCII digit or letter of one
    // byte: for "ffg" in base 16 it is 16, the value of g.
    if (e.kind == InputError::Kind::DigitTooLarge)
        QCOMPARE(e.digit, digitValue(e.character[0]));
}

// Answers are written with a comma, upper-case digits and the shortest period in brackets,
// whatever separator the input used.
void TestRadix::handConversions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("answer");
    QTest::newRow("255 to hex") << "255" << 10 << 16 << "FF";
    QTest::newRow("-255 to hex") << "-255" << 10 << 16 << "-FF";
    QTest::newRow("zero") << "0" << 10 << 2 << "0";
    // Zero loses its sign, and a fraction of zeros leaves no comma behind.
    QTest::newRow("minus zero") << "-0,000" << 10 << 2 << "0";
    QTest::newRow("zz base 36") << "zz" << 36 << 10 << "1295";
    QTest::newRow("binary to base 36") << "100011" << 2 << 36 << "Z";
    QTest::newRow("one half to binary") << "0.5" << 10 << 2 << "0,1";
    QTest::newRow("12.5 to binary") << "12.5" << 10 << 2 << "1100,1";
    QTest::newRow("one tenth to binary") << "0.1" << 10 << 2 << "0,0(0011)";
    QTest::newRow("one third from base 3") << "0.1" << 3 << 10 << "0,(3)";
    QTest::newRow("one tenth to base 3") << "0.1" << 10 << 3 << "0,(0022)";
    QTest::newRow("one sixth") << "0.1" << 6 << 10 << "0,1(6)";
    QTest::newRow("one seventh") << "0.1" << 7 << 10 << "0,(142857)";
    // Long division by 10 in base 7: remainders 1, 7, 9, 3 and again 1, with the digits 0, 4, 6,
    // 2.
    QTest::newRow("one tenth to base 7") << "0.1" << 10 << 7 << "0,(0462)";
    QTest::newRow("hex fraction") << "FF.8" << 16 << 10 << "255,5";
    QTest::newRow("trailing zeros go") << "1.10" << 10 << 10 << "1,1";
    QTest::newRow("same base keeps digits") << "-7.0625" << 10 << 10 << "-7,0625";
    QTest::newRow("octal to binary, three bits a digit") << "7.7" << 8 << 2 << "111,111";
    // 12 = 4·3: the factor 4 divides 10² and gives two digits before the period, the 3 gives the
    // period.
    QTest::newRow("one twelfth to base 10") << "0.1" << 12 << 10 << "0,08(3)";
    // 35/36 times 35 is 34 + 1/36, which writes Y; 1/36 times 35 is 0 + 35/36, which writes 0 and
    // returns to the start.
    QTest::newRow("base 36 fraction to base 35") << "0.Z" << 36 << 35 << "0,(Y0)";
    QTest::newRow("typed third to base 3") << "0,(3)" << 10 << 3 << "0,1";
    QTest::newRow("typed sixth") << "0,1(6)" << 10 << 10 << "0,1(6)";
    QTest::newRow("typed seventh to base 7") << "0,(142857)" << 10 << 7 << "0,1";
    QTest::newRow("period of zeros") << "1,(0)" << 10 << 3 << "1";
    QTest::newRow("nines carry") << "0,(9)" << 10 << 2 << "1";
    // 1.25999… equals 1.26, so the period vanishes and the digit before it goes up by one.
    QTest::newRow("nines after digits carry") << "-1,25(9)" << 10 << 10 << "-1,26";
    QTest::newRow("binary period back to decimal") << "0,0(0011)" << 2 << 10 << "0,1";
    QTest::newRow("period not minimal as typed") << "0,(3333)" << 10 << 10 << "0,(3)";
    // The digits 0.1212… repeat from the first place on, so the leading 1 belongs to the period
    // and 21 turns into 12.
    QTest::newRow("period rotated") << "0,1(21)" << 10 << 10 << "0,(12)";
}

void TestRadix::handConversions()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, answer);
    const Number n = parsed(text.toStdString(), from);
    const Conversion c = convert(n, from, to);
    // The text fixes the form, which the value cannot: 0,(3333) and 0,(3) are equal as fractions.
    // The value check in turn does not depend on an answer worked out by hand.
    QCOMPARE(QString::fromStdString(c.text()), answer);
    QVERIFY(valueOf(c) == valueOf(n, from));
}

void TestRadix::randomFractionsAreExact()
{
    RandomNumbers random(12);
    for (int i = 0; i < 400; ++i) {
        // 35 bases, from 2 to 36.
        const int from = int(kMinBase + random.below(35));
        const int to = int(kMinBase + random.below(35));
        std::string text = random.below(2) ? "-" : "";
        // A length of 0 is allowed and yields a text such as ".5"; the fraction below has at least
        // one digit, as a lone separator would be rejected. The last 100 rounds use longer
        // numbers.
        const unsigned long integerLength = random.below(i < 300 ? 8 : 400);
        const unsigned long fractionLength = 1 + random.below(i < 300 ? 5 : 12);
        for (unsigned long k = 0; k < integerLength; ++k)
            text.push_back(digitChar(int(random.below(unsigned(from)))));
        text.push_back('.');
        for (unsigned long k = 0; k < fractionLength; ++k)
            text.push_back(digitChar(int(random.below(unsigned(from)))));
        const Number n = parsed(text, from);
        const Conversion c = convert(n, from, to);
        // A cut period no longer holds the value, so valueOf cannot judge it. Long fractions to an
        // unrelated base may well end up here.
        if (c.periodTruncated)
            continue;
        if (valueOf(c) != valueOf(n, from))
            QFAIL(qPrintable(QString("%1 from base %2 to %3 gave %4")
                                 .arg(QString::fromStdString(text))
                                 .arg(from)
                                 .arg(to)
                                 .arg(QString::fromStdString(brief(c.text())))));
        // Checked apart from the value because leading zeros would not change it.
        QVERIFY(c.integerDigits == gmpDigits(abs(c.integer), to));
    }
}

void TestRadix::periodIsTheFirstRepeatedRemainder()
{
    // Every fraction a/d with d ≤ 200 given in base d's digits would be long;
    // instead, every two-digit fraction of every base, converted to every
    // base, against the long division that stops at the first repeat.
    for (int from = kMinBase; from <= kMaxBase; ++from)
        for (int to = kMinBase; to <= kMaxBase; ++to)
            for (int a : {1, from - 1, from * from - 1, from + 1}) {
                // Padding to two digits makes the value a/from²; without it a = 1 would be written
                // "0.1", which is 1/from. The four numerators give the digit pairs 01, 0 and top
                // digit, top digit twice, and 11.
                const std::string text = "0." + toDigits(a, from, 2);
                const Conversion c = convert(parsed(text, from), from, to);
                // The denominator divides from², at most 36² = 1296, so the walk stays short.
                const auto [mu, lambda] = walkPeriod(c.numerator, c.denominator, to);
                // periodLength is the computed length and period holds the digits written. Both
                // must equal λ, so a cut period fails here.
                if (c.preperiod.size() != mu || c.periodLength != static_cast<unsigned long>(lambda) ||
                    c.period.size() != lambda)
                    QFAIL(qPrintable(QString("%1 from base %2 to %3: μ %4 λ %5, walk μ %6 λ %7")
                                         .arg(QString::fromStdString(text))
                                         .arg(from)
                                         .arg(to)
                                         .arg(c.preperiod.size())
                                         .arg(QString::fromStdString(c.periodLength.get_str()))
                                         .arg(mu)
                                         .arg(lambda)));
            }
}

// Random numbers with a typed period, every pair of bases: the value is exact
// and the answer's pre-period and period are those of the long division.
void TestRadix::typedPeriodsAreExact()
{
    // Kept in a variable because the failure message prints it along with the text and the bases.
    const unsigned long seed = 2026;
    RandomNumbers random(seed);
    for (int i = 0; i < 300; ++i) {
        const int from = int(kMinBase + random.below(35));
        const int to = int(kMinBase + random.below(35));
        std::string text = random.below(2) ? "-" : "";
        // The length is drawn once, when the loop starts, and counted down. Drawing it in the loop
        // condition would repeat the draw before each digit.
        for (unsigned long k = random.below(4); k > 0; --k)
            text.push_back(digitChar(int(random.below(unsigned(from)))));
        text.push_back(',');
        for (unsigned long k = random.below(4); k > 0; --k)
            text.push_back(digitChar(int(random.below(unsigned(from)))));
        text.push_back('(');
        // At least one digit, since an empty period is an input error; the last 50 rounds allow up
        // to 9.
        for (unsigned long k = 1 + random.below(i < 250 ? 4 : 9); k > 0; --k)
            text.push_back(digitChar(int(random.below(unsigned(from)))));
        text.push_back(')');
        const Number n = parsed(text, from);
        const Conversion c = convert(n, from, to);
        const QString where = QString("seed %1: %2 from base %3 to %4 gave %5")
                                  .arg(seed)
                                  .arg(QString::fromStdString(text))
                                  .arg(from)
                                  .arg(to)
                                  .arg(QString::fromStdString(brief(c.text())));
        if (c.periodTruncated)
            continue;
        QVERIFY2(valueOf(c) == valueOf(n, from), qPrintable(where));
        // Typed periods are often not the shortest, nor do they start as early as they could; the
        // walk over the reduced fraction gives the lengths the answer must have.
        const auto [mu, lambda] = walkPeriod(c.numerator, c.denominator, to);
        QVERIFY2(c.preperiod.size() == mu && c.period.size() == lambda, qPrintable(where));
    }
}

// A period of 60 digits: p^60 − 1 has parts that factoring does not split,
// but between powers of one base the order comes from p^60 ≡ 1.
void TestRadix::longTypedPeriodBetweenPowersOfOneBase()
{
    RandomNumbers random(60);
    const struct
    {
        // Both bases of a pair are powers of one number, or equal. From 4 to 16, 4^60 = 16^30, so
        // 60 typed digits repeat after at most 30; from 16 to 2 it takes at most 240.
        int from, to;
    } pairs[] = {{10, 10}, {4, 16}, {16, 2}, {2, 32}, {36, 6}, {9, 27}};
    for (const auto &pair : pairs) {
        std::string text = "0,(";
        for (int k = 0; k < 60; ++k)
            text.push_back(digitChar(int(random.below(unsigned(pair.from)))));
        text += ")";
        const Number n = parsed(text, pair.from);
        const Conversion c = convert(n, pair.from, pair.to);
        QVERIFY2(valueOf(c) == valueOf(n, pair.from), text.c_str());
        // The walk needs no factoring, so it checks the lengths independently, and with at most a
        // few hundred digits it is quick.
        const auto [mu, lambda] = walkPeriod(c.numerator, c.denominator, pair.to);
        QVERIFY2(c.preperiod.size() == mu && c.period.size() == lambda, text.c_str());
    }
    // Between unrelated bases the same length is refused, not guessed.
    std::string text = "0,(";
    for (int k = 0; k < 100; ++k)
        text.push_back(digitChar(int(random.below(10))));
    text += ")";
    // 10 and 7 are not powers of one number, so 10^100 ≡ 1 says nothing about the order of 7. The
    // conversion must throw instead of returning an answer with a length it does not know.
    QVERIFY_THROWS_EXCEPTION(PeriodUnknown, convert(parsed(text, 10), 10, 7));
}

void TestRadix::longPeriodIsCutButItsLengthIsExact()
{
    // 7^-20 in base 10: the order of 10 modulo 7^20 is 6·7^19.
    const std::string text = "0." + std::string(19, '0') + "1";
    const Conversion c = convert(parsed(text, 7), 7, 10);
    mpz_class expected;
    mpz_ui_pow_ui(expected.get_mpz_t(), 7, 19);
    expected *= 6;
    // 6·7^19 is about 6.8·10^16, far too many digits to write out or walk through, so the length
    // must come from arithmetic on the order.
    QVERIFY(c.periodLength == expected);
    QVERIFY(c.periodTruncated);
    // 10 and 7 have no common factor, so the period starts right behind the comma.
    QCOMPARE(c.preperiod.size(), std::size_t(0));
    QCOMPARE(c.period.size(), kMaxPeriodDigits);
    // The digits written are those of floor(10^k / 7^20).
    mpz_class ten, seven;
    mpz_ui_pow_ui(ten.get_mpz_t(), 10, kMaxPeriodDigits);
    mpz_ui_pow_ui(seven.get_mpz_t(), 7, 20);
    // The padding restores the zeros in front: 7^20 is about 8·10^16, so the expansion starts with
    // 16 zeros that the quotient, as a number, does not have.
    QCOMPARE(c.period, toDigits(ten / seven, 10, kMaxPeriodDigits));
    // The ellipsis before the closing bracket shows the reader that the period goes on.
    QVERIFY(QString::fromStdString(c.text()).endsWith("…)"));
}

void TestRadix::traceFollowsTheSchoolRules()
{
    const int from = 10, to = 2;
    const Conversion c = convert(parsed("-37.35", from), from, to);
    QVERIFY(c.traced);
    QCOMPARE(QString::fromStdString(c.text()), "-100101,01(0110)");
    // Horner: each value is the one before times p plus the digit.
    mpz_class acc = 0;
    // For 37: 0·10 + 3 = 3, then 3·10 + 7 = 37. The sign takes no part, so the steps lead to 37
    // and not −37.
    for (const HornerStep &s : c.integerHorner) {
        acc = acc * from + s.value;
        QVERIFY(s.accumulated == acc);
    }
    QVERIFY(acc == 37);
    // The typed digits .35 are first read as 35/100; the multiplication further down starts from
    // the reduced 7/20.
    QVERIFY(c.fractionHorner.back().accumulated == 35 && c.fractionScale == 100);
    // Division: dividend = quotient·q + remainder, the remainders read upward.
    std::string remainders;
    for (std::size_t i = 0; i < c.division.size(); ++i) {
        const DivisionStep &s = c.division[i];
        QVERIFY(s.dividend == s.quotient * to + s.remainder);
        // The test for i == 0 comes first, so the entry before the first is not read. Each later
        // step divides the quotient of the one before.
        QVERIFY(i == 0 || s.dividend == c.division[i - 1].quotient);
        // Inserting at the front reads the column upward: 37 leaves 1, 0, 1, 0, 0, 1, which gives
        // 100101.
        remainders.insert(remainders.begin(), digitChar(s.remainder));
    }
    // The division goes on until nothing is left; stopping earlier would lose the leading digits.
    QVERIFY(c.division.back().quotient == 0);
    QCOMPARE(remainders, c.integerDigits);
    // Multiplication: numerator·q = digit·d + next; the digits are the answer's.
    QVERIFY(c.numerator == 7 && c.denominator == 20);
    std::string digits;
    // From 7/20 in base 2 the remainders are 14, 8, 16, 12, 4, 8 with the digits 0, 1, 0, 1, 1, 0:
    // two digits, then the period 0110.
    for (const MultiplicationStep &s : c.multiplication) {
        QVERIFY(s.numerator * to == s.digit * c.denominator + s.next);
        digits.push_back(digitChar(s.digit));
    }
    QCOMPARE(digits, c.preperiod + c.period);
    // The remainder after the pre-period comes back after one period.
    QVERIFY(c.multiplication.back().next == c.multiplication[c.preperiod.size()].numerator);
}

void TestRadix::longInputsHaveNoTrace()
{
    // One digit over the limit. The answer must still be right, only the steps are left out; the
    // last line checks that the limit itself is still traced.
    const std::string text(kTraceDigits + 1, '1');
    const Conversion c = convert(parsed(text, 2), 2, 10);
    QVERIFY(!c.traced);
    QVERIFY(c.integerHorner.empty() && c.division.empty());
    // The expected digits come from GMP for both the reading and the writing.
    QCOMPARE(c.integerDigits, gmpDigits(mpz_class(text, 2), 10));
    QVERIFY(convert(parsed(std::string(kTraceDigits, '1'), 2), 2, 10).traced);
}

void TestRadix::cancelStopsLongConversions()
{
    // Raised before the first call, so the outcome does not depend on how fast the conversion
    // runs.
    std::atomic<bool> cancel{true};
    std::atomic<int> permille{0};
    const Progress cancelled(&cancel, &permille);
    // Long enough that the work cannot be finished without a look at the flag.
    const std::string text(200'000, '7');
    QVERIFY_THROWS_EXCEPTION(Cancelled, fromDigits(text, 10, cancelled));
    // The number is read by GMP, which knows nothing of the flag, so the exception has to come
    // from toDigits. The 0 asks for no padding and stands there only to reach the last argument.
    QVERIFY_THROWS_EXCEPTION(Cancelled, toDigits(mpz_class(text, 10), 3, 0, cancelled));
    // parse takes no progress and finishes normally; convert must hand its own progress on to the
    // integer conversions or check it itself.
    QVERIFY_THROWS_EXCEPTION(Cancelled, convert(parsed(text, 10), 10, 16, cancelled));
}

QTEST_APPLESS_MAIN(TestRadix)
#include "tst_radix.moc"
