#include "gcdwindow.h"

#include "gcdchart.h"
#include "gcdinputs.h"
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

QString stepsWord(GcdMethod m, double steps)
{
    const auto n = static_cast<unsigned long long>(steps + 0.5);
    switch (m) {
    case GcdMethod::Euclid:
        return frame::withCount(n, "деление", "деления", "делений");
    case GcdMethod::Subtraction:
    case GcdMethod::Binary:
        return frame::withCount(n, "вычитание", "вычитания", "вычитаний");
    case GcdMethod::Lehmer:
        return frame::withCount(n, "шаг", "шага", "шагов");
    case GcdMethod::Gmp:
        break;
    }
    return {};
}

QString cell(GcdMethod m, const GcdTiming &t, unsigned pairs, std::uint64_t limit)
{
    if (m == GcdMethod::Subtraction && t.gaveUp == pairs)
        return "сдалось на " + frame::withCount(limit, "шаге", "шагах", "шагах");
    QString text = frame::duration(t.medianSeconds);
    if (m != GcdMethod::Gmp)
        text += "<br>" + stepsWord(m, t.medianSteps);
    if (t.gaveUp > 0)
        text += QStringLiteral("<br>сдалось в %1 из %2").arg(t.gaveUp).arg(pairs);
    if (!t.agrees)
        text += "<br><b>НОД неверен!</b>";
    return text;
}

frame::TraceTable table(const std::vector<GcdRaceRow> &rows, bool fibonacci, std::uint64_t limit)
{
    QStringList headers;
    if (fibonacci)
        headers << "n";
    headers << "Бит";
    for (std::size_t m = 0; m < numtheory::kGcdMethods; ++m)
        headers << gcdMethodName(GcdMethod(m));
    frame::TraceTable t(headers);
    for (const GcdRaceRow &row : rows) {
        if (row.fibonacci != fibonacci)
            continue;
        QStringList cells;
        if (fibonacci)
            cells << frame::num(long(row.index));
        cells << frame::num(long(row.bits));
        for (std::size_t m = 0; m < numtheory::kGcdMethods; ++m)
            cells << cell(GcdMethod(m), row.methods[m], row.pairs, limit);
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
    r.paragraph(QStringLiteral("Медианы по %1 на каждый размер; шаги — деления у Евклида, "
                               "вычитания у вычитания и бинарного алгоритма; у Лемера — проходы "
                               "по длинным числам и шаги Евклида на последних двух словах. "
                               "Вычитание останавливается на %2.")
                    .arg(frame::withCount(settings.pairs, "паре", "парам", "парам"),
                         frame::withCount(settings.subtractionLimit, "шаге", "шагах", "шагах")));
    r.table(table(rows, false, settings.subtractionLimit));
    if (settings.fibonacci) {
        r.heading("Соседние числа Фибоначчи F(n + 1), F(n)");
        r.paragraph("Все неполные частные равны 1, поэтому деление делает ровно n − 1 шагов, "
                    "столько же, сколько вычитание: это худший случай Евклида (теорема Ламе).");
        r.table(table(rows, true, settings.subtractionLimit));
    }
    return r.result();
}

} // namespace

QString gcdMethodName(GcdMethod method)
{
    switch (method) {
    case GcdMethod::Euclid:
        return QStringLiteral("Евклид, деление");
    case GcdMethod::Subtraction:
        return QStringLiteral("Евклид, вычитание");
    case GcdMethod::Binary:
        return QStringLiteral("Бинарный (Стейн)");
    case GcdMethod::Lehmer:
        return QStringLiteral("Лемер");
    case GcdMethod::Gmp:
        break;
    }
    return QStringLiteral("GMP, mpz_gcd");
}

QColor gcdMethodColor(GcdMethod method)
{
    switch (method) {
    case GcdMethod::Euclid:
        return QColor(0x1f, 0x77, 0xb4);
    case GcdMethod::Subtraction:
        return QColor(0xd6, 0x27, 0x28);
    case GcdMethod::Binary:
        return QColor(0x2c, 0xa0, 0x2c);
    case GcdMethod::Lehmer:
        return QColor(0x94, 0x67, 0xbd);
    case GcdMethod::Gmp:
        break;
    }
    return QColor(0x44, 0x44, 0x44);
}

frame::ExampleWindow *createGcdWindow()
{
    auto *window = new frame::ExampleWindow(
        QStringLiteral("Сравнение быстродействия алгоритмов нахождения НОД"),
        QString::fromUtf8(kExplanation));
    auto *inputs = new GcdInputs;
    window->setInputs(inputs);
    auto *chart = new GcdChart;
    chart->setObjectName("gcdChart");
    window->addResultWidget(chart);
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
