// How far the windows' estimates can be trusted: each modelled example's
// window is driven as a student drives it (offscreen), on a fresh
// calibration, over a table of sizes; for each size the estimate the window
// would show before the run is set against the run's time, from Вычислить
// to the shown result. Every size is predicted from the calibration alone
// (the settings are put back to it before each one), so that no run teaches
// the next.
//   bench_estimate [EXAMPLE...]   (1 2 3 4 5 6 7 9 10 11 12; none: all)
//   Example 6's rows past 100 digits state bounds (every curve of ECM's
//   schedule), met when no divisor is found, as with these products.
//   BIG=1 adds the longest sizes (70-digit factoring, π(10¹¹)); FIRST=1
//   makes one run of the smallest size after the calibration, as the first
//   press of a student, which teaches the estimates the window's own part.
// Prints a row per size with two times: the whole wait, from Вычислить to
// the shown result, and the job's own time that the result states (what
// the calibration measures and a run refines); then the share within a
// factor 2 and the worst ratio of each, per example and in all. A run the
// window called "быстрее десятой доли секунды" that took less than 0,1 s
// counts as right (and not in the worst ratio): the label said what the
// student needed. Run it pinned (taskset -c 0,1) for a
// two-core computer.
#include "estimate.h"
#include "examplewindow.h"
#include "random.h"

#include "../examples/1/fractionwindow.h"
#include "../examples/10/radixwindow.h"
#include "../examples/11/modularwindow.h"
#include "../examples/12/fermatwindow.h"
#include "../examples/2/multiplywindow.h"
#include "../examples/3/gcdwindow.h"
#include "../examples/4/divisionwindow.h"
#include "../examples/5/bezoutwindow.h"
#include "../examples/6/factorwindow.h"
#include "../examples/7/sievewindow.h"
#include "../examples/9/fibonacciwindow.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gmpxx.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <tuple>
#include <memory>
#include <vector>

namespace {

struct Case
{
    QString label;
    std::function<void(QWidget *)> fill; // puts the inputs into the window
};

struct Example
{
    QString number;
    frame::ExampleWindow *(*make)(QWidget *);
    std::vector<Case> cases;
};

void set(QWidget *w, const char *name, const QString &text)
{
    w->findChild<QLineEdit *>(name)->setText(text);
}

// A product of two primes of digits/2 digits each, with exactly `digits` digits.
QString hardProduct(int digits, unsigned long seed)
{
    gmp_randclass random(gmp_randinit_default);
    random.seed(seed);
    mpz_class low, n;
    mpz_ui_pow_ui(low.get_mpz_t(), 10, unsigned(digits / 2 - 1));
    do {
        mpz_class p = low + random.get_z_range(9 * low), q = low + random.get_z_range(9 * low);
        mpz_nextprime(p.get_mpz_t(), p.get_mpz_t());
        mpz_nextprime(q.get_mpz_t(), q.get_mpz_t());
        n = p * q;
    } while (n.get_str().size() != std::size_t(digits));
    return QString::fromStdString(n.get_str());
}

QString primeOfDigits(int digits)
{
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, unsigned(digits - 1));
    mpz_nextprime(p.get_mpz_t(), p.get_mpz_t());
    return QString::fromStdString(p.get_str());
}

std::vector<Example> examples(bool big)
{
    std::vector<Example> out;
    Example two{"2", example2::makeWindow, {}};
    for (const int digits : {1000, 10000, 50000, 100000, 200000, 400000, 1000000})
        two.cases.push_back({QString("%1 × %1 цифр").arg(digits), [digits](QWidget *w) {
                                 w->findChild<QRadioButton *>("generatedRadio")->setChecked(true);
                                 set(w, "aDigitsEdit", QString::number(digits));
                                 set(w, "bDigitsEdit", QString::number(digits));
                             }});
    out.push_back(two);

    Example three{"3", example3::makeWindow, {}};
    for (const auto &[largest, limit] : std::vector<std::pair<int, int>>{
             {0, 1000}, {0, 1000000}, {2, 1000000}, {3, 100000}, {4, 1000}, {4, 1000000}})
        three.cases.push_back({QString("до %1 бит, предел %2").arg(2048 << largest).arg(limit),
                               [largest, limit](QWidget *w) {
                                   w->findChild<QComboBox *>("maxBitsCombo")->setCurrentIndex(largest);
                                   set(w, "limitEdit", QString::number(limit));
                               }});
    out.push_back(three);

    // Random operands: the extended Euclidean algorithm takes its usual
    // number of steps.
    // Sums of random fractions: the denominators' part prime to 10 is too
    // long to split, the expansion runs its 10 000 digits; the last rows have
    // long numerators over short denominators.
    Example one{"1", example1::makeWindow, {}};
    for (const auto &[numerator, denominator] : std::vector<std::pair<int, int>>{
             {1000, 1000}, {5000, 5000}, {10000, 10000}, {30000, 30000}, {60000, 60000},
             {100000, 100000}, {100000, 10}, {100000, 1000}})
        one.cases.push_back({QString("сумма дробей %1/%2 цифр").arg(numerator).arg(denominator),
                             [numerator, denominator](QWidget *w) {
                                 const auto fraction = [&] {
                                     return QString::fromStdString(
                                         frame::randomDigits(std::size_t(numerator)).get_str() + "/" +
                                         frame::randomDigits(std::size_t(denominator)).get_str());
                                 };
                                 set(w, "xEdit", fraction());
                                 set(w, "yEdit", fraction());
                             }});
    out.push_back(one);

    // Dividends over 40 digits: the long division as a table of steps.
    Example four{"4", example4::makeWindow, {}};
    for (const auto &[a, b] : std::vector<std::pair<int, int>>{
             {20000, 10000}, {40000, 20000}, {60000, 30000}, {100000, 50000}, {100000, 10000},
             {100000, 90000}, {100000, 1000}, {100000, 100}, {50000, 50000}})
        four.cases.push_back({QString("%1 на %2 цифр").arg(a).arg(b), [a, b](QWidget *w) {
                                  set(w, "aEdit", QString::fromStdString(frame::randomDigits(std::size_t(a)).get_str()));
                                  set(w, "bEdit", QString::fromStdString(frame::randomDigits(std::size_t(b)).get_str()));
                              }});
    out.push_back(four);

    Example five{"5", example5::makeWindow, {}};
    for (const auto &[a, b] : std::vector<std::pair<int, int>>{
             {3000, 3000}, {10000, 10000}, {20000, 20000}, {40000, 40000}, {70000, 70000},
             {100000, 100000}, {100000, 1000}, {100000, 30000}})
        five.cases.push_back({QString("%1 и %2 цифр").arg(a).arg(b), [a, b](QWidget *w) {
                                  set(w, "aEdit", QString::fromStdString(frame::randomDigits(std::size_t(a)).get_str()));
                                  set(w, "bEdit", QString::fromStdString(frame::randomDigits(std::size_t(b)).get_str()));
                              }});
    out.push_back(five);

    Example six{"6", example6::makeWindow, {}};
    std::vector<int> lengths{30, 40, 50, 56, 60, 64};
    if (big)
        lengths.push_back(70);
    for (const int digits : lengths)
        six.cases.push_back({QString("p·q, %1 цифр").arg(digits), [digits](QWidget *w) {
                                 set(w, "numberEdit", hardProduct(digits, 7 + unsigned(digits)));
                             }});
    // Past the sieve: two primes longer than ECM's depth, so that the whole
    // schedule of curves runs (depth 20 digits, or 25 on the shorter ones).
    for (const auto &[digits, depth] : std::vector<std::pair<int, int>>{
             {110, 0}, {200, 0}, {400, 0}, {1000, 0}, {110, 1}, {250, 1}})
        six.cases.push_back({QString("p·q, %1 цифр, ECM до %2").arg(digits).arg(depth == 0 ? 20 : 25),
                             [digits, depth](QWidget *w) {
                                 w->findChild<QComboBox *>("depthCombo")->setCurrentIndex(depth);
                                 set(w, "numberEdit", hardProduct(digits, 5 + unsigned(digits)));
                             }});
    out.push_back(six);

    Example seven{"7", example7::makeWindow, {}};
    std::vector<double> bounds{1e7, 1e8, 1e9, 1e10, 3e10};
    if (big)
        bounds.push_back(1e11);
    for (const double n : bounds)
        seven.cases.push_back({QString("π(%1)").arg(n, 0, 'g', 3), [n](QWidget *w) {
                                   w->findChild<QComboBox *>("modeCombo")->setCurrentIndex(1);
                                   set(w, "nEdit", QString::number(qint64(n)));
                               }});
    out.push_back(seven);

    Example nine{"9", example9::makeWindow, {}};
    for (const int index : {30000, 100000, 300000, 1000000, 3000000, 10000000})
        nine.cases.push_back({QString("F(%1)").arg(index), [index](QWidget *w) {
                                  set(w, "countEdit", "10");
                                  set(w, "indexEdit", QString::number(index));
                              }});
    for (const int count : {2000, 5000, 10000})
        nine.cases.push_back({QString("таблица %1").arg(count), [count](QWidget *w) {
                                  set(w, "countEdit", QString::number(count));
                                  set(w, "indexEdit", "10");
                              }});
    out.push_back(nine);

    Example ten{"10", example10::makeWindow, {}};
    for (const int digits : {3000, 30000, 100000, 300000, 1000000})
        ten.cases.push_back({QString("%1 цифр, 10 → 16").arg(digits), [digits](QWidget *w) {
                                 set(w, "fromEdit", "10");
                                 set(w, "toEdit", "16");
                                 mpz_class n;
                                 mpz_ui_pow_ui(n.get_mpz_t(), 7, unsigned(double(digits) / std::log10(7.0)));
                                 set(w, "numberEdit", QString::fromStdString(n.get_str()));
                             }});
    // Fractions: the digits after the comma, from base p to base q.
    for (const auto &[from, to, digits, period] : std::vector<std::tuple<int, int, int, int>>{
             {10, 16, 3000, 0}, {10, 16, 30000, 0}, {10, 16, 300000, 0}, {10, 16, 999000, 0},
             {10, 3, 999000, 0}, {2, 10, 999000, 0}, {36, 10, 300000, 0}, {10, 16, 30000, 30}})
        ten.cases.push_back({QString("0,%1 цифр%2, %3 → %4")
                                 .arg(digits)
                                 .arg(period ? QString("(%1)").arg(period) : QString())
                                 .arg(from)
                                 .arg(to),
                             [from, to, digits, period](QWidget *w) {
                                 set(w, "fromEdit", QString::number(from));
                                 set(w, "toEdit", QString::number(to));
                                 gmp_randclass random(gmp_randinit_default);
                                 random.seed(unsigned(digits + from));
                                 std::string text = "0,";
                                 for (int i = 0; i < digits + period; ++i) {
                                     if (i == digits)
                                         text += '(';
                                     text += "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[mpz_class(random.get_z_range(from)).get_ui()];
                                 }
                                 text += period ? ")" : "";
                                 if (!period)
                                     text.back() = '1';
                                 set(w, "numberEdit", QString::fromStdString(text));
                             }});
    out.push_back(ten);

    Example eleven{"11", example11::makeWindow, {}};
    for (const int digits : {30, 40, 50, 56, 60})
        eleven.cases.push_back({QString("φ(p·q), %1 цифр").arg(digits), [digits](QWidget *w) {
                                    set(w, "mEdit", hardProduct(digits, 11 + unsigned(digits)));
                                }});
    for (const int digits : {1000, 2000, 4000, 8000})
        eleven.cases.push_back({QString("a^k, m = 2^n, %1 цифр").arg(digits), [digits](QWidget *w) {
                                    mpz_class m;
                                    mpz_ui_pow_ui(m.get_mpz_t(), 2, unsigned(digits / std::log10(2.0)));
                                    set(w, "mEdit", QString::fromStdString(m.get_str()));
                                    set(w, "aEdit", QString(digits - 1, '7'));
                                    set(w, "kEdit", QString(digits, '3'));
                                }});
    out.push_back(eleven);

    Example twelve{"12", example12::makeWindow, {}};
    for (const auto &[digits, limit] : std::vector<std::pair<int, int>>{
             {20, 100000}, {20, 1000000}, {20, 10000000}, {20, 50000000}, {300, 1000000}, {1000, 1000000}})
        twelve.cases.push_back({QString("простое %1 цифр, %2 шагов").arg(digits).arg(limit),
                                [digits, limit](QWidget *w) {
                                    set(w, "numberEdit", primeOfDigits(digits));
                                    set(w, "limitEdit", QString::number(limit));
                                }});
    out.push_back(twelve);
    return out;
}

// The job's own time, as the result states it ("Время вычисления: 1,23 с.").
double jobSeconds(const QString &result)
{
    static const QRegularExpression re(QStringLiteral("Время вычисления: ([\\d,]+)[\\s\\x{00A0}](нс|мкс|мс|с)\\."));
    const QRegularExpressionMatch m = re.match(result);
    if (!m.hasMatch())
        return 0;
    const double value = QString(m.captured(1)).replace(',', '.').toDouble();
    const QString unit = m.captured(2);
    return value * (unit == "нс" ? 1e-9 : unit == "мкс" ? 1e-6 : unit == "мс" ? 1e-3 : 1.0);
}

// A row is right when the estimate is within a factor 2 of the time, or
// when the window said "быстрее десятой доли секунды" (below 0,05 s) and
// the run took less than 0,1 s; `off` is the factor, or 1 for such a row.
struct Score
{
    int n = 0, ok = 0;
    double worst = 1;
    double add(double predicted, double actual)
    {
        const double ratio = predicted > 0 ? actual / predicted : INFINITY;
        const bool instant = predicted > 0 && predicted < 0.05 && actual < 0.1;
        const double off = instant ? 1 : std::max(ratio, 1 / ratio);
        ++n;
        ok += off <= 2;
        worst = std::max(worst, off);
        return ratio;
    }
    void merge(const Score &s)
    {
        n += s.n;
        ok += s.ok;
        worst = std::max(worst, s.worst);
    }
    QString text() const
    {
        return QString("%1 из %2 (%3 %), худшее %4×")
            .arg(ok)
            .arg(n)
            .arg(n ? 100 * ok / n : 0)
            .arg(worst, 0, 'f', 2);
    }
};

QSettings estimates()
{
    return QSettings(QSettings::UserScope, "dorvenal", "estimates");
}

// The estimate the window holds for its inputs, once its calibration is done.
double estimateOf(frame::ExampleWindow *window)
{
    auto *label = window->findChild<QLabel *>("estimateLabel");
    auto *estimator = window->findChild<frame::CostEstimator *>();
    if (!label || !estimator)
        return 0;
    QTest::qWait(400); // the pause after typing
    for (int i = 0; i < 200 && label->text().startsWith("Оцениваю"); ++i)
        QTest::qWait(50);
    return estimator->predict();
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // A fresh calibration: the settings live in a folder of their own.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    QApplication app(argc, argv);
    QStringList wanted = app.arguments().mid(1);
    const bool big = qEnvironmentVariableIntValue("BIG") != 0;
    const bool first = qEnvironmentVariableIntValue("FIRST") != 0;

    Score wallAll, jobAll;
    std::printf("%-4s %-30s %10s %10s %8s %10s %8s\n", "пр.", "размер", "оценка, с", "всё, с",
                "всё/оц.", "счёт, с", "счёт/оц.");
    for (const Example &example : examples(big)) {
        if (!wanted.isEmpty() && !wanted.contains(example.number))
            continue;
        estimates().clear();
        // The calibration, as the first window on a new computer makes it.
        {
            std::unique_ptr<frame::ExampleWindow> window(example.make(nullptr));
            example.cases.front().fill(window.get());
            QElapsedTimer clock;
            clock.start();
            estimateOf(window.get());
            std::printf("%-4s калибровка (с паузой после ввода 0,3 с): %.2f с\n",
                        qPrintable(example.number), double(clock.elapsed()) / 1000);
            if (first) {
                // The student's first press, on the smallest size: it teaches
                // the estimates the window's own part of a run.
                QSignalSpy finished(window.get(), &frame::ExampleWindow::runFinished);
                window->show();
                window->compute();
                if (finished.isEmpty())
                    finished.wait(600000);
            }
        }
        QMap<QString, QVariant> calibration;
        {
            QSettings s = estimates();
            for (const QString &key : s.allKeys())
                calibration[key] = s.value(key);
        }
        Score wall, job;
        for (const Case &c : example.cases) {
            {
                QSettings s = estimates();
                s.clear();
                for (auto it = calibration.cbegin(); it != calibration.cend(); ++it)
                    s.setValue(it.key(), it.value());
            }
            std::unique_ptr<frame::ExampleWindow> window(example.make(nullptr));
            window->show();
            c.fill(window.get());
            const double predicted = estimateOf(window.get());
            QSignalSpy finished(window.get(), &frame::ExampleWindow::runFinished);
            QElapsedTimer clock;
            clock.start();
            window->compute();
            if (finished.isEmpty())
                finished.wait(600000);
            const double actual = double(clock.nsecsElapsed()) / 1e9;
            const double computed = jobSeconds(window->resultText());
            const double wallRatio = wall.add(predicted, actual);
            const double jobRatio = job.add(predicted, computed);
            std::printf("%-4s %-30s %10.3f %10.3f %8.2f %10.3f %8.2f%s\n", qPrintable(example.number),
                        qPrintable(c.label), predicted, actual, wallRatio, computed, jobRatio,
                        window->status() == frame::ExampleWindow::Status::Done ? "" : "  (не готово)");
            std::fflush(stdout);
        }
        std::printf("%-4s в пределах 2×: всё — %s; счёт — %s\n\n", qPrintable(example.number),
                    qPrintable(wall.text()), qPrintable(job.text()));
        wallAll.merge(wall);
        jobAll.merge(job);
    }
    std::printf("всего в пределах 2×: всё (от «Вычислить» до показанного ответа) — %s\n",
                qPrintable(wallAll.text()));
    std::printf("                     счёт (время вычисления из ответа) — %s\n", qPrintable(jobAll.text()));
    return 0;
}
