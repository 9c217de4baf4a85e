// Tests of the sieve module: π(10^k) from the published table, π(n) against
// a plain reference sieve near the segment, block and chunk borders and on
// random n, the short-range sieve and the last primes against GMP, the
// grid's passes, cancellation and progress.
#include "numtheory/sieve.h"

#include <QTest>

#include <gmpxx.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace numtheory;

namespace {

// π(n) for every n ≤ limit by the plain sieve, one bit per number.
class ReferencePi
{
public:
    explicit ReferencePi(std::uint32_t limit) : m_prime(std::size_t(limit) + 1, true)
    {
        m_prime[0] = false;
        m_prime[1] = false;
        for (std::uint64_t p = 2; p * p <= limit; ++p)
            if (m_prime[p])
                for (std::uint64_t m = p * p; m <= limit; m += p)
                    m_prime[m] = false;
        // A running count every 64 numbers keeps pi() cheap.
        std::uint64_t count = 0;
        for (std::uint32_t i = 0; i <= limit; ++i) {
            if (i % 64 == 0)
                m_every64.push_back(count);
            count += m_prime[i];
        }
    }

    std::uint64_t pi(std::uint64_t n) const
    {
        std::uint64_t count = m_every64[n / 64];
        for (std::uint64_t i = n / 64 * 64; i <= n; ++i)
            count += m_prime[i];
        return count;
    }
    bool isPrime(std::uint64_t n) const { return m_prime[n]; }
    std::uint64_t limit() const { return m_prime.size() - 1; }

private:
    std::vector<bool> m_prime;
    std::vector<std::uint64_t> m_every64;
};

// Covers two whole blocks and a little, so that several threads get chunks.
constexpr std::uint32_t kReferenceLimit = 3 * kSieveBlockBytes * 30 + 1000;

const ReferencePi &reference()
{
    static const ReferencePi table(kReferenceLimit);
    return table;
}

bool gmpPrime(std::uint64_t n)
{
    return mpz_probab_prime_p(mpz_class(std::to_string(n)).get_mpz_t(), 30) > 0;
}

std::uint64_t gmpNextPrime(std::uint64_t n)
{
    mpz_class next;
    mpz_nextprime(next.get_mpz_t(), mpz_class(std::to_string(n)).get_mpz_t());
    return std::stoull(next.get_str());
}

} // namespace

class TestSieve : public QObject
{
    Q_OBJECT

private slots:
    void publishedPi_data();
    void publishedPi();
    void piMatchesReferenceOnAllSmallN();
    void piMatchesReferenceAtBorders_data();
    void piMatchesReferenceAtBorders();
    void piMatchesReferenceOnRandomN();
    void threadCountDoesNotChangeTheCount();
    void rangeCountMatchesPlainSieve_data();
    void rangeCountMatchesPlainSieve();

    void primesBetweenMatchesReference();
    void lastPrimesMatchGmp_data();
    void lastPrimesMatchGmp();
    void rangesNearTwoTo64MatchGmp_data();
    void rangesNearTwoTo64MatchGmp();

    void gridPassesCrossFromTheSquare();
    void gridOfTinyLimits_data();
    void gridOfTinyLimits();

    void cancelledBeforeStart();
    void cancelledWhileRunning();
    void progressReachesTheEnd();
};

void TestSieve::publishedPi_data()
{
    QTest::addColumn<quint64>("n");
    QTest::addColumn<unsigned>("threads");
    QTest::addColumn<quint64>("expected");

    const quint64 published[] = {4,     25,     168,     1229,     9592,
                                 78498, 664579, 5761455, 50847534, 455052511};
    // π(2³²): the offsets of a chunk stay within 32 bits past it.
    QTest::newRow("2^32, all threads") << (quint64(1) << 32) << 0u << quint64(203280221);
    quint64 n = 1;
    for (int k = 1; k <= 10; ++k) {
        n *= 10;
        // One thread up to 10⁹; 10⁹ on three threads as well; 10¹⁰ on all.
        if (k <= 9)
            QTest::addRow("10^%d, 1 thread", k) << n << 1u << published[k - 1];
        if (k >= 9)
            QTest::addRow("10^%d, %s", k, k == 9 ? "3 threads" : "all threads")
                << n << (k == 9 ? 3u : 0u) << published[k - 1];
    }
}

void TestSieve::publishedPi()
{
    QFETCH(quint64, n);
    QFETCH(unsigned, threads);
    QFETCH(quint64, expected);
    QCOMPARE(quint64(primePi(n, threads)), expected);
}

void TestSieve::piMatchesReferenceOnAllSmallN()
{
    // Below 89², where the pre-sieve does all the work and the hand-counted
    // primes meet the sieved ones.
    for (std::uint64_t n = 0; n <= 8000; ++n)
        if (primePi(n, 1) != reference().pi(n))
            QFAIL(qPrintable(QString("π(%1): %2, the plain sieve gives %3")
                                 .arg(n)
                                 .arg(primePi(n, 1))
                                 .arg(reference().pi(n))));
}

void TestSieve::piMatchesReferenceAtBorders_data()
{
    QTest::addColumn<quint64>("n");
    QTest::addColumn<unsigned>("threads");

    // The numbers where a segment (32 KiB of bytes, 30 numbers each) and a
    // block end, a few on either side, and the last byte's partial bits.
    const quint64 segment = quint64(kSieveSegmentBytes) * 30;
    const quint64 block = quint64(kSieveBlockBytes) * 30;
    for (quint64 border : {segment, 2 * segment, block, 2 * block, 3 * block})
        for (int delta : {-31, -30, -29, -1, 0, 1, 29, 30, 31})
            QTest::addRow("%llu%+d", border, delta) << quint64(border + delta) << 2u;

    // Primes, and squares of primes (the first multiple a prime crosses).
    for (quint64 prime : {89ull, 97ull, 1009ull, 32749ull, 32771ull, 65521ull, 2097143ull})
        QTest::addRow("prime %llu", prime) << prime << 1u;
    for (quint64 root : {89ull, 97ull, 181ull, 1009ull, 2003ull, 4001ull})
        for (int delta : {-1, 0, 1})
            QTest::addRow("%llu²%+d", root, delta) << quint64(root * root + delta) << 1u;
    QTest::newRow("whole reference, 4 threads") << quint64(kReferenceLimit) << 4u;
}

void TestSieve::piMatchesReferenceAtBorders()
{
    QFETCH(quint64, n);
    QFETCH(unsigned, threads);
    QCOMPARE(quint64(primePi(n, threads)), quint64(reference().pi(n)));
}

void TestSieve::piMatchesReferenceOnRandomN()
{
    std::mt19937_64 random(20261218);
    std::uniform_int_distribution<std::uint64_t> pick(0, kReferenceLimit);
    for (int round = 0; round < 150; ++round) {
        const std::uint64_t n = pick(random);
        const unsigned threads = unsigned(round % 4) + 1;
        const std::uint64_t got = primePi(n, threads);
        if (got != reference().pi(n))
            QFAIL(qPrintable(QString("π(%1) on %2 threads: %3, the plain sieve gives %4")
                                 .arg(n)
                                 .arg(threads)
                                 .arg(got)
                                 .arg(reference().pi(n))));
    }
}

void TestSieve::threadCountDoesNotChangeTheCount()
{
    // Beyond the reference: the chunks split differently for each count.
    const std::uint64_t n = 999'123'457;
    const std::uint64_t one = primePi(n, 1);
    for (unsigned threads : {2u, 5u, 16u, 64u})
        QCOMPARE(quint64(primePi(n, threads)), quint64(one));
    // π(999123457) from π(10⁹) and GMP's count of the primes in between.
    std::uint64_t between = 0;
    for (std::uint64_t p = gmpNextPrime(n); p <= 1'000'000'000; p = gmpNextPrime(p))
        ++between;
    QCOMPARE(quint64(one + between), quint64(50847534));
}

void TestSieve::rangeCountMatchesPlainSieve_data()
{
    QTest::addColumn<quint64>("lo");
    QTest::addColumn<quint64>("hi");
    QTest::addColumn<unsigned>("threads");

    // The hand-counted primes below 89 and the first sieved ones.
    QTest::newRow("empty, lo > hi") << quint64(100) << quint64(99) << 1u;
    QTest::newRow("[0, 0]") << quint64(0) << quint64(0) << 1u;
    QTest::newRow("[2, 2]") << quint64(2) << quint64(2) << 1u;
    QTest::newRow("[3, 88]") << quint64(3) << quint64(88) << 1u;
    QTest::newRow("[83, 89]") << quint64(83) << quint64(89) << 1u;
    QTest::newRow("[89, 89]") << quint64(89) << quint64(89) << 1u;
    QTest::newRow("[90, 96]") << quint64(90) << quint64(96) << 1u;
    // Ends on either side of a multiple of 30, inside one byte and across two.
    for (quint64 base : {quint64(30) * 1000, quint64(30) * 33'333'333'333ull})
        for (int from : {-1, 0, 1})
            for (int to : {-1, 0, 1, 31})
                QTest::addRow("%llu%+d … %llu%+d", base, from, base + 30, to)
                    << quint64(base + from) << quint64(base + 30 + to) << 1u;
    // Around 2³², where byte offsets from 0 leave 32 bits, and far beyond:
    // the sieving primes up to 10⁶ cross from their first multiple in range.
    const quint64 two32 = quint64(1) << 32;
    QTest::newRow("2^32 ± 10^5") << two32 - 100'000 << two32 + 100'000 << 1u;
    QTest::newRow("2^32 - 1 … 2^32 + 1") << two32 - 1 << two32 + 1 << 1u;
    QTest::newRow("10^12 - 10^6 … 10^12")
        << quint64(999'999'000'000) << quint64(1'000'000'000'000) << 2u;
    QTest::newRow("10^12 … 10^12 + 30")
        << quint64(1'000'000'000'000) << quint64(1'000'000'000'030) << 1u;
    // Many chunks on several threads, starting in the middle of a byte.
    const quint64 blocks = quint64(kSieveBlockBytes) * 30;
    QTest::newRow("10^12 + 17, 9 blocks, 3 threads")
        << quint64(1'000'000'000'017) << quint64(1'000'000'000'017) + 9 * blocks << 3u;
}

void TestSieve::rangeCountMatchesPlainSieve()
{
    QFETCH(quint64, lo);
    QFETCH(quint64, hi);
    QFETCH(unsigned, threads);
    QCOMPARE(quint64(primeCount(lo, hi, threads)), quint64(primesBetween(lo, hi).size()));
}

void TestSieve::primesBetweenMatchesReference()
{
    std::mt19937_64 random(7);
    std::uniform_int_distribution<std::uint64_t> pick(0, kReferenceLimit - 5000);
    std::vector<std::pair<std::uint64_t, std::uint64_t>> ranges = {
        {0, 0}, {0, 1}, {0, 2}, {2, 2}, {4, 4}, {0, 100}, {90, 89}, {7919, 7920}};
    for (int i = 0; i < 40; ++i) {
        const std::uint64_t lo = pick(random);
        ranges.push_back({lo, lo + random() % 5000});
    }
    for (const auto &[lo, hi] : ranges) {
        std::vector<std::uint64_t> expected;
        for (std::uint64_t x = lo; x <= hi; ++x)
            if (reference().isPrime(x))
                expected.push_back(x);
        if (primesBetween(lo, hi) != expected)
            QFAIL(qPrintable(QString("primes in [%1, %2] differ").arg(lo).arg(hi)));
    }
}

void TestSieve::rangesNearTwoTo64MatchGmp_data()
{
    QTest::addColumn<quint64>("lo");
    QTest::addColumn<quint64>("hi");
    const quint64 top = std::numeric_limits<quint64>::max();
    const quint64 below = top - 0xFFFF'FFFFull + 100; // 2^64 − 2^32 + 100
    QTest::newRow("2^64 - 101 ... 2^64 - 1") << top - 100 << top;
    QTest::newRow("2^64 - 61 ... 2^64 - 1") << top - 60 << top;
    QTest::newRow("2^64 - 1 alone") << top << top;
    QTest::newRow("to 2^64 - 2^32 + 100") << below - 1000 << below;
    QTest::newRow("across 2^64 - 2^32") << below - 5100 << below + 4900;
    QTest::newRow("2^63 +- 3000") << (quint64(1) << 63) - 3000 << (quint64(1) << 63) + 3000;
}

// The primes of [lo, hi] by GMP's next-prime, compared with the three ways
// of the sieve to give them: the list, the count and the last ones up to hi.
void TestSieve::rangesNearTwoTo64MatchGmp()
{
    QFETCH(quint64, lo);
    QFETCH(quint64, hi);
    auto big = [](std::uint64_t n) { return mpz_class(std::to_string(n)); };
    std::vector<std::uint64_t> expected;
    mpz_class p = big(lo) - 1;
    for (mpz_nextprime(p.get_mpz_t(), p.get_mpz_t()); p <= big(hi);
         mpz_nextprime(p.get_mpz_t(), p.get_mpz_t()))
        expected.push_back(std::stoull(p.get_str()));

    QCOMPARE(primesBetween(lo, hi), expected);
    QCOMPARE(quint64(primeCount(lo, hi, 2)), quint64(expected.size()));
    const std::vector<std::uint64_t> last = lastPrimes(hi, 3);
    QCOMPARE(last.size(), std::size_t(3));
    for (std::size_t i = 0; i < last.size(); ++i)
        QVERIFY2(gmpPrime(last[i]), qPrintable(QString::number(last[i])));
    mpz_class next;
    mpz_nextprime(next.get_mpz_t(), big(last[0]).get_mpz_t());
    QCOMPARE(next, big(last[1]));
    mpz_nextprime(next.get_mpz_t(), big(last[1]).get_mpz_t());
    QCOMPARE(next, big(last[2]));
    mpz_nextprime(next.get_mpz_t(), big(last[2]).get_mpz_t());
    QVERIFY(next > big(hi));
}

void TestSieve::lastPrimesMatchGmp_data()
{
    QTest::addColumn<quint64>("n");
    QTest::addColumn<int>("count");
    QTest::addColumn<quint64>("largest");

    QTest::newRow("10^12") << quint64(1'000'000'000'000) << 20 << quint64(999'999'999'989);
    QTest::newRow("10^10") << quint64(10'000'000'000) << 10 << quint64(9'999'999'967);
    QTest::newRow("10^9") << quint64(1'000'000'000) << 10 << quint64(999'999'937);
    QTest::newRow("a prime itself") << quint64(1'000'003) << 5 << quint64(1'000'003);
    QTest::newRow("fewer than asked") << quint64(12) << 10 << quint64(11);
    QTest::newRow("none") << quint64(1) << 3 << quint64(0);
}

void TestSieve::lastPrimesMatchGmp()
{
    QFETCH(quint64, n);
    QFETCH(int, count);
    QFETCH(quint64, largest);

    const std::vector<std::uint64_t> last = lastPrimes(n, std::size_t(count));
    if (largest == 0) {
        QVERIFY(last.empty());
        return;
    }
    QVERIFY(!last.empty());
    QCOMPARE(quint64(last.back()), largest);
    // Consecutive primes by GMP's next-prime, ending at the last one ≤ n,
    // and either `count` of them or all primes from 2.
    for (std::size_t i = 0; i + 1 < last.size(); ++i) {
        QVERIFY2(gmpPrime(last[i]), qPrintable(QString::number(last[i])));
        QCOMPARE(quint64(gmpNextPrime(last[i])), quint64(last[i + 1]));
    }
    QVERIFY(gmpNextPrime(last.back()) > n);
    if (last.size() < std::size_t(count))
        QCOMPARE(quint64(last.front()), quint64(2));
    else
        QCOMPARE(int(last.size()), count);
}

void TestSieve::gridPassesCrossFromTheSquare()
{
    const std::uint32_t n = 10'000;
    const SieveGrid grid = sieveGrid(n);
    QCOMPARE(grid.limit, n);
    QCOMPARE(grid.isPrime.size(), std::size_t(n) + 1);
    for (std::uint32_t i = 0; i <= n; ++i)
        QCOMPARE(bool(grid.isPrime[i]), reference().isPrime(i));

    // The passes belong to the primes up to √n = 100, each crossing p², p² + p, …
    std::vector<std::uint32_t> firstCrossedBy(n + 1, 0);
    std::vector<std::uint32_t> primes;
    for (const SievePass &pass : grid.passes) {
        primes.push_back(pass.prime);
        QVERIFY(!pass.crossings.empty());
        std::uint32_t expected = pass.prime * pass.prime;
        for (const SieveCrossing &c : pass.crossings) {
            QCOMPARE(c.number, expected);
            expected += pass.prime;
            if (c.first) {
                QCOMPARE(firstCrossedBy[c.number], 0u);
                firstCrossedBy[c.number] = pass.prime;
            } else {
                QVERIFY(firstCrossedBy[c.number] != 0);
            }
        }
        QVERIFY(expected > n);
    }
    const std::vector<std::uint32_t> primesTo100 = {2,  3,  5,  7,  11, 13, 17, 19, 23,
                                                    29, 31, 37, 41, 43, 47, 53, 59, 61,
                                                    67, 71, 73, 79, 83, 89, 97};
    QCOMPARE(primes, primesTo100);
    // Every composite is crossed first by its smallest prime factor.
    for (std::uint32_t m = 4; m <= n; ++m) {
        if (reference().isPrime(m))
            continue;
        std::uint32_t p = 2;
        while (m % p != 0)
            ++p;
        QCOMPARE(firstCrossedBy[m], p);
    }
}

void TestSieve::gridOfTinyLimits_data()
{
    QTest::addColumn<unsigned>("n");
    QTest::addColumn<int>("passes");
    QTest::newRow("0") << 0u << 0;
    QTest::newRow("1") << 1u << 0;
    QTest::newRow("3") << 3u << 0;
    QTest::newRow("4") << 4u << 1;
    QTest::newRow("8") << 8u << 1;
    QTest::newRow("9") << 9u << 2;
    QTest::newRow("25") << 25u << 3;
}

void TestSieve::gridOfTinyLimits()
{
    QFETCH(unsigned, n);
    QFETCH(int, passes);
    const SieveGrid grid = sieveGrid(n);
    QCOMPARE(int(grid.passes.size()), passes);
    QCOMPARE(grid.isPrime.size(), std::size_t(n) + 1);
    for (unsigned i = 0; i <= n; ++i)
        QCOMPARE(bool(grid.isPrime[i]), reference().isPrime(i));
}

void TestSieve::cancelledBeforeStart()
{
    std::atomic<bool> cancel{true};
    std::atomic<int> permille{0};
    QVERIFY_THROWS_EXCEPTION(Cancelled,
                             primePi(1'000'000'000'000, 0, Progress(&cancel, &permille)));
    QVERIFY(permille.load() < 10);
}

void TestSieve::cancelledWhileRunning()
{
    // π(10¹²) takes many seconds; Отмена after 50 ms must end it at once.
    std::atomic<bool> cancel{false};
    std::atomic<int> permille{0};
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        cancel = true;
    });
    bool cancelled = false;
    try {
        primePi(1'000'000'000'000, 2, Progress(&cancel, &permille));
    } catch (const Cancelled &) {
        cancelled = true;
    }
    canceller.join();
    QVERIFY(cancelled);
    // It stopped long before the end, not just at the final check.
    QVERIFY(permille.load() < 500);
}

void TestSieve::progressReachesTheEnd()
{
    std::atomic<bool> cancel{false};
    std::atomic<int> permille{0};
    QCOMPARE(quint64(primePi(100'000'000, 3, Progress(&cancel, &permille))), quint64(5761455));
    QCOMPARE(permille.load(), 1000);
}

QTEST_GUILESS_MAIN(TestSieve)
#include "tst_sieve.moc"
