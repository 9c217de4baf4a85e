#include "gcdwindow.h"

#include "gcdchart.h"
#include "gcdinputs.h"
#include "gcdmethods.h"
#include "report.h"

#include <memory>

namespace {

using numtheory::GcdMethod;
using numtheory::GcdRaceRow;
using numtheory::GcdTiming;

const char *const kExplanation =
    "<p>Все четыре алгоритма держатся на равенстве НОД(a, b) = НОД(b, a mod b). Алгоритм "
    "Евклида делит с остатком; вычитание заменяет деление повторами НОД(a, b) = НОД(a − b, b), "
    "и число его шагов равно сумме всех неполных частных — на неудачной паре оно огромно. "
    "Бинарный алгоритм Стейна обходится сдвигами и вычитаниями: НОД(2a, 2b) = 2·НОД(a, b), "
    "НОД(2a, b) = НОД(a, b) при нечётном b. Лемер находит частные Евклида по старшим 124 битам "
    "обоих чисел, собирает их в матрицу 2×2 из однословных чисел и применяет её к длинным "
    "числам за один проход, снимая около 60 бит. Следите за наклоном линий на логарифмических "
    "осях (наклон 2 — квадратичный рост) и за числом шагов на числах Фибоначчи, худшем случае "
    "Евклида: все их частные равны 1.</p>";

// The median time of one method, or where subtraction gave up on every pair.
QString timeCell(GcdMethod m, const GcdTiming &t, unsigned pairs, std::uint64_t limit)
{
    if (m == GcdMethod::Subtraction && t.gaveUp == pairs)
        return "сдалось на " + frame::withCount(limit, "шаге", "шагах", "шагах");
    return frame::duration(t.medianSeconds);
}

QStringList sizeCells(const GcdRaceRow &row, bool fibonacci)
{
    QStringList cells;
    if (fibonacci)
        cells << frame::grouped(row.index);
    cells << frame::grouped(row.bits);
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
    for (std::size_t m = 0; m < numtheory::kGcdMethods; ++m)
        headers << gcdMethodName(GcdMethod(m));
    frame::TraceTable t(headers);
    for (const GcdRaceRow &row : rows) {
        if (row.fibonacci != fibonacci)
            continue;
        QStringList cells = sizeCells(row, fibonacci);
        for (std::size_t m = 0; m < numtheory::kGcdMethods; ++m)
            cells << timeCell(GcdMethod(m), row.methods[m], row.pairs, limit);
        t.addRow(cells);
    }
    return t;
}

// Median step counts of our methods, and on how many pairs subtraction gave up.
frame::TraceTable stepsTable(const std::vector<GcdRaceRow> &rows, bool fibonacci)
{
    QStringList headers = sizeHeaders(fibonacci);
    for (GcdMethod m : {GcdMethod::Euclid, GcdMethod::Subtraction, GcdMethod::Binary,
                        GcdMethod::Lehmer})
        headers << gcdMethodName(m);
    headers << QStringLiteral("Вычитание сдалось, пар");
    frame::TraceTable t(headers);
    for (const GcdRaceRow &row : rows) {
        if (row.fibonacci != fibonacci)
            continue;
        QStringList cells = sizeCells(row, fibonacci);
        for (GcdMethod m : {GcdMethod::Euclid, GcdMethod::Subtraction, GcdMethod::Binary,
                            GcdMethod::Lehmer})
            cells << frame::grouped(static_cast<unsigned long long>(row[m].medianSteps + 0.5));
        cells << QString::number(row[GcdMethod::Subtraction].gaveUp);
        t.addRow(cells);
    }
    return t;
}

frame::Result report(const numtheory::GcdRaceSettings &settings,
                     const std::vector<GcdRaceRow> &rows)
{
    frame::Report r;
    // The largest random row decides the headline.
    const GcdRaceRow *top = nullptr;
    for (const GcdRaceRow &row : rows)
        if (!row.fibonacci)
            top = &row;
    if (top) {
        GcdMethod best = GcdMethod::Euclid;
        for (GcdMethod m : {GcdMethod::Subtraction, GcdMethod::Binary, GcdMethod::Lehmer}) {
            const GcdTiming &t = (*top)[m];
            if (t.gaveUp == 0 && t.medianSeconds < (*top)[best].medianSeconds)
                best = m;
        }
        const double gmp = (*top)[GcdMethod::Gmp].medianSeconds;
        const double ours = (*top)[best].medianSeconds;
        QString answer = "На парах по " + frame::withCount(top->bits, "биту", "бита", "бит") +
                         " быстрее всех наших — " + gcdMethodName(best) + ": " +
                         frame::duration(ours) + ", ";
        answer += ours > gmp ? "в " + frame::timesText(ours / gmp) + " медленнее GMP (" +
                                   frame::duration(gmp) + ")."
                             : "быстрее GMP (" + frame::duration(gmp) + ").";
        r.answer(answer);
    }
    bool agree = true;
    for (const GcdRaceRow &row : rows)
        for (const GcdTiming &t : row.methods)
            agree = agree && t.agrees;
    r.paragraph(agree ? QStringLiteral("Все найденные НОД совпадают с mpz_gcd из GMP.")
                      : QStringLiteral("<b>Некоторые НОД не совпали с mpz_gcd</b> — такого "
                                       "быть не должно."));

    r.heading("Случайные пары");
    r.paragraph(QStringLiteral("Медианы по %1 на каждый размер. Вычитание останавливается на %2.")
                    .arg(frame::withCount(settings.pairs, "паре", "парам", "парам"),
                         frame::withCount(settings.subtractionLimit, "шаге", "шагах", "шагах")));
    r.table(timesTable(rows, false, settings.subtractionLimit));
    r.paragraph(QStringLiteral("Медианное число шагов: деления у Евклида, вычитания у вычитания и "
                               "бинарного алгоритма; у Лемера — проходы по длинным числам и шаги "
                               "Евклида на последних двух словах."));
    r.table(stepsTable(rows, false));
    if (settings.fibonacci) {
        r.heading("Соседние числа Фибоначчи F(n + 1), F(n)");
        r.paragraph("Все неполные частные равны 1, поэтому деление делает ровно n − 1 шагов, "
                    "столько же, сколько вычитание: это худший случай Евклида (теорема Ламе).");
        r.table(timesTable(rows, true, settings.subtractionLimit));
        r.table(stepsTable(rows, true));
    }
    return r.result();
}

} // namespace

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
    QObject::connect(window, &frame::ExampleWindow::resultCleared, chart, &GcdChart::clear);
    window->setPrepare([inputs, chart] {
        const numtheory::GcdRaceSettings settings = inputs->settings();
        return frame::Job([settings, chart](const numtheory::Progress &progress) {
            auto rows =
                std::make_shared<std::vector<GcdRaceRow>>(numtheory::raceGcd(settings, progress));
            frame::Result result = report(settings, *rows);
            // The chart is a widget: it is filled on the GUI thread.
            result.apply = [chart, rows] { chart->setRace(*rows); };
            return result;
        });
    });
    return window;
}
