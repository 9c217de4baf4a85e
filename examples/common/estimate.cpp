/*
 * Turns timings measured on this computer into predicted seconds, and predictions into the Russian
 * texts for the label and the progress bar. The free functions and CostFit compute from their
 * arguments or samples; CostEstimator joins them to the inputs, the settings and a calibration
 * thread. A change of inputs restarts a timer, whose timeout queries the model, looks up the fits
 * and writes the label, or starts a calibration that updates it again when finished. Around a run
 * the calls go predict(), runFinished(), resultShown(): each leaves state in members that the next
 * one reads.
 */
#include "estimate.h"

#include "examplewindow.h"
#include "parse.h"
#include "report.h"

#include <QLabel>
#include <QSettings>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <memory>

#ifndef DORVENAL_VERSION
// Used where the build defines no version; the settings group is then "estimates-dev".
#define DORVENAL_VERSION "dev"
#endif

namespace frame {

CostFit::CostFit(QList<CostSample> samples)
{
    // Goes through add(), so stored samples meet the same checks and the same cap as fresh ones.
    for (const CostSample &s : samples)
        add(s);
}

void CostFit::add(CostSample sample)
{
    // seconds() divides by the work and takes the logarithm of the ratio, so both must be positive
    // and finite. The form !(x > 0) also rejects NaN, and a stored number that did not parse
    // arrives here as 0.
    if (!(sample.work > 0) || !(sample.seconds > 0) || !std::isfinite(sample.work) ||
        !std::isfinite(sample.seconds))
        return;
    m_samples.append(sample);
    if (m_samples.size() > kKeepSamples)
        m_samples.removeFirst();
}

double CostFit::seconds(double work) const
{
    if (m_samples.isEmpty() || !(work > 0))
        return 0;
    // A weighted geometric mean of the samples' constants: a sample a decade
    // away counts a fifth of one at the query's size, so that the largest
    // calibration size speaks for a long run until runs near it were made.
    double sum = 0, weights = 0;
    // Averaging logarithms makes a constant twice too big and one twice too small cancel out.
    // Asked for work 100 with samples {100, 1e-4} and {1000, 4e-3}, the constants 1e-6 and 4e-6
    // get weights 1 and 0.2, giving 1.26e-6 and so about 1.26e-4 s.
    for (const CostSample &s : m_samples) {
        const double decades = std::log10(work / s.work);
        const double w = 1.0 / (1.0 + 4.0 * decades * decades);
        sum += w * std::log(s.seconds / s.work);
        weights += w;
    }
    return work * std::exp(sum / weights);
}

// Swallows InputError alone; anything else thrown, such as std::bad_alloc, passes on to the
// caller.
std::uint64_t quietUnsigned(const QLineEdit *edit, std::uint64_t least, std::uint64_t most)
{
    try {
        return readUnsigned(edit, {}, least, most);
    } catch (const InputError &) {
        return 0;
    }
}

double timeOnce(const std::function<void()> &run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double timeRun(const std::function<void()> &run)
{
    using Clock = std::chrono::steady_clock;
    double seconds[3];
    for (double &t : seconds) {
        int runs = 0;
        const auto start = Clock::now();
        std::chrono::duration<double> spent{};
        // Runs at least once, however long that takes. A run of 0.3 ms is repeated four times, and
        // 1.2 ms / 4 is the measurement.
        do {
            run();
            ++runs;
            spent = Clock::now() - start;
        } while (spent.count() < 1e-3);
        t = spent.count() / runs;
    }
    std::sort(std::begin(seconds), std::end(seconds));
    // The middle of three sorted values: one measurement disturbed by other programs does not
    // shift the result.
    return seconds[1];
}

std::optional<double> predictSeconds(const CostQuery &query,
                                     const std::function<const CostFit *(const QString &)> &fit)
{
    if (query.terms.isEmpty())
        return std::nullopt;
    QList<double> seconds;
    for (const CostTerm &term : query.terms) {
        const CostFit *f = fit(term.key);
        // One unknown term spoils the whole sum, so there is no partial prediction; update() takes
        // this as the sign to calibrate.
        if (!f || f->empty())
            return std::nullopt;
        seconds << f->seconds(term.work);
    }
    // The list holds the terms' seconds in the order of query.terms, which combine may rely on.
    if (query.combine)
        return query.combine(seconds);
    double total = 0;
    for (const double s : std::as_const(seconds))
        total += s;
    return total;
}

std::optional<double> remainingSeconds(double predicted, double elapsed, double fraction)
{
    fraction = std::clamp(fraction, 0.0, 1.0);
    // The rate seen so far is trusted once a few per cent are done and the
    // run has lasted long enough for the poll to have seen it move.
    const bool rateKnown = fraction >= 0.03 && elapsed >= 0.5;
    // rateKnown implies a fraction of at least 0.03, which keeps this division away from zero.
    const double byRate = rateKnown ? elapsed * (1 - fraction) / fraction : 0;
    if (predicted > 0) {
        const double byModel = predicted - elapsed;
        // Too early for the rate: the model speaks alone, and once the run has outlasted its
        // prediction there is nothing to say.
        if (!rateKnown)
            return byModel > 0 ? std::optional<double>(byModel) : std::nullopt;
        const double trust = std::min(1.0, fraction / 0.3);
        return (1 - trust) * std::max(byModel, 0.0) + trust * byRate;
    }
    // Without a model to temper it, the rate has to meet stricter limits: 5 % done and a full
    // second.
    if (rateKnown && fraction >= 0.05 && elapsed >= 1)
        return byRate;
    return std::nullopt;
}

namespace {

// x with `significant` digits, as a decimal with a comma.
QString significant(double x, int digits)
{
    // The power of ten of the leading digit. For 0.234 and two digits it is -1, giving 2 decimals,
    // scale 100 and 0.23; for 1234 it is 3, giving no decimals, scale 0.01 and 1200. Zero has no
    // logarithm and counts as magnitude 0.
    const int magnitude = x > 0 ? int(std::floor(std::log10(x))) : 0;
    const int decimals = std::max(0, digits - 1 - magnitude);
    const double scale = std::pow(10.0, digits - 1 - magnitude);
    const double rounded = std::round(x * scale) / scale;
    QString text = decimal(rounded, decimals);
    // "2,0" reads "2".
    if (text.contains(',')) {
        // Runs only behind a comma; otherwise the zeros of "1200" would go too.
        while (text.endsWith('0'))
            text.chop(1);
        if (text.endsWith(','))
            text.chop(1);
    }
    return text;
}

// A no-break space, so that a wrapped label does not part a number from its unit.
const QChar kSpace(0x00A0);

} // namespace

// Picks the largest unit whose range has been reached, with one digit below ten seconds or ten
// minutes and two elsewhere: 90 s is 1.5 min and reads "2 мин". Hours go on up to three days, so
// 50 hours stay "50 ч". Times under 0.01 s are raised to it, which also covers zero and negative
// input.
QString roughTime(double seconds)
{
    if (seconds < 60)
        return significant(std::max(seconds, 0.01), seconds < 10 ? 1 : 2) + kSpace + "с";
    if (seconds < 3600)
        return significant(seconds / 60, seconds < 600 ? 1 : 2) + kSpace + "мин";
    if (seconds < 86400 * 3)
        return significant(seconds / 3600, 2) + kSpace + "ч";
    if (seconds < 86400 * 365)
        return significant(seconds / 86400, 2) + kSpace + "сут.";
    return significant(seconds / (86400 * 365.25), 2) + kSpace + "г.";
}

// Units are powers of 1024, and less than one kilobyte is shown as one: 1536 MB reads "1,5 ГБ".
QString roughBytes(double bytes)
{
    if (bytes < 1024.0 * 1024)
        return significant(std::max(bytes, 1024.0) / 1024, 2) + kSpace + "КБ";
    if (bytes < 1024.0 * 1024 * 1024)
        return significant(bytes / (1024.0 * 1024), 2) + kSpace + "МБ";
    return significant(bytes / (1024.0 * 1024 * 1024), 2) + kSpace + "ГБ";
}

QString estimateText(double seconds, double bytes, const QString &condition)
{
    QString time = seconds < 0.05 ? QStringLiteral("быстрее десятой доли секунды")
                                  : QStringLiteral("≈ ") + roughTime(seconds);
    // Below 0.05 s the text already states an upper limit, so a bound's prefix and its condition
    // are both dropped.
    if (!condition.isEmpty() && seconds >= 0.05)
        time = QStringLiteral("до ") + time;
    if (bytes >= 1024.0 * 1024)
        time = QStringLiteral("%1 и %2 памяти").arg(time, roughBytes(bytes));
    time += QStringLiteral(" на этом компьютере");
    if (!condition.isEmpty() && seconds >= 0.05)
        time += " (" + condition + ")";
    return time;
}

QString progressText(int permille, double elapsed, std::optional<double> remaining)
{
    // Integer division rounds down: 379 permille reads 37 %, and 100 % waits for the full 1000.
    QString text = QStringLiteral("%1 % · прошло %2").arg(permille / 10).arg(roughTime(elapsed));
    if (remaining)
        text += QStringLiteral(" · осталось ≈ %1").arg(roughTime(*remaining));
    return text;
}

// The thin part.

namespace {

// Typing pauses this long before the label follows.
constexpr int kPauseMs = 300;

// The slash inside a key nests it one group deeper, as in "estimates-dev/2/schoolbook".
QString settingsKey(const QString &key)
{
    return CostEstimator::settingsGroup() + "/" + key;
}

QSettings settings()
{
    // QSettings cannot be copied; returning the temporary directly builds it in the caller's
    // place. A named local variable here would not compile.
    return QSettings(QSettings::UserScope, QStringLiteral("dorvenal"), QStringLiteral("estimates"));
}

} // namespace

QString CostEstimator::settingsGroup()
{
    // With the version in the name, timings stored under another program version are not read.
    return QStringLiteral("estimates-") + QStringLiteral(DORVENAL_VERSION);
}

CostEstimator::CostEstimator(CostModel model, QLabel *label, QObject *parent)
    : QObject(parent), m_model(std::move(model)), m_label(label), m_pause(new QTimer(this))
{
    m_pause->setSingleShot(true);
    m_pause->setInterval(kPauseMs);
    connect(m_pause, &QTimer::timeout, this, &CostEstimator::update);
    m_label->clear();
    m_label->setVisible(false);
}

CostEstimator::~CostEstimator()
{
    // The calibration is short by contract: waiting for it is the simplest
    // way not to leave it writing into a destroyed estimator.
    if (m_calibration) {
        m_calibration->wait();
        delete m_calibration;
    }
}

void CostEstimator::inputsChanged()
{
    // Starting a running timer restarts it, so a burst of typing leads to one update, 300 ms after
    // the last change.
    m_pause->start();
}

// Reads the settings at the first request for a key and caches the result, even an empty one. The
// pointer stays valid while other keys are added, because std::map does not move its elements.
// Call this before touching m_fits[key]: indexing an unloaded key would make an empty fit, and
// store() would then overwrite the saved samples.
const CostFit *CostEstimator::fit(const QString &key)
{
    if (const auto it = m_fits.find(key); it != m_fits.end())
        return &it->second;
    QList<CostSample> samples;
    const QStringList stored = settings().value(settingsKey(key)).toStringList();
    for (const QString &pair : stored) {
        const QStringList parts = pair.split(' ');
        if (parts.size() == 2)
            samples.append({parts[0].toDouble(), parts[1].toDouble()});
    }
    return &m_fits.emplace(key, CostFit(samples)).first->second;
}

void CostEstimator::store(const QString &key)
{
    const auto it = m_fits.find(key);
    if (it == m_fits.end())
        return;
    QStringList pairs;
    // 17 significant digits bring a double back unchanged; the space is the separator that fit()
    // splits on.
    for (const CostSample &s : it->second.samples())
        pairs << QString::number(s.work, 'g', 17) + ' ' + QString::number(s.seconds, 'g', 17);
    settings().setValue(settingsKey(key), pairs);
}

void CostEstimator::update()
{
    std::optional<CostQuery> query;
    try {
        query = m_model.query ? m_model.query() : std::nullopt;
    } catch (...) {
        // The model is the example's code: whatever it throws counts as no estimate and does not
        // reach the event loop.
        query.reset();
    }
    if (!query || query->terms.isEmpty()) {
        m_label->clear();
        m_label->setVisible(false);
        return;
    }
    const std::optional<double> seconds =
        predictSeconds(*query, [this](const QString &key) { return fit(key); });
    if (!seconds) {
        bool untried = false;
        for (const CostTerm &term : std::as_const(query->terms))
            untried = untried || !m_calibrated.contains(term.key);
        // While a calibration runs the message stays, and calibrate() returns at once. A key that
        // was tried and gave no sample blanks the label instead; since a finished calibration
        // calls update() again, retrying it would loop.
        if (m_calibration || (untried && m_model.calibrate)) {
            m_label->setText(QStringLiteral("Оцениваю время на этом компьютере…"));
            m_label->setVisible(true);
            calibrate(*query);
        } else {
            m_label->clear();
            m_label->setVisible(false);
        }
        return;
    }
    double bytes = 0;
    try {
        bytes = m_memory ? m_memory() : 0.0;
    } catch (...) {
        bytes = 0; // a field the memory model cannot read: the time alone
    }
    m_label->setText(estimateText(withWindow(*query, seconds), bytes, query->condition));
    m_label->setVisible(true);
}

double CostEstimator::predict()
{
    // A pending timeout would otherwise rewrite the label after the run has started.
    m_pause->stop();
    update();
    try {
        // Kept for runFinished(), which has to credit the time to the work of this run and not to
        // inputs read later.
        m_running = m_model.query ? m_model.query() : std::nullopt;
    } catch (...) {
        m_running.reset();
    }
    if (!m_running)
        return 0;
    const std::optional<double> seconds =
        predictSeconds(*m_running, [this](const QString &key) { return fit(key); });
    return seconds ? withWindow(*m_running, seconds) : 0;
}

namespace {

// The key of the window's own part of an example's runs: "2/window" beside
// "2/schoolbook".
QString windowKey(const CostQuery &query)
{
    return query.terms.isEmpty() ? QString() : query.terms.first().key.section('/', 0, 0) + "/window";
}

} // namespace

double CostEstimator::withWindow(const CostQuery &query, std::optional<double> seconds)
{
    // The window's share is stored with work 1, so its constant is simply its seconds. Before the
    // first result has been shown it adds nothing.
    const CostFit *window = fit(windowKey(query));
    return seconds.value_or(0) + (window->empty() ? 0 : window->seconds(1));
}

void CostEstimator::resultShown(double seconds)
{
    if (m_shownKey.isEmpty())
        return;
    fit(m_shownKey);
    // The window's part is what remains after the job: shown after 0.35 s with a job of 0.3 s
    // gives 0.05 s. The floor keeps the sample positive, or add() would drop it.
    m_fits[m_shownKey].add({1, std::max(seconds - m_jobSeconds, 1e-4)});
    store(m_shownKey);
    // Cleared so that a second call for the same run adds no second sample.
    m_shownKey.clear();
}

void CostEstimator::runFinished(double seconds, bool complete)
{
    const std::optional<CostQuery> query = std::move(m_running);
    // A moved-from optional still holds a value, so it must be emptied explicitly.
    m_running.reset();
    // Set before the return below: a completed bound teaches nothing about its terms, yet its
    // window time still counts.
    m_shownKey = complete && query ? windowKey(*query) : QString();
    m_jobSeconds = seconds;
    if (!complete || !query || query->terms.isEmpty() || !query->condition.isEmpty())
        return;
    // Each term's prediction is scaled by what the whole run took against
    // its prediction (for a sum: the time shared among the terms as
    // predicted); a single term without a fit takes the time whole.
    const std::optional<double> predicted =
        predictSeconds(*query, [this](const QString &key) { return fit(key); });
    // With terms predicted at 2 s and 6 s and a run of 4 s, each is scaled by 4 / 8 and the
    // samples are 1 s and 3 s. Several terms without a full prediction cannot be told apart and
    // learn nothing.
    for (const CostTerm &term : std::as_const(query->terms)) {
        double part = 0;
        if (predicted && *predicted > 0)
            part = m_fits[term.key].seconds(term.work) * seconds / *predicted;
        else if (query->terms.size() == 1 && !query->combine)
            part = seconds;
        if (part <= 0)
            continue;
        m_fits[term.key].add({term.work, part});
        store(term.key);
    }
}

void CostEstimator::calibrate(const CostQuery &query)
{
    if (m_calibration)
        return;
    CostQuery missing;
    for (const CostTerm &term : query.terms)
        if (!m_calibrated.contains(term.key) && fit(term.key)->empty()) {
            missing.terms << term;
            // Marked before the thread starts, so a routine that throws or returns nothing is not
            // tried again by this estimator.
            m_calibrated << term.key;
        }
    if (missing.terms.isEmpty())
        return;
    auto samples = std::make_shared<QList<std::pair<QString, CostSample>>>();
    // The thread gets copies and a shared list, not the estimator itself. The list is written
    // there and read here after the thread has finished, so it needs no lock.
    m_calibration = QThread::create([calibrate = m_model.calibrate, missing, samples] {
        // An exception leaving a thread's function would end the whole program.
        try {
            *samples = calibrate(missing);
        } catch (...) {
            samples->clear();
        }
    });
    connect(m_calibration, &QThread::finished, this, [this, samples] {
        // finished() is emitted shortly before the thread really ends, and destroying a QThread
        // that still runs is fatal.
        m_calibration->wait();
        delete m_calibration;
        // Must be null before update() below, which may need to calibrate terms that came up in
        // the meantime.
        m_calibration = nullptr;
        QStringList keys;
        for (const auto &[key, sample] : std::as_const(*samples)) {
            // Loads the saved samples first, so that the new ones join them.
            fit(key);
            m_fits[key].add(sample);
            if (!keys.contains(key))
                keys << key;
        }
        for (const QString &key : std::as_const(keys))
            store(key);
        update();
        emit calibrated();
    });
    m_calibration->start(QThread::LowPriority);
}

} // namespace frame
