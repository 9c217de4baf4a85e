// Modular arithmetic against GMP (mpz_powm, mpz_invert) and φ against a count
// of the residues prime to m.
#include "numtheory/modular.h"
#include "tst_core_common.h"

#include <numeric>

using namespace numtheory;
using coretest::str;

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
};

void TestModular::residues_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("m");
    QTest::addColumn<int>("r");
    QTest::newRow("positive") << 17 << 5 << 2;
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
    const int squares[] = {3, 2, 4, 2}, products[] = {3, 3, 5, 3};
    const bool bits[] = {true, false, true, true};
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(p.rows.head()[i].square, mpz_class(squares[i]));
        QCOMPARE(p.rows.head()[i].product, mpz_class(products[i]));
        QCOMPARE(p.rows.head()[i].set, bits[i]);
    }
    QCOMPARE(p.squarings, std::size_t(3));
    QCOMPARE(p.multiplications, std::size_t(3));
    QCOMPARE(powerMod(5, 0, 7).value, mpz_class(1));
    QCOMPARE(powerMod(5, 0, 1).value, mpz_class(0));
    QCOMPARE(powerMod(-2, 3, 7).value, mpz_class(6));
}

void TestModular::powerAgainstGmp()
{
    coretest::Numbers numbers(6);
    for (int i = 0; i < 2000; ++i) {
        const mpz_class a = numbers.signedInt();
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
    for (int m = 2; m <= 60; ++m)
        for (int a = -m; a <= 2 * m; ++a) {
            const ModInverse inv = inverseMod(a, m);
            const int g = std::gcd(std::abs(a), m);
            const QString where = QString("%1 mod %2").arg(a).arg(m);
            QVERIFY2(inv.gcd == g && inv.exists == (g == 1), qPrintable(where));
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
        const mpz_class m = numbers.positive() + 1;
        mpz_class expected;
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
        for (int a = 1; a <= m; ++a)
            count += std::gcd(a, m) == 1;
        const Totient t = totient(m);
        QVERIFY2(t.known && t.value == count, qPrintable(QString::number(m)));
    }
}

void TestModular::totientKnown_data()
{
    QTest::addColumn<QString>("m");
    QTest::addColumn<QString>("phi");
    QTest::addColumn<int>("primes");
    QTest::newRow("2^100") << "1267650600228229401496703205376"
                           << "633825300114114700748351602688" << 1;
    QTest::newRow("10^30") << "1000000000000000000000000000000"
                           << "400000000000000000000000000000" << 2;
    // 10^30 − 1: primes below 10^5 and the cofactor 2906161.
    QTest::newRow("10^30 - 1") << "999999999999999999999999999999"
                               << "" << 0; // filled from GMP below
    // A prime of 20 digits.
    QTest::newRow("prime") << "10000000000000000051"
                           << "10000000000000000050" << 1;
    // Two 12-digit primes: the product is split by rho.
    QTest::newRow("semiprime") << "10000100001200003000027"
                               << "10000100001000002000016" << 2;
}

void TestModular::totientKnown()
{
    QFETCH(QString, m);
    QFETCH(QString, phi);
    QFETCH(int, primes);
    const mpz_class n(m.toStdString());
    const Totient t = totient(n);
    QVERIFY(t.known);
    if (!phi.isEmpty()) {
        QCOMPARE(str(t.value), phi);
        QCOMPARE(int(t.factors.size()), primes);
    }
    // φ by the product formula from the factors found, and the factors
    // multiply back to m.
    mpz_class product = 1, formula = 1;
    for (const auto &f : t.factors) {
        QVERIFY(mpz_probab_prime_p(f.prime.get_mpz_t(), 30));
        mpz_class power;
        mpz_pow_ui(power.get_mpz_t(), f.prime.get_mpz_t(), f.exponent);
        product *= power;
        formula *= power / f.prime * (f.prime - 1);
    }
    QCOMPARE(product, n);
    QCOMPARE(t.value, formula);
}

void TestModular::totientUnreachable()
{
    // 6 times a product of two 30-digit primes: the small factors are found,
    // the 59-digit cofactor stays unsplit and φ is unknown.
    const mpz_class p("100000000000000000000000000319"), r("100000000000000000000000000379");
    const Totient t = totient(6 * p * r);
    QVERIFY(!t.known);
    QCOMPARE(t.factors.size(), std::size_t(2));
    QCOMPARE(t.unfactored, mpz_class(p * r));
}

QTEST_APPLESS_MAIN(TestModular)
#include "tst_core_modular.moc"
