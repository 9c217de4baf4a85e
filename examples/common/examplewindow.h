// The window every course example shares: title, an explanation that can be
// folded, the example's inputs, "Вычислить" (Enter presses it), a progress bar
// with "Отмена" (Esc), the error line, and the result (rich text, selectable;
// "Копировать" copies it as plain text). The job runs on a worker thread; the
// window stays responsive. The window fits the screen: the explanation and the
// inputs scroll above a splitter, the result below it.
//
// How an example uses it: examples/N/ holds the inputs form (a class XInputs
// in xinputs.h/.cpp/.ui), the window (xwindow.h/.cpp with the factory
// exampleN::makeWindow) and CMakeLists.txt with add_library(example_N_window
// STATIC ...) linking example_frame, and dorvenal_add_example(N HEADER
// xwindow.h LIBS example_N_window), which supplies the one main (main.cpp.in).
//
//     frame::ExampleWindow *example4::makeWindow(QWidget *parent)
//     {
//         auto *window = new frame::ExampleWindow(
//             "Разложение на частное и остаток",           // caption, no number
//             "<p>Три-шесть предложений и формула …</p>",  // rich text
//             parent);
//         auto *inputs = new DivisionInputs;                // the example's form
//         window->setInputs(inputs);
//         window->setPrepare([inputs] {
//             // GUI thread: check the inputs with the reader of parse.h, which
//             // throws frame::InputError for a bad one (the window shows it in
//             // the error line; the typed text stays as it was). Only cheap
//             // checks here: a long number is converted in the job.
//             const frame::IntegerText a = frame::checkInteger(inputs->aEdit(), "a");
//             // The job runs on the worker thread: it must not touch widgets,
//             // so it captures the checked values by value.
//             return frame::Job([a](const numtheory::Progress &progress) {
//                 frame::Report report;
//                 report.answer("a = " + frame::num(a.value()));
//                 return report.result();
//             });
//         });
//         window->setRandomFill([inputs] { inputs->fillRandom(); });  // optional
//         return window;
//     }
//
// The job reports progress and honours "Отмена" through the Progress it is
// given (the window owns the two atomics): numtheory::Progress::check() throws
// numtheory::Cancelled once Отмена was pressed, and the window then says the
// run was cancelled. A job may also throw frame::InputError for a value that is
// only found bad while computing; the message goes to the error line. Any
// other exception, of whatever type, is shown there as an internal error, and
// the window stays usable.
//
// What the student sees the same way in every example: a run, an error,
// "Случайные" and "Отмена" clear the old result (and emit resultCleared(), for
// the example's own widgets below the result); after a run the keyboard focus
// returns to the field it came from; every line edit of the inputs takes text
// of any length up to kFieldChars characters, and a longer paste is refused at
// once with its real length, the field keeping its text.
//
// Save and print: «Сохранить…» (Ctrl+S) and «Печать…» (Ctrl+P) are enabled
// while a result is shown; they write the Result's document with the window's
// title, the inputs (every line edit, list, check box and chosen radio button
// of the form, under its label) and the date on top, and a chart set with
// setChart() as PNG or SVG. A file that could not be written is named in the
// error line. A document with steps (a step table, see report.h) is shown in
// a StepPlayer (stepplayer.h) in place of the result view, the answer above
// it; a run, an error, Случайные and Отмена clear it like the result.
//
// Extra widgets: addResultWidget() puts a widget of the example's own (a chart,
// an animated grid) below the result text; addPanel() puts one beside the
// inputs. A Result's `apply` runs on the GUI thread after the result is shown,
// so the job can hand data to such widgets.
//
// Cost: the frame adds one thread start per run and a 50 ms poll of the
// progress atomic while a job runs; nothing while idle.
#pragma once

#include "result.h"
#include "tracedoc.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QThread;
class QTimer;

namespace Ui {
class ExampleWindow;
}

namespace frame {

class StepPlayer;

class ExampleWindow : public QWidget
{
    Q_OBJECT

public:
    enum class Status
    {
        Idle,
        Running,
        Done,
        Failed,
        Cancelled
    };
    Q_ENUM(Status)

    ExampleWindow(const QString &title, const QString &explanationHtml,
                  QWidget *parent = nullptr);
    ~ExampleWindow() override;

    // The example's inputs form; the window takes ownership, guards its line
    // edits (see kFieldChars) and locks it while a job runs.
    void setInputs(QWidget *inputs);
    // A widget of the example's own beside the inputs (locked with them).
    void addPanel(QWidget *panel);
    // A widget of the example's own below the result text, in a pane of the
    // splitter that shows once there is one.
    void addResultWidget(QWidget *widget, int stretch = 0);
    void setPrepare(Prepare prepare);
    // Shows the "Случайные" button; fill puts fresh values into the inputs.
    void setRandomFill(std::function<void()> fill);
    // Replaces the explanation at the top (an example with modes may swap it).
    void setExplanation(const QString &html);
    // A chart of the example's own (shown with addResultWidget) that
    // «Сохранить…» offers as PNG and SVG.
    void setChart(QWidget *chart) { m_chart = chart; }

    Status status() const { return m_status; }
    bool isRunning() const { return m_status == Status::Running; }
    // The shown result as plain text, as Копировать copies it.
    QString resultText() const { return m_plain; }
    QString errorText() const;
    // The shown result's document, or nullptr when there is none.
    const TraceDoc *document() const { return m_doc.get(); }
    // Writes the shown result to path without a dialog, the kind from its
    // suffix: .html, .txt, .csv (the first table; name-2.csv the second …),
    // .pdf, and .png/.svg for the chart. Returns the message it also shows
    // in the error line, or an empty string when the file was written.
    QString saveTo(const QString &path);
    // Shows a message in the error line, or hides it for an empty one.
    void setError(const QString &message);
    // Empties the result view and emits resultCleared().
    void clearResult();

public slots:
    // As pressing Вычислить (ignored while a job runs).
    void compute();
    // As pressing Отмена.
    void cancel();
    void copyResult();
    // «Сохранить…» and «Печать…»: the dialogs, then the error line on failure.
    void saveResult();
    void printResult();

signals:
    // Emitted when a run ends, whatever its status (also for an input error
    // found before the run).
    void runFinished(frame::ExampleWindow::Status status);
    // The old result is gone: widgets below the result drop what they show.
    void resultCleared();
    // Esc while no job runs (while one runs, Esc cancels it): an example's
    // own widget may stop what it plays.
    void escapePressed();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void start(Job job);
    void finish();
    void fail(const QString &message, QWidget *field);
    void setLocked(bool locked);
    void restoreFocus();
    void showResult(const QString &html, const QString &plain,
                    std::shared_ptr<TraceDoc> doc = nullptr);
    QList<std::pair<QString, QString>> collectInputs() const;
    QString fieldName(const QWidget *field) const;
    void guard(QLineEdit *edit);
    void divideHeight();

    Ui::ExampleWindow *ui;
    QWidget *m_inputs = nullptr;
    // The input field the student was in last, where the focus goes back.
    QPointer<QWidget> m_lastField;
    QList<QWidget *> m_panels;
    Prepare m_prepare;
    std::function<void()> m_randomFill;
    Status m_status = Status::Idle;
    bool m_divided = false;
    QString m_plain;
    std::shared_ptr<TraceDoc> m_doc;
    QList<std::pair<QString, QString>> m_runInputs; // read when the run started
    QPointer<QWidget> m_chart;
    StepPlayer *m_player = nullptr;
    QLabel *m_answerLabel = nullptr;

    std::atomic<bool> m_cancel{false};
    std::atomic<int> m_permille{0};
    QThread *m_thread = nullptr;
    QTimer *m_poll = nullptr;
    struct Outcome;
    std::shared_ptr<Outcome> m_outcome;
};

// The main of every example (main.cpp.in calls it): the application with its
// name and icon, the Russian locale for all widgets, and the window `make`
// builds, sized by the frame and shown.
int runExample(int &argc, char **argv, int number, ExampleWindow *(*make)(QWidget *parent));

} // namespace frame
