// Progress: shares reported into the caller's thousandths, stages nested
// into parts of the bar, and cancellation seen through every copy.
#include "numtheory/progress.h"

#include <QTest>

using numtheory::Cancelled;
using numtheory::Progress;

class TestProgress : public QObject
{
    Q_OBJECT

private slots:
    void reportsShares_data();
    void reportsShares();
    void cancellationReachesEveryStage();
    void defaultProgressIsInert();
};

void TestProgress::reportsShares_data()
{
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<double>("done");
    QTest::addColumn<int>("permille");

    // The columns give a stage from–to of the bar, the share done within it, and the expected
    // thousandths.
    QTest::newRow("whole bar") << 0.0 << 1.0 << 0.5 << 500;
    QTest::newRow("whole bar, clamped above") << 0.0 << 1.0 << 1.5 << 1000;
    QTest::newRow("whole bar, clamped below") << 0.0 << 1.0 << -0.5 << 0;
    QTest::newRow("stage start") << 0.2 << 0.6 << 0.0 << 200;
    // 0.2 + 0.5·(0.6 − 0.2) = 0.4, so 400.
    QTest::newRow("stage middle") << 0.2 << 0.6 << 0.5 << 400;
    QTest::newRow("stage end") << 0.2 << 0.6 << 1.0 << 600;
    // The share is cut to 1 before it is mapped: 0.6 and not 0.2 + 3·0.4 = 1.4.
    QTest::newRow("stage past its end stays inside") << 0.2 << 0.6 << 3.0 << 600;
}

void TestProgress::reportsShares()
{
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(double, done);
    QFETCH(int, permille);
    std::atomic<bool> cancel{false};
    // No row expects −1, so a report that wrote nothing fails even where 0 is due.
    std::atomic<int> bar{-1};
    const Progress whole(&cancel, &bar);
    whole.part(from, to).report(done);
    QCOMPARE(bar.load(), permille);
}

void TestProgress::cancellationReachesEveryStage()
{
    std::atomic<bool> cancel{false};
    std::atomic<int> bar{0};
    const Progress whole(&cancel, &bar);
    // A stage of a stage: the second half of the first half.
    const Progress inner = whole.part(0.0, 0.5).part(0.5, 1.0);
    // The inner stage covers 0.25 to 0.5 of the bar, and its middle is 0.375.
    inner.report(0.5);
    QCOMPARE(bar.load(), 375);

    // Must return quietly while the flag is down.
    inner.check();
    // Raised after the stages were made, so they must read the caller's flag and not a copy taken
    // earlier.
    cancel = true;
    QVERIFY(inner.cancelled());
    QVERIFY_THROWS_EXCEPTION(Cancelled, inner.step(0.9));
}

void TestProgress::defaultProgressIsInert()
{
    const Progress none;
    // With neither flag nor bar given, step has nowhere to report and nothing to throw.
    none.part(0.1, 0.2).step(0.5);
    QVERIFY(!none.cancelled());
}

QTEST_GUILESS_MAIN(TestProgress)
#include "tst_progress.moc"
