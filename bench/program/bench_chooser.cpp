// The whole path from the user's key in the examples chooser to the start of
// the example it names: the key event, the chooser's change, ComboBox2Change
// (text to 8-bit, the command line, RunExample) and the new program's start,
// which a probe (examples/N.exe) reports through a pipe. Also ComboBox2Change
// called alone. Times are from the event to the probe's main; when
// ComboBox2Change returns is a counter. Run it on any Qt platform (offscreen will do).
#include "Unit1.h"
#include "launch_timing.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> probeNames()
{
    std::vector<std::string> names;
    for (int n = 1; n <= 12; ++n)
        names.push_back(std::to_string(n) + ".exe");
    return names;
}

// The main window shown, with its chooser shown, focused, on the first caption.
struct Window
{
    TForm1 form;
    QComboBox *chooser = nullptr;

    Window()
    {
        form.show();
        form.N2Click();
        chooser = form.findChild<QComboBox *>("ComboBox2");
        chooser->setFocus();
        QApplication::processEvents();
    }
};

void BM_KeyToChildStart(benchmark::State &state)
{
    launchtiming::ProbeFolder folder(START_PROBE_PATH, probeNames());
    Window window;
    QWidget *target = QApplication::focusWidget();
    if (!target) {
        state.SkipWithError("the chooser has no focus");
        return;
    }
    // From the sixth caption, Down and Up in turn: each key a change.
    window.chooser->setCurrentIndex(5); // set by the program: no change
    QApplication::processEvents();
    bool down = true;
    for (auto _ : state) {
        QKeyEvent press(QEvent::KeyPress, down ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
        QKeyEvent release(QEvent::KeyRelease, down ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier);
        const auto before = launchtiming::Clock::now();
        QApplication::sendEvent(target, &press);
        const auto started = folder.nextStart();
        if (started == launchtiming::Clock::time_point{}) {
            state.SkipWithError("no program started");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(started - before).count());
        QApplication::sendEvent(target, &release);
        QApplication::processEvents();
        down = !down;
    }
}
BENCHMARK(BM_KeyToChildStart)->UseManualTime()->Unit(benchmark::kMicrosecond);

void BM_ComboBox2ChangeToChildStart(benchmark::State &state)
{
    launchtiming::ProbeFolder folder(START_PROBE_PATH, probeNames());
    Window window;
    window.chooser->setCurrentIndex(6); // "Решето Эратосфена 7", no change
    QApplication::processEvents();
    double returnSum = 0;
    for (auto _ : state) {
        const auto before = launchtiming::Clock::now();
        window.form.ComboBox2Change();
        const auto returned = launchtiming::Clock::now();
        const auto started = folder.nextStart();
        if (started == launchtiming::Clock::time_point{}) {
            state.SkipWithError("no program started");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(started - before).count());
        returnSum += std::chrono::duration<double, std::micro>(returned - before).count();
    }
    state.counters["returned_after_us"] = returnSum / double(state.iterations());
}
BENCHMARK(BM_ComboBox2ChangeToChildStart)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
