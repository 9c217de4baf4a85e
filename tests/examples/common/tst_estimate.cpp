// Tests of the cost estimates: the fit of a growth law's constant, the time
// left during a run, the rounded texts, and the estimate a window shows under
// its inputs as the student types, calibrated, refined by a run and kept in
// the settings.
#include "estimate.h"
#include "factorcost.h"
#include "memorymodel.h"
#include "examplewindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

using frame::CostFit;
using frame::CostQuery;
using frame::CostSample;
using frame::CostTerm;

namespace {

// The settings of every estimator, cleared between the tests.
void clearSettings()
{
    QSettings(QSettings::UserScope, "dorvenal", "estimates").clear();
}

// A window whose job sleeps n milliseconds (n typed in its one field), with
// a cost model t = c·n whose calibration claims 2 ms for n = 1.
struct SleepingWindow
{
    frame::ExampleWindow window{"Сон", "<p>Спит.</p>"};
    QLineEdit *edit = new QLineEdit("1500");
    std::shared_ptr<std::atomic<int>> calibrations = std::make_shared<std::atomic<int>>(0);

    SleepingWindow()
    {
        auto *inputs = new QWidget;
        (new QVBoxLayout(inputs))->addWidget(edit);
        window.setInputs(inputs);
        window.setCostModel(frame::CostModel{
            [this]() -> std::optional<CostQuery> {
                bool ok = false;
                const double n = edit->text().toDouble(&ok);
                if (!ok || n <= 0)
                    return std::nullopt;
                return CostQuery{{CostTerm{"test/sleep", n}}, {}, {}};
            },
            [count = calibrations](const CostQuery &) {
                ++*count;
                return QList<std::pair<QString, CostSample>>{{"test/sleep", {1, 0.002}}};
            }});
        // A kilobyte for each millisecond: the label's memory is the memory
        // model's, beyond the run's fixed part.
        window.setMemoryModel(frame::countModel(edit, 1000, "сон", "%1 мс"));
        window.setPrepare([this] {
            const int ms = edit->text().toInt();
            return frame::Job([ms](const numtheory::Progress &progress) {
                // Until a deadline, not in counted naps: a nap of 10 ms takes
                // a whole timer tick on Windows (15.6 ms).
                const auto start = std::chrono::steady_clock::now();
                const auto end = start + std::chrono::milliseconds(ms);
                for (auto now = start; now < end; now = std::chrono::steady_clock::now()) {
                    progress.report(std::chrono::duration<double>(now - start).count() * 1000 / ms);
                    progress.check();
                    std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                        end - now, std::chrono::milliseconds(10)));
                }
                return frame::Result{"<p>ok</p>", "ok", {}, {}};
            });
        });
        window.show();
    }

    QLabel *label() const { return window.findChild<QLabel *>("estimateLabel"); }
};

} // namespace

class TestEstimate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { clearSettings(); }

    void fitRecoversTheLaw();
    void fitFollowsTheSamplesNearTheQuery();
    void fitIgnoresBadSamplesAndKeepsTheNewest();
    void predictionNeedsEveryTerm();
    void remaining_data();
    void remaining();
    void roughTexts_data();
    void roughTexts();
    void factoringCostByPart_data();
    void factoringCostByPart();
    void curvesCostGrowsWithSizeAndDepth();

    void windowShowsEstimateAfterCalibration();
    void finishedRunRefinesAndIsKept();
    void noModelNoText();
    void progressShowsElapsedAndLeft();
    void longRunSaysSoAtItsStart();
};

void TestEstimate::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestEstimate::fitRecoversTheLaw()
{
    // Samples on an exact law t = 3·10⁻⁹·w: any work gets the law's time.
    CostFit fit({{1e3, 3e-6}, {1e5, 3e-4}});
    for (const double work : {1.0, 1e4, 1e9})
        QVERIFY(std::abs(fit.seconds(work) / (3e-9 * work) - 1) < 1e-9);
    QCOMPARE(CostFit().seconds(1e6), 0.0);
}

void TestEstimate::fitFollowsTheSamplesNearTheQuery()
{
    // The constant was 1 at small sizes and 2 at large ones (a cache that
    // stopped holding the data): each end follows its own samples.
    CostFit fit({{1e3, 1e3}, {1e8, 2e8}});
    const double small = fit.seconds(1e3) / 1e3, large = fit.seconds(1e8) / 1e8;
    QVERIFY2(small < 1.1, qPrintable(QString::number(small)));
    QVERIFY2(large > 1.8, qPrintable(QString::number(large)));
    const double mid = std::pow(10.0, 5.5);
    const double middle = fit.seconds(mid) / mid;
    QVERIFY(middle > 1.35 && middle < 1.5); // the geometric mean, √2
}

void TestEstimate::fitIgnoresBadSamplesAndKeepsTheNewest()
{
    CostFit fit;
    fit.add({0, 1});
    fit.add({1, 0});
    fit.add({1, std::nan("")});
    QVERIFY(fit.empty());
    for (int i = 0; i < frame::kKeepSamples + 5; ++i)
        fit.add({1, i < 5 ? 100.0 : 1.0});
    QCOMPARE(fit.samples().size(), frame::kKeepSamples);
    QCOMPARE(fit.seconds(1), 1.0); // the five old ones are gone
}

void TestEstimate::predictionNeedsEveryTerm()
{
    const CostFit a({{1, 1}}), b({{1, 2}});
    auto fits = [&](const QString &key) -> const CostFit * {
        return key == "a" ? &a : key == "b" ? &b : nullptr;
    };
    CostQuery query{{CostTerm{"a", 3}, CostTerm{"b", 5}}, {}, {}};
    QCOMPARE(frame::predictSeconds(query, fits).value_or(-1), 13.0);
    query.combine = [](const QList<double> &t) { return std::max(t[0], t[1]); };
    QCOMPARE(frame::predictSeconds(query, fits).value_or(-1), 10.0);
    query.terms << CostTerm{"c", 1};
    QVERIFY(!frame::predictSeconds(query, fits));
    QVERIFY(!frame::predictSeconds(CostQuery{}, fits));
}

void TestEstimate::remaining_data()
{
    QTest::addColumn<double>("predicted");
    QTest::addColumn<double>("elapsed");
    QTest::addColumn<double>("fraction");
    QTest::addColumn<double>("left"); // −1: nothing to say
    QTest::newRow("model at the start") << 10.0 << 0.2 << 0.0 << 9.8;
    QTest::newRow("model overrun, no progress") << 10.0 << 12.0 << 0.01 << -1.0;
    QTest::newRow("rate takes over") << 10.0 << 20.0 << 0.5 << 20.0;
    QTest::newRow("blend of both") << 10.0 << 3.0 << 0.15 << 0.5 * 7 + 0.5 * 17;
    QTest::newRow("no model, too early") << 0.0 << 0.8 << 0.5 << -1.0;
    QTest::newRow("no model, rate") << 0.0 << 2.0 << 0.25 << 6.0;
    QTest::newRow("done") << 0.0 << 2.0 << 1.0 << 0.0;
}

void TestEstimate::remaining()
{
    QFETCH(double, predicted);
    QFETCH(double, elapsed);
    QFETCH(double, fraction);
    QFETCH(double, left);
    const std::optional<double> got = frame::remainingSeconds(predicted, elapsed, fraction);
    if (left < 0)
        QVERIFY2(!got, qPrintable(QString::number(got.value_or(0))));
    else
        QVERIFY2(got && std::abs(*got - left) < 1e-9, qPrintable(QString::number(got.value_or(-1))));
}

void TestEstimate::roughTexts_data()
{
    QTest::addColumn<QString>("got");
    QTest::addColumn<QString>("expected");
    const QString s(QChar(0x00A0));
    QTest::newRow("tenths") << frame::roughTime(0.083) << "0,08" + s + "с";
    QTest::newRow("seconds") << frame::roughTime(3.4) << "3" + s + "с";
    QTest::newRow("rounds up") << frame::roughTime(9.7) << "10" + s + "с";
    QTest::newRow("two digits") << frame::roughTime(23.4) << "23" + s + "с";
    QTest::newRow("minutes") << frame::roughTime(150) << "3" + s + "мин";
    QTest::newRow("hours") << frame::roughTime(5400) << "1,5" + s + "ч";
    QTest::newRow("days") << frame::roughTime(86400 * 12) << "12" + s + "сут.";
    QTest::newRow("years") << frame::roughTime(1e9) << "32" + s + "г.";
    QTest::newRow("megabytes") << frame::roughBytes(41.7 * 1024 * 1024) << "42" + s + "МБ";
    QTest::newRow("gigabytes") << frame::roughBytes(1.25 * 1024 * 1024 * 1024) << "1,3" + s + "ГБ";
    QTest::newRow("estimate") << frame::estimateText(3.2, 0) << "≈ 3" + s + "с на этом компьютере";
    QTest::newRow("with memory") << frame::estimateText(3.2, 2e8)
                                 << "≈ 3" + s + "с и 190" + s + "МБ памяти на этом компьютере";
    QTest::newRow("bound") << frame::estimateText(40, 0, "худший случай")
                           << "до ≈ 40" + s + "с на этом компьютере (худший случай)";
    QTest::newRow("instant") << frame::estimateText(0.01, 1000)
                             << "быстрее десятой доли секунды на этом компьютере";
    QTest::newRow("progress") << frame::progressText(375, 4.2, 7.0)
                              << "37 % · прошло 4" + s + "с · осталось ≈ 7" + s + "с";
    QTest::newRow("progress, no estimate") << frame::progressText(0, 0.4, std::nullopt)
                                           << "0 % · прошло 0,4" + s + "с";
}

void TestEstimate::roughTexts()
{
    QFETCH(QString, got);
    QFETCH(QString, expected);
    QCOMPARE(got, expected);
}

namespace {

mpz_class twoPrimes(int digits)
{
    mpz_class p, q;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, unsigned(digits - 1));
    q = 3 * p;
    mpz_nextprime(p.get_mpz_t(), p.get_mpz_t());
    mpz_nextprime(q.get_mpz_t(), q.get_mpz_t());
    return p * q;
}

} // namespace

void TestEstimate::factoringCostByPart_data()
{
    QTest::addColumn<QString>("n");
    QTest::addColumn<bool>("alone");
    QTest::addColumn<unsigned>("ecmDigits");
    QTest::addColumn<QStringList>("keys"); // {"none"}: no query at all
    QTest::addColumn<bool>("bound");
    const QString long_ = QString::fromStdString(twoPrimes(60).get_str());
    QTest::newRow("past the sieve, alone")
        << long_ << true << 25u << QStringList{"6/rho", "6/ecm"} << true;
    QTest::newRow("past the sieve, no depth given") << long_ << true << 0u << QStringList{"none"} << false;
    QTest::newRow("past the sieve, part of a job") << long_ << false << 25u << QStringList{} << false;
    // 40 009 is below trial division's bound: the 100 digits left go to the sieve.
    QTest::newRow("small prime off, sieve")
        << QString::fromStdString(mpz_class(40009 * twoPrimes(50)).get_str()) << true << 25u
        << QStringList{"6/sieve"} << true;
    QTest::newRow("a square past the sieve")
        << QString::fromStdString(mpz_class(twoPrimes(30) * twoPrimes(30)).get_str()) << true
        << 25u << QStringList{"none"} << false;
}

// Which law speaks for a number: by the part left after the small primes.
void TestEstimate::factoringCostByPart()
{
    QFETCH(QString, n);
    QFETCH(bool, alone);
    QFETCH(unsigned, ecmDigits);
    QFETCH(QStringList, keys);
    QFETCH(bool, bound);
    const std::optional<CostQuery> query =
        frame::factorCost(mpz_class(n.toStdString()), "6/sieve",
                          alone ? frame::FactorJob::Alone : frame::FactorJob::PartOfJob, ecmDigits);
    if (keys == QStringList{"none"}) {
        QVERIFY(!query);
        return;
    }
    QVERIFY(query);
    QStringList got;
    for (const CostTerm &term : query->terms) {
        got << term.key;
        QVERIFY(term.work > 0);
    }
    QCOMPARE(got, keys);
    QCOMPARE(!query->condition.isEmpty(), bound);
}

// The curves' bound: more work for a longer part and a deeper search, rho's
// the same whatever the depth, and the depth named in the condition.
void TestEstimate::curvesCostGrowsWithSizeAndDepth()
{
    const CostQuery shallow = frame::ecmCost(120, 20, "6"), deep = frame::ecmCost(120, 25, "6");
    const CostQuery longer = frame::ecmCost(600, 20, "6");
    QCOMPARE(shallow.terms.size(), 2);
    QCOMPARE(shallow.terms[0].work, deep.terms[0].work);
    // Level 25 has B1 = 50 000 and 214 curves against 74 of B1 = 11 000
    // and 30 of 2000 below it: more than ten times the curves' work.
    QVERIFY(deep.terms[1].work > 10 * shallow.terms[1].work);
    QVERIFY(longer.terms[0].work > 4 * shallow.terms[0].work);
    QVERIFY(longer.terms[1].work > 4 * shallow.terms[1].work);
    QVERIFY2(deep.condition.contains("для множителей до 25 цифр"), qPrintable(deep.condition));
    QVERIFY(shallow.condition.contains("для множителей до 20 цифр"));
    // Below 20 limbs a product is schoolbook: four times the limbs, some
    // ten times the work with the call's fixed part.
    QVERIFY(frame::mulWork(1000) > 8 * frame::mulWork(250));
}

void TestEstimate::windowShowsEstimateAfterCalibration()
{
    SleepingWindow w;
    // The first estimate needs the calibration, which runs once.
    const QString s(QChar(0x00A0));
    QTRY_COMPARE(w.label()->text(), "≈ 3" + s + "с и 1,4" + s + "МБ памяти на этом компьютере");
    QCOMPARE(w.calibrations->load(), 1);
    // Typing changes it after a pause; a text the model cannot read empties it.
    QTest::keyClicks(w.edit, "0");
    QTRY_VERIFY(w.label()->text().startsWith("≈ 30" + QString(QChar(0x00A0)) + "с"));
    w.edit->setText("что-то");
    QTRY_VERIFY(w.label()->isHidden());
    QCOMPARE(w.calibrations->load(), 1);
}

void TestEstimate::finishedRunRefinesAndIsKept()
{
    {
        SleepingWindow w;
        QTRY_VERIFY(w.label()->text().startsWith("≈ 3"));
        // The run takes about 0.3 s against the 0,6 s predicted for 300.
        w.edit->setText("300");
        QSignalSpy finished(&w.window, &frame::ExampleWindow::runFinished);
        w.window.compute();
        QVERIFY(finished.wait(10000));
        QCOMPARE(w.window.status(), frame::ExampleWindow::Status::Done);
    }
    // A new window (the next start of the program) reads the refined fit
    // from the settings and calibrates no more; near 300 the run's own
    // constant, 1 ms, counts most.
    SleepingWindow again;
    again.edit->setText("300");
    QTRY_VERIFY(again.label()->isVisible());
    QTRY_VERIFY(again.label()->text().startsWith("≈ 0,3") || again.label()->text().startsWith("≈ 0,4"));
    QCOMPARE(again.calibrations->load(), 0);
}

void TestEstimate::noModelNoText()
{
    SleepingWindow w;
    w.edit->setText("0");
    QTest::qWait(600);
    QVERIFY(w.label()->isHidden());
    QCOMPARE(w.calibrations->load(), 0);
}

void TestEstimate::progressShowsElapsedAndLeft()
{
    SleepingWindow w;
    QTRY_VERIFY(w.label()->text().startsWith("≈ 3"));
    w.window.compute();
    auto *bar = w.window.findChild<QProgressBar *>("progressBar");
    // The whole line is the tooltip; the bar shows it where it fits, else
    // the share and the time left.
    QTRY_VERIFY_WITH_TIMEOUT(bar->toolTip().contains("осталось ≈"), 3000);
    QVERIFY2(bar->toolTip().contains("прошло"), qPrintable(bar->toolTip()));
    QVERIFY2(bar->format().contains("≈"), qPrintable(bar->format()));
    w.window.cancel();
    QTRY_VERIFY(!w.window.isRunning());
    // A cancelled run teaches the fit nothing.
    QSettings settings(QSettings::UserScope, "dorvenal", "estimates");
    QCOMPARE(settings.value(frame::CostEstimator::settingsGroup() + "/test/sleep").toStringList().size(), 1);
}

void TestEstimate::longRunSaysSoAtItsStart()
{
    SleepingWindow w;
    w.edit->setText("60000"); // 2 min by the calibration
    QTRY_VERIFY(w.label()->text().startsWith("≈ 2" + QString(QChar(0x00A0)) + "мин"));
    w.window.compute();
    QVERIFY2(w.label()->text().startsWith("Этот расчёт займёт ≈ 2" + QString(QChar(0x00A0)) + "мин"), qPrintable(w.label()->text()));
    QVERIFY(w.label()->text().contains("«Отмена»"));
    w.window.cancel();
    QTRY_VERIFY(!w.window.isRunning());
    // After the run the estimate is back.
    QTRY_VERIFY(w.label()->text().startsWith("≈ 2" + QString(QChar(0x00A0)) + "мин"));
}

QTEST_MAIN(TestEstimate)
#include "tst_estimate.moc"
