// The time and memory a run will take on this computer, estimated before it
// starts and while it runs.
//
// An example describes its job by a cost model: the growth law of each part
// of the job (the "work" of a term, in the unit of its law: n·m word products
// for the schoolbook method, N·log log N for the sieve), a routine that runs
// the same code on small sizes and returns what it measured. The memory a
// run takes is the window's memory model's (setMemory), stated once for
// both the refusal of a run too large and the label. The frame turns the
// work into seconds by the constant c of t = c·work, fitted to what was
// measured here: first the short calibration, then every finished run, kept
// in the user's settings per program version. Nothing measured elsewhere goes into an estimate.
//
// The pure part (CostFit, remainingSeconds, the texts) has no widgets and no
// settings; CostEstimator is the thin part the window owns: it reads the
// inputs after a short pause in typing, calibrates in the background at first
// need and writes the label under the inputs.
//
// Cost: a fit is a pass over at most kKeepSamples samples; the calibration runs
// once per term and program version, on a thread of its own, and is meant to
// take well under a second (each example keeps its routine that short). A
// model that cannot say anything for the inputs (an incomplete field, a job no
// law predicts) leaves the label empty; the estimator never throws into the
// window.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <utility>

class QLabel;
class QLineEdit;
class QThread;
class QTimer;

namespace frame {

// One measured run of a term: its work in the law's unit and its seconds.
struct CostSample
{
    double work = 0;
    double seconds = 0;
};

// The most samples a term keeps (the newest win).
inline constexpr int kKeepSamples = 24;

// The constant of t = c·work for one term. The constant is fitted near the
// work asked about: each sample's c = seconds/work counts with a weight that
// falls with its distance in decades from the query, so that a law a little
// off over six decades is still right near the sizes this computer ran.
class CostFit
{
public:
    CostFit() = default;
    explicit CostFit(QList<CostSample> samples);

    // Keeps the sample (the oldest goes beyond kKeepSamples); samples with no
    // work or no time are ignored.
    void add(CostSample sample);
    const QList<CostSample> &samples() const { return m_samples; }
    bool empty() const { return m_samples.isEmpty(); }
    // Seconds for this much work; 0 for an empty fit.
    double seconds(double work) const;

private:
    QList<CostSample> m_samples;
};

// One part of a job: which fit it uses (a key in the settings, unique among
// all examples, such as "2/schoolbook") and its work for the inputs.
struct CostTerm
{
    QString key;
    double work = 0;
};

// The inputs as the model sees them: the terms of the job. The job's
// seconds are the sum of its terms' seconds, or what `combine` makes of them
// (a job that repeats a measurement until it has taken long enough). A bound
// is the time of the worst case among inputs like these (a number of this
// length that factors hardest), said with its condition; a finished run,
// which may have been an easy case, does not refine it.
struct CostQuery
{
    QList<CostTerm> terms;
    std::function<double(const QList<double> &)> combine;
    QString condition; // for a bound: "худший случай — два простых множителя одной длины"
};

// What an example gives the window (ExampleWindow::setCostModel).
struct CostModel
{
    // GUI thread, cheap, must not throw: the query for the inputs as they
    // stand, or nothing where no estimate fits.
    std::function<std::optional<CostQuery>()> query;
    // A worker thread: the job's own routines on small sizes for the terms
    // of the query that have no fit yet, each sample under the key of its
    // term. Well under a second in all.
    std::function<QList<std::pair<QString, CostSample>>(const CostQuery &)> calibrate;
};

// A model's reading of a field: its value when it is right, 0 otherwise
// (Вычислить gives the messages, the estimate stays silent).
std::uint64_t quietUnsigned(const QLineEdit *edit, std::uint64_t least, std::uint64_t most);

// For calibrations: the median seconds of one run of `run` over three
// measurements, each repeating it until a millisecond has passed.
double timeRun(const std::function<void()> &run);
// The seconds of a single run, for calibrations whose runs are long enough
// (tens of milliseconds) that one measurement is a sample.
double timeOnce(const std::function<void()> &run);

// Seconds of the whole query from the fits (each term by its key); nothing
// when a term has no fit yet.
std::optional<double> predictSeconds(const CostQuery &query,
                                     const std::function<const CostFit *(const QString &)> &fit);

// The time left of a run `elapsed` seconds in, with `fraction` of the work
// done, predicted to take `predicted` seconds (0: no prediction). Early on the
// prediction speaks; as the progress grows the rate seen so far takes over.
// Nothing while neither can be trusted (no prediction, little progress).
std::optional<double> remainingSeconds(double predicted, double elapsed, double fraction);

// "3 с", "0,2 с", "20 мин", "2 ч": a time rounded as an estimate deserves,
// one or two significant digits.
QString roughTime(double seconds);
// "40 МБ", "1,2 ГБ": bytes rounded the same way.
QString roughBytes(double bytes);
// The label's text: "≈ 3 с на этом компьютере" with the memory where it is
// known and at least a megabyte ("≈ 3 с и 40 МБ памяти на этом компьютере");
// a bound reads "до ≈ 3 с на этом компьютере (худший случай — …)".
QString estimateText(double seconds, double bytes, const QString &condition = {});
// The progress bar's text: "37 % · прошло 4 с · осталось ≈ 7 с".
QString progressText(int permille, double elapsed, std::optional<double> remaining);

// The thin part: owned by the window, it shows the estimate in `label` and
// keeps the fits in the settings (group "estimates/<version>").
class CostEstimator : public QObject
{
    Q_OBJECT

public:
    CostEstimator(CostModel model, QLabel *label, QObject *parent = nullptr);
    ~CostEstimator() override;

    // The inputs changed: the label follows after a short pause.
    void inputsChanged();
    // The bytes a run takes for the inputs as they stand (0: not known),
    // read with the query; the label names them from a megabyte on.
    void setMemory(std::function<double()> bytes) { m_memory = std::move(bytes); }
    // Seconds predicted for the inputs now (0: none); read when a run starts.
    double predict();
    // A run of the query predict() saw ended after `seconds`; a complete
    // run refines the fits (its time shared among the terms as predicted).
    void runFinished(double seconds, bool complete);
    // The result of that run is shown, `seconds` after Вычислить: the
    // window's own part (reading the inputs, showing the result) is learnt
    // as one more term of every estimate of this example.
    void resultShown(double seconds);

    // The settings group of this program version, for tests to clear.
    static QString settingsGroup();

signals:
    // The calibration finished and its samples are stored.
    void calibrated();

private:
    void update();
    void calibrate(const CostQuery &query);
    const CostFit *fit(const QString &key);
    void store(const QString &key);

    CostModel m_model;
    std::function<double()> m_memory;
    QLabel *m_label;
    QTimer *m_pause;
    QThread *m_calibration = nullptr;
    QStringList m_calibrated; // keys measured (or tried) in this session
    double withWindow(const CostQuery &query, std::optional<double> seconds);

    std::optional<CostQuery> m_running;
    QString m_shownKey;    // the window's term of the run that finished
    double m_jobSeconds = 0; // its job's own time
    std::map<QString, CostFit> m_fits;
};

} // namespace frame
