/*
 * Builds the sieve example's window and turns its inputs into a job, a report and a cost estimate.
 * The prepare callback reads the fields and returns a job for the current mode: the grid job
 * sieves a small range and reports each crossing as a step, the count job calls primePi and
 * lastPrimes and reports the totals. A grid result also carries an apply callback that hands the
 * same grid to the panel, so the trace and the animation must list the crossings in the same
 * order. For the count, countCost and calibrateCount share a key format and a measure of work,
 * which ties the estimates to the timings.
 */
#include "sievewindow.h"
#include "memorymodel.h"

#include "numerals.h"
#include "parse.h"
#include "report.h"
#include "numtheory/sieve.h"
#include "numtheory/workers.h"
#include "sievegridpanel.h"
#include "sieveinputs.h"

#include <QPointer>

#include <chrono>
#include <cmath>
#include <memory>

namespace {

const char *const kGridExplanation =
    "<p><b>Решето Эратосфена</b> находит все простые числа до N, не деля ни одного числа. "
    "Выписываем 2, 3, …, N; первое невычеркнутое число p простое, и мы вычёркиваем его "
    "кратные. Начинать можно с p², потому что меньшие кратные k·p при k &lt; p уже "
    "вычеркнуты как кратные простого делителя k. Поэтому просеивать нужно только простыми</p>"
    "<p align=\"center\">p ≤ √N,</p>"
    "<p>а всё, что осталось после них, — простые числа. Следите, как каждое составное число "
    "вычёркивается впервые своим наименьшим простым делителем и как всё невычеркнутое левее "
    "p² уже окончательно простое.</p>";

const char *const kCountExplanation =
    "<p>Чтобы сосчитать простые числа до 10¹², решето делят на <b>сегменты</b> размером с кэш "
    "процессора: в каждом вычёркивают кратные всех простых p ≤ √N, продолжая с того места, "
    "где остановились в предыдущем. Хранятся только числа, взаимно простые с 30, — восемь из "
    "каждых тридцати, по биту на число, так что сегмент в 32 КиБ покрывает почти миллион "
    "чисел; кратные 7, 11, …, 83 накладываются готовыми шаблонами, а сегменты делятся между "
    "всеми ядрами. Работа растёт почти линейно, память — как корень:</p>"
    "<p align=\"center\">время ~ N · ln ln N,&nbsp;&nbsp; память ~ √N.</p>"
    "<p>Сравните π(N) с оценкой N / ln N из теоремы о распределении простых чисел: их "
    "отношение медленно приближается к 1.</p>";

// π(10^k) from the published table, k = 1 … 12.
constexpr std::uint64_t kPublishedPi[] = {
    4, 25, 168, 1229, 9592, 78498, 664579, 5761455, 50847534, 455052511, 4118054813, 37607912018};

// k when n = 10^k, otherwise 0.
int powerOfTen(std::uint64_t n)
{
    // Strips zeros and looks at what is left: 1000 ends at 1 with k = 3, while 2000 ends at 2 and
    // gives 0. An n of 1 gives 0 as well, so the caller asks for k of at least 1.
    int k = 0;
    for (; n >= 10 && n % 10 == 0; n /= 10)
        ++k;
    return n == 1 ? k : 0;
}

// "√100 = 10" for a perfect square, "√10 ≈ 3,16" otherwise.
QString squareRoot(std::uint64_t n)
{
    // Rounded, not truncated, since a floating-point root may fall just short of the whole one;
    // the integer product then decides. For 15 the root rounds to 4, and 16 differs from 15, so
    // the approximate form is used.
    const auto root = static_cast<std::uint64_t>(std::llround(std::sqrt(double(n))));
    const QString name = "√" + frame::thousands(static_cast<long long>(n));
    if (root * root == n)
        return name + " = " + frame::thousands(static_cast<long long>(root));
    return name + " ≈ " + frame::decimal(std::sqrt(double(n)), 2);
}

// The sentence of one crossing: the pass it opens, what happens to the
// number, and how many stand once its pass is over.
QString crossingSentence(std::uint32_t p, const numtheory::SieveCrossing &c, bool opens,
                         bool closes, std::size_t standing)
{
    // The number must be a multiple of p, as the cofactor comes from a whole division: 45 in the
    // pass of 3 reads 3 · 15. A pass with one crossing both opens and closes, as 9 does for p = 3
    // and N = 10, and its sentence gets all three parts.
    QString out;
    if (opens)
        // "%1²" would read as the placeholder %12: the square goes in whole.
        out = QStringLiteral("%1 не вычеркнуто — простое; вычёркиваем его кратные с %2 = %3 с "
                             "шагом %1. ")
                  .arg(p)
                  .arg(QString::number(p) + QChar(0x00B2))
                  .arg(frame::thousands(std::int64_t(p) * p));
    const QString n = frame::thousands(c.number);
    const QString k = frame::thousands(c.number / p);
    out += (c.first ? QStringLiteral("Вычёркиваем %1 = %2 · %3.")
                    : QStringLiteral("%1 = %2 · %3 уже вычеркнуто меньшим простым."))
               .arg(n, QString::number(p), k);
    // The caller has already taken this crossing off standing, so the number given is the one
    // after the whole pass.
    if (closes)
        out += QStringLiteral(" Кратные %1 вычеркнуты. ").arg(p) +
               frame::count("Осталось %n невычеркнутых чисел", static_cast<long long>(standing)) + ".";
    return out;
}

// Walks the passes once and fills two tables from the same running counts: one row for each
// crossing, which the player steps through, and one for each pass. A grid without passes returns
// early with the list of primes and a reason.
frame::Result gridResult(const numtheory::SieveGrid &grid)
{
    frame::Report report;
    const QString n = frame::thousands(grid.limit);
    // Counts the whole array, entries 0 and 1 included, so these must be false for the total to
    // agree with the list below, which starts at 2.
    const auto primes = std::count(grid.isPrime.begin(), grid.isPrime.end(), true);
    report.answer(QStringLiteral("π(%1) = %2: столько простых чисел не больше %1.")
                      .arg(n, frame::thousands(primes)));

    QStringList list;
    for (std::uint32_t i = 2; i <= grid.limit; ++i)
        if (grid.isPrime[i])
            list << QString::number(i);
    // Called from both exits: before the explanation when nothing is crossed out, at the very end
    // otherwise.
    const auto listPrimes = [&] {
        report.heading(QStringLiteral("Простые числа до %1").arg(n));
        report.paragraph(list.join(", ") + ".");
    };

    const QString root = squareRoot(grid.limit);
    // The first pass needs 2² ≤ N, so this is the case of N = 2 and N = 3.
    if (grid.passes.empty()) {
        listPrimes();
        report.paragraph(QStringLiteral("Простых p ≤ %1 нет: уже 2² = 4 > %2, поэтому "
                                        "вычёркивать нечего — %3.")
                             .arg(root, n,
                                  grid.limit == 2 ? QStringLiteral("2 простое")
                                                  : QStringLiteral("все числа от 2 до %1 простые")
                                                        .arg(n)));
        return report.result();
    }

    // One step a crossing: the grid below plays the same steps.
    report.heading(QStringLiteral("Вычёркивания"));
    // Rows of this table go in through addStep, and those of the pass table through addRow. Step k
    // must stand for the first k crossings, repeats included, because the panel passes the
    // player's position straight to showCrossings; an extra step here would put the grid out of
    // line with its sentence.
    frame::TraceTable steps({"Простое p", "Вычёркиваем", "Впервые?", "Осталось невычеркнутых"});
    frame::TraceTable passes({"Простое p", "Начинаем с p²", "Вычеркнуто кратных", "Из них впервые",
                              "Осталось невычеркнутых"});
    // The numbers 2 … N; 1 is neither prime nor crossed out and is left out of the count.
    std::size_t standing = grid.limit - 1;
    std::size_t all = 0;
    for (const numtheory::SievePass &pass : grid.passes) {
        std::size_t first = 0;
        for (std::size_t i = 0; i < pass.crossings.size(); ++i) {
            const numtheory::SieveCrossing &c = pass.crossings[i];
            // A repeated crossing takes nothing away. For N = 30 the pass of 2 makes 14 crossings
            // and leaves 15 standing, the pass of 3 makes 8, four of them new, and leaves 11, and
            // the pass of 5 makes 2, one of them new, and leaves the 10 primes.
            if (c.first) {
                ++first;
                --standing;
            }
            steps.addStep(crossingSentence(pass.prime, c, i == 0, i + 1 == pass.crossings.size(),
                                           standing),
                          {QString::number(pass.prime), "<b>" + frame::thousands(c.number) + "</b>",
                           c.first ? QStringLiteral("да") : QStringLiteral("нет, уже вычеркнуто"),
                           frame::thousands(static_cast<long long>(standing))});
        }
        all += pass.crossings.size();
        passes.addRow({QString::number(pass.prime),
                       frame::thousands(std::int64_t(pass.prime) * pass.prime),
                       frame::thousands(static_cast<long long>(pass.crossings.size())),
                       frame::thousands(static_cast<long long>(first)),
                       frame::thousands(static_cast<long long>(standing))});
    }
    report.table(steps);
    report.heading(QStringLiteral("Проходы решета"));
    report.table(passes);
    // All crossings less the distinct numbers crossed out. For N = 30 that is 24 − (29 − 10) = 5:
    // 12, 18, 24 and 30 in the pass of 3, and 30 once more in the pass of 5.
    const std::size_t again = all - (grid.limit - 1 - standing);
    // The search starts above the last sieving prime: for N = 30 that is 5, so 6 is skipped and 7
    // found, whose square 49 exceeds 30.
    std::uint32_t next = grid.passes.back().prime + 1;
    while (next <= grid.limit && !grid.isPrime[next])
        ++next;
    // Between p and p² ≤ N there is always a prime: the next one is on the grid.
    QString last = QStringLiteral("Следующее простое %1 больше %2: его квадрат %3 больше %4, и "
                                  "вычёркивать больше нечего.")
                       .arg(next)
                       .arg(root, frame::thousands(std::int64_t(next) * next), n);
    last += " Всего " + frame::count("%n вычёркиваний", static_cast<long long>(all));
    // Small grids have no repeats: up to N = 11 the pass of 3 crosses out 9 alone, and 12 is the
    // first number met twice.
    last += again == 0 ? QStringLiteral(", повторных нет.")
                       : ", из них " +
                             frame::count("%n повторных", static_cast<long long>(again)) +
                             ": число к тому времени уже было вычеркнуто меньшим простым.";
    report.paragraph(last);
    listPrimes();
    return report.result();
}

frame::Result countResult(std::uint64_t n, std::uint64_t count,
                          const std::vector<std::uint64_t> &last, unsigned threads)
{
    frame::Report report;
    report.answer(QStringLiteral("π(%1) = %2").arg(frame::thousands(static_cast<long long>(n)),
                                                   frame::thousands(static_cast<long long>(count))));

    // The bounds on k are those of the table, whose entry k − 1 holds π(10^k): for N = 10⁹ entry 8
    // is 50847534. For any other N the report has no such check.
    if (const int k = powerOfTen(n); k >= 1 && k <= 12) {
        const bool same = kPublishedPi[k - 1] == count;
        report.paragraph(same ? QStringLiteral("Проверка: совпадает с опубликованным значением "
                                               "π(10<sup>%1</sup>) = %2.")
                                    .arg(k)
                                    .arg(frame::thousands(static_cast<long long>(kPublishedPi[k - 1])))
                              : QStringLiteral("<span style=\"color:#b00\"><b>Не совпадает</b> "
                                               "с опубликованным π(10<sup>%1</sup>) = %2.</span>")
                                    .arg(k)
                                    .arg(frame::thousands(static_cast<long long>(kPublishedPi[k - 1]))));
    }

    // The estimate with four significant digits below 10⁴, grouped above.
    const double estimate0 = double(n) / std::log(double(n));
    // N must be at least 2, since ln 1 = 0 would make the estimate a division by zero. For N =
    // 1000 the estimate is about 144.8, and π(N) = 168 gives a ratio of 1.1605.
    const QString estimateText =
        estimate0 < 1e4 ? frame::russian().toString(estimate0, 'g', 4)
                        : frame::thousands(std::llround(estimate0));
    const double ratio = double(count) / estimate0;
    QString compare = QStringLiteral("Оценка N / ln N ≈ %1; π(N) / (N / ln N) = %2")
                          .arg(estimateText, frame::decimal(ratio, 4));
    // Both wordings occur: N = 10 gives 4 / 4.34, about 0.92, so the estimate is the larger one
    // there.
    compare += ratio > 1 ? QStringLiteral(": π(N) больше оценки.")
                         : QStringLiteral(": π(N) меньше оценки.");
    compare += QStringLiteral(" При N ≥ 17 π(N) всегда больше N / ln N, а отношение медленно "
                              "стремится к 1.");
    report.paragraph(compare);

    report.heading(QStringLiteral("Последние простые, не большие %1")
                       .arg(frame::thousands(static_cast<long long>(n))));
    frame::TraceTable table({"Простое", "Расстояние до предыдущего простого"});
    // The primes must come in ascending order, because the gap is an unsigned difference with the
    // row above. The first row gets a dash even when smaller primes exist, as they are not in the
    // list.
    for (std::size_t i = 0; i < last.size(); ++i)
        table.addRow({frame::thousands(static_cast<long long>(last[i])),
                      i == 0 ? QStringLiteral("—") : QString::number(last[i] - last[i - 1])});
    report.table(table);

    // A byte keeps one bit for each of the eight residues coprime to 30 and so covers thirty
    // numbers: 32 KiB cover 983,040. The thread count printed is the one asked for.
    report.paragraph(QStringLiteral("Решето: сегменты по %1 байт (%2 чисел), %3.")
                         .arg(frame::thousands(numtheory::kSieveSegmentBytes),
                              frame::thousands(std::int64_t(numtheory::kSieveSegmentBytes) * 30),
                              frame::count("%n потоков", threads)));
    return report.result();
}

} // namespace

std::optional<frame::CostQuery> example7::countCost(std::uint64_t n, unsigned threads)
{
    // An N or a thread count of 0 falls out here too and gives no estimate.
    if (n < 2 || n > kCountLimit || threads < 1)
        return std::nullopt;
    // Threads beyond the cores only take turns: one fit per useful count.
    const unsigned useful = std::min(threads, numtheory::threadsToUse(0));
    frame::CostQuery query;
    // The key ends in the thread count, as in 7/count/8, and calibrateCount reads it back from
    // there; the two must change together. The work is in the units of primePiWork, which the
    // calibration samples use as well.
    query.terms << frame::CostTerm{"7/count/" + QString::number(useful), numtheory::primePiWork(n)};
    return query;
}

QList<std::pair<QString, frame::CostSample>>
example7::calibrateCount(const frame::CostQuery &query)
{
    QList<std::pair<QString, frame::CostSample>> out;
    for (const frame::CostTerm &term : query.terms) {
        // Sections are numbered from 0, so this is the part after the second slash.
        const unsigned threads = term.key.section('/', 2).toUInt();
        // N grows fourfold until a count takes 50 ms, so that every thread
        // has had segments of its own; the last two sizes are kept, each the
        // faster of two runs: one of many threads stalled by another program
        // holds up the whole count, which a long run evens out.
        QList<frame::CostSample> samples;
        // The sizes run 10⁷, 4·10⁷, 1.6·10⁸, 6.4·10⁸, 2.56·10⁹ and 1.024·10¹⁰ at most: the last is
        // the first above 4·10⁹ and ends the loop even on a machine that counts it in under 50 ms.
        for (std::uint64_t n = 10'000'000;; n *= 4) {
            double best = 0;
            for (int run = 0; run < 2; ++run) {
                const auto start = std::chrono::steady_clock::now();
                // The count itself is dropped; the call is made for its running time.
                numtheory::primePi(n, threads);
                const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
                // The first run replaces the starting 0, which would otherwise win every
                // comparison.
                best = run == 0 ? spent.count() : std::min(best, spent.count());
            }
            samples.append({numtheory::primePiWork(n), best});
            if (best > 0.05 || n > 4'000'000'000)
                break;
        }
        // If the very first size already takes over 50 ms there is a single sample, and the lower
        // bound keeps the start index from going negative.
        for (const frame::CostSample &s : samples.mid(std::max<qsizetype>(0, samples.size() - 2)))
            out.append({term.key, s});
    }
    return out;
}

frame::ExampleWindow *example7::makeWindow(QWidget *parent)
{
    // Starts with the grid's text, because modeChanged is not sent until the user switches.
    auto *window =
        new frame::ExampleWindow(QStringLiteral("Решето Эратосфена"), kGridExplanation, parent);
    auto *inputs = new SieveInputs;
    auto *panel = new SieveGridPanel;
    panel->setObjectName("sieveGridPanel");
    window->setInputs(inputs);
    window->addResultWidget(panel, 1);
    // The panel plays by moving the window's own player, so the table row, the sentence and the
    // grid share one position.
    panel->setPlayer(window->player());
    QObject::connect(window, &frame::ExampleWindow::resultCleared, panel, &SieveGridPanel::clear);
    QObject::connect(window, &frame::ExampleWindow::escapePressed, panel, &SieveGridPanel::pause);

    // Switching modes hides the panel and leaves its grid alone; clearing is tied to
    // resultCleared.
    QObject::connect(inputs, &SieveInputs::modeChanged, window, [window, panel](auto mode) {
        const bool grid = mode == SieveInputs::Mode::Grid;
        window->setExplanation(grid ? kGridExplanation : kCountExplanation);
        panel->setVisible(grid);
    });

    // A thread of the count sieves a block of its own, with its lists of
    // sieving primes; the grid's few thousand numbers take next to nothing.
    window->setMemoryModel([inputs, threads = frame::countModel(
                                        inputs->threadsEdit(), 1.5 * 1048576,
                                        QStringLiteral("подсчёт π(N) на этом числе потоков"),
                                        QStringLiteral("до %1 потоков"))] {
        // Asked at each call, since the thread field that the other model follows has no part in a
        // grid run.
        if (inputs->mode() == SieveInputs::Mode::Grid)
            return frame::MemoryNeed{frame::kRunBytes, QStringLiteral("решето"), {}};
        return threads();
    });
    // The callback that fills the panel is stored in a result and may outlive the widget; the
    // pointer turns null when the panel is destroyed.
    QPointer<SieveGridPanel> guardedPanel(panel);
    // The fields are read here, before the job is returned. Both jobs capture plain numbers, so
    // editing a field later does not change a run already prepared.
    window->setPrepare([inputs, guardedPanel]() -> frame::Job {
        if (inputs->mode() == SieveInputs::Mode::Grid) {
            const auto n = std::uint32_t(frame::readUnsigned(
                inputs->nEdit(), "Граница N", 2, kGridLimit,
                QStringLiteral("Для больших N выберите режим «Подсчёт π(N)».")));
            return [n, guardedPanel](const numtheory::Progress &progress) {
                // Shared between the job and its apply callback, so that copying the callback does
                // not copy the grid.
                auto grid = std::make_shared<numtheory::SieveGrid>(numtheory::sieveGrid(n));
                // sieveGrid is given no progress object, so the job looks for a stop once, after
                // sieving and before building the report.
                progress.check();
                frame::Result result = gridResult(*grid);
                // The job itself leaves the panel alone; this callback is what touches it. It
                // moves the grid out, so it is good for one call, and the report has to be built
                // before it runs.
                result.apply = [grid, guardedPanel] {
                    if (guardedPanel)
                        guardedPanel->setGrid(std::move(*grid));
                };
                return result;
            };
        }
        const std::uint64_t n = frame::readUnsigned(
            inputs->nEdit(), "Граница N", 2, kCountLimit,
            QStringLiteral("Больше 10¹² решето считало бы дольше, чем стоит ждать за экраном."));
        const auto threads = unsigned(frame::readUnsigned(inputs->threadsEdit(), "Потоков", 1, 256));
        const auto wanted =
            std::size_t(frame::readUnsigned(inputs->lastEdit(), "Последних простых", 1, 1000));
        return [n, threads, wanted](const numtheory::Progress &progress) {
            // The progress object goes to the count, the long part of the job; lastPrimes then
            // runs without one.
            const std::uint64_t count = numtheory::primePi(n, threads, progress);
            const std::vector<std::uint64_t> last = numtheory::lastPrimes(n, wanted);
            return countResult(n, count, last, threads);
        };
    });
    window->setRandomFill([inputs] { inputs->fillRandom(); });
    window->setCostModel(frame::CostModel{
        [inputs]() -> std::optional<frame::CostQuery> {
            // The grid has no cost terms of its own, so it offers no estimate.
            if (inputs->mode() != SieveInputs::Mode::Count)
                return std::nullopt;
            return countCost(frame::quietUnsigned(inputs->nEdit(), 2, kCountLimit),
                             unsigned(frame::quietUnsigned(inputs->threadsEdit(), 1, 256)));
        },
        calibrateCount});
    return window;
}
