/*
 * Builds the window for arithmetic modulo m and for systems of congruences, and turns the typed
 * fields into jobs that write an HTML report. Each prepare function reads the fields and returns a
 * closure that holds its own copies of the input, so the calculation itself never touches a
 * widget. The job for single operations finds the inverse first, because both the power section
 * and the inverse section use it, and puts its summary above the detailed sections. The job for
 * systems follows the steps recorded by the solver and explains the last one if it failed. The
 * cost functions at the end express the same work as named terms, which the calibration runs pair
 * with measured seconds.
 */
#include "modularwindow.h"

#include "factorcost.h"
#include "modularinputs.h"
#include "numerals.h"
#include "numtheory/crt.h"
#include "numtheory/factor.h"
#include "numtheory/modular.h"
#include "parse.h"
#include "report.h"

#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

using frame::num;
using frame::shortNum;
using frame::sub;
using frame::sup;

namespace {

const char *const kExplanation =
    "<p>Числа, дающие при делении на <i>m</i> одинаковые остатки, сравнимы по модулю <i>m</i>: "
    "<i>a</i> ≡ <i>b</i> (mod <i>m</i>), если <i>m</i> делит <i>a</i> − <i>b</i>. Складывать, "
    "вычитать и умножать можно остатки, а не сами числа. Степень <i>a</i><sup><i>k</i></sup> "
    "находится повторным возведением в квадрат: по двоичной записи <i>k</i> = Σ "
    "<i>k</i><sub>i</sub>·2<sup>i</sup></p>"
    "<p align=\"center\"><i>a</i><sup><i>k</i></sup> ≡ ∏ { <i>a</i> в степени "
    "2<sup><i>i</i></sup> : <i>k</i><sub>i</sub> = 1 } (mod <i>m</i>),</p>"
    "<p>так что хватает двух умножений на каждый бит показателя; в таблице следите, какие "
    "квадраты входят в произведение. Обратный к <i>a</i> элемент существует тогда и только "
    "тогда, когда НОД(<i>a</i>, <i>m</i>) = 1, и находится расширенным алгоритмом Евклида; "
    "функция Эйлера φ(<i>m</i>) считает такие вычеты. Система сравнений решается по китайской "
    "теореме об остатках: сравнения объединяются по два, и пара совместна тогда и только тогда, "
    "когда НОД модулей делит разность остатков.</p>";

// Longest m, a, b and k accepted on the first tab. prepareOperations() and operationsCost() both
// take it, so that an input which can be run also passes the length check of the estimate.
constexpr std::size_t kDigitLimit = 10000;
// φ(m) splits the parts of m up to this length, as example 6 does; a longer
// part stays unsplit, since ρ and ECM to 25 digits on it take from a minute
// and a half (100 digits without small factors) to more than 13 minutes
// (1000 digits), measured here on a shared machine.
constexpr std::size_t kFactorDigits = 100;
constexpr std::size_t kSystemDigitLimit = 2000;
// Largest m for which the full addition and multiplication tables are printed. It also keeps the
// products in residueTable() tiny: at most 19·19 = 361.
constexpr int kTableLimit = 20;

// The argument is ready text, not a number: callers pass either a formatted modulus or a
// placeholder such as %1 that numbersCell() fills in later.
QString modM(const QString &m)
{
    return " (mod " + m + ")";
}

// The table of a + b or a·b for all residues of a small modulus.
frame::TraceTable residueTable(int m, bool multiply)
{
    QStringList headers{multiply ? "·" : "+"};
    for (int j = 0; j < m; ++j)
        headers << QString::number(j);
    frame::TraceTable table(headers);
    for (int i = 0; i < m; ++i) {
        QStringList row{"<b>" + QString::number(i) + "</b>"};
        for (int j = 0; j < m; ++j) {
            // For m = 6 the row of 5 has its 1 in column 5, since 25 mod 6 = 1, while the row of 2
            // runs 0, 2, 4, 0, 2, 4 and has none, because 2 shares a factor with 6.
            const int v = multiply ? i * j % m : (i + j) % m;
            // In the multiplication table, 1 marks a pair of mutually inverse residues.
            row << (multiply && v == 1 ? "<b>1</b>" : QString::number(v));
        }
        table.addRow(row);
    }
    return table;
}

// "a в степени 2^i" in words: the view sets a superscript of a superscript
// at the same height, where it would read as a^(2i).
QString squareOf(const QString &base)
{
    return base + " в степени 2<sup><i>i</i></sup>";
}

// Writes the trace of a^k mod m; returns the power, or nothing when k < 0 and
// a has no inverse.
std::optional<mpz_class> powerPart(frame::Report &report, const mpz_class &a, const mpz_class &k,
                                   const mpz_class &m, const numtheory::ModInverse &inverse,
                                   const numtheory::Progress &progress)
{
    report.heading("Возведение в степень повторным возведением в квадрат");
    // Working copies: a negative k replaces both below, while a and k stay as typed for the final
    // line of the section.
    mpz_class base = a;
    mpz_class exponent = k;
    // A negative power is turned into a positive power of the inverse, so powerMod() gets an
    // exponent of zero or more. For a = 3, k = −2, m = 7 the inverse is 5, and 5² = 25 ≡ 4.
    // Without an inverse the section ends here and the caller receives an empty optional.
    if (k < 0) {
        if (!inverse.exists) {
            report.paragraph("Показатель отрицателен, а <i>a</i><sup>" + num(k) +
                             "</sup> = (<i>a</i>" + sup("−1") + ")<sup>" + num(mpz_class(-k)) +
                             "</sup> требует обратного к <i>a</i>, которого нет (см. ниже).");
            return std::nullopt;
        }
        base = inverse.inverse;
        exponent = -k;
        report.paragraph(frame::numbersCell("Показатель отрицателен: <i>a</i><sup>%1</sup> = (<i>a</i>" +
                                                sup("−1") +
                                                ")<sup>%2</sup>, и возводим в степень обратный элемент %3.",
                                            {k, exponent, base}));
    }
    const numtheory::ModPower p = numtheory::powerMod(base, exponent, m, progress);
    const QString result = "Итог: " + frame::bracketed(a) + "<sup>" + shortNum(k) + "</sup> ≡ " +
                           num(p.value) + modM(shortNum(m)) + ".";
    // With exponent 0 there are no bits to follow, so the section ends without a table. The remark
    // on 0⁰ depends on the residue of a, not on a itself: a = 14 with m = 7 gets it too.
    if (exponent == 0) {
        report.paragraph("<i>a</i><sup>0</sup> = 1: пустое произведение, возводить нечего" +
                         (numtheory::residue(a, m) == 0
                              ? QStringLiteral(" (0<sup>0</sup> = 1 по соглашению).")
                              : QStringLiteral(".")));
        report.paragraph(result);
        return p.value;
    }
    // The exponent is not negative here, so the string holds binary digits without a sign. Up to
    // 80 of them are shown in full; a longer string is cut to its first and last 8, which cannot
    // overlap at that length.
    const std::string bits = exponent.get_str(2);
    const QString binary =
        bits.size() <= 80 ? shortNum(exponent) + " = " + QString::fromStdString(bits) + sub("2")
                          : shortNum(exponent) + "; в двоичной записи <i>k</i> — " +
                                frame::count("%n цифр", qint64(bits.size())) + ": " +
                                QString::fromStdString(bits.substr(0, 8)) + "…" +
                                QString::fromStdString(bits.substr(bits.size() - 8)) + sub("2");
    report.paragraph("<i>k</i> = " + binary + ". В строке i — квадрат " + squareOf("<i>a</i>") +
                     " mod <i>m</i> и произведение тех квадратов, чей бит равен 1. Всего " +
                     frame::count("%n возведений в квадрат", qint64(p.squarings)) + " и " +
                     frame::count("%n умножений", qint64(p.multiplications)) + ".");
    frame::TraceTable table(
        {"i", "бит k" + sub("i"), squareOf("a") + " mod m", "произведение mod m"});
    // For a negative k the squared base is the inverse, so the step texts have to name a⁻¹ where
    // they would otherwise name a.
    const QString letter = k < 0 ? QStringLiteral("a⁻¹") : QStringLiteral("a");
    const QString mod = modM(shortNum(m, 30));
    // The first function makes the cells of a row, the second the sentence that explains it. For a
    // = 3, k = 5 = 101₂, m = 7 the squares are 3, 2, 4 and the products 3, 3, 5: bit 1 is clear,
    // so the product stays 3, and bit 2 gives 3·4 = 12 ≡ 5.
    table.addSteps(
        p.rows,
        [](const numtheory::PowerRow &row) {
            // Shortened on the screen, whole in the files.
            return frame::Row{QString::number(row.bit), row.set ? "1" : "0",
                              frame::numberCell(row.square, 40),
                              frame::numbersCell(row.set ? "<b>%1</b>" : "%1", {row.product}, 40)};
        },
        [&](const numtheory::PowerRow &row) {
            // Bit 0 has no earlier square to refer to: its entry is the base itself modulo m, so
            // it is worded as a congruence and not as a squaring.
            const QString square = row.bit == 0
                                       ? letter + " ≡ " + shortNum(row.square, 30)
                                       : letter + " в степени 2" + frame::superscript(row.bit) +
                                             " — квадрат предыдущего: " + shortNum(row.square, 30);
            return QStringLiteral("Бит k%1 = %2: %3; %4%5.")
                .arg(frame::subscript(row.bit), row.set ? "1" : "0", square,
                     row.set ? "умножаем: произведение " + shortNum(row.product, 30)
                             : "произведение не меняется: " + shortNum(row.product, 30),
                     mod);
        });
    report.table(table);
    report.paragraph(result);
    return p.value;
}

// Explains the inverse that the caller has already found; nothing is returned. The Euclidean
// algorithm is run again here on (m, a mod m) to obtain the rows of the table, and the result
// quoted in the text remains the one passed in.
void inversePart(frame::Report &report, const mpz_class &a, const mpz_class &m,
                 const numtheory::ModInverse &inverse, const numtheory::Progress &progress)
{
    report.heading("Обратный элемент");
    const mpz_class r = numtheory::residue(a, m);
    // The reason given is divisibility: for a = 10 and m = 4 the residue is 2 and the gcd 2, so
    // every 2·x + 4·y is even and cannot equal 1. The return also keeps the code below, whose
    // texts state a gcd of 1, from running with another gcd.
    if (!inverse.exists) {
        report.paragraph(frame::numbersCell("Обратного к %1 по модулю %2 нет: НОД(%3, %2) = %4 > 1. "
                                            "Любое число вида %3·<i>x</i> + %2·<i>y</i> делится на "
                                            "НОД(%3, %2) = %4 и потому не равно 1.",
                                            {a, m, r, inverse.gcd}));
        return;
    }
    // The table starts from (m, r), as by hand: the inverse is the coefficient at r.
    const numtheory::Bezout e = numtheory::extendedEuclid(m, r, progress);
    // The coefficient of the residue may be negative and is then brought into range by the
    // modulus. For m = 7 and residue 3 the identity is 7·1 + 3·(−2) = 1, so the inverse is −2 ≡ 5.
    // The numbers in the list are matched to the placeholders by position, so the two must be
    // changed together.
    report.paragraph(frame::numbersCell("Расширенный алгоритм Евклида для %1 и %2 даёт %1·" +
                                            frame::bracketedAt(e.x, 3) + " + %2·" +
                                            frame::bracketedAt(e.y, 4) + " = 1, поэтому %2·" +
                                            frame::bracketedAt(e.y, 4) + " ≡ 1" + modM("%1") +
                                            " и <i>a</i>" + sup("−1") + " ≡ %5" + modM("%1") + ".",
                                        {m, r, e.x, e.y, inverse.inverse}));
    frame::TraceTable table({"i", "q" + sub("i"), "r" + sub("i"), "y" + sub("i")});
    // Rows are numbered from 0 and the last has remainder 0, so the gcd stands one row earlier, at
    // total − 2. For 7 and 3 the remainders are 7, 3, 1, 0: four rows, with the gcd in row 2. The
    // residue is at least 1 here, because an inverse exists and m is at least 2, so there are at
    // least three rows.
    const std::size_t gcdRow = e.rows.total() - 2;
    table.addSteps(
        e.rows,
        [](const numtheory::BezoutRow &row) {
            return frame::Row{QString::number(row.index),
                              row.index < 2 ? frame::Cell(QStringLiteral("—"))
                                            : frame::numberCell(row.quotient, 30),
                              frame::numberCell(row.remainder, 30), frame::numberCell(row.y, 30)};
        },
        [&, before = std::vector<numtheory::BezoutRow>()](const numtheory::BezoutRow &row) mutable {
            // The lambda keeps up to two earlier rows in its own captured vector, hence mutable.
            // The full division is spelled out only when those rows directly precede this one,
            // which the index test checks; if rows were left out between them, the text falls back
            // to naming the quotient, the remainder and y without the operands.
            const QString i = QString::number(row.index);
            QString said;
            if (row.index == 0)
                said = "r₀ = m = " + shortNum(row.remainder, 30) + ", y₀ = 0.";
            else if (row.index == 1)
                said = "r₁ = " + shortNum(row.remainder, 30) + " — вычет a, y₁ = 1.";
            else if (before.size() == 2 && before[0].index + 2 == row.index)
                said = "делим " + shortNum(before[0].remainder, 30) + " на " +
                       shortNum(before[1].remainder, 30) + " — частное " +
                       shortNum(row.quotient, 30) + ", остаток " + shortNum(row.remainder, 30) +
                       "; y" + frame::subscript(row.index) + " = " + shortNum(before[0].y, 30) +
                       " − " + shortNum(row.quotient, 30) + "·" +
                       frame::bracketed(before[1].y, 30) + " = " + shortNum(row.y, 30) + ".";
            else
                said = "частное " + shortNum(row.quotient, 30) + ", остаток " +
                       shortNum(row.remainder, 30) + ", y" + frame::subscript(row.index) + " = " +
                       shortNum(row.y, 30) + ".";
            // On the closing row the answer is the y of the row before, not of this one: for 7 and
            // 3 the last y is 1 − 3·(−2) = 7, which is 0 modulo m, while row 2 holds −2 ≡ 5.
            if (row.remainder == 0)
                said += " Остаток 0: НОД = r" + frame::subscript(gcdRow) + " = 1, и a⁻¹ ≡ y" +
                        frame::subscript(gcdRow) + " ≡ " + num(inverse.inverse) +
                        modM(shortNum(m, 30)) + ".";
            // Stored after the sentence is built, so that while a row is being described the
            // vector holds its predecessors and not the row itself.
            before.push_back(row);
            if (before.size() > 2)
                before.erase(before.begin());
            return "Строка " + i + ": " + said;
        });
    // This is the invariant behind the table: the multiple of m in each row vanishes modulo m,
    // which is why no x column is needed. In the row with remainder 1 it reads 1 ≡ r·y, the
    // definition of the inverse; for 7 and 3, 3·(−2) = −6 ≡ 1.
    report.paragraph(frame::numbersCell("В строке i: <i>r</i>" + sub("i") + " ≡ %1·<i>y</i>" + sub("i") +
                                            modM("%2") + ".",
                                        {r, m}));
    report.table(table);
}

// φ(m) from m's primes, found as example 6 finds them: factorize() with its
// default methods and depth (ECM up to 25 digits), the run's cancel and
// progress; parts longer than kFactorDigits are not split.
QString totientPart(frame::Report &report, const mpz_class &m, const numtheory::Progress &progress)
{
    // The returned text goes into the φ(m) row of the summary: the number itself, or a short
    // message when the factoring was not completed. The details go into the report in both cases.
    report.heading("Функция Эйлера");
    numtheory::FactorOptions options;
    options.maxPartDigits = kFactorDigits;
    QElapsedTimer clock;
    clock.start();
    const numtheory::Factorization f = numtheory::factorize(m, progress, options);
    const double seconds = double(clock.nsecsElapsed()) * 1e-9;
    // Every part found enters the product shown for m, but only primes give a term (1 − 1/p),
    // since the formula does not hold for a composite part.
    QStringList factors, terms;
    for (const numtheory::Factor &p : f.factors) {
        factors << frame::factorPower(p.value, p.exponent, p.composite, 40);
        if (!p.composite)
            terms << "(1 − 1/" + shortNum(p.value, 40) + ")";
    }
    // φ(m) needs all the primes of m, so one unsplit part is enough to give up the value. Each
    // composite part gets its own paragraph first, with one of two reasons: longer than the limit,
    // hence not attempted, or attempted without success in the time measured.
    if (!f.complete()) {
        for (const numtheory::Factor &p : f.factors) {
            if (!p.composite)
                continue;
            const QString part = "Множитель " + shortNum(p.value, 40);
            // A part too long is left as it is, not even tested for primality.
            if (frame::digitCount(p.value) > kFactorDigits)
                report.paragraph(
                    part + " длиннее " +
                    frame::count("%n цифр: такие части здесь не раскладывают и не проверяют на "
                                 "простоту.",
                                 qint64(kFactorDigits)) +
                    " Поиск ρ-методом и ECM до 25 цифр дорожает с длиной части: кривая "
                    "ECM на 1000-значном числе почти в сто раз дороже, чем на 100-значном "
                    "(её время растёт почти как квадрат длины).");
            else
                report.paragraph(
                    part + " (составной) не разложили " +
                    frame::count("ни ρ-метод, ни ECM до %n цифр", qint64(options.ecmDigits)) +
                    " за " + frame::duration(seconds) + ".");
        }
        report.paragraph("<i>m</i> = " + factors.join("·") +
                         "; без всех простых делителей <i>m</i> φ(<i>m</i>) не найти.");
        return "не найдена: <i>m</i> не удалось разложить до конца";
    }
    // Reached only with a complete factorization, so every factor has its term. For m = 12 = 2²·3
    // this gives 12·(1 − 1/2)·(1 − 1/3) = 4, the residues 1, 5, 7 and 11; the exponent 2 plays no
    // part in the terms.
    const mpz_class phi = numtheory::eulerPhi(f);
    report.paragraph("<i>m</i> = " + factors.join("·") + ", φ(<i>m</i>) = <i>m</i>·" +
                     terms.join("·") + " = " + num(phi) + ".");
    report.paragraph("Столько вычетов от 1 до <i>m</i> взаимно просты с <i>m</i>, и для каждого "
                     "такого <i>x</i>: <i>x</i><sup>φ(<i>m</i>)</sup> ≡ 1 (mod <i>m</i>) — "
                     "теорема Эйлера.");
    return num(phi);
}

// Checks the four fields at once, in the order m, a, b, k, and leaves the conversion of the texts
// to numbers to the job. The job captures the checked texts by value and not the pointer to the
// inputs, so later edits do not affect a run.
frame::Job prepareOperations(const ModularInputs *inputs)
{
    frame::IntegerRange range;
    range.digits = kDigitLimit;
    range.why =
        QStringLiteral("Для более длинных чисел возведение в степень шло бы слишком долго.");
    // Only the modulus gets a lower bound. The range for a, b and k sets none, and negative
    // exponents have their own branch in powerPart().
    frame::IntegerRange modulus = range;
    modulus.least = 2;
    const frame::IntegerText mText = frame::checkInteger(inputs->mEdit(), "m", modulus);
    const frame::IntegerText aText = frame::checkInteger(inputs->aEdit(), "a", range);
    const frame::IntegerText bText = frame::checkInteger(inputs->bEdit(), "b", range);
    const frame::IntegerText kText = frame::checkInteger(inputs->kEdit(), "k", range);
    return [mText, aText, bText, kText](const numtheory::Progress &progress) {
        const mpz_class m = mText.value(), a = aText.value(), b = bText.value(), k = kText.value();
        using numtheory::residue;
        const mpz_class ra = residue(a, m), rb = residue(b, m);
        // Works on the residues and reduces again, since a sum or product can exceed m and a
        // difference can be negative. For a = 10, b = 5, m = 7 the residues are 3 and 5: the sum 8
        // gives 1, the difference −2 gives 5, the product 15 gives 1.
        const mpz_class sum = residue(mpz_class(ra + rb), m),
                        difference = residue(mpz_class(ra - rb), m),
                        product = residue(mpz_class(ra * rb), m);
        // Must come before powerPart(), which needs it for a negative k. inversePart() and the
        // summary use the same result, so the three places agree on whether the inverse exists.
        const numtheory::ModInverse inverse = numtheory::inverseMod(a, m, progress);
        // The detailed sections are written into a separate report first, because the summary
        // needs the power and φ(m) that they return. They are appended below the summary
        // afterwards.
        frame::Report body;
        const std::optional<mpz_class> power = powerPart(body, a, k, m, inverse, progress);
        progress.check();
        inversePart(body, a, m, inverse, progress);
        const QString phi = totientPart(body, m, progress);

        frame::Report report;
        const QString mm = shortNum(m);
        report.answer("Результаты по модулю <i>m</i> = " + shortNum(m, 40));
        // The heading shortens m to 40 digits, so a longer modulus is repeated in full here.
        if (frame::digitCount(m) > 40)
            report.paragraph("<i>m</i> = " + num(m));
        frame::TraceTable summary({"Выражение", "Значение по модулю m"});
        summary.setTextColumns(1);
        // a, b and k shortened on the screen, whole in the files.
        summary.addValues({frame::numbersCell("<i>a</i> = %1", {a}), num(ra)});
        summary.addValues({frame::numbersCell("<i>b</i> = %1", {b}), num(rb)});
        summary.addRow({"<i>a</i> + <i>b</i>", num(sum)});
        summary.addRow({"<i>a</i> − <i>b</i>", num(difference)});
        summary.addRow({"<i>a</i>·<i>b</i>", num(product)});
        // The power is missing in one case: a negative k with an a that has no inverse. A
        // nonnegative k always has a value, whatever the gcd.
        summary.addValues({frame::numbersCell("<i>a</i><sup><i>k</i></sup>, <i>k</i> = %1", {k}),
                           power ? num(*power) : "не определено: нет обратного к <i>a</i>"});
        summary.addValues(
            {"<i>a</i>" + sup("−1"),
             inverse.exists
                 ? frame::Cell(num(inverse.inverse))
                 : frame::numbersCell("не существует: НОД(<i>a</i>, <i>m</i>) = %1", {inverse.gcd})});
        summary.addRow({"φ(<i>m</i>)", phi});
        report.table(summary);
        report.paragraph(frame::numbersCell("Проверка сложения и умножения: %1 + %2 = %3 ≡ %4, %1·%2 = "
                                            "%5 ≡ %6" + modM("%7") + ".",
                                            {ra, rb, mpz_class(ra + rb), sum, mpz_class(ra * rb),
                                             product, m}));
        report.append(body);

        // The comparison comes before the conversion to int, so a modulus of thousands of digits
        // never reaches get_si(). Here m lies between 2 and 20.
        if (m <= kTableLimit) {
            const int small = int(m.get_si());
            report.heading("Таблица сложения по модулю " + mm);
            report.table(residueTable(small, false));
            report.heading("Таблица умножения по модулю " + mm);
            report.table(residueTable(small, true));
            report.paragraph(
                "Единица в строке <i>a</i> таблицы умножения стоит в столбце обратного к "
                "<i>a</i>; в строках необратимых вычетов единицы нет.");
        }
        return report.result();
    };
}

// Collects the filled rows into a vector that the job captures by value. The numbers are converted
// here, before the job exists, unlike in prepareOperations(), where the job converts them.
frame::Job prepareSystem(const ModularInputs *inputs)
{
    std::vector<numtheory::Congruence> system;
    frame::IntegerRange range;
    range.digits = kSystemDigitLimit;
    range.why = QStringLiteral("Таких длинных чисел в учебной системе не нужно.");
    frame::IntegerRange modulus = range;
    // Modulus 1 is allowed, unlike on the first tab: every integer satisfies a congruence modulo
    // 1, so such a row is harmless in a system.
    modulus.least = 1;
    for (int i = 0; i < ModularInputs::kSystemRows; ++i) {
        QLineEdit *aEdit = inputs->residueEdit(i), *mEdit = inputs->modulusEdit(i);
        // A row is skipped only when both fields are blank; a half-filled one goes on to
        // readInteger() for both. Skipped rows leave no gap: rows 1, 3 and 5 become entries 0, 1
        // and 2 of the system.
        if (aEdit->text().trimmed().isEmpty() && mEdit->text().trimmed().isEmpty())
            continue;
        const mpz_class a =
            frame::readInteger(aEdit, QStringLiteral("остаток %1").arg(i + 1), range);
        const mpz_class m =
            frame::readInteger(mEdit, QStringLiteral("модуль %1").arg(i + 1), modulus);
        system.push_back({a, m});
    }
    // The error carries the first residue field, the place where filling in the system would
    // start.
    if (system.empty())
        throw frame::InputError("Система пуста: заполните хотя бы одну строку — остаток и модуль.",
                                inputs->residueEdit(0));
    return [system](const numtheory::Progress &progress) {
        const numtheory::CrtSolution s = numtheory::solveCongruences(system, progress);
        frame::Report report;
        if (s.solvable) {
            report.answer("<i>x</i> ≡ " + shortNum(s.x, 40) + modM(shortNum(s.modulus, 40)) +
                          ", то есть <i>x</i> = " + shortNum(s.x, 40) + " + " +
                          shortNum(s.modulus, 40) + "·<i>k</i>, <i>k</i> ∈ ℤ");
            if (frame::digitCount(s.x) > 40 || frame::digitCount(s.modulus) > 40)
                report.paragraph("<i>x</i> = " + num(s.x) + ", модуль " + num(s.modulus) + ".");
        } else {
            report.answer("Система не имеет решений: сравнение " + QString::number(s.conflict + 1) +
                          " противоречит предыдущим");
        }
        QStringList lines, reduced;
        for (const auto &c : system) {
            lines << "<i>x</i> ≡ " + shortNum(c.a) + modM(shortNum(c.m));
            // Only residues that the reduction changes are listed: 17 modulo 5 appears as 17 ≡ 2,
            // while 2 modulo 5 is left out.
            const mpz_class r = numtheory::residue(c.a, c.m);
            if (r != c.a)
                reduced << shortNum(c.a) + " ≡ " + shortNum(r) + modM(shortNum(c.m));
        }
        report.paragraph("Система: " + lines.join(";&nbsp; ") + ".");
        if (!reduced.isEmpty())
            report.paragraph("Приводим остатки: " + reduced.join(", ") + ".");

        if (s.steps.empty()) {
            report.paragraph("Сравнение одно, объединять нечего.");
        } else {
            report.heading("Объединение сравнений по два");
            report.paragraph(
                "Сравнения <i>x</i> ≡ <i>a</i> (mod <i>m</i>) и <i>x</i> ≡ <i>a</i>" + sub("i") +
                " (mod <i>m</i>" + sub("i") +
                ") совместны тогда и только тогда, когда <i>g</i> = НОД(<i>m</i>, <i>m</i>" +
                sub("i") + ") делит <i>a</i>" + sub("i") + " − <i>a</i>. Тогда <i>x</i> = " +
                "<i>a</i> + <i>m</i>·<i>t</i>, где <i>t</i> ≡ <i>u</i>·(<i>a</i>" + sub("i") +
                " − <i>a</i>)/<i>g</i> " + "(mod <i>m</i>" + sub("i") +
                "/<i>g</i>), а <i>u</i> — коэффициент Безу: <i>m</i>·<i>u</i> + " + "<i>m</i>" +
                sub("i") + "·<i>v</i> = <i>g</i>. Новый модуль — НОК(<i>m</i>, <i>m</i>" +
                sub("i") + ").");
        }
        // Created even when there are no steps, but added to the report only after the loop and
        // only if it received rows.
        frame::TraceTable table({"Шаг", "Было", "Присоединяем", "g", "u", "t", "Стало"});
        table.setTextColumns(0);
        // Each step joins one congruence to the result so far. For x ≡ 2 (mod 4) and x ≡ 4 (mod
        // 6): g = 2 divides 4 − 2, u = −1 from 4·(−1) + 6·1 = 2, t ≡ −1·2/2 ≡ 2 (mod 3), and x = 2
        // + 4·2 = 10 modulo 12.
        for (const numtheory::CrtStep &step : s.steps) {
            const QString join = "Присоединяем x ≡ " + shortNum(step.ai, 30) +
                                 modM(shortNum(step.mi, 30)) + " к x ≡ " + shortNum(step.a, 30) +
                                 modM(shortNum(step.m, 30)) + ": g = НОД(" + shortNum(step.m, 30) +
                                 ", " + shortNum(step.mi, 30) + ") = " + shortNum(step.g, 30);
            const QString said =
                step.agrees
                    ? join + " делит " + shortNum(step.ai, 30) + " − " +
                          frame::bracketed(step.a, 30) + "; u = " + shortNum(step.u, 30) +
                          ", t = " + shortNum(step.t, 30) + ", x = " + shortNum(step.a, 30) +
                          " + " + shortNum(step.m, 30) + "·" + frame::bracketed(step.t, 30) +
                          " = " + shortNum(step.x, 30) + modM(shortNum(step.lcm, 30)) + "."
                    : join + " не делит " + shortNum(step.ai, 30) + " − " +
                          frame::bracketed(step.a, 30) + " = " +
                          shortNum(mpz_class(step.ai - step.a), 30) + ": решений нет.";
            // Shortened on the screen, whole in the files.
            const QString congruence = "x ≡ %1" + modM("%2");
            const frame::Cell none(QStringLiteral("—"));
            // In a contradictory step u, t and the joined congruence have no meaning, so dashes
            // and a bold note take their places instead of numbers.
            table.addStepValues(
                said, {QString::number(step.index), frame::numbersCell(congruence, {step.a, step.m}, 30),
                       frame::numbersCell(congruence, {step.ai, step.mi}, 30),
                       frame::numberCell(step.g, 30),
                       step.agrees ? frame::numberCell(step.u, 30) : none,
                       step.agrees ? frame::numberCell(step.t, 30) : none,
                       step.agrees ? frame::numbersCell(congruence, {step.x, step.lcm}, 30)
                                   : frame::Cell(QStringLiteral("<b>противоречие</b>"))});
        }
        if (!s.steps.empty())
            report.table(table);
        if (!s.solvable) {
            // Takes the last recorded step as the one that failed. The contradiction is shown
            // modulo g, which divides both moduli: x ≡ 1 (mod 4) and x ≡ 2 (mod 6) have g = 2, and
            // demand the remainders 1 and 0 at once.
            const numtheory::CrtStep &bad = s.steps.back();
            const mpz_class difference = bad.ai - bad.a;
            report.paragraph(frame::numbersCell(
                "НОД(%1, %2) = %3 не делит %4 − " + frame::bracketedAt(bad.a, 5) +
                    " = %6. По модулю %3 первое условие даёт остаток %7, а второе — %8, так что "
                    "общего решения нет.",
                {bad.m, bad.mi, bad.g, bad.ai, bad.a, difference, numtheory::residue(bad.a, bad.g),
                 numtheory::residue(bad.ai, bad.g)}));
        } else {
            QStringList checks;
            std::vector<mpz_class> numbers{s.x};
            for (const auto &c : system) {
                // Placeholders are numbered from the list as it grows: x is %1, the first
                // congruence takes %2 for its modulus and %3 for the remainder, the second %4 and
                // %5. The index must therefore be taken before the two numbers are pushed. The
                // remainder is computed from x, not copied from the input, so the line really
                // tests the answer.
                const int at = int(numbers.size()) + 1;
                checks << "%1 mod %" + QString::number(at) + " = %" + QString::number(at + 1);
                numbers.push_back(c.m);
                numbers.push_back(numtheory::residue(s.x, c.m));
            }
            report.paragraph(frame::numbersCell("Проверка: " + checks.join(", ") + ".", numbers));
        }
        return report.result();
    };
}

// The laws of the operations' costly parts on a d-digit modulus: a^k by
// repeated squaring takes two products of d-digit numbers per bit of k, and
// GMP multiplies such numbers in time growing about as d^1.6 over the
// lengths of the field; the extended Euclid on (a mod m, m) makes about 2d
// steps on numbers of up to d digits. φ(m) is the factoring of example 6, with
// parts over kFactorDigits left unsplit.
double powerWork(double bits, double digits)
{
    // Relative work, not seconds. The lower bounds keep tiny operands from giving a figure near
    // zero. For 1000 bits and 100 digits it is 1000·100^1.6, about 1.6 million.
    return std::max(bits, 1.0) * std::pow(std::max(digits, 10.0), 1.6);
}

double inverseWork(double digits)
{
    // About 2d steps of cost proportional to d give d², with constant factors left to the
    // calibration: twice the digits means four times the work. Below 10 digits the value stays at
    // 100.
    return std::pow(std::max(digits, 10.0), 2.0);
}

// Estimates the first tab's job from the current fields. Any field that cannot be read makes the
// result empty instead of an error, since the InputError is caught here.
std::optional<frame::CostQuery> operationsCost(const ModularInputs *inputs)
{
    frame::IntegerRange range;
    range.digits = kDigitLimit;
    frame::IntegerRange modulus = range;
    modulus.least = 2;
    try {
        const mpz_class m = frame::readInteger(inputs->mEdit(), {}, modulus);
        const mpz_class k = frame::readInteger(inputs->kEdit(), {}, range);
        // The values of a and b enter no term; they are read so that an invalid one suppresses the
        // estimate as an invalid m or k does.
        frame::readInteger(inputs->aEdit(), {}, range);
        frame::readInteger(inputs->bEdit(), {}, range);
        // The factoring supplies the base query, and the other two terms are added to it. If it
        // has no estimate, none is given for the whole job, because a total without that part
        // would be misleading.
        std::optional<frame::CostQuery> query =
            frame::factorCost(m, "11/factor", frame::FactorJob::PartOfJob);
        if (!query)
            return std::nullopt;
        const double digits = double(frame::digitCount(m));
        // mpz_sizeinbase() in base 2 gives the exact bit length, ignores the sign and returns 1
        // for zero, so negative and zero exponents need no special case. The term names must match
        // those in calibrateOperations(), which link the work to its samples.
        query->terms << frame::CostTerm{"11/power", powerWork(double(mpz_sizeinbase(
                                                                  k.get_mpz_t(), 2)),
                                                              digits)}
                     << frame::CostTerm{"11/inverse", inverseWork(digits)};
        return query;
    } catch (const frame::InputError &) {
        return std::nullopt;
    }
}

// A random number of exactly `digits` digits.
mpz_class randomOfLength(gmp_randclass &random, int digits)
{
    // The smallest number of that length plus an offset below nine times it. For 3 digits: 100
    // plus 0 to 899, that is 100 to 999. The length must be at least 1, since digits − 1 is
    // converted to unsigned.
    mpz_class low;
    mpz_ui_pow_ui(low.get_mpz_t(), 10, unsigned(digits - 1));
    return low + random.get_z_range(9 * low);
}

// Times real runs and pairs each with the work from the same formulas that operationsCost() uses,
// so a change of a formula changes both sides together. The query is ignored: the samples are the
// same for every input.
QList<std::pair<QString, frame::CostSample>> calibrateOperations(const frame::CostQuery &)
{
    QList<std::pair<QString, frame::CostSample>> out = frame::calibrateFactoring("11/factor");
    gmp_randclass random(gmp_randinit_default);
    // A fixed seed gives the same operands on every calibration, so differences between runs come
    // from timing and not from the numbers drawn.
    random.seed(20240611);
    // The modulus length varies tenfold while k keeps 300 digits, just under 1000 bits, so the
    // samples show the growth with the modulus. One digit fewer makes a smaller than m.
    for (const int digits : {300, 3000}) {
        const mpz_class m = randomOfLength(random, digits), a = randomOfLength(random, digits - 1),
                        k = randomOfLength(random, 300);
        const double seconds = frame::timeRun([&] { numtheory::powerMod(a, k, m); });
        out.append({"11/power",
                    {powerWork(double(mpz_sizeinbase(k.get_mpz_t(), 2)), digits), seconds}});
    }
    for (const int digits : {1000, 4000}) {
        const mpz_class m = randomOfLength(random, digits), a = randomOfLength(random, digits - 1);
        const double seconds = frame::timeRun([&] { numtheory::inverseMod(a, m); });
        out.append({"11/inverse", {inverseWork(digits), seconds}});
    }
    return out;
}

} // namespace

frame::ExampleWindow *example11::makeWindow(QWidget *parent)
{
    auto *window = new frame::ExampleWindow("Модулярная арифметика", kExplanation, parent);
    // Created without a parent and handed to the window by setInputs(). The callbacks below
    // capture this raw pointer, so the widget has to exist for as long as they can be called.
    auto *inputs = new ModularInputs;
    window->setInputs(inputs);
    window->setPrepare([inputs] {
        // The tab is looked at when a job is prepared, not when the window is built, so the
        // calculation follows the tab shown at that moment.
        return inputs->systemMode() ? prepareSystem(inputs) : prepareOperations(inputs);
    });
    window->setRandomFill([inputs] { inputs->fillRandom(); });
    // The system of congruences is a handful of products of numbers of up
    // to kSystemDigitLimit digits: quick, and without an estimate.
    window->setCostModel(frame::CostModel{
        [inputs]() -> std::optional<frame::CostQuery> {
            if (inputs->systemMode())
                return std::nullopt;
            return operationsCost(inputs);
        },
        calibrateOperations});
    return window;
}
