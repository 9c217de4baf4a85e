// Tests of our long multiplication: products against GMP's mpz_mul on hand
// cases and random factors of mixed sizes, the column layout against the
// rules of school arithmetic, progress and cancellation.
#include "numtheory/multiply.h"
#include "random_numbers.h"

#include <QTest>

#include <cmath>

#include <atomic>
#include <string>

using namespace numtheory;

// Lets Qt's meta-type system carry mpz_class values, which addColumn<mpz_class> and QFETCH need to
// store and fetch the table columns. The macro has to stand at global scope, outside the
// namespaces.
Q_DECLARE_METATYPE(mpz_class)

namespace {

// 2^(64·limbs) − 1: every limb all ones, so that every addition carries.
mpz_class allOnes(unsigned limbs)
{
    // The one is an mpz_class before it is shifted, so the shift may run far past 64 bits. Zero
    // limbs give 2^0 − 1 = 0.
    return (mpz_class(1) << (64 * limbs)) - 1;
}

// Names the factors of a failed product in hexadecimal, where a limb of ones shows as sixteen f's.
std::string describe(const mpz_class &a, const mpz_class &b)
{
    auto brief = [](const mpz_class &x) {
        const std::string s = x.get_str(16);
        // The length counts the minus sign too: −allOnes(100) has 1601 characters and prints as
        // the sign, 39 f's and "…(1601 hex)".
        return s.size() <= 80 ? s : s.substr(0, 40) + "…(" + std::to_string(s.size()) + " hex)";
    };
    return "a=" + brief(a) + " b=" + brief(b);
}

// Takes GMP's own product as the reference. QFAIL returns from this helper and not from its
// caller, so a caller with more work to do must ask QTest::currentTestFailed() afterwards.
void checkBoth(const mpz_class &a, const mpz_class &b)
{
    const mpz_class expected = a * b;
    const mpz_class school = multiplySchoolbook(a, b);
    const mpz_class karatsuba = multiplyKaratsuba(a, b);
    // The message is put together only after a mismatch. A schoolbook failure returns here, so a
    // Karatsuba failure on the same factors shows up only once the first is gone.
    if (school != expected)
        QFAIL(("schoolbook differs: " + describe(a, b)).c_str());
    if (karatsuba != expected)
        QFAIL(("Karatsuba differs: " + describe(a, b)).c_str());
}

} // namespace

class TestMultiply : public QObject
{
    Q_OBJECT

private slots:
    void handCases_data();
    void handCases();
    void randomFactorsOfMixedSizes();
    void limbVectorsAreNormalized();
    void columnLayoutFollowsSchoolRules_data();
    void columnLayoutFollowsSchoolRules();
    void columnLayoutOfTextbookExample();
    void columnLayoutOnlyForShortFactors();
    void raceAgreesAndCapsSchoolbook();
    void cancelStopsBothMethods();
    void progressReachesTheEnd();
};

// The rows collect lengths and signs at which carrying, splitting or sign handling could go wrong;
// the expected product is not stored, since checkBoth works it out.
void TestMultiply::handCases_data()
{
    QTest::addColumn<mpz_class>("a");
    QTest::addColumn<mpz_class>("b");
    const mpz_class word = allOnes(1);
    QTest::newRow("zero times zero") << mpz_class(0) << mpz_class(0);
    QTest::newRow("zero times long") << mpz_class(0) << allOnes(100);
    QTest::newRow("long times zero") << allOnes(100) << mpz_class(0);
    QTest::newRow("one times one") << mpz_class(1) << mpz_class(1);
    QTest::newRow("signs -,+") << mpz_class(-7) << mpz_class(6);
    QTest::newRow("signs -,-") << mpz_class("-123456789012345678901234567890")
                               << mpz_class("-98765432109876543210");
    // (2^64 − 1)² = (2^64 − 2)·2^64 + 1: the high word is one short of full and the low word is 1.
    QTest::newRow("largest word squared") << word << word;
    QTest::newRow("word times two words") << word << allOnes(2);
    // Lengths one below, at and one above the threshold, then on both sides of its double. The
    // constant 257 is spelled as std::size_t because a braced list needs one element type.
    for (unsigned n : {kKaratsubaThreshold - 1, kKaratsubaThreshold, kKaratsubaThreshold + 1,
                       2 * kKaratsubaThreshold - 1, 2 * kKaratsubaThreshold + 1, std::size_t{257}}) {
        const QByteArray n_ = QByteArray::number(qulonglong(n));
        // Two rows per length: equal factors, and factors one limb apart, so with n at the
        // threshold the shorter one already lies below it.
        QTest::newRow("all ones " + n_ + "×" + n_) << allOnes(n) << allOnes(n);
        QTest::newRow("all ones " + n_ + "×" + QByteArray::number(qulonglong(n - 1)))
            << allOnes(n) << allOnes(n - 1);
    }
    // A one above 300 zero limbs, 301 limbs like its partner; the product is the partner moved up
    // by 300 limbs. The outer mpz_class matters: GMP's operators return expression objects, and
    // the row needs a value of the column's type.
    QTest::newRow("power of the word base")
        << mpz_class(mpz_class(1) << (64 * 300)) << allOnes(301);
    QTest::newRow("one limb times 1000 limbs") << mpz_class(3) << allOnes(1000);
    QTest::newRow("unbalanced 33×1000") << allOnes(33) << allOnes(1000);
    QTest::newRow("unbalanced 100×1001") << mpz_class(-allOnes(100)) << allOnes(1001);
    // 121 = 3·40 + 1, so pieces of 40 limbs leave a rest of a single limb. Subtracting 2^64 lowers
    // just the second limb, from 2^64 − 1 to 2^64 − 2, so the limbs are not all alike.
    QTest::newRow("unbalanced with a short rest 40×121")
        << allOnes(40) << mpz_class(allOnes(121) - (mpz_class(1) << 64));
}

void TestMultiply::handCases()
{
    QFETCH(mpz_class, a);
    QFETCH(mpz_class, b);
    checkBoth(a, b);
}

void TestMultiply::randomFactorsOfMixedSizes()
{
    // A fixed seed makes the sequence repeatable: the round number in the warning below is enough
    // to find the same factors again.
    RandomNumbers random(20261218);
    // Sizes from one limb to a few thousand, balanced and not.
    auto size = [&] { return 1 + random.below(1ul << random.below(12)); };
    for (int round = 0; round < 300; ++round) {
        // The two sizes are drawn in this order, one declarator after the other; swapping them
        // would change the factors that belong to the seed.
        const unsigned long na = size(), nb = size();
        // Both factors of a round come from the same generator: uniform in odd rounds, runs in
        // even ones.
        mpz_class a = round % 2 ? random.uniform(64 * na) : random.runs(64 * na);
        mpz_class b = round % 2 ? random.uniform(64 * nb) : random.runs(64 * nb);
        // Threes and twos share no factor, so the negated rounds 0, 3, 6, 9 alternate between the
        // two generators.
        if (round % 3 == 0)
            a = -a;
        checkBoth(a, b);
        // A failure in checkBoth has only left the helper. Without this test the loop would go on
        // through the remaining rounds and bury the first failing one.
        if (QTest::currentTestFailed()) {
            qWarning("round %d, %lu × %lu limbs", round, na, nb);
            return;
        }
    }
}

// Covers the overloads on limb vectors, where the vector's length is part of the result: zero is
// the empty vector, and a product may not keep a zero limb on top.
void TestMultiply::limbVectorsAreNormalized()
{
    const bignum::Limbs a = bignum::fromMpz(allOnes(40)), zero;
    QVERIFY(multiplyKaratsuba(a, zero).empty());
    QVERIFY(multiplySchoolbook(zero, a).empty());
    const bignum::Limbs one = {1};
    // 40 limbs times 1 could leave a 41st limb of zero. Comparing vectors compares their lengths
    // as well, so such a leftover fails here.
    QCOMPARE(multiplyKaratsuba(a, one), a);
    QCOMPARE(multiplySchoolbook(one, a), a);
}

void TestMultiply::columnLayoutFollowsSchoolRules_data()
{
    QTest::addColumn<mpz_class>("a");
    QTest::addColumn<mpz_class>("b");
    QTest::newRow("0 × 0") << mpz_class(0) << mpz_class(0);
    QTest::newRow("7 × 8") << mpz_class(7) << mpz_class(8);
    QTest::newRow("999 × 999") << mpz_class(999) << mpz_class(999);
    // Zeros inside the first factor and at the end of the second: the units row is multiplied by 0
    // and still has to be present.
    QTest::newRow("1205 × 30") << mpz_class(1205) << mpz_class(30);
    QTest::newRow("−12 × 34") << mpz_class(-12) << mpz_class(34);
    // The second factor is negative, so the sign flag must be set while the digits are those of
    // the square: 29 nines, an 8, 29 zeros and a 1.
    QTest::newRow("30 nines squared")
        << mpz_class(std::string(30, '9')) << mpz_class("-" + std::string(30, '9'));
    QTest::newRow("mixed 30 digits")
        << mpz_class("123456789012345678909876543210") << mpz_class("5");
}

void TestMultiply::columnLayoutFollowsSchoolRules()
{
    QFETCH(mpz_class, a);
    QFETCH(mpz_class, b);
    const auto layout = columnLayout(a, b);
    // The layout may be absent for long factors, so this check must come before it is
    // dereferenced.
    QVERIFY(layout);
    // A zero factor makes the product of signs 0, so zero counts as not negative.
    QCOMPARE(layout->negative, sgn(a) * sgn(b) < 0);
    QCOMPARE(layout->a, mpz_class(abs(a)).get_str());
    QCOMPARE(layout->b, mpz_class(abs(b)).get_str());
    QCOMPARE(layout->product, mpz_class(abs(a * b)).get_str());
    // One row per digit of the second factor, zero digits included.
    QCOMPARE(layout->rows.size(), layout->b.size());

    // Strings hold the leading digit first, while rows and carries are counted from the units;
    // hence the size − 1 − i indexing below.
    const std::string &da = layout->a;
    mpz_class sum = 0;
    for (std::size_t j = 0; j < layout->rows.size(); ++j) {
        const ColumnRow &row = layout->rows[j];
        QCOMPARE(row.shift, j);
        QCOMPARE(row.digit, layout->b[layout->b.size() - 1 - j] - '0');
        QCOMPARE(mpz_class(row.partial), mpz_class(abs(a)) * row.digit);
        // Place by place: digit·d + carry in = written digit + 10·carry out.
        QCOMPARE(row.carry.size(), da.size() + 1);
        QCOMPARE(row.carry[0], 0);
        // Padded to one digit more than the first factor, the most a one-digit multiple can have,
        // so that every place has a written digit. For 1205·0 the partial "0" becomes "00000".
        const std::string p(std::string(da.size() + 1 - row.partial.size(), '0') + row.partial);
        for (std::size_t i = 0; i < da.size(); ++i) {
            const int x = da[da.size() - 1 - i] - '0';
            const int written = p[p.size() - 1 - i] - '0';
            // For 999·9: 81 + 0 = 1 + 10·8, then 81 + 8 = 9 + 10·8 twice, which writes 8991. The
            // last carry, 8, is the leading digit.
            QCOMPARE(x * row.digit + row.carry[i], written + 10 * row.carry[i + 1]);
        }
        mpz_class place;
        mpz_ui_pow_ui(place.get_mpz_t(), 10, j);
        // Row j weighs 10^j, so the rows added with their shifts must give the product.
        sum += mpz_class(row.partial) * place;
    }
    QCOMPARE(sum, mpz_class(abs(a * b)));
    // Nothing is carried into the units column.
    QCOMPARE(layout->sumCarry.front(), 0);
}

void TestMultiply::columnLayoutOfTextbookExample()
{
    // 58 × 76: 58·6 = 348 carrying 4 and 3, 58·7 = 406 carrying 5 and 4;
    // 348 + 4060 = 4408 with one carry out of the tens into the hundreds.
    const auto layout = columnLayout(58, 76);
    QVERIFY(layout);
    QCOMPARE(layout->rows[0].partial, std::string("348"));
    // Entry i is the carry into place i, counted from the units. The last entry has no digit left
    // to join and is written in front.
    QCOMPARE(layout->rows[0].carry, (std::vector<int>{0, 4, 3}));
    QCOMPARE(layout->rows[1].partial, std::string("406"));
    QCOMPARE(layout->rows[1].carry, (std::vector<int>{0, 5, 4}));
    QCOMPARE(layout->product, std::string("4408"));
    // Columns from the units: 8; 4 + 6 = 10, write 0 and carry 1; 3 + 0 + 1 = 4; 4. Entry 2 is the
    // carry into the hundreds, and the fifth entry is the carry out of the top column.
    QCOMPARE(layout->sumCarry, (std::vector<int>{0, 0, 1, 0, 0}));
}

void TestMultiply::columnLayoutOnlyForShortFactors()
{
    // The limit is inclusive and holds for either factor separately: both may have the full
    // length, but one more digit in one of them is refused however short the other is. A minus
    // sign is not counted as a digit.
    const mpz_class longest(std::string(kColumnLayoutMaxDigits, '9'));
    QVERIFY(columnLayout(longest, longest));
    QVERIFY(!columnLayout(longest * 10, 3));
    QVERIFY(!columnLayout(3, -longest * 10));
}

void TestMultiply::raceAgreesAndCapsSchoolbook()
{
    RandomNumbers random(5);
    // Up to 3000 and 2000 bits, so at most 47 and 32 words. The negative factor has the race carry
    // a sign through its products.
    const mpz_class a = random.uniform(3000), b = -random.uniform(2000);
    const MultiplicationRace race = raceMultiplication(a, b);
    QCOMPARE(race.product, a * b);
    QVERIFY(race.karatsubaAgrees);
    QVERIFY(race.schoolbookRan);
    QVERIFY(race.schoolbookAgrees);
    // mpz_size counts the limbs of the absolute value, so the sign of b does not matter.
    QCOMPARE(race.aWords, mpz_size(a.get_mpz_t()));
    QCOMPARE(race.bWords, mpz_size(b.get_mpz_t()));
    // Each timing must lie within the repeat limits and be ordered, with a fastest run above zero.
    for (const Timing &t : {race.gmp, race.karatsuba, race.schoolbook}) {
        QVERIFY(t.repeats >= kMinRepeats && t.repeats <= kMaxRepeats);
        QVERIFY(0 < t.fastest && t.fastest <= t.median && t.median <= t.slowest);
    }

    // The cap follows the cost n·m, not the longer factor: a long factor
    // times a one-word one is cheap and runs.
    mpz_class huge;
    // 10^1000000 fills 51906 words: as many word products against the one-word 7, but about 2.7
    // billion against a factor of its own length.
    mpz_ui_pow_ui(huge.get_mpz_t(), 10, 1000000);
    const MultiplicationRace lopsided = raceMultiplication(huge, 7);
    QVERIFY(lopsided.schoolbookRan);
    QVERIFY(lopsided.schoolbookAgrees);
    QVERIFY(!lopsided.karatsubaSplits());

    // Just above the cap in word products: skipped without being run.
    const std::size_t words = std::size_t(std::sqrt(kSchoolbookMaxWordProducts)) + 1;
    mpz_class wide;
    // One set bit fixes the length: bit 64·words − 1 is the top bit of the last limb, so the
    // number has exactly that many words.
    mpz_setbit(wide.get_mpz_t(), mp_bitcnt_t(64 * words - 1));
    const MultiplicationRace capped = raceMultiplication(wide, wide);
    QCOMPARE(capped.aWords, words);
    QVERIFY(capped.wordProducts() > kSchoolbookMaxWordProducts);
    QVERIFY(!capped.schoolbookRan);
    QVERIFY(capped.karatsubaAgrees);
    QVERIFY(capped.karatsubaSplits());
}

void TestMultiply::cancelStopsBothMethods()
{
    // The flag is up before the calls start, so no timing is involved: each method has to look at
    // it somewhere during the product. The race must pass the exception on instead of returning a
    // partial result.
    const std::atomic<bool> cancel{true};
    std::atomic<int> permille{0};
    const Progress progress(&cancel, &permille);
    const mpz_class a = allOnes(2000);
    QVERIFY_THROWS_EXCEPTION(Cancelled, multiplyKaratsuba(a, a, progress));
    QVERIFY_THROWS_EXCEPTION(Cancelled, multiplySchoolbook(a, a, progress));
    QVERIFY_THROWS_EXCEPTION(Cancelled, raceMultiplication(a, a, progress));
}

void TestMultiply::progressReachesTheEnd()
{
    const std::atomic<bool> cancel{false};
    std::atomic<int> permille{0};
    const Progress progress(&cancel, &permille);
    const mpz_class a = allOnes(1500), b = allOnes(700);
    multiplyKaratsuba(a, b, progress);
    // Accepts anything from 99 percent up, since the last report may come shortly before the work
    // ends.
    QVERIFY2(permille >= 990, QByteArray::number(permille.load()));
    // Without the reset the second check would pass on the value the first method left behind.
    permille = 0;
    multiplySchoolbook(a, b, progress);
    QVERIFY2(permille >= 990, QByteArray::number(permille.load()));
}

QTEST_APPLESS_MAIN(TestMultiply)
#include "tst_multiply.moc"
