// Tests of the quadratic sieve: semiprimes of 30 to 45 digits with known
// factors, the same numbers through rho and ECM where those reach, seeded
// random semiprimes (the seed is printed; SIQS_TEST_SEED sets it), what the
// record of a run must satisfy (x² ≡ y², the gcd, the counts), partials
// with two large primes combined through cycles, the inputs
// that are not sieved (small primes, powers, primes), cancelling and the
// progress bar.
#include "numtheory/factor.h"
#include "numtheory/siqs.h"

#include "random_numbers.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

using namespace numtheory;

namespace {

// Decimal text of n. It serves the failure messages and also the comparison in shortcuts(), which
// checks the divisor as a string.
QString str(const mpz_class &n)
{
    return QString::fromStdString(n.get_str());
}

// Options shared by most sieve runs here: two threads, with the other fields at their defaults.
// Tests that need more change the returned copy.
SiqsOptions twoThreads()
{
    SiqsOptions o;
    o.threads = 2;
    return o;
}

// A random prime of exactly `digits` digits.
mpz_class randomPrime(RandomNumbers &random, unsigned digits)
{
    mpz_class low, p;
    mpz_ui_pow_ui(low.get_mpz_t(), 10, digits - 1);
    do {
        // The remainder modulo 9 * low, added to low, keeps start between low and 10 * low - 1.
        // For digits = 2, low is 10 and start lies in 10..99. digits must be at least 1, or the
        // exponent above wraps around.
        const mpz_class start = low + random.uniform(4 * digits) % (9 * low);
        // mpz_nextprime returns a prime strictly above start, so it can run past the last number
        // of the wanted length: from 97 it goes to 101, which has three digits, and the loop draws
        // again. In base 10 mpz_sizeinbase may be one too large; the string length is the exact
        // count.
        mpz_nextprime(p.get_mpz_t(), start.get_mpz_t());
    } while (mpz_sizeinbase(p.get_mpz_t(), 10) > digits || p.get_str().size() != digits);
    return p;
}

// Seed of the random tests: the decimal number in SIQS_TEST_SEED, or a fixed default so that plain
// runs repeat the same numbers. Text that does not start with a number gives 0, as strtoul does.
unsigned long seedFromEnvironment()
{
    const char *text = std::getenv("SIQS_TEST_SEED");
    return text ? std::strtoul(text, nullptr, 10) : 20260518ul;
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data, or once if
// there is none. Big numbers travel through the tables as decimal strings and become mpz_class
// inside the test. A failed QVERIFY or QCOMPARE leaves the slot at once, so later lines may rely
// on what earlier ones checked.
class TestSiqs : public QObject
{
    Q_OBJECT

private slots:
    void splitsKnownSemiprimes_data();
    void splitsKnownSemiprimes();
    void agreesWithRhoAndEcm_data();
    void agreesWithRhoAndEcm();
    void splitsRandomSemiprimes();
    void recordHolds();
    void doubleLargePrimesCombineCycles_data();
    void doubleLargePrimesCombineCycles();
    void splitsRandomBalancedSemiprimes_data();
    void splitsRandomBalancedSemiprimes();
    void factorizeUsesTheSieve();
    void shortcuts_data();
    void shortcuts();
    void splitsNumbersWithRepeatedFactors_data();
    void splitsNumbersWithRepeatedFactors();
    void rejects_data();
    void rejects();
    void cancelsQuickly();
    void progressIsMonotone();
};

void TestSiqs::splitsKnownSemiprimes_data()
{
    QTest::addColumn<QString>("p");
    QTest::addColumn<QString>("q");
    QTest::newRow("30 digits") << "483907860883943"
                               << "514898501310133";
    QTest::newRow("32 digits") << "5214374282365057"
                               << "1948468987844063";
    QTest::newRow("35 digits") << "40901896707745313"
                               << "646134747620436947";
    QTest::newRow("38 digits") << "8029184281818201367"
                               << "6755985673759008703";
    QTest::newRow("40 digits") << "81181243158602549173"
                               << "35674620474724634839";
    QTest::newRow("42 digits") << "751770732562395173723"
                               << "299814525015519930139";
    QTest::newRow("45 digits") << "3002821365347468607823"
                               << "81885578473757090603983";
    // F7 = 2^128 + 1 (Morrison and Brillhart, 1970).
    QTest::newRow("F7") << "59649589127497217"
                        << "5704689200685129054721";
}

void TestSiqs::splitsKnownSemiprimes()
{
    QFETCH(QString, p);
    QFETCH(QString, q);
    const mpz_class a(p.toStdString()), b(q.toStdString());
    const SiqsStep step = quadraticSieve(a * b, twoThreads());
    // Either prime is a right answer: which one the gcd yields depends on the dependency that
    // succeeded.
    QVERIFY2(step.divisor == a || step.divisor == b, qPrintable(str(step.divisor)));
    // The flag must be clear here, as opposed to shortcuts(), where the same call has to set it.
    QVERIFY(!step.shortcut);
}

void TestSiqs::agreesWithRhoAndEcm_data()
{
    // Unbalanced products whose smaller prime rho or ECM find in moments.
    QTest::addColumn<QString>("p");
    QTest::addColumn<QString>("q");
    QTest::newRow("12 + 18 digits") << "428691645517"
                                    << "729812499606972553";
    QTest::newRow("14 + 19 digits") << "61229253949751"
                                    << "1870843715007184703";
    QTest::newRow("15 + 21 digits") << "839893628039441"
                                    << "162540958974848948743";
}

void TestSiqs::agreesWithRhoAndEcm()
{
    QFETCH(QString, p);
    QFETCH(QString, q);
    const mpz_class n = mpz_class(p.toStdString()) * mpz_class(q.toStdString());
    FactorOptions others;
    others.threads = 2;
    // Together with the method check below, this makes the comparison independent: the first
    // factor must come from rho or ECM, not from the sieve under test.
    others.sieveDigits = 0;
    const Factorization f = factorize(n, {}, others);
    QVERIFY(f.complete());
    QCOMPARE(f.factors.size(), std::size_t(2));
    QVERIFY(f.factors[0].method == FactorMethod::PollardRho ||
            f.factors[0].method == FactorMethod::Ecm);
    const SiqsStep step = quadraticSieve(n, twoThreads());
    // The sieve has to land on one of the two values the other methods found, in either position.
    QVERIFY2(step.divisor == f.factors[0].value || step.divisor == f.factors[1].value,
             qPrintable(str(step.divisor)));
}

void TestSiqs::splitsRandomSemiprimes()
{
    // Products of two random primes, 20 to 40 digits in all, the smaller
    // prime of 8 digits up to half the length.
    const unsigned long seed = seedFromEnvironment();
    qInfo("seed %lu (SIQS_TEST_SEED sets it)", seed);
    RandomNumbers random(seed);
    for (int i = 0; i < 12; ++i) {
        // 20 + 0..20 gives 20 to 40 digits. The next line depends on it: total = 20 leaves
        // below(3), so 8 to 10 digits, and total = 40 leaves below(13), so 8 to 20. A total under
        // 16 would make the unsigned argument zero or wrap it.
        const unsigned total = 20 + unsigned(random.below(21));
        const unsigned small = 8 + unsigned(random.below(total / 2 - 7));
        // p is drawn before q, since declarators are evaluated in order, so a seed gives the same
        // pairs again. The product can have one digit less than total, as 11 · 13 = 143 has three.
        const mpz_class p = randomPrime(random, small), q = randomPrime(random, total - small);
        const mpz_class n = p * q;
        const SiqsStep step = quadraticSieve(n, twoThreads());
        QVERIFY2(step.divisor == p || step.divisor == q,
                 qPrintable(QString("seed %1: %2 = %3 · %4 gave %5")
                                .arg(seed)
                                .arg(str(n), str(p), str(q), str(step.divisor))));
    }
}

void TestSiqs::recordHolds()
{
    const mpz_class p("81181243158602549173"), q("35674620474724634839"), n = p * q;
    const SiqsStep s = quadraticSieve(n, twoThreads());
    QVERIFY(s.n == n);
    QVERIFY(s.multiplier >= 1 && s.multiplier < 100);
    QVERIFY(s.factorBaseSize > 100);
    // mpz_probab_prime_p returns 0 for a composite and 1 or 2 otherwise, so any nonzero result
    // passes.
    QVERIFY(
        mpz_probab_prime_p(mpz_class(static_cast<unsigned long>(s.largestPrime)).get_mpz_t(), 25));
    QVERIFY(s.largePrimeBound > s.largestPrime);
    QVERIFY(s.sieveInterval > 0);
    QVERIFY(s.primesPerA >= 2);
    QVERIFY(s.aValues >= 1);
    // An a built from k primes yields at most 2^(k-1) different polynomials, because b and -b give
    // the same values mirrored. With 5 primes per a that is 16, so 3 values of a allow at most 48
    // polynomials.
    QVERIFY(s.polynomials >= s.aValues && s.polynomials <= s.aValues << (s.primesPerA - 1));
    QVERIFY(s.fullRelations + s.combinedRelations >= s.relationsNeeded);
    // With the column count checked below, this gives at least as many rows as columns: a factor
    // base of 500 needs 501 relations or more, against 501 columns.
    QVERIFY(s.relationsNeeded > s.factorBaseSize);
    // Combining uses up partials: k of them that share one large prime give only k - 1 independent
    // combinations.
    QVERIFY(s.combinedRelations <= s.partialRelations);
    // Each relation, full or combined, is one row of the matrix, before any reduction.
    QCOMPARE(s.matrixRows, std::size_t(s.fullRelations + s.combinedRelations));
    QCOMPARE(s.matrixColumns, s.factorBaseSize + 1);
    QVERIFY(s.reducedRows <= s.matrixRows && s.reducedColumns <= s.matrixColumns);
    // The index of the successful dependency counts from 1, so it may equal the number of
    // dependencies.
    QVERIFY(s.dependency >= 1 && s.dependency <= s.dependencies);
    QVERIFY(s.dependencySize >= 2);
    // x² ≡ y² (mod n) with x ≢ ±y, and the gcd is the divisor.
    QVERIFY((s.x * s.x - s.y * s.y) % n == 0);
    // n divides (x - y)(x + y) but neither factor alone, so the gcd below is a proper divisor. For
    // n = 91, x = 10 and y = 3: 100 - 9 = 91, x - y = 7, and gcd(7, 91) = 7. The sign of % follows
    // the dividend, which does not matter when comparing with 0.
    QVERIFY((s.x - s.y) % n != 0 && (s.x + s.y) % n != 0);
    mpz_class g = s.x - s.y;
    // GMP allows the result to overwrite an operand, and the gcd is nonnegative even when x < y.
    mpz_gcd(g.get_mpz_t(), g.get_mpz_t(), n.get_mpz_t());
    QVERIFY(g == s.divisor);
    QVERIFY(s.divisor == p || s.divisor == q);
}

void TestSiqs::doubleLargePrimesCombineCycles_data()
{
    QTest::addColumn<QString>("p");
    QTest::addColumn<QString>("q");
    QTest::newRow("40 digits") << "81181243158602549173"
                               << "35674620474724634839";
    QTest::newRow("45 digits") << "3002821365347468607823"
                               << "81885578473757090603983";
}

void TestSiqs::doubleLargePrimesCombineCycles()
{
    // Forced on at a size where they are not the default: most relations
    // then come from cycles, some longer than a pair, and the dependency
    // that splits n holds some of them. A cycle combined wrongly leaves an
    // odd exponent or a large prime unsquared, which x² ≡ y² (mod n) shows.
    QFETCH(QString, p);
    QFETCH(QString, q);
    const mpz_class a(p.toStdString()), b(q.toStdString()), n = a * b;
    SiqsOptions options = twoThreads();
    options.doubleLargePrimes = SiqsOptions::DoubleLargePrimes::Always;
    const SiqsStep s = quadraticSieve(n, options);
    QVERIFY(s.divisor == a || s.divisor == b);
    QVERIFY(s.doubleLargeBound > std::uint64_t(s.largePrimeBound));
    QVERIFY(s.doublePartials > 0 && s.doublePartials <= s.partialRelations);
    // A cycle of three or more needs a partial with two large primes; single ones can only meet in
    // pairs. This shows that the longer combinations were really exercised.
    QVERIFY2(s.longestCycle >= 3, qPrintable(QString::number(s.longestCycle)));
    QVERIFY(s.fullRelations + s.combinedRelations >= s.relationsNeeded);
    // Strictly less: at least one member of the dependency is not a cycle, so full and combined
    // relations are mixed in the same square.
    QVERIFY(s.dependencyCycles >= 1 && s.dependencyCycles < s.dependencySize);
    QVERIFY((s.x * s.x - s.y * s.y) % n == 0);
    QVERIFY((s.x - s.y) % n != 0 && (s.x + s.y) % n != 0);

    // Never: only single large primes, cycles of two.
    options.doubleLargePrimes = SiqsOptions::DoubleLargePrimes::Never;
    // Same n and same options except for the mode, so the differences checked below come from that
    // setting.
    const SiqsStep single = quadraticSieve(n, options);
    QVERIFY(single.divisor == a || single.divisor == b);
    QCOMPARE(single.doubleLargeBound, std::uint64_t(0));
    QCOMPARE(single.doublePartials, std::uint64_t(0));
    // Partials with one large prime combine only with others holding the same prime. Three that
    // share it give two pairs, not a cycle of three.
    QVERIFY(single.longestCycle <= 2);
}

void TestSiqs::splitsRandomBalancedSemiprimes_data()
{
    QTest::addColumn<unsigned>("digits");
    QTest::addColumn<bool>("doubles");
    QTest::newRow("40 digits, two large primes") << 40u << true;
    QTest::newRow("50 digits, two large primes") << 50u << true;
    QTest::newRow("50 digits, one large prime") << 50u << false;
    QTest::newRow("60 digits, two large primes") << 60u << true;
}

void TestSiqs::splitsRandomBalancedSemiprimes()
{
    // Two random primes of half the length each, from the printed seed.
    QFETCH(unsigned, digits);
    QFETCH(bool, doubles);
    const unsigned long seed = seedFromEnvironment();
    qInfo("seed %lu (SIQS_TEST_SEED sets it)", seed);
    // Adding digits gives each length its own numbers, while both 50-digit rows start from the
    // same state and so sieve the same n, once with two large primes and once with one.
    RandomNumbers random(seed + digits);
    const mpz_class p = randomPrime(random, digits / 2), q = randomPrime(random, digits / 2);
    const mpz_class n = p * q;
    SiqsOptions options = twoThreads();
    // The sieve gets the printed seed as well, so SIQS_TEST_SEED governs both the numbers and the
    // seed passed to the run.
    options.seed = seed;
    options.doubleLargePrimes =
        doubles ? SiqsOptions::DoubleLargePrimes::Always : SiqsOptions::DoubleLargePrimes::Never;
    const SiqsStep step = quadraticSieve(n, options);
    QVERIFY2(step.divisor == p || step.divisor == q,
             qPrintable(QString("seed %1: %2 = %3 · %4 gave %5")
                            .arg(seed)
                            .arg(str(n), str(p), str(q), str(step.divisor))));
    QVERIFY((step.x * step.x - step.y * step.y) % n == 0);
}

void TestSiqs::factorizeUsesTheSieve()
{
    // 2^5 · 7 · a 40-digit semiprime: trial division, then the sieve.
    const mpz_class p("81181243158602549173"), q("35674620474724634839");
    FactorOptions options;
    options.threads = 2;
    const Factorization f = factorize(224 * p * q, {}, options);
    // The entries are 2, 7, q and p: the fifth power of 2 counts once. This check also guards the
    // indexing below.
    QCOMPARE(f.factors.size(), std::size_t(4));
    // Factors are expected in ascending order, and q is the smaller of the two large primes.
    QVERIFY(f.factors[2].value == q && f.factors[3].value == p);
    QCOMPARE(f.factors[2].method, FactorMethod::QuadraticSieve);
    QCOMPARE(f.factors[3].method, FactorMethod::QuadraticSieve);
    // A factor's step is an index into the trace. get_if returns null when that entry holds
    // another kind of step, hence the check before the pointer is used.
    const auto *step = std::get_if<SiqsStep>(&f.trace[std::size_t(f.factors[2].step)]);
    QVERIFY(step);
    // The sieve must have received the bare semiprime, with 224 already divided out.
    QVERIFY(step->n == p * q);
}

void TestSiqs::shortcuts_data()
{
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("divisor");
    const mpz_class big("81181243158602549173"); // a 20-digit prime
    QTest::newRow("4") << "4"
                       << "2";
    // The small prime is expected, not the cofactor; the test compares the exact divisor.
    QTest::newRow("3 times a prime") << str(3 * big) << "3";
    QTest::newRow("65521 times a prime") << str(65521 * big) << "65521";
    QTest::newRow("square of a prime") << str(big * big) << str(big);
    QTest::newRow("cube of a prime") << str(big * big * big) << str(big);
    // This is also a power of 4, 16 and so on; the expected answer is the prime 2, not a larger
    // root.
    QTest::newRow("2^64") << "18446744073709551616"
                          << "2";
    const mpz_class pq = mpz_class(1000000007) * 1000000009;
    // The expected divisor is the cube root, which is itself composite: a shortcut need not return
    // a prime.
    QTest::newRow("cube of a semiprime") << str(pq * pq * pq) << str(pq);
}

void TestSiqs::shortcuts()
{
    QFETCH(QString, n);
    QFETCH(QString, divisor);
    const SiqsStep step = quadraticSieve(mpz_class(n.toStdString()), twoThreads());
    QCOMPARE(str(step.divisor), divisor);
    QVERIFY(step.shortcut);
}

void TestSiqs::splitsNumbersWithRepeatedFactors_data()
{
    // Not powers, and no small primes: the sieve must still split them.
    QTest::addColumn<QString>("n");
    const mpz_class p("1000003"), q("1000000000039"), r("1000000007");
    QTest::newRow("p^2 q") << str(p * p * q);
    QTest::newRow("p q^2") << str(p * q * q);
    QTest::newRow("p^3 q^2") << str(p * p * p * q * q);
    QTest::newRow("three primes") << str(p * q * r);
    QTest::newRow("p^2 q^2 r") << str(p * p * r * r * q);
}

void TestSiqs::splitsNumbersWithRepeatedFactors()
{
    QFETCH(QString, n);
    const mpz_class m(n.toStdString());
    const SiqsStep step = quadraticSieve(m, twoThreads());
    // Only a proper divisor is asked for. For p^2 q it may be p, q, p^2 or p q, so no fixed value
    // can be compared.
    QVERIFY2(step.divisor > 1 && step.divisor < m && m % step.divisor == 0,
             qPrintable(str(step.divisor)));
}

// Inputs without a proper factorization to find: zero, a negative number, and primes from one
// digit up to 2^127 - 1. The smallest composite, 4, is accepted and appears among the shortcuts.
void TestSiqs::rejects_data()
{
    QTest::addColumn<QString>("n");
    QTest::newRow("0") << "0";
    QTest::newRow("3") << "3";
    QTest::newRow("-15") << "-15";
    QTest::newRow("a prime") << "100000000000000000039";
    QTest::newRow("M127") << "170141183460469231731687303715884105727";
}

void TestSiqs::rejects()
{
    QFETCH(QString, n);
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, quadraticSieve(mpz_class(n.toStdString())));
}

void TestSiqs::cancelsQuickly()
{
    // A 60-digit semiprime takes seconds; cancelled once the sieve has
    // some relations, it must stop within a tenth of a second (measured
    // with room for a loaded machine).
    const mpz_class n("19668001718030915780293869182311311761422894541729616032093");
    std::atomic<bool> cancel{false};
    std::atomic<int> permille{0};
    std::chrono::steady_clock::time_point asked;
    std::thread canceller([&] {
        // Progress is in thousandths, so the cancel comes once 2% is reached, when the run is well
        // under way.
        while (permille.load() < 20)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        // The time is stored before the flag is raised. The sieve throws after seeing the flag, so
        // the main thread reads a finished value, and the wait in the polling loop is not counted.
        asked = std::chrono::steady_clock::now();
        cancel = true;
    });
    QVERIFY_THROWS_EXCEPTION(Cancelled,
                             quadraticSieve(n, twoThreads(), Progress(&cancel, &permille)));
    // Taken before the join, so that only the time the sieve needed to stop is measured.
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count();
    canceller.join();
    qInfo("stopped %.1f ms after the cancel", seconds * 1000);
    QVERIFY2(seconds < 0.3, qPrintable(QString::number(seconds)));
}

void TestSiqs::progressIsMonotone()
{
    const mpz_class n = mpz_class("751770732562395173723") * mpz_class("299814525015519930139");
    const std::atomic<bool> cancel{false};
    std::atomic<int> permille{0};
    std::atomic<bool> done{false};
    std::vector<int> seen;
    std::thread watcher([&] {
        while (!done.load()) {
            // Only this thread touches the vector until the join, so it needs no lock.
            seen.push_back(permille.load());
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    const SiqsStep step = quadraticSieve(n, twoThreads(), Progress(&cancel, &permille));
    // Must come before the join: the watcher loops until it sees this flag.
    done = true;
    watcher.join();
    QVERIFY(step.divisor != 0);
    // Equal neighbours pass, which is needed because the watcher samples far more often than the
    // bar has to move.
    QVERIFY(std::is_sorted(seen.begin(), seen.end()));
    // Guards the order check, which an empty or one-element list would pass trivially.
    QVERIFY(seen.size() > 10);
    QCOMPARE(permille.load(), 1000);
    // The bar moved through the sieving, not just at the end.
    QVERIFY(std::any_of(seen.begin(), seen.end(), [](int v) { return v > 100 && v < 900; }));
}

// The tests need no application object or event loop, so the main without one is enough. The moc
// output is included below because the Q_OBJECT class is defined in this source file.
QTEST_APPLESS_MAIN(TestSiqs)
#include "tst_siqs.moc"
