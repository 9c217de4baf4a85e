// How far the windows' estimates can be trusted: each modelled example's
// window is driven as a student drives it (offscreen), on a fresh
// calibration, over a table of sizes; for each size the estimate the window
// would show before the run is set against the run's time, from Вычислить
// to the shown result. Every size is predicted from the calibration alone
// (the settings are put back to it before each one), so that no run teaches
// the next.
//   bench_estimate [EXAMPLE...]   (2 6 7 9 12; none: all)
//   BIG=1 adds the longest sizes (70-digit factoring, π(10¹¹)).
// Prints a row per size, then the share within a factor 2 and the worst
// ratio, per example and in all. A run the window called "быстрее десятой
// доли секунды" that took less than 0,1 s counts as right (and not in the
// worst ratio): the label said what the student needed. Run it pinned (taskset -c 0,1) for a
// two-core computer.
#include "estimate.h"
#include "examplewindow.h"

#include "../examples/12/fermatwindow.h"
#include "../examples/2/multiplywindow.h"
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
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gmpxx.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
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

    Example six{"6", example6::makeWindow, {}};
    std::vector<int> lengths{30, 40, 50, 56, 60, 64};
    if (big)
        lengths.push_back(70);
    for (const int digits : lengths)
        six.cases.push_back({QString("p·q, %1 цифр").arg(digits), [digits](QWidget *w) {
                                 set(w, "numberEdit", hardProduct(digits, 7 + unsigned(digits)));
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

    int total = 0, within = 0;
    double worstAll = 1;
    std::printf("%-4s %-32s %12s %12s %8s\n", "пр.", "размер", "оценка, с", "факт, с", "факт/оц.");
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
            std::printf("%-4s калибровка: %.2f с\n", qPrintable(example.number), double(clock.elapsed()) / 1000);
        }
        QMap<QString, QVariant> calibration;
        {
            QSettings s = estimates();
            for (const QString &key : s.allKeys())
                calibration[key] = s.value(key);
        }
        int n = 0, ok = 0;
        double worst = 1;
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
            const double ratio = predicted > 0 ? actual / predicted : 0;
            const double off = ratio > 0 ? std::max(ratio, 1 / ratio) : INFINITY;
            // Below 0,05 s the window says "быстрее десятой доли секунды",
            // which a run under 0,1 s bears out whatever the ratio.
            const bool instant = predicted > 0 && predicted < 0.05 && actual < 0.1;
            ++n;
            ok += off <= 2 || instant;
            if (!instant)
                worst = std::max(worst, off);
            std::printf("%-4s %-32s %12.3f %12.3f %8.2f%s%s\n", qPrintable(example.number),
                        qPrintable(c.label), predicted, actual, ratio, instant ? "  (< 0,1 с)" : "",
                        window->status() == frame::ExampleWindow::Status::Done ? "" : "  (не готово)");
            std::fflush(stdout);
        }
        std::printf("%-4s в пределах 2×: %d из %d, худшее отклонение %.2f×\n\n", qPrintable(example.number),
                    ok, n, worst);
        total += n;
        within += ok;
        worstAll = std::max(worstAll, worst);
    }
    std::printf("всего в пределах 2×: %d из %d (%.0f %%), худшее отклонение %.2f×\n", within, total,
                total ? 100.0 * within / total : 0.0, worstAll);
    return 0;
}
