#include "canonicalwindow.h"

#include "numtheory/canonical_gcd.h"
#include "numtheory/gcd_algorithms.h"
#include "canonicalinputs.h"
#include "report.h"

#include <QElapsedTimer>

namespace {

const char *const kExplanation =
    "<p>Каждое целое n ≥ 2 единственным образом записывается как произведение степеней "
    "простых чисел — это его <b>каноническое разложение</b>. Делитель числа берёт каждое "
    "простое не больше чем в той степени, в какой оно входит в число, а кратное — не меньше. "
    "Поэтому, если a = ∏ p<sup>α(p)</sup> и b = ∏ p<sup>β(p)</sup>,</p>"
    "<p align=\"center\">НОД(a, b) = ∏ p<sup>min(α(p), β(p))</sup>,"
    "&nbsp;&nbsp; НОК(a, b) = ∏ p<sup>max(α(p), β(p))</sup>,</p>"
    "<p>и для нескольких чисел минимум и максимум берут по всем. В таблице сравните столбцы "
    "показателей: наименьший в строке идёт в НОД, наибольший — в НОК; алгоритм Евклида "
    "проверяет НОД, не раскладывая чисел.</p>";

// "2³ · 3² · 5" over the bases with nonzero exponents; "1" for none.
QString powers(const numtheory::CanonicalGcd &r, const std::vector<unsigned> &exponents)
{
    QStringList parts;
    for (std::size_t b = 0; b < r.bases.size(); ++b) {
        if (exponents[b] == 0)
            continue;
        parts << frame::factorPower(r.bases[b], exponents[b], !r.baseIsPrime[b]);
    }
    return parts.isEmpty() ? QStringLiteral("1") : parts.join(" · ");
}

QString listOf(const std::vector<mpz_class> &numbers)
{
    QStringList parts;
    for (const mpz_class &n : numbers)
        parts << frame::num(n);
    return parts.join(", ");
}

QString factorisationLine(const numtheory::CanonicalGcd &r, const numtheory::CanonicalNumber &e)
{
    const QString n = frame::num(e.n);
    if (e.n == 0)
        return n + QStringLiteral(" — делится на любое целое число; канонического разложения "
                                  "у нуля нет");
    if (abs(e.n) == 1)
        return n + QStringLiteral(" — ни одного простого множителя (пустое произведение)");
    const QString product = powers(r, e.exponents);
    if (product == frame::num(mpz_class(abs(e.n))))
        return n + (e.n < 0 ? QStringLiteral(" = −%1; %1 — простое число").arg(product)
                            : QStringLiteral(" — простое число"));
    if (e.n < 0)
        return n + " = −(" + product + ")";
    return n + " = " + product;
}

frame::Result describe(const numtheory::CanonicalGcd &r, const std::vector<mpz_class> &numbers,
                       qint64 totalNs, qint64 euclidNs)
{
    frame::Report report;
    const QString list = listOf(numbers);
    report.answer(QStringLiteral("НОД(%1) = %2,&nbsp;&nbsp; НОК(%1) = %3")
                      .arg(list, frame::num(r.gcd), frame::num(r.lcm)));

    report.heading(QStringLiteral("Канонические разложения"));
    QStringList lines;
    for (const auto &e : r.numbers)
        lines << factorisationLine(r, e);
    report.paragraph(lines.join("<br>"));
    for (std::size_t b = 0; b < r.bases.size(); ++b)
        if (!r.baseIsPrime[b])
            report.paragraph(QStringLiteral("<span style=\"color:#b00\">Множитель %1 — "
                                            "составное число, которое разложить не удалось; "
                                            "он взят как одно целое, и НОД с НОК от этого не "
                                            "меняются, потому что все множители в таблице "
                                            "попарно взаимно просты.</span>")
                                 .arg(frame::num(r.bases[b])));

    if (!r.bases.empty()) {
        report.heading(QStringLiteral("Показатели степеней"));
        QStringList headers{QStringLiteral("p")};
        for (const auto &e : r.numbers)
            if (e.n != 0)
                headers << frame::shortNum(e.n, 24);
        headers << QStringLiteral("min → НОД") << QStringLiteral("max → НОК");
        frame::TraceTable table(headers);
        for (std::size_t b = 0; b < r.bases.size(); ++b) {
            QStringList row{frame::num(r.bases[b])};
            for (const auto &e : r.numbers)
                if (e.n != 0)
                    row << QString::number(e.exponents[b]);
            row << "<b>" + QString::number(r.gcdExponents[b]) + "</b>"
                << "<b>" + QString::number(r.lcmExponents[b]) + "</b>";
            table.addRow(row);
        }
        report.table(table);
    }

    if (r.allZero)
        report.paragraph(QStringLiteral("НОД(%1) = 0: все числа равны нулю, а на 0 делится "
                                        "каждое целое, так что общих делителей сколько "
                                        "угодно. Наибольшим в смысле делимости (делящимся на "
                                        "все остальные) оказывается сам 0 — поэтому НОД нулей "
                                        "принят равным 0. НОК тоже 0: у нуля нет кратных, "
                                        "кроме нуля.")
                             .arg(list));
    else {
        if (r.gcd == 1)
            report.paragraph(QStringLiteral("НОД = 1: общих простых множителей нет, в столбце "
                                            "min все показатели равны 0 — числа взаимно "
                                            "просты."));
        else
            report.paragraph(
                QStringLiteral("НОД = %1 = %2.").arg(powers(r, r.gcdExponents), frame::num(r.gcd)));
        if (r.anyZero)
            report.paragraph(QStringLiteral(
                "Ноль делится на любое число (0 = a · 0), поэтому он не ограничивает общий "
                "делитель и в таблицу не входит: НОД(a, 0) = |a|. Зато единственное кратное "
                "нуля — сам 0, поэтому НОК = 0."));
        else
            report.paragraph(
                QStringLiteral("НОК = %1 = %2.").arg(powers(r, r.lcmExponents), frame::num(r.lcm)));
    }
    if (std::any_of(numbers.begin(), numbers.end(), [](const mpz_class &n) { return n < 0; }))
        report.paragraph(QStringLiteral("Знак на делимость не влияет (−a делится на те же "
                                        "числа, что и a), поэтому НОД и НОК берут "
                                        "неотрицательными."));

    report.heading(QStringLiteral("Проверка алгоритмом Евклида"));
    const bool same = r.euclidGcd == r.gcd;
    report.paragraph(
        QStringLiteral("Деление с остатком, a = b·q + r и НОД(a, b) = НОД(b, r), без "
                       "разложения даёт НОД = %1 за %2 — %3.")
            .arg(frame::num(r.euclidGcd),
                 frame::withCount(r.euclidDivisions, "деление", "деления", "делений"),
                 same ? QStringLiteral("совпадает")
                      : QStringLiteral("<span style=\"color:#b00\"><b>не совпадает</b></span>")));
    report.paragraph(
        QStringLiteral("Разложение на множители заняло %1, алгоритм Евклида — %2. Разложение — "
                       "медленный путь: для числа из d цифр лучшим известным методам нужно "
                       "время, растущее быстрее любой степени d (число из сотни цифр с двумя "
                       "большими простыми множителями не разложить и за годы), а Евклиду, по "
                       "теореме Ламе, хватает не больше 5·d делений.")
            .arg(frame::duration(double(std::max<qint64>(totalNs - euclidNs, 0)) / 1e9),
                 frame::duration(double(euclidNs) / 1e9)));
    return report.result();
}

} // namespace

frame::ExampleWindow *example8::makeWindow(QWidget *parent)
{
    auto *window = new frame::ExampleWindow(
        QStringLiteral("Нахождение НОД по каноническому разложению"), kExplanation, parent);
    auto *inputs = new CanonicalInputs;
    window->setInputs(inputs);
    window->setPrepare([inputs]() -> frame::Job {
        const std::vector<mpz_class> numbers = inputs->numbers();
        return [numbers](const numtheory::Progress &progress) {
            QElapsedTimer timer;
            timer.start();
            const numtheory::CanonicalGcd r = numtheory::canonicalGcd(numbers, progress);
            const qint64 totalNs = timer.nsecsElapsed();
            // Euclid alone once more, to time it beside the factoring.
            timer.restart();
            mpz_class g = abs(numbers.front());
            for (std::size_t i = 1; i < numbers.size(); ++i)
                g = numtheory::gcdEuclid(g, numbers[i]).gcd;
            const qint64 euclidNs = timer.nsecsElapsed();
            return describe(r, numbers, totalNs, euclidNs);
        };
    });
    window->setRandomFill([inputs] { inputs->fillRandom(); });
    return window;
}
