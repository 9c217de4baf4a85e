// The window every course example shares: title, explanation, the example's
// inputs, "Вычислить" (Enter presses it), a progress bar with "Отмена", the
// error line, and the result (rich text, selectable, "Копировать" copies it as
// plain text). The job runs on a worker thread; the window stays responsive.
//
// How an example uses it (examples/N/ holds main.cpp, its inputs form
// inputs.h/.cpp/.ui and CMakeLists.txt with add_library(example_N_window
// STATIC ...) linking example_frame, and dorvenal_add_example(N SOURCES
// main.cpp LIBS example_N_window)):
//
//     auto *window = new frame::ExampleWindow(
//         "Разложение на частное и остаток",              // caption, no number
//         "<p>Три-шесть предложений и формула …</p>");     // rich text
//     auto *inputs = new DivisionInputs;                   // the example's .ui form
//     window->setInputs(inputs);
//     // (or, holding a Designer form as Ui::DivisionInputs *ui in a subclass of
//     // ExampleWindow, as examples 1, 4, 5 and 11 do: setInputsForm(ui);)
//     window->setPrepare([inputs] {
//         // GUI thread: read and check the inputs. A bad value throws
//         // frame::InputError (the parse helpers of parse.h do), which the
//         // window shows in its error line, leaving the typed text as it was.
//         const mpz_class a = frame::readInteger(inputs->aEdit(), "a");
//         const mpz_class b = frame::readInteger(inputs->bEdit(), "b");
//         // The job runs on the worker thread: it must not touch widgets, so it
//         // captures the parsed values by value.
//         return frame::Job([a, b](const numtheory::Progress &progress) {
//             const auto division = numtheory::divide(a, b, progress);
//             frame::Report report;
//             report.answer("q = " + frame::num(division.q) + " …");
//             report.table(...);                // trace, see report.h
//             return report.result();
//         });
//     });
//     window->setRandomFill([inputs] { inputs->fillRandom(); });  // optional
//
// Long numbers: frame::num() breaks them every 50 digits with zero-width
// spaces, which keeps the result view's layout linear (one unbroken word of
// 100 000 digits takes it seconds); shortNum() shortens a trace cell. Keep a
// trace bounded with numtheory::Steps (trace.h) and TraceTable::addSteps().
//
// The job reports progress and honours "Отмена" through the Progress it is
// given (the window owns the two atomics): numtheory::Progress::check() throws
// numtheory::Cancelled once Отмена was pressed, and the window then says the
// run was cancelled. A job may also throw frame::InputError for a value that is
// only found bad while computing (division by zero, no inverse); the message
// goes to the error line. Any other exception is shown as an internal error.
//
// Extra widgets: addResultWidget() puts a widget of the example's own (a chart,
// an animated grid) below the result text; addPanel() puts one beside the
// inputs. A Result's `apply` runs on the GUI thread after the result is shown,
// so the job can hand data to such widgets.
//
// Cost: the frame adds one thread start per run and a 50 ms poll of the
// progress atomic while a job runs; nothing while idle.
#pragma once

#include "numtheory/progress.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>
#include <stdexcept>

class QThread;
class QTimer;

namespace Ui {
class ExampleWindow;
}

namespace frame {

// What a job returns: the answer and its trace as rich text and as plain text
// (what Копировать copies). Report (report.h) builds both at once.
struct Result
{
    QString html;
    QString plain;
    // Runs on the GUI thread once the result is shown (may be empty).
    std::function<void()> apply;
};

// Runs on the worker thread.
using Job = std::function<Result(const numtheory::Progress &)>;

// Runs on the GUI thread when Вычислить is pressed: reads the inputs, throws
// InputError for a bad one, and returns the job to run.
using Prepare = std::function<Job()>;

// A bad input: the message says what is wrong, where, and what is allowed.
// field, when set, is the widget that gets the focus (only the GUI thread
// touches it).
class InputError : public std::runtime_error
{
public:
    explicit InputError(const QString &message, QWidget *field = nullptr)
        : std::runtime_error(message.toStdString()), m_message(message), m_field(field)
    {
    }
    const QString &message() const { return m_message; }
    QWidget *field() const { return m_field; }

private:
    QString m_message;
    QWidget *m_field;
};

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

    ExampleWindow(const QString &title, const QString &explanationHtml, QWidget *parent = nullptr);
    ~ExampleWindow() override;

    // The example's inputs form; the window takes ownership and locks it
    // while a job runs.
    void setInputs(QWidget *inputs);
    // The same for an inputs form made in Qt Designer: builds it on a new
    // widget (form is the Ui:: object the example holds) and puts it in.
    template <class Form> void setInputsForm(Form *form)
    {
        auto *inputs = new QWidget;
        form->setupUi(inputs);
        setInputs(inputs);
    }
    // A widget of the example's own beside the inputs (locked with them).
    void addPanel(QWidget *panel);
    // A widget of the example's own below the result text.
    void addResultWidget(QWidget *widget, int stretch = 0);
    void setPrepare(Prepare prepare);
    // Shows the "Случайные" button; fill puts fresh values into the inputs.
    void setRandomFill(std::function<void()> fill);
    // Replaces the explanation at the top (an example with modes may swap it).
    void setExplanation(const QString &html);

    Status status() const { return m_status; }
    bool isRunning() const { return m_status == Status::Running; }
    // The shown result as plain text, as Копировать copies it.
    QString resultText() const { return m_plain; }
    QString errorText() const;
    // Shows a message in the error line, or hides it for an empty one.
    void setError(const QString &message);

public slots:
    // As pressing Вычислить (ignored while a job runs).
    void compute();
    // As pressing Отмена.
    void cancel();
    void copyResult();

signals:
    // Emitted when a run ends, whatever its status (also for an input error
    // found before the run).
    void runFinished(frame::ExampleWindow::Status status);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void start(Job job);
    void finish();
    void setLocked(bool locked);
    void showResult(const QString &html, const QString &plain);

    Ui::ExampleWindow *ui;
    QWidget *m_inputs = nullptr;
    QPointer<QWidget> m_focusBefore;
    QList<QWidget *> m_panels;
    Prepare m_prepare;
    std::function<void()> m_randomFill;
    Status m_status = Status::Idle;
    QString m_plain;

    std::atomic<bool> m_cancel{false};
    std::atomic<int> m_permille{0};
    QThread *m_thread = nullptr;
    QTimer *m_poll = nullptr;
    struct Outcome;
    std::shared_ptr<Outcome> m_outcome;
};

} // namespace frame
