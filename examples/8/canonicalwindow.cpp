/*
 * Finds the GCD and LCM of several integers from their prime factorisations, checks the GCD with
 * Euclid's algorithm and writes both ways up as a report. The prepare callback reads the inputs
 * and returns a job holding its own copy of the numbers; the job computes, times both methods and
 * passes everything to describe(). All exponent lists run parallel to one shared list of bases, so
 * index b means the same factor in the factorisation lines, the table and the results. The Euclid
 * section works from the typed numbers and not from the factorisations, which makes its comparison
 * a real cross-check.
 */
#include "canonicalwindow.h"

#include "numtheory/bezout.h"
#include "numtheory/canonical_gcd.h"
#include "numtheory/gcd_algorithms.h"
#include "canonicalinputs.h"
#include "numerals.h"
#include "report.h"

#include <QElapsedTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

const char *const kExplanation =
    "<p>Каждое целое n ≥ 2 единственным образом, с точностью до порядка множителей, "
    "записывается как произведение степеней простых чисел — это его <b>каноническое "
    "разложение</b>. Делитель числа берёт каждое простое не больше чем в той степени, в какой "
    "оно входит в число, а кратное — не меньше. Поэтому, если a = ∏ p<sup>α(p)</sup> и "
    "b = ∏ p<sup>β(p)</sup>,</p>"
    "<p align=\"center\">НОД(a, b) = ∏ p<sup>min(α(p), β(p))</sup>,"
    "&nbsp;&nbsp; НОК(a, b) = ∏ p<sup>max(α(p), β(p))</sup>,</p>"
    "<p>и для нескольких чисел минимум и максимум берут по всем. В таблице сравните столбцы "
    "показателей: наименьший в строке идёт в НОД, наибольший — в НОК. Алгоритм Евклида "
    "проверяет НОД, не раскладывая чисел: его таблица делений с остатком короткая, а "
    "разложение — долгий путь.</p>";

// Numbers of the answer line: a long one shortened, the whole written below.
constexpr int kAnswerDigits = 40;
// The answer names the numbers only while their list is about this short.
constexpr qsizetype kAnswerListChars = 60;
// Numbers in the cells of Euclid's table, and in the sentence of a step.
constexpr int kCellDigits = 40;
constexpr int kSaidDigits = 30;
// A number heads its column of exponents while it is this short; longer ones
// would widen the window, so the columns are then named a₁, a₂ … and the
// numbers stand in a row of their own.
constexpr int kHeaderDigits = 24;

// "2³ · 3² · 5" over the bases with nonzero exponents; "1" for none.
QString powers(const numtheory::CanonicalGcd &r, const std::vector<unsigned> &exponents)
{
    QStringList parts;
    for (std::size_t b = 0; b < r.bases.size(); ++b) {
        // A zero exponent contributes only a factor of 1, so the base is left out. For 12 and 18
        // over the bases 2 and 3 the GCD exponents 1, 1 give "2 · 3" and the LCM exponents 2, 2
        // give "2² · 3²".
        if (exponents[b] == 0)
            continue;
        // The last argument is true for a base that could not be proved prime or split further, so
        // that it can be told from a prime.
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

// "НОД = 2 · 3 = 6.", or "НОД = 5." when the product is the number itself.
QString valueLine(const QString &name, const QString &product, const mpz_class &value)
{
    const QString shown = frame::num(value);
    return product == shown ? QStringLiteral("%1 = %2.").arg(name, shown)
                            : QStringLiteral("%1 = %2 = %3.").arg(name, product, shown);
}

// Writes one number's line, with the special cases first: 0 has no factorisation and ±1 has an
// empty product, so neither may reach powers(), which would print "1" for them. The sign stays
// outside the product, as the exponents describe |n|: −12 ends as −(2² · 3).
QString factorisationLine(const numtheory::CanonicalGcd &r, const numtheory::CanonicalNumber &e)
{
    const QString n = frame::num(e.n);
    if (e.n == 0)
        return n + QStringLiteral(" — делится на любое целое число; канонического разложения "
                                  "у нуля нет");
    if (abs(e.n) == 1)
        return n + QStringLiteral(" — ни одного простого множителя (пустое произведение)");
    const QString product = powers(r, e.exponents);
    // The product reads the same as |n| only when it is a single base to the first power, and "7 =
    // 7" would say nothing, so the line is worded differently.
    if (product == frame::num(mpz_class(abs(e.n))))
        return n + (e.n < 0 ? QStringLiteral(" = −%1, где %1 — простое число").arg(product)
                            : QStringLiteral(" — простое число"));
    if (e.n < 0)
        return n + " = −(" + product + ")";
    return n + " = " + product;
}

// What one division of Euclid's table did, said under the table when the
// trace is played back step by step.
QString divisionSentence(const mpz_class &a, const mpz_class &b, const mpz_class &q,
                         const mpz_class &r)
{
    const QString sa = frame::shortNum(a, kSaidDigits), sb = frame::shortNum(b, kSaidDigits);
    const QString division = QStringLiteral("%1 = %2·%3 + %4")
                                 .arg(sa, sb, frame::shortNum(q, kSaidDigits),
                                      frame::shortNum(r, kSaidDigits));
    // A zero remainder ends the chain with the divisor as the GCD: 18 = 6·3 + 0 gives НОД(18, 6) =
    // 6. Otherwise the sentence passes the pair on: 48 = 18·2 + 12 leads to НОД(18, 12).
    if (r == 0)
        return QStringLiteral("%1: остаток 0, значит, НОД(%2, %3) = %3.").arg(division, sa, sb);
    return QStringLiteral("%1, поэтому НОД(%2, %3) = НОД(%3, %4).")
        .arg(division, sa, sb, frame::shortNum(r, kSaidDigits));
}

// What one link of the chain hands back: the GCD becomes an operand of the next link, and the
// divisions are summed for the closing sentence.
struct EuclidPair
{
    mpz_class gcd;
    std::size_t divisions = 0;
};

// One pair of Euclid's chain, gcd(a, b) with a ≥ b ≥ 0: the table of its
// divisions, made from extendedEuclid's rows (row i ≥ 2 holds the quotient and
// the remainder of r_{i−2} divided by r_{i−1}).
EuclidPair addEuclidPair(frame::Report &report, const mpz_class &a, const mpz_class &b)
{
    const QString pair = QStringLiteral("НОД(%1, %2)").arg(frame::num(a), frame::num(b));
    // With b = 0 the GCD is a itself, and a paragraph takes the place of the table. Since a ≥ b,
    // the case a = 0 also ends here, so the code below has a nonzero divisor to start with.
    if (b == 0) {
        report.paragraph(a == 0 ? QStringLiteral("НОД(0, 0) = 0 по соглашению, делить нечего.")
                                : QStringLiteral("%1 = %2: 0 делится на любое число, делить "
                                                 "нечего.")
                                      .arg(pair, frame::num(a)));
        return {a, 0};
    }
    const numtheory::Bezout e = numtheory::extendedEuclid(a, b);
    report.paragraph(pair + ":");
    frame::TraceTable table({QStringLiteral("№"), QStringLiteral("Делимое"),
                             QStringLiteral("Делитель"), QStringLiteral("Частное"),
                             QStringLiteral("Остаток")});
    // The two rows before the current one. A division whose rows were left
    // out of a long trace is counted among the omitted ones.
    std::vector<numtheory::BezoutRow> before;
    std::size_t hidden = 0;
    // Turns a row into a division by taking dividend and divisor from the two rows before it. For
    // 48 and 18 the remainders run 48, 18, 12, 6, 0: rows 0 and 1 only fill `before`, and row 2
    // becomes division 1, 48 = 18·2 + 12.
    const auto add = [&](const numtheory::BezoutRow &row) {
        if (row.index >= 2) {
            // Both operands must come from directly preceding rows, which fails just after a gap.
            // If the head ends at row 5 and the tail starts at row 20, rows 20 and 21 are counted
            // as hidden, and row 22 is the first that can be shown again.
            if (before.size() == 2 && before[0].index + 2 == row.index) {
                // The omission mark goes in just before the next visible division, where the gap
                // is. The exchange resets the counter, so that the same rows are not announced
                // twice.
                if (hidden > 0)
                    table.addOmitted(std::exchange(hidden, 0));
                const mpz_class &dividend = before[0].remainder, &divisor = before[1].remainder;
                table.addStepValues(
                    divisionSentence(dividend, divisor, row.quotient, row.remainder),
                    {QString::number(row.index - 1), frame::numberCell(dividend, kCellDigits),
                     frame::numberCell(divisor, kCellDigits),
                     frame::numberCell(row.quotient, kCellDigits),
                     frame::numberCell(row.remainder, kCellDigits)});
            } else {
                ++hidden;
            }
        }
        // Stored only after the row has been used, since `before` must hold its predecessors until
        // then. Keeping two rows is enough, as a division needs no older ones.
        before.push_back(row);
        if (before.size() > 2)
            before.erase(before.begin());
    };
    for (const numtheory::BezoutRow &row : e.rows.head())
        add(row);
    // Must stand between the two loops: the rows dropped from the middle join the count before the
    // tail's first visible division writes it out.
    hidden += e.rows.omitted();
    for (const numtheory::BezoutRow &row : e.rows.tail())
        add(row);
    report.table(table);
    // Rows 0 and 1 are the two operands and not divisions: the five rows for 48 and 18 mean three
    // divisions.
    const std::size_t divisions = e.rows.total() - 2;
    report.paragraph(QStringLiteral("Остаток стал нулём: %1 = %2, последний делитель (")
                         .arg(pair, frame::num(e.gcd)) +
                     frame::count("%n делений", static_cast<long long>(divisions)) + ").");
    return {e.gcd, divisions};
}

// Builds the whole report, answer first. `r` supplies the factorisation part, while `numbers`, the
// input as typed, feeds the sign remark and the Euclid chain.
frame::Result describe(const numtheory::CanonicalGcd &r, const std::vector<mpz_class> &numbers,
                       qint64 totalNs, qint64 euclidNs)
{
    frame::Report report;
    const QString list = listOf(numbers);
    const QString gcd = frame::shortNum(r.gcd, kAnswerDigits);
    const QString lcm = frame::shortNum(r.lcm, kAnswerDigits);
    if (list.size() <= kAnswerListChars)
        report.answer(QStringLiteral("НОД(%1) = %2,&nbsp;&nbsp; НОК(%1) = %3").arg(list, gcd, lcm));
    else
        report.answer(QStringLiteral("НОД = %1,&nbsp;&nbsp; НОК = %2").arg(gcd, lcm));
    // If the text differs from the full number, it was shortened above, so both values are then
    // written out whole.
    if (gcd != frame::num(r.gcd) || lcm != frame::num(r.lcm))
        report.paragraph(QStringLiteral("Целиком: НОД = %1,<br>НОК = %2.")
                             .arg(frame::num(r.gcd), frame::num(r.lcm)));

    report.heading(QStringLiteral("Канонические разложения"));
    // One number over the limit switches every column to the a₁, a₂ … names, so the headers do not
    // mix names and values.
    const bool named = std::any_of(r.numbers.begin(), r.numbers.end(), [](const auto &e) {
        return frame::digitCount(e.n) > std::size_t(kHeaderDigits);
    });
    // The name of the i-th number, by its place in the input.
    const auto name = [](std::size_t i) { return "a" + frame::subscript(i + 1); };
    if (named) {
        // Two numbers are joined as "a₁ и a₂", more as a range such as "a₁ … a₅". The index needs
        // a non-empty list, which the input's minimum of two numbers provides.
        const std::size_t last = r.numbers.size() - 1;
        report.paragraph(QStringLiteral("Числа названы %1 по порядку ввода: число ")
                             .arg(name(0) + (last == 1 ? " и " : " … ") + name(last)) +
                         frame::count("длиннее %n цифр", kHeaderDigits) +
                         QStringLiteral(" не помещается в заголовок столбца. %1, их НОД и НОК "
                                        "стоят в первой строке таблицы показателей.")
                             .arg(r.anyZero ? QStringLiteral("Ненулевые числа")
                                            : QStringLiteral("Сами числа")));
    }
    QStringList lines;
    for (std::size_t i = 0; i < r.numbers.size(); ++i)
        lines << (named ? name(i) + " = " : QString()) + factorisationLine(r, r.numbers[i]);
    report.paragraph(lines.join("<br>"));
    for (std::size_t b = 0; b < r.bases.size(); ++b)
        if (!r.baseIsPrime[b])
            report.paragraph(QStringLiteral("<span style=\"color:#b00\">Множитель %1 — "
                                            "составное число, которое разложить не удалось; "
                                            "он взят как одно целое, и НОД с НОК от этого не "
                                            "меняются, потому что все множители в таблице "
                                            "попарно взаимно просты.</span>")
                                 .arg(frame::num(r.bases[b])));

    // Without bases there are no exponents to compare, as for 1 and −1, so heading and table are
    // left out together.
    if (!r.bases.empty()) {
        report.heading(QStringLiteral("Показатели степеней"));
        QStringList headers{QStringLiteral("p")};
        frame::Row values{QStringLiteral("число")};
        // Zeros get no column, having no exponents. The header, the row of values and the exponent
        // rows below must all skip them by the same test, or the cells would shift against their
        // headings. Names still follow the input position, so a zero in second place leaves a₁,
        // a₃.
        for (std::size_t i = 0; i < r.numbers.size(); ++i)
            if (r.numbers[i].n != 0) {
                headers << (named ? name(i) : frame::num(r.numbers[i].n));
                values << frame::numberCell(r.numbers[i].n, kHeaderDigits);
            }
        headers << QStringLiteral("min → НОД") << QStringLiteral("max → НОК");
        values << frame::numberCell(r.gcd, kHeaderDigits) << frame::numberCell(r.lcm, kHeaderDigits);
        frame::TraceTable table(headers);
        // Whole in the files, shortened on the screen.
        if (named)
            table.addValues(values);
        // One row per base: its exponent in each nonzero number, then the smallest and the
        // largest. For 12 and 18 the row of 2 reads 2, 1, min 1, max 2 and the row of 3 reads 1,
        // 2, min 1, max 2, hence GCD 6 and LCM 36.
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

    // All zeros need their own branch: a product of prime powers cannot equal 0, so the lines
    // built from powers() would show a false equation.
    if (r.allZero)
        report.paragraph(QStringLiteral("НОД = 0: все числа равны нулю, а на 0 делится "
                                        "каждое целое, так что общих делителей сколько "
                                        "угодно. Наибольшим в смысле делимости (делящимся на "
                                        "все остальные) оказывается сам 0 — поэтому НОД нулей "
                                        "принят равным 0. НОК тоже 0: у нуля нет кратных, "
                                        "кроме нуля."));
    else {
        // Tested before the general GCD 1 case because that text points to the min column, and
        // with no bases there is no table to look at.
        if (r.gcd == 1 && r.bases.empty())
            report.paragraph(QStringLiteral("НОД = 1: у чисел нет общих простых множителей — "
                                            "они взаимно просты."));
        else if (r.gcd == 1)
            report.paragraph(QStringLiteral("НОД = 1: общих простых множителей нет, в столбце "
                                            "min все показатели равны 0 — числа взаимно "
                                            "просты."));
        else
            report.paragraph(valueLine(QStringLiteral("НОД"), powers(r, r.gcdExponents), r.gcd));
        // A single zero makes the LCM 0, which no product of powers can express, so an explanation
        // replaces the formula. The GCD line above still holds, as it rests on the nonzero
        // numbers.
        if (r.anyZero)
            report.paragraph(QStringLiteral(
                "Ноль делится на любое число (0 = a · 0), поэтому он не ограничивает общий "
                "делитель и в таблицу не входит: НОД(a, 0) = |a|. Зато единственное кратное "
                "нуля — сам 0, поэтому НОК = 0."));
        else
            report.paragraph(valueLine(QStringLiteral("НОК"), powers(r, r.lcmExponents), r.lcm));
    }
    const bool anyNegative =
        std::any_of(numbers.begin(), numbers.end(), [](const mpz_class &n) { return n < 0; });
    if (anyNegative)
        report.paragraph(QStringLiteral("Знак на делимость не влияет (−a делится на те же "
                                        "числа, что и a), поэтому НОД и НОК берут "
                                        "неотрицательными."));

    report.heading(QStringLiteral("Проверка алгоритмом Евклида"));
    QString intro = QStringLiteral(
        "Алгоритм Евклида не раскладывает чисел: он делит с остатком, a = b·q + r, и "
        "пользуется тем, что НОД(a, b) = НОД(b, r); в следующей строке делимым становится "
        "делитель, а делителем — остаток, пока остаток не станет нулём.");
    if (numbers.size() > 2)
        intro += QStringLiteral(" Для нескольких чисел НОД находят по цепочке: НОД(НОД(a₁, a₂), "
                                "a₃) и так далее, каждый раз с НОД, найденным на предыдущем "
                                "шаге.");
    if (anyNegative)
        intro += QStringLiteral(" Числа берутся по модулю.");
    report.paragraph(intro);
    // Folds the list from the left, with absolute values because addEuclidPair() expects a ≥ b ≥
    // 0; max and min supply the order. For 12, 18, 8 the first pair is (18, 12) with GCD 6 after
    // two divisions, the second (8, 6) with GCD 2 after two more, four in all.
    mpz_class g = abs(numbers.front());
    std::size_t divisions = 0;
    for (std::size_t i = 1; i < numbers.size(); ++i) {
        const mpz_class next = abs(numbers[i]);
        const EuclidPair pair = addEuclidPair(report, std::max(g, next), std::min(g, next));
        g = pair.gcd;
        divisions += pair.divisions;
    }
    // Compares two results reached by separate routes; a mismatch is shown in red in the report
    // and does not stop it.
    const QString verdict = g == r.gcd ? QStringLiteral("совпадает с НОД по разложениям.")
                                       : QStringLiteral("<span style=\"color:#b00\"><b>не "
                                                        "совпадает</b></span> с НОД по "
                                                        "разложениям.");
    // Happens when each pair contained a zero, as for 5 and 0; a sentence counting divisions would
    // make no sense then.
    if (divisions == 0)
        report.paragraph(QStringLiteral("Делений не понадобилось; ответ ") + verdict);
    else
        report.paragraph(QStringLiteral("Без разложения алгоритм Евклида даёт НОД = %1 за ")
                             .arg(frame::num(g)) +
                         frame::count("%n делений", static_cast<long long>(divisions)) + " — " +
                         verdict);
    // The Euclid time is subtracted from the total to leave the share of factoring. The two are
    // measured in separate runs, so for small numbers the difference can fall below zero and is
    // clamped. Dividing by 1e9 turns nanoseconds into seconds.
    report.paragraph(
        QStringLiteral("Разложение на множители заняло %1, алгоритм Евклида — %2. Разложение — "
                       "медленный путь: даже у лучших известных методов его время растёт "
                       "быстрее любой степени числа цифр. Евклиду же, по теореме Ламе, на пару "
                       "чисел хватает не больше 5·d делений, где d — число цифр меньшего из "
                       "них. Время разложения задают второй по величине простой множитель и "
                       "длина числа: для произведения двух простых одной длины каждые "
                       "десять цифр умножают время программы (ρ-метод Полларда, эллиптические "
                       "кривые, квадратичное решето) примерно на десять. Число из 100 цифр с "
                       "двумя 50-значными множителями даже лучшие известные методы "
                       "(квадратичное решето, решето числового поля) раскладывают на одном "
                       "компьютере за часы.")
            .arg(frame::duration(double(std::max<qint64>(totalNs - euclidNs, 0)) / 1e9),
                 frame::duration(double(euclidNs) / 1e9)));
    return report.result();
}

} // namespace

frame::ExampleWindow *example8::makeWindow(QWidget *parent)
{
    auto *window = new frame::ExampleWindow(
        QStringLiteral("Нахождение НОД по каноническому разложению"), kExplanation, parent);
    // Both callbacks below keep this raw pointer, so the widget has to live for as long as the
    // window may call them.
    auto *inputs = new CanonicalInputs;
    window->setInputs(inputs);
    // Works in two stages: bad input throws from numbers() before any job exists, and the returned
    // job owns a copy of the list, so it does not touch the widgets and later typing cannot change
    // a running calculation.
    window->setPrepare([inputs]() -> frame::Job {
        const std::vector<mpz_class> numbers = inputs->numbers();
        return [numbers](const numtheory::Progress &progress) {
            QElapsedTimer timer;
            timer.start();
            const numtheory::CanonicalGcd r = numtheory::canonicalGcd(numbers, progress);
            // Must be read before the restart below, which sets the timer back to zero.
            const qint64 totalNs = timer.nsecsElapsed();
            // Euclid alone once more, to time it beside the factoring.
            timer.restart();
            // Only the time of this loop is passed on. describe() runs its own chain with tables,
            // so the cost of building the report stays out of the measurement.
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
