// Each example with its heaviest input within its limits, run as a separate
// process under a fault: an address-space cap of a few hundred megabytes,
// thread starts that all fail, or thread starts from the window's worker
// that fail (the library's own threads). The run must end with
// a result or a message in the window, and the window must still answer (a
// timer fires, Вычислить works again); nothing may abort or freeze. The
// child prints its peak memory, so that a run gives each example's figure.
#include "numtheory/memory.h"
#include "threadfault.h"
#include "windowtest.h"

#include "bezoutwindow.h"
#include "canonicalwindow.h"
#include "divisionwindow.h"
#include "factorwindow.h"
#include "fermatwindow.h"
#include "fibonacciwindow.h"
#include "fractionwindow.h"
#include "gcdwindow.h"
#include "modularwindow.h"
#include "multiplywindow.h"
#include "radixwindow.h"
#include "sievewindow.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRadioButton>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

#include <sys/resource.h>

using frame::ExampleWindow;
using Status = ExampleWindow::Status;

namespace {

// The cap on the child's address space.
constexpr rlim_t kCapBytes = rlim_t(400) << 20;
// How long a heavy run may go on before the child presses Отмена.
constexpr int kRunMs = 6000;

void set(ExampleWindow &w, const char *field, const QString &text)
{
    windowtest::child<QLineEdit>(&w, field)->setText(text);
}

struct Example
{
    int number;
    ExampleWindow *(*make)(QWidget *);
    std::function<void(ExampleWindow &)> heaviest; // the largest input the fields take
};

const std::vector<Example> &examples()
{
    using windowtest::randomDigits;
    static const std::vector<Example> all = {
        {1, example1::makeWindow,
         [](ExampleWindow &w) {
             set(w, "xEdit", randomDigits(99000, 1) + "/" + randomDigits(99000, 2));
             set(w, "yEdit", randomDigits(99000, 3) + "/" + randomDigits(99000, 4));
         }},
        {2, example2::makeWindow,
         [](ExampleWindow &w) {
             set(w, "aEdit", randomDigits(1'000'000, 1));
             set(w, "bEdit", randomDigits(1'000'000, 2));
         }},
        {3, example3::makeWindow, [](ExampleWindow &w) { set(w, "pairsEdit", "15"); }},
        {4, example4::makeWindow,
         [](ExampleWindow &w) {
             set(w, "aEdit", randomDigits(100000, 7));
             set(w, "bEdit", randomDigits(50000, 8));
         }},
        {5, example5::makeWindow,
         [](ExampleWindow &w) {
             set(w, "aEdit", randomDigits(100000, 5));
             set(w, "bEdit", randomDigits(100000, 6));
         }},
        {6, example6::makeWindow,
         [](ExampleWindow &w) {
             set(w, "numberEdit", randomDigits(1000, 6));
             windowtest::child<QComboBox>(&w, "depthCombo")->setCurrentIndex(4);
         }},
        {7, example7::makeWindow,
         [](ExampleWindow &w) {
             windowtest::child<QComboBox>(&w, "modeCombo")->setCurrentIndex(1);
             set(w, "nEdit", "1000000000000");
             set(w, "threadsEdit", "256");
         }},
        {8, example8::makeWindow,
         [](ExampleWindow &w) {
             QStringList numbers;
             for (quint32 seed = 1; seed <= 10; ++seed)
                 numbers << randomDigits(40, seed);
             set(w, "numbersEdit", numbers.join(", "));
         }},
        {9, example9::makeWindow, [](ExampleWindow &w) { set(w, "indexEdit", "10000000"); }},
        {10, example10::makeWindow,
         [](ExampleWindow &w) {
             set(w, "numberEdit", randomDigits(1'000'000, 5));
             set(w, "toEdit", "36");
         }},
        {11, example11::makeWindow,
         [](ExampleWindow &w) {
             set(w, "mEdit", randomDigits(10000, 9));
             set(w, "aEdit", randomDigits(10000, 10));
             set(w, "bEdit", randomDigits(10000, 12));
             set(w, "kEdit", randomDigits(10000, 11));
         }},
        {12, example12::makeWindow,
         [](ExampleWindow &w) {
             set(w, "numberEdit", randomDigits(1000, 12));
             set(w, "limitEdit", "1000000000");
         }},
    };
    return all;
}

// Waits for runFinished up to ms; false when it did not come.
bool waitForEnd(QSignalSpy &finished, int ms)
{
    return !finished.isEmpty() || finished.wait(ms);
}

// The child: one example under one fault. Exit status 0 when the run ended
// and the window answered afterwards; what it showed goes to stdout.
int runChild(int argc, char **argv, int number, const QString &fault)
{
    if (fault == "memory") {
        const rlimit cap{kCapBytes, kCapBytes};
        setrlimit(RLIMIT_AS, &cap);
    }
    // As the examples' main does.
    numtheory::fitAllocatorToAddressLimit();
    numtheory::useReservedMemoryForGmp();
    QApplication app(argc, argv);
    const Example *example = nullptr;
    for (const Example &e : examples())
        if (e.number == number)
            example = &e;
    if (!example)
        return 2;
    std::unique_ptr<ExampleWindow> window(windowtest::open(example->make(nullptr)));
    if (!window)
        return 2;
    example->heaviest(*window);
    if (fault == "threads") {
        // Qt 6.4's painting pool waits for good on a thread it could not
        // start; its threads are started here, before every start fails
        // (they stay for 30 s idle), so that what is tested is ours.
        // Fills long enough per segment that every pooled thread is busy
        // at once, so that the pool starts as many as it ever will.
        QImage image(3000, 3000, QImage::Format_RGBA8888);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 8; ++i)
            painter.fillRect(QRectF(0.5, 0.5, 2990, 2990), QColor(10, 20, 30, 100));
        painter.end();
        // Even so, on a busy machine the pool may have started fewer threads
        // than a later paint event wants, and then waits in it for good
        // (QRasterPaintEngine in QSemaphore::acquire): no painting while
        // every start fails, so that what is tested is the window's own
        // answer to a thread that did not start.
        window->setUpdatesEnabled(false);

        threadStartsLeft.store(0);
    } else if (fault == "library threads")
        failWorkerThreadStarts.store(true);

    QSignalSpy finished(window.get(), &ExampleWindow::runFinished);
    window->compute();
    if (!waitForEnd(finished, kRunMs)) {
        window->cancel();
        if (!waitForEnd(finished, 3000)) {
            std::printf("froze: no end 3 s after Отмена\n");
            return 3;
        }
    }
    std::printf("status %d: %s\n", int(window->status()), qPrintable(window->errorText()));

    // Still answering: the event loop runs, and a second press of
    // Вычислить ends too (at once when it is refused again).
    bool fired = false;
    QTimer::singleShot(10, [&] { fired = true; });
    if (!QTest::qWaitFor([&] { return fired; }, 5000) || window->isRunning()) {
        std::printf("froze: the window does not answer\n");
        return 3;
    }
    finished.clear();
    window->compute();
    if (!waitForEnd(finished, 500)) {
        window->cancel();
        if (!waitForEnd(finished, 3000)) {
            std::printf("froze: the second run does not end\n");
            return 3;
        }
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak %ld MB\n", usage.ru_maxrss / 1024);
    return 0;
}

} // namespace

class TestFaults : public QObject
{
    Q_OBJECT

private slots:
    void endsWithAMessage_data();
    void endsWithAMessage();
};

void TestFaults::endsWithAMessage_data()
{
    QTest::addColumn<int>("number");
    for (const Example &e : examples())
        QTest::addRow("example %d", e.number) << e.number;
}

void TestFaults::endsWithAMessage()
{
    QFETCH(int, number);
    for (const QString fault : {"memory", "threads", "library threads"}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::MergedChannels);
        QElapsedTimer timer;
        timer.start();
        child.start(QCoreApplication::applicationFilePath(),
                    {"--child", QString::number(number), fault});
        QVERIFY(child.waitForStarted());
        const bool ended = child.waitForFinished(40000);
        const QString output = QString::fromLocal8Bit(child.readAll());
        qInfo("example %d, %s (%.1f s): %s", number, qPrintable(fault), timer.elapsed() / 1000.0,
              qPrintable(output.trimmed().right(600)));
        if (!ended) {
            child.kill();
            child.waitForFinished();
            QFAIL(qPrintable(QString("example %1, %2: froze").arg(number).arg(fault)));
        }
        QVERIFY2(child.exitStatus() == QProcess::NormalExit,
                 qPrintable(QString("example %1, %2: crashed").arg(number).arg(fault)));
        QVERIFY2(child.exitCode() == 0,
                 qPrintable(QString("example %1, %2: exit %3").arg(number).arg(fault).arg(child.exitCode())));
        QVERIFY2(output.contains("status "), qPrintable(output));
    }
}

int main(int argc, char **argv)
{
    if (argc >= 4 && qstrcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, std::atoi(argv[2]), QString::fromLocal8Bit(argv[3]));
    QCoreApplication app(argc, argv);
    TestFaults test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_faults.moc"
