// Systems of congruences: hand cases, solvable and unsolvable, an exhaustive
// comparison with a search over all residues, and random solvable systems of
// long numbers.
#include "numtheory/crt.h"
#include "tst_core_common.h"

#include <numeric>
#include <stdexcept>

using namespace numtheory;
using coretest::str;

// The expected answers come from three sources: worked by hand, found by trying all residues, and
// built in by choosing a solution before the system.
class TestCrt : public QObject
{
    Q_OBJECT

private slots:
    void handCases_data();
    void handCases();
    void pairsAgainstSearch();
    void randomSolvableSystems();
    void badModulusThrows();
};

void TestCrt::handCases_data()
{
    // A flat list keeps systems of different lengths in one column; its length must be even.
    QTest::addColumn<QList<int>>("system"); // a0, m0, a1, m1, ...
    // One string covers both outcomes. The conflict number counts from 0 and names the first
    // congruence that contradicts those before it.
    QTest::addColumn<QString>("answer");    // "x mod M" or "conflict i"
    QTest::newRow("Sunzi") << QList<int>{2, 3, 3, 5, 2, 7} << "23 mod 105";
    QTest::newRow("one congruence") << QList<int>{-1, 5} << "4 mod 5";
    // The moduli share the factor 2 and both residues are even, so they agree: 10 = 2·4 + 2 = 6 +
    // 4, unique modulo lcm(4, 6) = 12.
    QTest::newRow("shared factor") << QList<int>{2, 4, 4, 6} << "10 mod 12";
    // The first congruence makes x odd, the second makes it even.
    QTest::newRow("contradiction") << QList<int>{1, 4, 2, 6} << "conflict 1";
    // 3 mod 9 makes x a multiple of 3, against 1 mod 3 at position 0; the congruence modulo 5
    // between them is compatible.
    QTest::newRow("later contradiction") << QList<int>{1, 3, 2, 5, 3, 9} << "conflict 2";
    QTest::newRow("same modulus twice") << QList<int>{3, 8, 11, 8} << "3 mod 8";
    // Modulus 1 admits every integer, so only 2 mod 7 remains.
    QTest::newRow("modulus 1") << QList<int>{5, 1, 2, 7} << "2 mod 7";
    QTest::newRow("divisible moduli") << QList<int>{5, 12, 1, 4, 2, 3} << "5 mod 12";
}

void TestCrt::handCases()
{
    QFETCH(QList<int>, system);
    std::vector<Congruence> congruences;
    for (qsizetype i = 0; i < system.size(); i += 2)
        congruences.push_back({system[i], system[i + 1]});
    const CrtSolution s = solveCongruences(congruences);
    QTEST(s.solvable ? str(s.x) + " mod " + str(s.modulus)
                     : "conflict " + QString::number(s.conflict),
          "answer");
    // An unsolvable system must end on the step that disagreed. Congruences with coprime moduli
    // always have a common solution, so a contradiction needs a shared factor above 1.
    if (!s.solvable)
        QVERIFY(!s.steps.back().agrees && s.steps.back().g > 1);
}

void TestCrt::pairsAgainstSearch()
{
    for (int m1 = 1; m1 <= 12; ++m1)
        for (int m2 = 1; m2 <= 12; ++m2)
            for (int a1 = 0; a1 < m1; ++a1)
                for (int a2 = 0; a2 < m2; ++a2) {
                    const int lcm = std::lcm(m1, m2);
                    int found = -1;
                    // Solutions repeat with period lcm(m1, m2), so one period decides the matter
                    // and holds at most one solution. For 1 mod 4 and 2 mod 6, none of 0 to 11
                    // fits and found stays -1.
                    for (int x = 0; x < lcm && found < 0; ++x)
                        if (x % m1 == a1 && x % m2 == a2)
                            found = x;
                    const CrtSolution s = solveCongruences({{a1, m1}, {a2, m2}});
                    const QString where =
                        QString("x≡%1 (%2), x≡%3 (%4)").arg(a1).arg(m1).arg(a2).arg(m2);
                    QVERIFY2(s.solvable == (found >= 0), qPrintable(where));
                    if (found >= 0)
                        QVERIFY2(s.x == found && s.modulus == lcm, qPrintable(where));
                }
}

void TestCrt::randomSolvableSystems()
{
    coretest::Numbers numbers(8);
    for (int i = 0; i < 1000; ++i) {
        // The solution is chosen first and the congruences are derived from it, so the system is
        // solvable even when moduli share factors.
        const mpz_class x = numbers.signedInt();
        const mpz_class shared = numbers.positive();
        std::vector<Congruence> system;
        mpz_class lcm = 1;
        const unsigned long count = 1 + numbers.below(5);
        for (unsigned long j = 0; j < count; ++j) {
            mpz_class m = numbers.positive();
            if (j % 2)
                m *= shared; // moduli with a common factor
            // Adding a random multiple of the modulus keeps the congruence true but makes residues
            // negative or larger than the modulus.
            system.push_back({mpz_class(x + m * numbers.signedInt()), m});
            mpz_lcm(lcm.get_mpz_t(), lcm.get_mpz_t(), m.get_mpz_t());
        }
        const CrtSolution s = solveCongruences(system);
        // The chosen number may lie outside [0, lcm), so the result is not compared with it. The
        // range together with the congruences below determines the answer uniquely.
        QVERIFY2(s.solvable && s.modulus == lcm && s.x >= 0 && s.x < lcm, qPrintable(str(x)));
        for (const Congruence &c : system)
            QVERIFY2(mpz_congruent_p(s.x.get_mpz_t(), c.a.get_mpz_t(), c.m.get_mpz_t()),
                     qPrintable(str(x)));
    }
}

void TestCrt::badModulusThrows()
{
    // A zero modulus and an empty system must both throw.
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, solveCongruences({{1, 0}}));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, solveCongruences({}));
}

QTEST_APPLESS_MAIN(TestCrt)
#include "tst_core_crt.moc"
