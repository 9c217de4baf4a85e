// Modular arithmetic against GMP (mpz_powm, mpz_invert) and φ against a count
// of the residues prime to m.
#include "numtheory/bignum.h"
#include "numtheory/modular.h"
#include "tst_core_common.h"

#include <numeric>

using namespace numtheory;
using coretest::str;

namespace {

// b^e in decimal.
QString powerText(const mpz_class &b, unsigned long e)
{
    // This is the exact power with no modulus, so a table row can name numbers such as 7^200
    // without spelling out their digits.
    mpz_class x;
    mpz_pow_ui(x.get_mpz_t(), b.get_mpz_t(), e);
    return str(x);
}

} // namespace

// Qt Test runs the private slots as independent tests. A slot with a partner ending in _data runs
// once for each row that partner adds, and reads the row back by column name, so names and types
// must agree between the two. The tests with random input build their own seeded generator, so
// none depends on the order of the slots.
class TestModular : public QObject
{
    Q_OBJECT

private slots:
    void residues_data();
    void residues();
    void powerHandCase();
    void powerAgainstGmp();
    void inverseExhaustive();
    void inverseAgainstGmp();
    void totientExhaustive();
    void totientKnown_data();
    void totientKnown();
    void totientUnreachable();
    void splitLimitAtTheDigitBoundary_data();
    void splitLimitAtTheDigitBoundary();
    void orders_data();
    void orders();
    void ordersExhaustive();
};

void TestModular::residues_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("r");
    QTest::newRow("positive") << 17 << 5 << 2;
    // Residues are the least non-negative ones: -17 = -4·5 + 3 gives 3, where the % operator of
    // C++ would give -2.
    QTest::newRow("negative") << -17 << 5 << 3;
    QTest::newRow("multiple") << -15 << 5 << 0;
    QTest::newRow("modulus 1") << 9 << 1 << 0;
}

void TestModular::residues()
{
    QFETCH(int, a);
    QFETCH(int, m);
    QTEST(int(residue(a, m).get_si()), "r");
}

void TestModular::powerHandCase()
{
    // 3^13 mod 7, 13 = 1101₂: squares 3, 2, 4, 2; products 3, 3, 5, 3.
    const ModPower p = powerMod(3, 13, 7);
    QCOMPARE(p.value, mpz_class(3));
    QCOMPARE(p.rows.total(), std::size_t(4));
    // The product changes only in rows whose bit is set. It starts as 3, stays 3 at the clear bit
    // 1, becomes 3·4 = 12 ≡ 5 at bit 2 and 5·2 = 10 ≡ 3 at bit 3.
    const int squares[] = {3, 2, 4, 2}, products[] = {3, 3, 5, 3};
    const bool bits[] = {true, false, true, true};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(p.rows.head()[i].square, mpz_class(squares[i]));
        QCOMPARE(p.rows.head()[i].product, mpz_class(products[i]));
        QCOMPARE(p.rows.head()[i].set, bits[i]);
    }
    // Four rows need three squarings, since the first square is the base itself. The
    // multiplications match the three set bits of 13, so the first one, 1·3, is counted too.
    QCOMPARE(p.squarings, std::size_t(3));
    QCOMPARE(p.multiplications, std::size_t(3));
    // Exponent 0 gives the empty product 1, reduced by the modulus: 1 mod 7 is 1, but modulo 1 the
    // only residue is 0. For the negative base, (-2)^3 = -8 = -2·7 + 6.
    QCOMPARE(powerMod(5, 0, 7).value, mpz_class(1));
    QCOMPARE(powerMod(5, 0, 1).value, mpz_class(0));
    QCOMPARE(powerMod(-2, 3, 7).value, mpz_class(6));
}

void TestModular::powerAgainstGmp()
{
    coretest::Numbers numbers(6);
    for (int i = 0; i < 2000; ++i) {
        const mpz_class a = numbers.signedInt();
        // The bit count may be 0, which makes k zero, and every tenth round allows up to 1999 bits
        // instead of 199. k is never negative, so mpz_powm needs no inverse of a.
        const mpz_class k = numbers.state().get_z_bits(numbers.below(i % 10 == 0 ? 2000 : 200));
        const mpz_class m = numbers.positive();
        mpz_class expected;
        mpz_powm(expected.get_mpz_t(), a.get_mpz_t(), k.get_mpz_t(), m.get_mpz_t());
        const ModPower p = powerMod(a, k, m);
        const QString where = str(a) + "^" + str(k) + " mod " + str(m);
        QVERIFY2(p.value == expected, qPrintable(where));
        // Every kept row: the square is a^(2^i), the product a^(k mod 2^(i+1)).
        for (const auto &part : {p.rows.head(), p.rows.tail()})
            for (const PowerRow &row : part) {
                // Each row is recomputed from a and k alone, not from the row before it, which
                // also works where omitted rows separate head and tail. With 3^13 mod 7 and bit 2,
                // low is 13 mod 8 = 5 and 3^5 = 243 ≡ 5, the product of that row.
                mpz_class e, s, low;
                mpz_ui_pow_ui(e.get_mpz_t(), 2, row.bit);
                mpz_powm(s.get_mpz_t(), a.get_mpz_t(), e.get_mpz_t(), m.get_mpz_t());
                mpz_fdiv_r_2exp(low.get_mpz_t(), k.get_mpz_t(), row.bit + 1);
                mpz_class expectedProduct;
                mpz_powm(expectedProduct.get_mpz_t(), a.get_mpz_t(), low.get_mpz_t(),
                         m.get_mpz_t());
                QVERIFY2(row.square == s && row.product == expectedProduct,
                         qPrintable(where + " row " + QString::number(row.bit)));
            }
    }
}

void TestModular::inverseExhaustive()
{
    // The modulus starts at 2 because modulo 1 no residue equals 1, and the check below asks for
    // exactly that. The range of a takes in negative values, zero and values beyond the modulus;
    // for a = 0 the gcd is m, so no inverse may be reported.
    for (int m = 2; m <= 60; ++m)
        for (int a = -m; a <= 2 * m; ++a) {
            const ModInverse inv = inverseMod(a, m);
            const int g = std::gcd(std::abs(a), m);
            const QString where = QString("%1 mod %2").arg(a).arg(m);
            QVERIFY2(inv.gcd == g && inv.exists == (g == 1), qPrintable(where));
            // The range check admits a single representative: for 3 mod 7 that is 5, not -2.
            if (inv.exists)
                QVERIFY2(inv.inverse >= 0 && inv.inverse < m &&
                             residue(mpz_class(a * inv.inverse), m) == 1,
                         qPrintable(where));
        }
}

void TestModular::inverseAgainstGmp()
{
    coretest::Numbers numbers(7);
    for (int i = 0; i < 3000; ++i) {
        const mpz_class a = numbers.signedInt();
        // Adding 1 keeps the modulus at 2 or more.
        const mpz_class m = numbers.positive() + 1;
        mpz_class expected;
        // When mpz_invert returns 0, expected holds no defined value, so it is compared only if an
        // inverse exists. Otherwise a common divisor above 1 is the proof that there is none.
        const bool exists = mpz_invert(expected.get_mpz_t(), a.get_mpz_t(), m.get_mpz_t()) != 0;
        const ModInverse inv = inverseMod(a, m);
        const QString where = str(a) + " mod " + str(m);
        QVERIFY2(inv.exists == exists, qPrintable(where));
        if (exists)
            QVERIFY2(inv.inverse == expected, qPrintable(where));
        else
            QVERIFY2(inv.gcd > 1 && mpz_divisible_p(m.get_mpz_t(), inv.gcd.get_mpz_t()) &&
                         mpz_divisible_p(a.get_mpz_t(), inv.gcd.get_mpz_t()),
                     qPrintable(where));
    }
}

void TestModular::totientExhaustive()
{
    for (int m = 1; m <= 3000; ++m) {
        int count = 0;
        // Counting up to m itself matters only for m = 1, where it gives φ(1) = 1; for larger m,
        // gcd(m, m) = m adds nothing. For m = 12 the count is 4, from 1, 5, 7 and 11.
        for (int a = 1; a <= m; ++a)
            count += std::gcd(a, m) == 1;
        const Totient t = totient(m);
        QVERIFY2(t.known && t.value == count, qPrintable(QString::number(m)));
    }
}

void TestModular::totientKnown_data()
{
    // The numbers travel as decimal strings because they exceed the built-in integers. An empty
    // phi means no literal to compare with, leaving the checks on the factors. The last column
    // counts distinct primes, so 2^100 has 1.
    QTest::addColumn<QString>("m");
    QTest::addColumn<QString>("phi");
    QTest::addColumn<int>("primes");
    QTest::newRow("2^100") << "1267650600228229401496703205376"
                           << "633825300114114700748351602688" << 1;
    QTest::newRow("10^30") << "1000000000000000000000000000000"
                           << "400000000000000000000000000000" << 2;
    // 10^30 − 1: thirteen primes, all of them small enough for rho.
    QTest::newRow("10^30 - 1") << "999999999999999999999999999999"
                               << "" << 13;
    // A prime of 20 digits.
    QTest::newRow("prime") << "10000000000000000051"
                           << "10000000000000000050" << 1;
    // Two 12-digit primes: the product is split by rho.
    QTest::newRow("semiprime") << "10000100001200003000027"
                               << "10000100001000002000016" << 2;
    // 5964848081·(10^30 + 57): 40 digits, but at or above 2^132, where
    // mpz_sizeinbase counts 41.
    QTest::newRow("40 digits above 2^132") << "5964848081000000000000000000339996340617"
                                           << "" << 2;
    // Powers of a small prime and of a 30-digit one: 7^200 has 170 digits,
    // p^3 has 91, both far beyond the splitting limit.
    QTest::newRow("7^200") << powerText(7, 200) << ""
                           << 1;
    QTest::newRow("p^3, p of 30 digits")
        << powerText(mpz_class("100000000000000000000000000319"), 3) << "" << 1;
    // Parts beyond the splitting limit that are prime: tested, not left
    // unsplit.
    auto primeAbove = [](unsigned long digits) {
        // 10^(digits−1) is the smallest number of that length, and mpz_nextprime searches strictly
        // upwards from it.
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), 10, digits - 1);
        mpz_nextprime(p.get_mpz_t(), p.get_mpz_t());
        return p;
    };
    const mpz_class p60 = primeAbove(60), p300 = primeAbove(300);
    QTest::newRow("a prime of 60 digits") << QString::fromStdString(p60.get_str())
                                          << QString::fromStdString(mpz_class(p60 - 1).get_str()) << 1;
    // φ(2^5·p) = 2^4·(p − 1) for an odd prime p, hence the factor 16.
    QTest::newRow("2^5 times a prime of 300 digits")
        << QString::fromStdString(mpz_class(32 * p300).get_str())
        << QString::fromStdString(mpz_class(16 * (p300 - 1)).get_str()) << 2;
}

void TestModular::totientKnown()
{
    QFETCH(QString, m);
    QFETCH(QString, phi);
    QFETCH(int, primes);
    const mpz_class n(m.toStdString());
    const Totient t = totient(n);
    QVERIFY(t.known);
    if (!phi.isEmpty())
        QCOMPARE(str(t.value), phi);
    // φ by the product formula from the factors found, and the factors
    // multiply back to m.
    mpz_class product = 1, formula = 1;
    for (const auto &f : t.factors) {
        // The result is 0 only for a composite, so both "prime" and "probably prime" pass.
        QVERIFY(mpz_probab_prime_p(f.prime.get_mpz_t(), 30));
        mpz_class power;
        mpz_pow_ui(power.get_mpz_t(), f.prime.get_mpz_t(), f.exponent);
        product *= power;
        // One factor contributes p^e/p·(p − 1); for 2^5 that is 32/2·1 = 16. The division comes
        // first and is exact, as the exponent is at least 1.
        formula *= power / f.prime * (f.prime - 1);
    }
    QCOMPARE(product, n);
    QCOMPARE(t.value, formula);
    QCOMPARE(int(t.factors.size()), primes);
}

void TestModular::splitLimitAtTheDigitBoundary_data()
{
    // p·q with a prime p of 12 digits, just below and just above 10^40: the
    // 40-digit product is split, the 41-digit one is beyond kSplitDigits.
    QTest::addColumn<bool>("above");
    QTest::newRow("just below 10^40") << false;
    QTest::newRow("just above 10^40") << true;
}

void TestModular::splitLimitAtTheDigitBoundary()
{
    QFETCH(bool, above);
    mpz_class ten40, p, q;
    mpz_ui_pow_ui(ten40.get_mpz_t(), 10, 40);
    if (above) {
        mpz_nextprime(p.get_mpz_t(), mpz_class("1000000000000").get_mpz_t());
        // q exceeds ⌊10^40/p⌋, which forces p·q above 10^40.
        mpz_nextprime(q.get_mpz_t(), mpz_class(ten40 / p).get_mpz_t());
    } else {
        mpz_nextprime(p.get_mpz_t(), mpz_class("999999990000").get_mpz_t());
        // Here q must not exceed 10^40/p, so the search walks down from the quotient to the
        // nearest prime.
        for (q = ten40 / p; mpz_probab_prime_p(q.get_mpz_t(), 30) == 0;)
            --q;
    }
    const mpz_class m = p * q;
    QCOMPARE(m > ten40, above);
    QCOMPARE(numtheory::decimalDigits(m), std::size_t(above ? 41 : 40));
    // Pins the constant the two rows are built around: if the limit changes, the primes above must
    // move with it.
    QCOMPARE(kSplitDigits, std::size_t(40));
    const Totient t = totient(m);
    QCOMPARE(t.known, !above);
    if (above) {
        QCOMPARE(t.unfactored, m);
    } else {
        QCOMPARE(t.value, mpz_class((p - 1) * (q - 1)));
        // The same limit for the order of 10 modulo m.
        const mpz_class order = multiplicativeOrder(10, m);
        // Without this, an order of 0 would pass the power check below, since 10^0 = 1.
        QVERIFY(order > 0);
        mpz_class power;
        mpz_powm(power.get_mpz_t(), mpz_class(10).get_mpz_t(), order.get_mpz_t(), m.get_mpz_t());
        QCOMPARE(power, mpz_class(1));
    }
}

void TestModular::orders_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("m");
    QTest::addColumn<QString>("order");
    QTest::newRow("10 mod 7") << "10" << "7" << "6";
    QTest::newRow("2 mod 1") << "2" << "1" << "1";
    QTest::newRow("-1 mod 5") << "-1" << "5" << "2";
    // 256 = 2^(10−2) is the largest order a unit modulo 2^10 can have.
    QTest::newRow("3 mod 2^10") << "3" << "1024" << "256";
    QTest::newRow("10 mod 3^100")
        << "10" << powerText(3, 100) << powerText(3, 98);
    // 10^40 ≡ 1 here, and for a smaller positive e the number 10^e − 1 is positive and below m, so
    // m cannot divide it.
    QTest::newRow("10 mod 10^40 - 1")
        << "10" << "9999999999999999999999999999999999999999" << "40";
}

void TestModular::orders()
{
    QFETCH(QString, a);
    QFETCH(QString, m);
    QFETCH(QString, order);
    QCOMPARE(str(multiplicativeOrder(mpz_class(a.toStdString()), mpz_class(m.toStdString()))),
             order);
}

void TestModular::ordersExhaustive()
{
    // The least e with a^e ≡ 1, by walking the powers, for every unit of
    // every m up to 300.
    for (unsigned long m = 1; m <= 300; ++m)
        for (unsigned long a = 0; a < m; ++a) {
            if (std::gcd(a, m) != 1)
                continue;
            unsigned long e = 1;
            // Comparing with 1 % m rather than 1 lets m = 1 finish: there x and 1 % m are both 0
            // and e stays 1. For a = 3, m = 7 the walk is 3, 2, 6, 4, 5, 1, giving e = 6.
            for (unsigned long x = a % m; x != 1 % m; x = x * a % m)
                ++e;
            QVERIFY2(multiplicativeOrder(a, m) == e, qPrintable(QString("%1 mod %2").arg(a).arg(m)));
        }
}

void TestModular::totientUnreachable()
{
    // 6 times a product of two 30-digit primes: the small factors are found,
    // the 59-digit cofactor stays unsplit and φ is unknown.
    const mpz_class p("100000000000000000000000000319"), r("100000000000000000000000000379");
    const Totient t = totient(6 * p * r);
    QVERIFY(!t.known);
    // The two factors are 2 and 3; the rest must come back whole as the unfactored part.
    QCOMPARE(t.factors.size(), std::size_t(2));
    QCOMPARE(t.unfactored, mpz_class(p * r));
}

QTEST_APPLESS_MAIN(TestModular)
#include "tst_core_modular.moc"
