// The window every course example shares: title, an explanation that can be
// folded, the example's inputs, "Вычислить" (Enter presses it), a progress bar
// with "Отмена" (Esc), the error line, and the result (rich text, selectable;
// "Копировать" copies it as plain text). The job runs on a worker thread; the
// window stays responsive. The window fits the screen: the explanation and the
// inputs scroll above a splitter, the result below it.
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
// Save and print: «Сохранить…» (Ctrl+S) and «Печать…» (Ctrl+P) write the
// shown result's document with the title, the inputs and the date on top (a
// field whose property kNotAnInput is true, one the run does not read in the
// chosen mode, is left out); a file that could not be written is named in
// the error line. A result with
// steps is shown in a StepPlayer. examplewindow.cpp says how an example uses
// the frame, and what the saved document and the extra widgets hold.
//
// No content widens the window: the result view and the answer above a
// played trace wrap a long number anywhere, so the window keeps its size.
//
// Estimates: setCostModel() (estimate.h) shows below Вычислить the time and
// memory a run of the typed inputs will take on this computer, updated after
// a pause in typing; while a run goes on, the progress bar shows the time
// passed and the time left.
//
// Memory: setMemoryModel() gives the peak memory of a run for the inputs in
// the form (the same size model that limits the fields). The window asks it
// after the inputs were read and before the job starts, and refuses a run that
// needs more than numtheory::availableMemory() with both figures and a
// smaller input that fits. A job that runs out of memory all the same
// (std::bad_alloc, or GMP falling back on its reserve, numtheory/memory.h)
// ends with «Не хватило памяти…», what was being computed and the smaller
// input; so does an input reader that runs out on the GUI thread. A worker
// thread that cannot be started is said so in the error line; the window
// stays usable either way.
//
// Cost: the frame adds one thread start per run and a 50 ms poll of the
// progress atomic while a job runs; nothing while idle.
#pragma once

#include "result.h"
#include "tracedoc.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QTextBrowser;
class QLineEdit;
class QThread;
class QTimer;

namespace Ui {
class ExampleWindow;
}

namespace frame {

// A run's peak memory for the inputs in the form, estimated before it starts.
struct MemoryNeed
{
    double bytes = 0;
    // What the run computes, for the messages: «произведение двух чисел по
    // 1 000 000 цифр».
    QString what;
    // The input that would fit in the given bytes: «множители до 300 000
    // цифр» (empty when none is smaller).
    std::function<QString(double bytes)> fitting;
};

// Runs on the GUI thread after Prepare returned the job; reads the form
// (cheap: lengths and counts, not the numbers).
using MemoryModel = std::function<MemoryNeed()>;

class StepPlayer;
struct CostModel;
class CostEstimator;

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

    // The dynamic property of a field of the form the run does not read in
    // the mode chosen: the saved document does not list it.
    static constexpr char kNotAnInput[] = "notAnInput";

    // The example's inputs form; the window takes ownership, guards its line
    // edits (see kFieldChars) and locks it while a job runs.
    void setInputs(QWidget *inputs);
    // A widget of the example's own beside the inputs (locked with them).
    void addPanel(QWidget *panel);
    // A widget of the example's own below the result text, in a pane of the
    // splitter that shows once there is one.
    void addResultWidget(QWidget *widget, int stretch = 0);
    void setPrepare(Prepare prepare);
    // The peak memory of a run for the inputs in the form (see above).
    void setMemoryModel(MemoryModel model) { m_memoryModel = std::move(model); }
    // The model's figure for the inputs now in the form (bytes 0 without a
    // model).
    MemoryNeed memoryNeed() const { return m_memoryModel ? m_memoryModel() : MemoryNeed{}; }
    // Shows the "Случайные" button; fill puts fresh values into the inputs.
    void setRandomFill(std::function<void()> fill);
    // Replaces the explanation at the top (an example with modes may swap it).
    void setExplanation(const QString &html);
    // A chart of the example's own (shown with addResultWidget) that
    // «Сохранить…» offers as PNG and SVG.
    void setChart(QWidget *chart) { m_chart = chart; }
    // The example's cost model: the estimate under the inputs follows every
    // change of a field (set it after setInputs and addPanel).
    void setCostModel(CostModel model);

    Status status() const { return m_status; }
    bool isRunning() const { return m_status == Status::Running; }
    // The shown result as plain text, as Копировать copies it.
    QString resultText() const { return m_plain; }
    QString errorText() const;
    // The player of a trace of steps (hidden while there is none); an
    // example's own widget below the result may follow its position.
    StepPlayer *player() const { return m_player; }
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
    MemoryModel m_memoryModel;
    MemoryNeed m_need; // of the run started last
    std::function<void()> m_randomFill;
    Status m_status = Status::Idle;
    bool m_divided = false;
    // The division is still ours (the student has not moved the splitter):
    // a hint that settles on fewer lines after the first layout divides
    // again, a few times at most.
    bool m_ownDivision = true;
    int m_redivisions = 0;
    QString m_plain;
    std::shared_ptr<TraceDoc> m_doc;
    QList<std::pair<QString, QString>> m_runInputs; // read when the run started
    QPointer<QWidget> m_chart;
    StepPlayer *m_player = nullptr;
    QTextBrowser *m_answerView = nullptr;
    QString m_answerHtml; // the answer above a played trace, shown at its end

    std::atomic<bool> m_cancel{false};
    std::atomic<int> m_permille{0};
    QThread *m_thread = nullptr;
    QTimer *m_poll = nullptr;
    CostEstimator *m_estimator = nullptr;
    QLabel *m_estimateLabel = nullptr;
    double m_predicted = 0; // seconds the running job was estimated at
    QElapsedTimer m_runClock;
    QElapsedTimer m_computeClock; // from Вычислить, for the window's own part of a run
    struct Outcome;
    std::shared_ptr<Outcome> m_outcome;
};

// The main of every example (main.cpp.in calls it): the application with its
// name and icon, the Russian locale for all widgets, and the window `make`
// builds, sized by the frame and shown.
int runExample(int &argc, char **argv, int number, ExampleWindow *(*make)(QWidget *parent));

} // namespace frame
