/*
 * Builds the GCD race window: its inputs, a cost estimate made before the run, the job that races
 * the algorithms, and the report with tables and a chart. Starting a run reads the settings first,
 * then a job calls raceGcd(), turns the rows into a report and a figure, and leaves the chart
 * widget to a closing step. The estimate takes another path: raceCost() describes the work as
 * terms, calibrateRace() times small samples under the same term names, and the query's combine
 * function turns the predicted times into a total.
 */
#include "gcdwindow.h"

#include "gcdchart.h"
#include "gcdinputs.h"
#include "gcdmethods.h"
#include "numerals.h"
#include "parse.h"
#include "report.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

using numtheory::GcdMethod;
using numtheory::GcdRaceRow;
using numtheory::GcdTiming;

// HTML stored as UTF-8 bytes, which is why makeWindow() decodes it with fromUtf8().
const char *const kExplanation =
    "<p>Алгоритм Евклида и алгоритм Лемера держатся на равенстве НОД(a, b) = НОД(b, a mod b); "
    "вычитание — на его частном случае НОД(a, b) = НОД(a − b, b), и число его шагов — сумма "
    "всех неполных частных без единицы, так что на неудачной паре оно огромно. Бинарный "
    "алгоритм Стейна обходится без деления, одними сдвигами и вычитаниями: НОД(2a, 2b) = "
    "2·НОД(a, b), НОД(2a, b) = НОД(a, b) при нечётном b и НОД(a, b) = НОД(|a − b|, min(a, b)) "
    "при нечётных a и b. Лемер находит частные Евклида по старшим 124 битам обоих чисел, "
    "собирает их в матрицу 2×2 из однословных чисел и применяет её к длинным числам за один "
    "проход, снимая около 60 бит. Следите за наклоном линий на логарифмических осях (наклон 2 — "
    "квадратичный рост) и за числом шагов на соседних числах Фибоначчи, худшем случае Евклида: "
    "все их неполные частные, кроме последнего (оно равно 2), равны 1.</p>";

// The median time of one method; "≥" where subtraction gave up on some pair
// (its time until then is only a lower bound), and no time where it gave up
// on every pair.
QString timeCell(GcdMethod m, const GcdTiming &t, unsigned pairs, std::uint64_t limit)
{
    // When no pair was finished, the median time would only tell how long the limit took to reach,
    // so the limit itself is shown.
    if (m == GcdMethod::Subtraction && t.gaveUp == pairs)
        return frame::count("сдалось после %n шагов", static_cast<long long>(limit));
    const QString time = frame::duration(t.medianSeconds);
    return t.gaveUp > 0 ? "≥ " + time : time;
}

// The median step count; "≥ limit" when the median pair made subtraction
// give up.
QString stepsCell(GcdMethod m, const GcdTiming &t, std::uint64_t limit)
{
    // Adding 0.5 before the cast rounds to the nearest whole step: a median of 12.5, possible with
    // an even number of pairs, becomes 13.
    const auto steps = static_cast<long long>(t.medianSteps + 0.5);
    // A few pairs that gave up do not spoil the median. With five pairs, two of them stopped at a
    // limit of 1000, the third smallest count is still a true one and is printed without the sign.
    if (m == GcdMethod::Subtraction && t.gaveUp > 0 && steps >= static_cast<long long>(limit))
        return "≥ " + frame::thousands(static_cast<long long>(limit));
    return frame::thousands(steps);
}

// Two timings differ only when their spreads over the pairs do not overlap.
bool faster(const GcdTiming &a, const GcdTiming &b)
{
    // The comparison is strict and one-sided. Spreads of 1–3 ms and 4–6 ms give true, while 1–3 ms
    // and 3–6 ms touch and give false. False therefore does not mean slower: callers ask in both
    // directions to tell a tie from a loss.
    return a.maxSeconds < b.minSeconds;
}

// The leading cells of a row; their number and order must match sizeHeaders(), or the method
// columns shift against their headings.
QStringList sizeCells(const GcdRaceRow &row, bool fibonacci)
{
    QStringList cells;
    if (fibonacci)
        cells << frame::thousands(static_cast<long long>(row.index));
    cells << frame::thousands(static_cast<long long>(row.bits));
    return cells;
}

QStringList sizeHeaders(bool fibonacci)
{
    return fibonacci ? QStringList{"n", "Бит"} : QStringList{"Бит"};
}

// Median times: a row per size, a column per method.
frame::TraceTable timesTable(const std::vector<GcdRaceRow> &rows, bool fibonacci,
                             std::uint64_t limit)
{
    QStringList headers = sizeHeaders(fibonacci);
    // Headings follow the numeric order of GcdMethod, the same order in which the cells below
    // index row.methods.
    for (std::size_t m = 0; m < numtheory::kGcdMethods; ++m)
        headers << gcdMethodName(GcdMethod(m));
    frame::TraceTable t(headers);
    for (const GcdRaceRow &row : rows) {
        if (row.fibonacci != fibonacci)
            continue;
        frame::Row cells;
        for (const QString &size : sizeCells(row, fibonacci))
            cells << frame::Cell(size);
        for (std::size_t m = 0; m < numtheory::kGcdMethods; ++m) {
            // A spreadsheet gets the seconds of a median measured on every
            // pair; a lower bound and a method that gave up stay words.
            frame::Cell time(timeCell(GcdMethod(m), row.methods[m], row.pairs, limit));
            if (row.methods[m].gaveUp == 0)
                time.seconds = row.methods[m].medianSeconds;
            cells << time;
        }
        t.addValues(cells);
    }
    return t;
}

// Median step counts of our methods, and on how many pairs subtraction gave up.
frame::TraceTable stepsTable(const std::vector<GcdRaceRow> &rows, bool fibonacci,
                             std::uint64_t limit)
{
    QStringList headers = sizeHeaders(fibonacci);
    // GMP has no column here. This list and the one that fills the cells must stay in the same
    // order.
    for (GcdMethod m : {GcdMethod::Euclid, GcdMethod::Subtraction, GcdMethod::Binary,
                        GcdMethod::Lehmer})
        headers << gcdMethodName(m);
    headers << QStringLiteral("Пар, где вычитание сдалось");
    frame::TraceTable t(headers);
    for (const GcdRaceRow &row : rows) {
        if (row.fibonacci != fibonacci)
            continue;
        QStringList cells = sizeCells(row, fibonacci);
        for (GcdMethod m : {GcdMethod::Euclid, GcdMethod::Subtraction, GcdMethod::Binary,
                            GcdMethod::Lehmer})
            cells << stepsCell(m, row[m], limit);
        cells << QString::number(row[GcdMethod::Subtraction].gaveUp);
        t.addRow(cells);
    }
    return t;
}

// Builds the report from the rows alone, apart from the pair count, the step limit and the
// Fibonacci switch, which come from the settings. Without random rows the headline is left out and
// the rest is still written.
frame::Result report(const numtheory::GcdRaceSettings &settings,
                     const std::vector<GcdRaceRow> &rows)
{
    frame::Report r;
    // The largest random row decides the headline.
    const GcdRaceRow *top = nullptr;
    // The last random row wins, so this counts on rows arriving in ascending order of size.
    for (const GcdRaceRow &row : rows)
        if (!row.fibonacci)
            top = &row;
    if (top) {
        // Our fastest by the median, and every method whose spread overlaps
        // its own: those cannot be told apart on these pairs.
        std::vector<GcdMethod> ours;
        // A method that gave up on even one pair cannot be ranked, because its median may be just
        // a lower bound.
        for (GcdMethod m : {GcdMethod::Euclid, GcdMethod::Subtraction, GcdMethod::Binary,
                            GcdMethod::Lehmer})
            if ((*top)[m].gaveUp == 0)
                ours.push_back(m);
        std::sort(ours.begin(), ours.end(), [top](GcdMethod x, GcdMethod y) {
            return (*top)[x].medianSeconds < (*top)[y].medianSeconds;
        });
        const GcdMethod best = ours.front();
        QStringList tied{gcdMethodName(best)};
        // Each method is compared with the best one, not with its neighbour in the order. If the
        // best spans 1–3 ms, a method at 2–5 ms is tied, but one at 4–6 ms is not, although it
        // overlaps the second.
        for (std::size_t i = 1; i < ours.size(); ++i)
            if (!faster((*top)[best], (*top)[ours[i]]))
                tied << gcdMethodName(ours[i]);
        const GcdTiming &gmp = (*top)[GcdMethod::Gmp];
        const GcdTiming &mine = (*top)[best];
        QString answer =
            frame::count("На парах по %n биту", static_cast<long long>(top->bits)) + " ";
        if (tied.size() == 1)
            answer += "быстрее всех наших — " + tied.front() + ": " +
                      frame::duration(mine.medianSeconds) + ", ";
        else
            answer += "быстрее всех наших " + tied.join(" и ") + " (" +
                      frame::duration(mine.medianSeconds) +
                      "); их разница меньше разброса по парам, и на этом размере их не "
                      "различить; ";
        // The spreads decide the wording and the medians give the ratio: 6 ms against 2 ms for GMP
        // reads as three times slower, provided the two spreads do not overlap.
        if (faster(gmp, mine))
            answer += "в " + frame::timesText(mine.medianSeconds / gmp.medianSeconds) +
                      " медленнее GMP (" + frame::duration(gmp.medianSeconds) + ").";
        else if (faster(mine, gmp))
            answer += "быстрее GMP (" + frame::duration(gmp.medianSeconds) + ").";
        else
            answer += "наравне с GMP (" + frame::duration(gmp.medianSeconds) +
                      "): разница меньше разброса по парам.";
        r.answer(answer);
    }
    // One disagreement anywhere, on a random or a Fibonacci row, changes the verdict for the whole
    // race.
    bool agree = true;
    for (const GcdRaceRow &row : rows)
        for (const GcdTiming &t : row.methods)
            agree = agree && t.agrees;
    r.paragraph(agree ? QStringLiteral("Все найденные НОД совпадают с mpz_gcd из GMP.")
                      : QStringLiteral("<b>Некоторые НОД не совпали с mpz_gcd</b> — такого "
                                       "быть не должно."));

    r.heading("Случайные пары");
    r.paragraph(frame::count("Медианы по %n паре на каждый размер.",
                             static_cast<long long>(settings.pairs)) +
                " " +
                frame::count("Вычитание останавливается после %n шагов.",
                             static_cast<long long>(settings.subtractionLimit)));
    r.table(timesTable(rows, false, settings.subtractionLimit));
    r.paragraph(QStringLiteral("Медианное число шагов: деления у Евклида, вычитания у вычитания и "
                               "бинарного алгоритма; у Лемера — проходы по длинным числам и шаги "
                               "Евклида на последних двух словах."));
    r.table(stepsTable(rows, false, settings.subtractionLimit));
    if (settings.fibonacci) {
        r.heading("Соседние числа Фибоначчи F(n + 1), F(n)");
        r.paragraph("Все неполные частные, кроме последнего (оно равно 2), равны 1, поэтому "
                    "деление делает ровно n − 1 шагов, столько же, сколько вычитание (сумма "
                    "частных n без единицы): это худший случай Евклида (теорема Ламе).");
        r.table(timesTable(rows, true, settings.subtractionLimit));
        r.table(stepsTable(rows, true, settings.subtractionLimit));
    }
    return r.result();
}

} // namespace

// Adds two terms per row of the race, quadratic first and subtraction second, and one entry to
// pairs. The combine function relies on that layout to find the times of row r at 2r and 2r + 1.
frame::CostQuery example3::raceCost(const numtheory::GcdRaceSettings &settings)
{
    frame::CostQuery query;
    QList<double> pairs; // per row
    for (const bool fibonacci : {false, true}) {
        if (fibonacci && !settings.fibonacci)
            continue;
        for (const std::size_t bits : settings.bits) {
            const double b = double(bits);
            // Subtraction makes as many steps as the partial quotients add
            // up to: for a random pair, about k·log₂k for the
            // k ≈ 0,584·bits division steps of Euclid (a large quotient now
            // and then); for consecutive Fibonacci numbers one per index.
            const double k = std::max(0.584 * b, 2.0);
            // For 1024 bits k is about 598, which gives roughly 5,500 steps for a random pair,
            // against 1024 / 0.694 ≈ 1,475 for a Fibonacci pair. The bound of 2 on k keeps the
            // logarithm at 1 or more, and the step limit caps both estimates.
            const double steps = std::min(double(settings.subtractionLimit),
                                          fibonacci ? b / 0.694 : k * std::log2(k));
            // A subtraction costs one unit per 64-bit word plus a fixed one, so 1024 bits count as
            // 17 units a step. calibrateRace() must measure size in these same units.
            query.terms << frame::CostTerm{"3/quadratic", b * b}
                        << frame::CostTerm{"3/subtraction", steps * (b / 64 + 1)};
            pairs << double(std::max(settings.pairs, 1u));
        }
    }
    query.combine = [pairs](const QList<double> &t) {
        // A measurement shorter than half a millisecond is repeated, by
        // doublings, until it has lasted that long: about 0.75 ms.
        constexpr double floor = 0.00075;
        double total = 0;
        // The quadratic term was timed for three methods together, so it is split by three before
        // the floor applies to each. The last floor stands for GMP. With 0.3 ms quadratic and 2 ms
        // subtraction, a pair costs 3 · 0.75 + 2 + 0.75 = 5 ms.
        for (qsizetype r = 0; r < pairs.size(); ++r)
            total += pairs[r] * (3 * std::max(t[2 * r] / 3, floor) + std::max(t[2 * r + 1], floor) + floor);
        return total;
    };
    return query;
}

// The query is ignored: the samples are the same for any settings. The term names must match those
// in raceCost().
QList<std::pair<QString, frame::CostSample>> example3::calibrateRace(const frame::CostQuery &)
{
    QList<std::pair<QString, frame::CostSample>> out;
    gmp_randclass random(gmp_randinit_mt);
    // A fixed seed gives the same operands on every calibration.
    random.seed(20240601);
    // Two sizes a factor of 4 apart put the quadratic samples a factor of 16 apart.
    for (const double bits : {4096.0, 16384.0}) {
        const mpz_class a = random.get_z_bits(mp_bitcnt_t(bits)), b = random.get_z_bits(mp_bitcnt_t(bits));
        const double quadratic = frame::timeRun([&] {
            numtheory::gcdEuclid(a, b);
            numtheory::gcdBinary(a, b);
            numtheory::gcdLehmer(a, b);
        });
        out.append({"3/quadratic", {bits * bits, quadratic}});
        // By the estimate in raceCost() a random 4096-bit pair needs about 26,850 steps, so a
        // limit of 20,000 is normally reached and the work is known in advance: 20,000 · 65 = 1.3
        // million units at that size.
        constexpr std::uint64_t steps = 20000;
        const double subtraction = frame::timeRun([&] { numtheory::gcdSubtraction(a, b, steps); });
        out.append({"3/subtraction", {double(steps) * (bits / 64 + 1), subtraction}});
    }
    return out;
}

frame::ExampleWindow *example3::makeWindow(QWidget *parent)
{
    auto *window = new frame::ExampleWindow(
        QStringLiteral("Сравнение быстродействия алгоритмов нахождения НОД"),
        QString::fromUtf8(kExplanation), parent);
    auto *inputs = new GcdInputs;
    window->setInputs(inputs);
    auto *chart = new GcdChart;
    chart->setObjectName("gcdChart");
    window->addResultWidget(chart, 1);
    window->setChart(chart); // «Сохранить…» offers it as PNG and SVG
    // Clearing the result hides the chart too, so it cannot outlive the report it belongs to.
    QObject::connect(window, &frame::ExampleWindow::resultCleared, chart, &GcdChart::clear);
    window->setCostModel(frame::CostModel{
        [inputs]() -> std::optional<frame::CostQuery> {
            // Input that cannot be read yields no estimate instead of an exception.
            try {
                return raceCost(inputs->settings());
            } catch (const frame::InputError &) {
                return std::nullopt;
            }
        },
        calibrateRace});
    window->setPrepare([inputs, chart] {
        // The inputs are read here, before the job exists. The job captures a copy, so it never
        // touches the input widgets and later edits do not affect a running race.
        const numtheory::GcdRaceSettings settings = inputs->settings();
        return frame::Job([settings, chart](const numtheory::Progress &progress) {
            // Shared ownership keeps the rows alive for the apply step, which runs after this
            // function has returned.
            auto rows =
                std::make_shared<std::vector<GcdRaceRow>>(numtheory::raceGcd(settings, progress));
            frame::Result result = report(settings, *rows);
            // The chart goes into the saved page and the printout too.
            const frame::Chart drawn = gcdRaceChart(*rows);
            // The painter captures its own copy of the chart data, so the figure can be drawn
            // later whatever the widget shows by then.
            result.doc->addFigure(
                frame::Figure{[drawn](QPainter &painter, const QRectF &rect) {
                                  frame::paintChart(painter, rect, drawn);
                              },
                              {640, 400}},
                QStringLiteral("%1. По горизонтали — размер большего числа в битах, по вертикали — "
                               "медианное время одного НОД; отрезок у точки — от самой быстрой "
                               "пары до самой медленной. Сплошные линии — случайные пары, "
                               "пунктир — соседние числа Фибоначчи. Где алгоритм не уложился в "
                               "предел шагов, точки нет.")
                    .arg(drawn.title));
            // The chart is a widget: it is filled on the GUI thread.
            result.apply = [chart, rows] { chart->setRace(*rows); };
            return result;
        });
    });
    return window;
}
