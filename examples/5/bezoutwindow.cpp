/*
 * Builds the window that finds x and y with a·x + b·y = gcd(a, b) and explains each row of the
 * calculation. The two input fields are checked first, and the checked texts become a job that
 * runs the extended Euclidean algorithm and turns its rows into a report with the answer, a check,
 * the table and the general solution. The same fields also feed a cost estimate made from the
 * operands' lengths alone. The estimate and its calibration share one formula, so measured times
 * and predicted work are in the same units and must change together.
 */
#include "bezoutwindow.h"
#include "estimate.h"
#include "memorymodel.h"

#include "bezoutinputs.h"
#include "numerals.h"
#include "numtheory/bezout.h"
#include "parse.h"
#include "random.h"
#include "report.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using frame::bracketed;
using frame::num;
using frame::shortNum;
using frame::sub;

namespace {

// Row numbers here start from 0 and the quotient is defined from row 2 on, the same numbering that
// the table and its sentences use. A change to either has to be made in both.
const char *const kExplanation =
    "<p>Наибольший общий делитель <i>d</i> = НОД(<i>a</i>, <i>b</i>) записывается через сами "
    "числа: найдутся целые <i>x</i> и <i>y</i> — коэффициенты Безу, для которых</p>"
    "<p align=\"center\"><i>a</i>·<i>x</i> + <i>b</i>·<i>y</i> = <i>d</i>.</p>"
    "<p>Расширенный алгоритм Евклида делит с остатком, как обычный, но для каждого остатка "
    "<i>r</i><sub>i</sub> хранит и его запись <i>r</i><sub>i</sub> = <i>a</i>·<i>x</i><sub>i</sub> "
    "+ <i>b</i>·<i>y</i><sub>i</sub>. Строки 0 и 1 — сами числа, <i>r</i><sub>0</sub> = "
    "|<i>a</i>| и <i>r</i><sub>1</sub> = |<i>b</i>|, а каждая следующая строка <i>i</i> — это "
    "строка <i>i</i> − 2 минус строка <i>i</i> − 1, умноженная на частное:</p>"
    "<p align=\"center\"><i>r</i><sub>i</sub> = <i>r</i><sub>i−2</sub> − "
    "<i>q</i><sub>i</sub>·<i>r</i><sub>i−1</sub>,&nbsp;&nbsp; где <i>q</i><sub>i</sub> = "
    "⌊<i>r</i><sub>i−2</sub> / <i>r</i><sub>i−1</sub>⌋,</p>"
    "<p>и так же <i>x</i><sub>i</sub> = <i>x</i><sub>i−2</sub> − "
    "<i>q</i><sub>i</sub>·<i>x</i><sub>i−1</sub>, <i>y</i><sub>i</sub> = "
    "<i>y</i><sub>i−2</sub> − <i>q</i><sub>i</sub>·<i>y</i><sub>i−1</sub>. Последний ненулевой "
    "остаток и есть <i>d</i>, а его <i>x</i> и <i>y</i> — ответ. Следите, как растут "
    "|<i>x</i><sub>i</sub>| и |<i>y</i><sub>i</sub>|: в конце |<i>x</i>| ≤ max(1, "
    "|<i>b</i>|/<i>d</i>) и |<i>y</i>| ≤ max(1, |<i>a</i>|/<i>d</i>). Все решения получаются "
    "сдвигом на кратные <i>b</i>/<i>d</i> и <i>a</i>/<i>d</i>.</p>";

constexpr std::size_t kDigitLimit = 100000;

// "x + k·s" with the sign of s folded in: "−9 + 23·k", "47 − 120·k"; without
// the term x when it is 0: "k", "−2·k".
QString shifted(const mpz_class &x, const mpz_class &step, bool plus)
{
    // In the general solution x moves by b/d while y moves by a/d the other way, which is what
    // `plus` selects. The explicit mpz_class gives both branches one type, since a negated
    // mpz_class is a GMP expression and not a number.
    const mpz_class s = plus ? step : mpz_class(-step);
    // The step is 0 when the other operand is 0. For a = 6, b = 0, x has the step 0/6 = 0 and is
    // the same in every solution, so no k is written.
    if (s == 0)
        return num(x);
    // The sign is printed apart from the magnitude, so a negative step gives "47 − 120·k" and not
    // "47 + −120·k". A magnitude of 1 is left out.
    const mpz_class magnitude = abs(s);
    const QString term = (magnitude == 1 ? QString() : shortNum(magnitude) + "·") + "<i>k</i>";
    // With no x in front, a minus belongs to the term itself and takes no spaces around it.
    if (x == 0)
        return (s < 0 ? QString(QChar(0x2212)) : QString()) + term;
    const QString sign = s > 0 ? " + " : QString(" %1 ").arg(QChar(0x2212));
    return shortNum(x) + sign + term;
}

// A number of the sentence under the table: short enough to read aloud.
QString said(const mpz_class &n)
{
    // The table cells are made with the same 30, so a number is shortened alike in a row and in
    // its sentence.
    return shortNum(n, 30);
}

// For a number that comes right after a multiplication dot, where a bare minus would run into the
// operator.
QString saidFactor(const mpz_class &n)
{
    return bracketed(n, 30);
}

// What the step of this row did, in one sentence from the row's numbers and
// those of the two rows before it (`before`, oldest first; fewer right after
// the rows a long trace leaves out).
QString stepSentence(const numtheory::BezoutRow &row,
                     const std::vector<numtheory::BezoutRow> &before, std::size_t gcdRow,
                     const mpz_class &gcd)
{
    const QString i = QString::number(row.index);
    // Rows 0 and 1 are the starting values |a| and |b|, so there is no division to describe. A
    // zero in row 1 means b = 0: the run ends there and r₀ is the answer. The case a = b = 0 does
    // not get this far, because tableOf returns before it builds the table.
    if (row.index < 2)
        return QStringLiteral("Строка %1: %2 = |%3| = %4 = a·%5 + b·%6.")
                   .arg(i, "r" + frame::subscript(row.index), row.index == 0 ? "a" : "b",
                        said(row.remainder), saidFactor(row.x), saidFactor(row.y)) +
               (row.index == 1 && row.remainder == 0
                    ? QStringLiteral(" Остаток 0 уже здесь: делить не пришлось, НОД = %1 = %2.")
                          .arg("r" + frame::subscript(0), said(gcd))
                    : QString());
    // `before` can still hold rows from ahead of a gap, so its size alone proves nothing. If row
    // 199 is followed by 500, then 500 sees 198 and 199, and 501 sees 199 and 500; both fail the
    // test, and 502 is the first to pass. Indices rise, so checking the older row also fixes the
    // one between.
    const bool known = before.size() == 2 && before[0].index + 2 == row.index;
    QString out;
    if (known) {
        const numtheory::BezoutRow &older = before[0], &prev = before[1];
        // The first arg call fills %1 to %9, with %3 in both formulas, and the second fills %10 to
        // %12. For a = 240, b = 46, row 3 divides 46 by 10: quotient 4, remainder 6, x = 0 − 4·1 =
        // −4, y = 1 − 4·(−5) = 21.
        out = QStringLiteral("делим %1 на %2 — частное %3, остаток %4; по строкам %5 и %6 "
                             "x = %7 − %3·%8 = %9, y = %10 − %3·%11 = %12.")
                  .arg(said(older.remainder), said(prev.remainder), said(row.quotient),
                       said(row.remainder), QString::number(older.index),
                       QString::number(prev.index), said(older.x), saidFactor(prev.x), said(row.x))
                  .arg(said(older.y), saidFactor(prev.y), said(row.y));
    } else {
        // Without the two preceding rows the dividend and divisor are unknown, so the sentence
        // gives just what the row itself holds.
        out =
            QStringLiteral("частное %1, остаток %2 = a·%3 + b·%4.")
                .arg(said(row.quotient), said(row.remainder), saidFactor(row.x), saidFactor(row.y));
    }
    // The zero row names the row before it as the answer. When the gcd is already in row 1, as for
    // b dividing a, this is the sole closing remark, since starting rows return earlier.
    if (row.remainder == 0)
        out += QStringLiteral(" Остаток 0: деление закончено, НОД = %1 = %2.")
                   .arg("r" + frame::subscript(gcdRow), said(gcd));
    else if (row.index == gcdRow)
        out += QStringLiteral(" Это последний ненулевой остаток.");
    return "Строка " + i + ": " + out;
}

// The table and the sentences of a finished algorithm.
frame::Result tableOf(const numtheory::Bezout &e, const numtheory::Progress &progress)
{
    const mpz_class &a = e.a, &b = e.b;
    frame::Report report;
    // Long operands are named by their letters, so that the answer stays readable.
    const bool longOperands = frame::digitCount(a) > 30 || frame::digitCount(b) > 30;
    const QString gcdOf = longOperands ? QStringLiteral("НОД(<i>a</i>, <i>b</i>)")
                                       : "НОД(" + num(a) + ", " + num(b) + ")";
    // A zero gcd means that both operands are zero. This must return before the divisions by e.gcd
    // below, because GMP stops the program on a division by zero.
    if (e.gcd == 0) {
        report.answer("НОД(0, 0) = 0; подходят любые <i>x</i> и <i>y</i>");
        report.paragraph(
            "Оба числа равны нулю. Нуль делится на любое целое число, так что общих делителей "
            "бесконечно много и наибольшего среди них нет. По соглашению НОД(0, 0) = 0: это "
            "наибольший общий делитель в смысле делимости (любой общий делитель делит 0), и с "
            "ним остаются верными формулы вроде НОД(<i>a</i>, 0) = |<i>a</i>|. Равенство "
            "0·<i>x</i> + 0·<i>y</i> = 0 выполняется при любых <i>x</i> и <i>y</i>; алгоритм "
            "даёт <i>x</i> = <i>y</i> = 0.");
        return report.result();
    }
    report.answer(gcdOf + " = " + num(e.gcd) + ";&nbsp; <i>x</i> = " + num(e.x) +
                  ", <i>y</i> = " + num(e.y));
    // The comparison uses the exact products and only their printed form is shortened, so the tick
    // covers every digit. For 240 and 46: 240·(−9) + 46·47 = −2160 + 2162 = 2.
    const mpz_class ax = a * e.x, by = b * e.y;
    progress.check();
    report.paragraph("Проверка: <i>a</i>·<i>x</i> + <i>b</i>·<i>y</i> = " + bracketed(a) + "·" +
                     bracketed(e.x) + " + " + bracketed(b) + "·" + bracketed(e.y) + " = " +
                     shortNum(ax, 30) + " + " + bracketed(by) + " = " +
                     shortNum(mpz_class(ax + by), 30) + (ax + by == e.gcd ? " ✓" : " — ошибка!"));
    // Just one operand is zero here. With b = 0 the table has rows 0 and 1 and the gcd is in row
    // 0; with a = 0 one division 0 : |b| adds row 2 and the gcd is in row 1.
    if (a == 0 || b == 0)
        report.paragraph(
            "Одно из чисел равно нулю. Нуль делится на любое число, поэтому общие делители "
            "<i>n</i> и 0 — это делители <i>n</i>, а наибольший из них |<i>n</i>|. " +
            (b == 0 ? "Делить не пришлось: <i>r</i>" + sub("1") +
                          " = 0 уже в начальной строке, поэтому НОД = <i>r</i>" + sub("0") +
                          " = |<i>a</i>| = " + shortNum(e.gcd) + "."
                    : "Хватило одного деления: 0 = " + shortNum(e.gcd) +
                          "·0 + 0 — остаток нуль, и НОД = <i>r</i>" + sub("1") + " = " +
                          shortNum(e.gcd) + "."));

    report.heading("Расширенный алгоритм Евклида");
    report.paragraph(QStringLiteral("В каждой строке <i>r</i><sub>i</sub> = "
                                    "<i>a</i>·<i>x</i><sub>i</sub> + "
                                    "<i>b</i>·<i>y</i><sub>i</sub>; ") +
                     frame::count("всего %n строк.", qint64(e.rows.total())));
    frame::TraceTable table({"i", "q" + sub("i"), "r" + sub("i"), "x" + sub("i"), "y" + sub("i")});
    // The last row has remainder 0 and the one before it holds the gcd. The total has to include
    // rows that are not kept, because it is compared with row.index. For 240 and 46 there are rows
    // 0 to 6, so this is 5.
    const std::size_t gcdRow = e.rows.total() - 2;
    table.addSteps(
        e.rows,
        [gcdRow](const numtheory::BezoutRow &row) {
            // Shortened on the screen, whole in the files.
            frame::Row cells{QString::number(row.index),
                             row.index < 2 ? frame::Cell(QStringLiteral("—"))
                                           : frame::numberCell(row.quotient, 30),
                             frame::numberCell(row.remainder, 30), frame::numberCell(row.x, 30),
                             frame::numberCell(row.y, 30)};
            if (row.index == gcdRow)
                for (frame::Cell &c : cells) {
                    // A cell with empty html shows its plain text. That text has to be copied
                    // first, or the bold tags would enclose nothing and the number would vanish
                    // from the highlighted row.
                    if (c.html.isEmpty())
                        c.html = c.text;
                    c.html = "<b>" + c.html + "</b>";
                }
            return cells;
        },
        [gcdRow, gcd = e.gcd,
         before = std::vector<numtheory::BezoutRow>()](const numtheory::BezoutRow &row) mutable {
            // The sentence is made before the row is stored, so `before` holds earlier rows only.
            // The lambda is mutable because it carries them from call to call, and it relies on
            // being called once a row in rising order.
            const QString said = stepSentence(row, before, gcdRow, gcd);
            before.push_back(row);
            if (before.size() > 2)
                before.erase(before.begin());
            return said;
        });
    report.table(table);
    report.paragraph(QStringLiteral("Остаток в строке %1 равен нулю, поэтому НОД — остаток "
                                    "строки %2 (выделена), а её <i>x</i> и <i>y</i> — "
                                    "коэффициенты Безу.")
                         .arg(e.rows.total() - 1)
                         .arg(gcdRow));
    progress.check();

    report.heading("Все решения");
    // Both divisions are exact, as the gcd divides a and b, and they keep the operands' signs,
    // which shifted() then folds in. For 240 and 46 the steps are 23 and 120, and k = 1 gives x =
    // 14, y = −73: 3360 − 3358 = 2.
    const mpz_class bd = b / e.gcd, ad = a / e.gcd;
    report.paragraph("Уравнение <i>a</i>·<i>x</i> + <i>b</i>·<i>y</i> = " + shortNum(e.gcd) +
                     " имеет бесконечно много решений в целых числах; все они:");
    report.paragraph("<i>x</i> = " + shifted(e.x, bd, true) + ",&nbsp;&nbsp; <i>y</i> = " +
                     shifted(e.y, ad, false) + ",&nbsp;&nbsp; <i>k</i> ∈ ℤ,");
    report.paragraph(
        "где <i>b</i>/<i>d</i> = " + shortNum(bd) + " и <i>a</i>/<i>d</i> = " + shortNum(ad) +
        ". При <i>k</i> = 1: <i>x</i> = " + shortNum(mpz_class(e.x + bd)) +
        ", <i>y</i> = " + shortNum(mpz_class(e.y - ad)) + ". Сдвиги взаимно уничтожаются: " +
        "<i>a</i>·(<i>b</i>/<i>d</i>) − <i>b</i>·(<i>a</i>/<i>d</i>) = 0.");
    return report.result();
}

// Used by both prepare and inputCost, so that an estimate is offered for just the operands a run
// would accept.
frame::IntegerRange operandRange()
{
    frame::IntegerRange range;
    range.digits = kDigitLimit;
    range.why = QStringLiteral("Для более длинных чисел алгоритм считал бы слишком долго.");
    return range;
}

frame::Job prepare(const BezoutInputs *inputs)
{
    // A bad field throws InputError out of prepare, and a is checked before b, so with two bad
    // fields the message is about a.
    const frame::IntegerText aText = frame::checkInteger(inputs->aEdit(), "a", operandRange());
    const frame::IntegerText bText = frame::checkInteger(inputs->bEdit(), "b", operandRange());
    // The job owns copies of the checked texts and touches no widget, so later edits of the fields
    // cannot change a run. Converting the decimal text into numbers is left to the job too.
    return [aText, bText](const numtheory::Progress &progress) {
        return tableOf(numtheory::extendedEuclid(aText.value(), bText.value(), progress), progress);
    };
}

// The cost of a run on operands of `longer` ≥ `shorter` digits. The
// algorithm takes about 1.94 steps a digit of the shorter number (the
// average number of divisions for random operands); a step passes once
// over r, which shrinks from the shorter length, and over x and y, which
// grow towards the shorter and the longer length: on average some
// longer + shorter/2 digits a step. The table writes the numbers of its
// kept rows in decimal several times each (the cell, the sentence, the
// files): in the first rows r has the shorter length and y the difference
// of the two, in the last ones x and y have the two lengths.
frame::CostQuery runCost(double longer, double shorter)
{
    // Models the cost of writing a number in decimal. The + 2 keeps the logarithm defined at 0
    // digits, which happens for longer − shorter when the lengths are equal; the result is then 0.
    const auto g = [](double digits) { return digits * std::pow(std::log2(digits + 2), 2); };
    // The cap takes over from 105 digits: 1.94·105 + 2 = 205.7. It limits the table term alone,
    // since the algorithm still computes the rows that are not kept.
    const double rows = std::min(1.94 * shorter + 2, 205.0); // Bezout::rows keeps 200 + 5
    frame::CostQuery query;
    // These are relative units, so constant factors such as 1.94 can be left out: calibration
    // measures seconds against the same formula. Two 2000-digit operands give 2000·3000 + 2000 +
    // 1000 = 6 003 000. The order of the terms matters, because calibrateRun picks them by index.
    query.terms << frame::CostTerm{"5/euclid", shorter * (longer + shorter / 2) + longer + 1000}
                << frame::CostTerm{"5/table", rows * (g(shorter) + g(longer - shorter)) +
                                                  10 * g(longer) + g(1000)};
    return query;
}

std::optional<frame::CostQuery> inputCost(const BezoutInputs *inputs)
{
    try {
        const std::size_t a =
            frame::checkInteger(inputs->aEdit(), "a", operandRange()).digitCount();
        const std::size_t b =
            frame::checkInteger(inputs->bEdit(), "b", operandRange()).digitCount();
        // Which field holds the longer number does not matter: if |a| < |b|, the first division
        // has quotient 0 and merely swaps them.
        return runCost(double(std::max(a, b)), double(std::min(a, b)));
    } catch (const frame::InputError &) {
        return std::nullopt; // Вычислить says what is wrong
    }
}

// Random operands of equal length, the length doubling from 2000 digits
// until the algorithm takes 30 ms (the table, 20 ms); the last two lengths
// of each term are kept. The table's time is the whole run's less the
// algorithm's.
QList<std::pair<QString, frame::CostSample>> calibrateRun(const frame::CostQuery &query)
{
    QList<std::pair<QString, frame::CostSample>> out;
    for (const frame::CostTerm &term : query.terms) {
        const bool euclid = term.key == "5/euclid";
        QList<frame::CostSample> samples;
        for (std::size_t digits = 2000;; digits *= 2) {
            const mpz_class a = frame::randomDigits(digits), b = frame::randomDigits(digits);
            numtheory::Bezout e;
            // The algorithm runs for either term, because tableOf needs a finished result. For the
            // table term its time is then overwritten by that of tableOf alone.
            double seconds = frame::timeOnce([&] { e = numtheory::extendedEuclid(a, b); });
            if (!euclid)
                seconds = frame::timeOnce([&] { (void)tableOf(e, {}); });
            const frame::CostQuery at = runCost(double(digits), double(digits));
            samples.append({at.terms[euclid ? 0 : 1].work, seconds});
            // The length limit ends the loop on a fast machine after at most five lengths, 2000 to
            // 32000.
            if (seconds > (euclid ? 0.03 : 0.02) || digits >= 32000)
                break;
        }
        // If the first length was already slow enough there is a single sample; the start is
        // clamped to 0 and that one is kept.
        for (const frame::CostSample &s : samples.mid(std::max<qsizetype>(0, samples.size() - 2)))
            out.append({term.key, s});
    }
    return out;
}

} // namespace

// The callbacks hold the plain `inputs` pointer, so the widget has to live as long as the window
// can call them. Each reads the fields anew when it is called.
frame::ExampleWindow *example5::makeWindow(QWidget *parent)
{
    auto *window = new frame::ExampleWindow("Вычисление коэффициентов Безу", kExplanation, parent);
    auto *inputs = new BezoutInputs;
    window->setInputs(inputs);
    window->setPrepare([inputs] { return prepare(inputs); });
    window->setMemoryModel(
        frame::textSizeModel(inputs, 300, QStringLiteral("расширенный алгоритм Евклида для этих чисел")));
    window->setRandomFill([inputs] { inputs->fillRandom(); });
    window->setCostModel(frame::CostModel{[inputs] { return inputCost(inputs); }, calibrateRun});
    return window;
}
