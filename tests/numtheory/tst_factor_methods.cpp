// Tests of the splitting methods one at a time: Brent's rho against the
// map it iterates and on every small composite, and GMP-ECM's curves
// against the group order of each, counted point by point modulo a small
// prime.
#include "numtheory/ecm_engine.h"
#include "numtheory/rho.h"
#include "numtheory/primality.h"

#include <QTest>

#include <QElapsedTimer>

#include <atomic>
#include <chrono>
#include <thread>
#include <numeric>
#include <random>
#include <set>

using namespace numtheory;

Q_DECLARE_METATYPE(numtheory::EcmParam)

namespace {

QString str(const mpz_class &n)
{
    return QString::fromStdString(n.get_str());
}

// Arithmetic modulo a prime below 2^32.
std::uint64_t mulmod(std::uint64_t a, std::uint64_t b, std::uint64_t m)
{
    return a % m * (b % m) % m;
}

std::uint64_t powmod(std::uint64_t a, std::uint64_t e, std::uint64_t m)
{
    std::uint64_t r = 1;
    for (a %= m; e; e >>= 1, a = mulmod(a, a, m))
        if (e & 1)
            r = mulmod(r, a, m);
    return r;
}

std::uint64_t inverse(std::uint64_t a, std::uint64_t p)
{
    return powmod(a, p - 2, p);
}

// The prime powers of m.
std::vector<std::pair<std::uint64_t, unsigned>> primePowers(std::uint64_t m)
{
    std::vector<std::pair<std::uint64_t, unsigned>> out;
    for (std::uint64_t p = 2; p * p <= m; ++p) {
        unsigned e = 0;
        while (m % p == 0) {
            m /= p;
            ++e;
        }
        if (e)
            out.emplace_back(p, e);
    }
    if (m > 1)
        out.emplace_back(m, 1);
    return out;
}

std::uint64_t ipow(std::uint64_t b, unsigned e)
{
    std::uint64_t r = 1;
    while (e--)
        r *= b;
    return r;
}

} // namespace

class TestFactorMethods : public QObject
{
    Q_OBJECT

private slots:
    void rhoTraceFollowsTheMap();
    void rhoOnEverySmallComposite();
    void rhoSplitsSemiprimes();
    void rhoKeepsItsBudget();
    void ecmCurvesFollowTheGroupOrder_data();
    void ecmCurvesFollowTheGroupOrder();
    void ecmRunRecordsItsCurves();
    void ecmRunCancels();
    void ecmCurvesOnALongNumber();
    void ecmRunCancelsWithinACurve();
    void levelsGrow();
};

void TestFactorMethods::rhoTraceFollowsTheMap()
{
    // x_i = x_{i-1}² + c mod n from x_0 = 2; y is saved at x_0, x_2, x_6,
    // x_14 (Brent's schedule), and the r steps after each save are not compared.
    const mpz_class n("340282366920938463463374607431768211457");
    const unsigned long c = 3;
    const RhoStep step = rhoBrent(n, c, 200);
    QCOMPARE(step.rows.size(), kRhoTraceRows);
    mpz_class x = 2, y = 2;
    for (std::size_t k = 0; k < step.rows.size(); ++k) {
        const std::uint64_t i = k + 1;
        x = (x * x + c) % n;
        const RhoRow &row = step.rows[k];
        QCOMPARE(row.i, i);
        QVERIFY2(row.x == x, qPrintable(QString("row %1").arg(i)));
        QVERIFY2(row.y == y, qPrintable(QString("row %1").arg(i)));
        const bool compared = i == 2 || (i >= 5 && i <= 6) || (i >= 11 && i <= 14);
        QCOMPARE(row.compared, compared);
        if (i == 2 || i == 6)
            y = x;
    }
    QCOMPARE(step.iterations, std::uint64_t(200));
}

void TestFactorMethods::rhoOnEverySmallComposite()
{
    // Every composite n < 5000 with c = 1, 2, 3: a proper divisor or a
    // closed cycle, never a wrong answer; and some c splits every odd
    // composite that is not a prime power.
    for (unsigned n = 4; n < 5000; ++n) {
        if (isProbablePrime(n))
            continue;
        bool split = false;
        for (unsigned long c = 1; c <= 3; ++c) {
            const RhoStep step = rhoBrent(n, c, 100000);
            const QString where = QString("n = %1, c = %2").arg(n).arg(c);
            if (step.divisor != 0) {
                QVERIFY2(step.divisor > 1 && step.divisor < n && n % step.divisor == 0,
                         qPrintable(where + ", divisor " + str(step.divisor)));
                QVERIFY2(!step.cycleClosed, qPrintable(where));
                split = true;
            } else {
                QVERIFY2(step.cycleClosed, qPrintable(where));
            }
            // The last row is the iteration whose difference holds the answer.
            const mpz_class g = gcd(mpz_class(step.last.x - step.last.y), mpz_class(n));
            QVERIFY2(g == (step.divisor != 0 ? step.divisor : mpz_class(n)), qPrintable(where));
            QVERIFY2(step.last.i == step.iterations && step.last.compared, qPrintable(where));
        }
        const bool primePower = primePowers(n).size() == 1;
        if (n % 2 == 1 && !primePower)
            QVERIFY2(split, qPrintable(QString("n = %1 not split by c = 1, 2, 3").arg(n)));
    }
}

void TestFactorMethods::rhoSplitsSemiprimes()
{
    // p·q with p, q primes of 4 to 7 digits: found, and the number of
    // iterations stays within a few times √p for the smaller p.
    std::mt19937_64 rng(11);
    for (int k = 0; k < 300; ++k) {
        mpz_class p, q, start = static_cast<unsigned long>(1000 + rng() % 9'000'000);
        mpz_nextprime(p.get_mpz_t(), start.get_mpz_t());
        start = static_cast<unsigned long>(1000 + rng() % 9'000'000);
        mpz_nextprime(q.get_mpz_t(), start.get_mpz_t());
        if (p == q)
            continue;
        const mpz_class n = p * q;
        const RhoStep step = rhoBrent(n, 1, 1'000'000);
        const QString where = "n = " + str(p) + "·" + str(q);
        if (step.cycleClosed)
            continue; // both cycles closed together; factorize() tries another c
        QVERIFY2(step.divisor == p || step.divisor == q, qPrintable(where));
        // x at the last row, recomputed from x_0 = 2; and the gcd there.
        mpz_class x = 2;
        for (std::uint64_t i = 0; i < step.last.i; ++i)
            x = (x * x + 1) % n;
        QVERIFY2(x == step.last.x, qPrintable(where));
        QVERIFY2(gcd(mpz_class(x - step.last.y), n) == step.divisor, qPrintable(where));
        const double bound = 40.0 * std::sqrt(std::min(p, q).get_d());
        QVERIFY2(double(step.iterations) < bound + 512, qPrintable(where));
    }
}

void TestFactorMethods::rhoKeepsItsBudget()
{
    // Two 12-digit primes need about 10^6 iterations; 1000 are not enough.
    const mpz_class n = mpz_class("100000000003") * mpz_class("100000000019");
    const RhoStep step = rhoBrent(n, 1, 1000);
    QCOMPARE(step.iterations, std::uint64_t(1000));
    QVERIFY(step.divisor == 0);
    QVERIFY(!step.cycleClosed);
}

void TestFactorMethods::ecmCurvesFollowTheGroupOrder_data()
{
    QTest::addColumn<EcmParam>("param");
    QTest::addColumn<unsigned>("b1");
    QTest::addColumn<unsigned>("b2");
    QTest::newRow("Suyama, B1 60") << EcmParam::Suyama << 60u << 3000u;
    QTest::newRow("Suyama, B1 150") << EcmParam::Suyama << 150u << 8000u;
    QTest::newRow("Suyama, B1 1200") << EcmParam::Suyama << 1200u << 90000u;
    QTest::newRow("batch, B1 150") << EcmParam::Batch << 150u << 8000u;
    QTest::newRow("batch, B1 1200") << EcmParam::Batch << 1200u << 90000u;
}

void TestFactorMethods::ecmCurvesFollowTheGroupOrder()
{
    // n = p·q with p = 100003 and q a 31-digit prime. For each sigma the
    // order #E of the curve modulo p (Suyama's, or A = 4σ²/2^64 − 2 with
    // x0 = 2 for the batch one) is counted point by point:
    //   #E = p + 1 + χ(f(x0)) Σ_x χ(f(x)),  f(x) = x³ + Ax² + x,
    // since the curve is By² = f(x) with B = f(x0)/y0². If #E divides the
    // stage 1 multiplier, stage 1 must find p; if #E is that times one
    // prime ℓ in (B1, B2], stage 2 must.
    QFETCH(EcmParam, param);
    QFETCH(unsigned, b1);
    QFETCH(unsigned, b2);
    const std::uint64_t p = 100003;
    const mpz_class q("1000000000000000000000000000057");
    const mpz_class pz = static_cast<unsigned long>(p), n = pz * q;

    std::vector<signed char> chi(p, -1);
    chi[0] = 0;
    for (std::uint64_t x = 1; x < p; ++x)
        chi[x * x % p] = 1;

    int stage1Predicted = 0, stage2Predicted = 0, found = 0;
    for (std::uint64_t sigma = 6; sigma < 206; ++sigma) {
        std::uint64_t a = 0, x0 = 2;
        if (param == EcmParam::Suyama) {
            const std::uint64_t u = (sigma * sigma + p - 5) % p, v = 4 * sigma % p;
            if (u == 0 || v == 0)
                continue;
            const std::uint64_t u3 = powmod(u, 3, p), v3 = powmod(v, 3, p);
            const std::uint64_t vu = (v + p - u) % p;
            a = (mulmod(mulmod(powmod(vu, 3, p), (3 * u + v) % p, p),
                        inverse(mulmod(4 * u3 % p, v, p), p), p) +
                 p - 2) %
                p;
            x0 = mulmod(u3, inverse(v3, p), p);
        } else {
            // A = 4d − 2 with d = σ²/2^64.
            const std::uint64_t d = mulmod(mulmod(sigma, sigma, p), inverse(powmod(2, 64, p), p), p);
            a = (4 * d + p - 2) % p;
        }
        if (mulmod(a, a, p) == 4)
            continue; // singular modulo p
        const auto f = [&](std::uint64_t x) {
            return (mulmod(mulmod(x, x, p), (x + a) % p, p) + x) % p;
        };
        if (f(x0) == 0)
            continue; // a point of order 2
        long sum = 0;
        for (std::uint64_t x = 0; x < p; ++x)
            sum += chi[f(x)];
        const std::uint64_t order = std::uint64_t(long(p) + 1 + chi[f(x0)] * sum);
        // Suyama's curves have a point of order 12; every Montgomery curve one of order 4.
        const std::uint64_t torsion = param == EcmParam::Suyama ? 12 : 4;
        QVERIFY2(order % torsion == 0,
                 qPrintable(QString("sigma %1: #E = %2").arg(sigma).arg(order)));

        bool smooth = true;
        std::uint64_t large = 0;
        for (const auto &[l, e] : primePowers(order)) {
            if (ipow(l, e) <= b1)
                continue;
            if (e == 1 && l <= b2 && large == 0 && l > b1)
                large = l;
            else
                smooth = false, large = 0;
            if (!smooth)
                break;
        }
        const bool expect1 = smooth && large == 0;
        const bool expect2 = smooth && large != 0;
        stage1Predicted += expect1;
        stage2Predicted += expect2;

        const EcmCurve curve = ecmCurve(n, sigma, b1, b2, param);
        const QString where = QString("sigma %1, #E = %2, stage %3, divisor %4")
                                  .arg(sigma)
                                  .arg(order)
                                  .arg(curve.stage)
                                  .arg(str(curve.divisor));
        QVERIFY2(curve.divisor == 0 || curve.divisor == pz, qPrintable(where));
        // Batch mode's stage 1 may leave a small prime power of the order to
        // stage 2; Suyama's multiplies by every prime power up to B1.
        if (expect1)
            QVERIFY2(curve.divisor == pz && (curve.stage == 1 || param == EcmParam::Batch),
                     qPrintable(where));
        if (expect2)
            QVERIFY2(curve.divisor == pz, qPrintable(where));
        found += curve.divisor != 0;
    }
    // The sample must hold cases of both kinds for the test to mean anything.
    QVERIFY2(stage1Predicted > 0 && stage2Predicted > 0,
             qPrintable(QString("%1 / %2").arg(stage1Predicted).arg(stage2Predicted)));
    QVERIFY(found >= stage1Predicted + stage2Predicted);
}

void TestFactorMethods::ecmRunRecordsItsCurves()
{
    // F7's 17-digit factor at the 15-digit level, on two threads.
    const mpz_class f7("340282366920938463463374607431768211457");
    const EcmLevel level{15, 2000, ecmDefaultB2(2000), 400};
    const EcmStep step = ecmRun(f7, level, 1, 2);
    QVERIFY(step.divisor == mpz_class("59649589127497217") ||
            step.divisor == mpz_class("5704689200685129054721"));
    QCOMPARE(step.b1, std::uint64_t(2000));
    QCOMPARE(step.curvesPlanned, std::uint64_t(400));
    QVERIFY(step.curvesRun >= step.curves.size());
    QVERIFY(step.curves.size() <= kEcmTraceCurves + 1);
    std::set<std::uint64_t> sigmas;
    for (std::size_t k = 0; k < step.curves.size(); ++k) {
        const EcmCurve &c = step.curves[k];
        QVERIFY(k == 0 || step.curves[k - 1].index < c.index);
        QVERIFY(c.sigma >= 6);
        sigmas.insert(c.sigma);
        QCOMPARE(c.divisor != 0, k + 1 == step.curves.size());
    }
    QCOMPARE(sigmas.size(), step.curves.size());
    QCOMPARE(step.param, EcmParam::Batch);
    QVERIFY(step.curves.back().divisor == step.divisor);
}

void TestFactorMethods::ecmRunCancels()
{
    const std::atomic<bool> cancel{true};
    std::atomic<int> permille{0};
    const mpz_class n =
        mpz_class("1000000000000000000000000000057") * mpz_class("1000000000000000000000000000099");
    QVERIFY_THROWS_EXCEPTION(Cancelled,
                             ecmRun(n, ecmLevels().back(), 1, 2, Progress(&cancel, &permille)));
}

void TestFactorMethods::ecmCurvesOnALongNumber()
{
    // 100003 times a 1000-digit number: both parametrisations run (GMP-ECM
    // would pick a multiplication for so long a number that batch mode
    // refuses), and the level's curves find 100003.
    mpz_class big;
    mpz_ui_pow_ui(big.get_mpz_t(), 10, 999);
    const mpz_class n = 100003 * (big + 7);
    for (const EcmParam param : {EcmParam::Batch, EcmParam::Suyama}) {
        const EcmCurve curve = ecmCurve(n, 1234567, 2000, ecmDefaultB2(2000), param);
        QVERIFY(curve.divisor == 0 || curve.divisor == 100003);
    }
    QCOMPARE(ecmParamFor(2000, 1000), EcmParam::Suyama);
    QCOMPARE(ecmParamFor(2000, 200), EcmParam::Batch);
    const EcmStep step = ecmRun(n, ecmLevels().front(), 1, 2);
    QVERIFY(step.divisor == 100003);
    QCOMPARE(step.param, EcmParam::Suyama);
}

void TestFactorMethods::ecmRunCancelsWithinACurve()
{
    // The 40-digit level's curves on a 60-digit prime take seconds each;
    // cancelled while the first two run, the run returns long before they
    // would end (GMP-ECM sees the stop test within a curve).
    mpz_class n, from;
    mpz_ui_pow_ui(from.get_mpz_t(), 10, 59);
    mpz_nextprime(n.get_mpz_t(), from.get_mpz_t());
    const EcmLevel &level = ecmLevels()[5];
    QCOMPARE(level.digits, 40u);
    QCOMPARE(ecmParamFor(level.b1, 60), EcmParam::Suyama);
    std::atomic<bool> cancel{false};
    std::atomic<int> permille{0};
    QElapsedTimer clock;
    clock.start();
    std::thread canceller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        cancel = true;
    });
    QVERIFY_THROWS_EXCEPTION(Cancelled, ecmRun(n, level, 1, 2, Progress(&cancel, &permille)));
    canceller.join();
    QCOMPARE(permille.load(), 0); // no curve ended
    QVERIFY2(clock.elapsed() < 1500, qPrintable(QString::number(clock.elapsed())));
}

void TestFactorMethods::levelsGrow()
{
    const std::vector<EcmLevel> &levels = ecmLevels();
    QVERIFY(!levels.empty());
    for (std::size_t k = 0; k < levels.size(); ++k) {
        QVERIFY(levels[k].b2 >= 50 * levels[k].b1);
        if (k > 0)
            QVERIFY(levels[k].digits > levels[k - 1].digits && levels[k].b1 > levels[k - 1].b1 &&
                    levels[k].curves > levels[k - 1].curves);
    }
}

QTEST_APPLESS_MAIN(TestFactorMethods)
#include "tst_factor_methods.moc"
