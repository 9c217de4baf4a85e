/*
 * Converts a typed number from base p to base q and writes out the working, and also estimates how
 * long such a conversion will take. The prepare step reads both bases and the number from the
 * fields, parses the text and returns a job holding plain values. That job calls run, which
 * converts, reports the answer and describes its fraction. It then adds the Horner, division and
 * multiplication tables when the conversion was traced. The cost side builds a query of keyed
 * terms from digit counts, and calibration times sample conversions under the same keys. Both rely
 * on the order of the terms: convert, text, fraction.
 */
#include "radixwindow.h"
#include "memorymodel.h"

#include "numerals.h"
#include "numtheory/modular.h"
#include "numtheory/radix.h"
#include "parse.h"
#include "radixinputs.h"
#include "random.h"
#include "report.h"

#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <tuple>

namespace radix = numtheory::radix;

namespace {

const char *const kExplanation =
    "<p>Запись a<sub>n</sub>…a<sub>1</sub>a<sub>0</sub>,a<sub>−1</sub>…a<sub>−k</sub> в системе "
    "с основанием p означает число Σ a<sub>i</sub>·p<sup>i</sup>. Сначала находим его значение "
    "<b>по схеме Горнера</b>: N = (…(a<sub>n</sub>·p + a<sub>n−1</sub>)·p + …)·p + "
    "a<sub>0</sub>. Целую часть переводим в систему с основанием q <b>делением на q с "
    "остатком</b>: остатки — это цифры ответа, прочитанные снизу вверх. Дробную часть "
    "<b>умножаем на q</b>: целая часть каждого произведения — очередная цифра. Остатки меньше "
    "знаменателя, поэтому рано или поздно какой-то из них повторится (или станет нулём): с "
    "первого повторившегося остатка цифры идут по кругу, и этот <b>период</b> пишут в скобках — "
    "так его можно ввести и в поле «Число»: 0,1(6). Обратите внимание: конечная дробь в одной "
    "системе может стать бесконечной в другой (0,1<sub>10</sub> = 0,0(0011)<sub>2</sub>).</p>";

// The answer line shows at most kAnswerLine characters of the answer; the
// whole answer below it is on the screen up to kShownAnswer characters, and
// in the copy, the files and the print at any length.
constexpr int kAnswerLine = 120;
constexpr int kShownAnswer = 2000;

// Base 11 has its own case because its letters are just A, and a range "A–A" would read oddly.
// Base 2 gives "0–1", base 11 "0–9 и A", base 16 "0–9 и A–F".
QString allowedDigits(int base)
{
    if (base <= 10)
        return QStringLiteral("0–%1").arg(base - 1);
    if (base == 11)
        return QStringLiteral("0–9 и A");
    return QStringLiteral("0–9 и A–%1").arg(QChar(radix::digitChar(base - 1)));
}

// Takes no account of the base: Z passes even when the base is 2. A digit that is too large for
// the base is a matter for radix::parse, whose DigitTooLarge error names it more exactly.
bool isRadixDigit(QChar c)
{
    return c.isDigit() || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// position counts the characters of the text without its group separators;
// the message counts them in the text as typed.
QString errorMessage(const radix::InputError &e, int base, const frame::Ungrouped &typed)
{
    using Kind = radix::InputError::Kind;
    const QString c = QString::fromStdString(e.character);
    // e.position counts from 1. A position of 0 is held at index 0, since subtracting 1 from an
    // unsigned 0 would wrap to a huge index.
    const std::size_t index = e.position >= 1 ? e.position - 1 : 0;
    // typed.position gives, for a character of the ungrouped text, its index from 0 in the text as
    // typed. If "1 000x" loses its space, x is character 5, index 4, which maps to 5 and is
    // reported as position 6. An index past the end, as with empty text, falls back to the
    // parser's own position.
    const qsizetype position =
        index < typed.position.size() ? typed.position[index] + 1 : qsizetype(e.position);
    const QString where = QStringLiteral("в позиции %1").arg(position);
    switch (e.kind) {
    case Kind::Empty:
        return QStringLiteral("Поле «Число»: в нём нет ни одной цифры. Введите цифры системы с "
                              "основанием %1 (%2), при необходимости со знаком впереди и дробной "
                              "частью через запятую.")
            .arg(base)
            .arg(allowedDigits(base));
    case Kind::NotADigit:
        return QStringLiteral("Поле «Число»: символ «%1» %2 — не цифра. В системе с основанием %3 "
                              "цифры %4; знак ставят впереди, дробную часть отделяют запятой или "
                              "точкой.")
            .arg(c, where)
            .arg(base)
            .arg(allowedDigits(base));
    // The value is added from 10 up, where the digit is a letter and its value is not plain from
    // the character: G in base 16 gets "(её значение 16)", while 9 in base 8 gets nothing.
    case Kind::DigitTooLarge: {
        const QString value =
            e.digit >= 10 ? QStringLiteral(" (её значение %1)").arg(e.digit) : QString();
        return QStringLiteral("Поле «Число»: цифры «%1»%2 %3 нет в системе с основанием %4: там "
                              "цифры %5.")
            .arg(c, value, where)
            .arg(base)
            .arg(allowedDigits(base));
    }
    case Kind::SecondSeparator:
        return QStringLiteral("Поле «Число»: второй разделитель «%1» %2. Целую и дробную части "
                              "разделяет только одна запятая или точка.")
            .arg(c, where);
    case Kind::MisplacedSign:
        return QStringLiteral("Поле «Число»: знак «%1» %2. Знак ставят только перед числом.")
            .arg(c, where);
    // Counts digits alone, so that sign, separator and brackets in the text do not inflate the
    // number set against kMaxInputDigits.
    case Kind::TooLong: {
        const auto digits = std::count_if(typed.text.begin(), typed.text.end(), isRadixDigit);
        return "Поле «Число»: в нём " + frame::count("%n цифр", qint64(digits)) + ", а допустимо " +
               frame::count("не больше %n цифр", qint64(radix::kMaxInputDigits)) +
               ". Время перевода растёт почти как квадрат длины числа, поэтому длина ограничена.";
    }
    case Kind::MisplacedBracket:
        return QStringLiteral("Поле «Число»: скобка «%1» %2 не на месте. Период пишут один раз, "
                              "в скобках в конце дробной части: 0,1(6).")
            .arg(c, where);
    case Kind::EmptyPeriod:
        return QStringLiteral("Поле «Число»: в скобках %1 нет ни одной цифры. Период — одна или "
                              "несколько цифр в скобках: 0,(3).")
            .arg(where);
    case Kind::UnclosedPeriod:
        return QStringLiteral("Поле «Число»: скобка «(» %1 не закрыта. Период пишут в скобках в "
                              "конце дробной части: 0,1(6).")
            .arg(where);
    case Kind::AfterPeriod:
        return QStringLiteral("Поле «Число»: символ «%1» %2 стоит после периода, а скобка «)» "
                              "заканчивает запись числа: 0,1(6).")
            .arg(c, where);
    }
    // Each case above returns, so this is reached only for a kind that has no case, which then
    // yields an empty message. A new Kind needs its own case here.
    return {};
}

// A long string as its first and last characters around "…".
QString shortText(const std::string &s, qsizetype keep)
{
    return frame::shortDigits(QString::fromStdString(s), keep, frame::Counted::Characters);
}

// A letter is followed by its value, because the sums beside it in the tables use the value: F
// becomes "F (15)", while 7 stays "7".
QString digitCell(char digit)
{
    const int value = radix::digitValue(digit);
    return value < 10 ? QString(QChar(digit))
                      : QStringLiteral("%1 (%2)").arg(QChar(digit)).arg(value);
}

// Zero is written as a bare 0 rather than 0/d, so a remainder that ends the fraction stands out in
// the table. Otherwise both parts are shortened separately, since a denominator can be very long.
QString fractionCell(const mpz_class &numerator, const mpz_class &denominator)
{
    if (numerator == 0)
        return QStringLiteral("0");
    return frame::shortNum(numerator, 30) + "/" + frame::shortNum(denominator, 30);
}

// A count of n things for any n: the form that count() chose for the last
// digits of n (they alone decide it), with n itself shortened in its place.
QString bigCount(const QString &counted, const mpz_class &lastDigits, const mpz_class &n)
{
    QString text = counted;
    return text.replace(frame::thousands(lastDigits.get_si()), frame::shortNum(n, 40));
}

// n when it fits count(), else its last six digits above a million, which
// take the same form.
mpz_class countable(const mpz_class &n)
{
    // For 12345678901 this gives 678901 + 1000000 = 1678901, which ends in the same digits and so
    // takes the same word form. The result stays below 2000000, so get_si() can hold it even where
    // long has 32 bits.
    return n < 1000000 ? n : mpz_class(n % 1000000 + 1000000);
}

// Rebuilds the number in one fixed form from its parsed parts: ",5" becomes "0,5" and "0.(3)"
// becomes "0,(3)". The comma is also written when there is a period but no digits before it.
std::string typedText(const radix::Number &n)
{
    std::string s = n.negative ? "-" : "";
    s += n.integerDigits.empty() ? "0" : n.integerDigits;
    if (!n.fractionDigits.empty() || !n.periodDigits.empty())
        s += "," + n.fractionDigits;
    if (!n.periodDigits.empty())
        s += "(" + n.periodDigits + ")";
    return s;
}

// Plain "-1A,3(45)" with its minus made the true sign for the screen.
QString screenNumber(const std::string &s, std::size_t keep)
{
    // The text is shortened before it is escaped, so that the cut cannot fall inside an HTML
    // entity. A keep equal to the length shows the whole string, which run uses for the full
    // answer.
    QString text = shortText(s, keep).toHtmlEscaped();
    if (text.startsWith('-'))
        text.replace(0, 1, QChar(0x2212));
    return text;
}

// Lists the Horner steps of the integer part, then those of the digits after the separator, and
// turns the latter into a fraction. For 1A in base 16 the rows are 0·16 + 1 = 1 and 1·16 + 10 =
// 26. The steps come ready in c; the method itself works out only the unreduced fraction of a
// typed period.
void addHornerSteps(frame::Report &report, const radix::Conversion &c, const radix::Number &number)
{
    report.heading("1. Значение числа по схеме Горнера");
    frame::TraceTable table({"Шаг", "Цифра", "Предыдущее · p + цифра"});
    auto addRows = [&](const std::vector<radix::HornerStep> &steps) {
        // Starts at 0 on each call, so the fraction digits build their own integer F instead of
        // carrying on from the integer part.
        mpz_class previous = 0;
        for (std::size_t i = 0; i < steps.size(); ++i) {
            const radix::HornerStep &s = steps[i];
            const QString step = QStringLiteral("%1 · %2 + %3 = %4")
                                     .arg(frame::num(previous))
                                     .arg(c.from)
                                     .arg(s.value)
                                     .arg(frame::num(s.accumulated));
            table.addStep(QStringLiteral("Цифра %1: %2.").arg(digitCell(s.digit), step),
                          {QString::number(i + 1), digitCell(s.digit),
                           QStringLiteral("%1 · %2 + %3 = <b>%4</b>")
                               .arg(frame::num(previous))
                               .arg(c.from)
                               .arg(s.value)
                               .arg(frame::num(s.accumulated))});
            previous = s.accumulated;
        }
    };
    addRows(c.integerHorner);
    // With no integer digits there are no steps, so one row of dashes keeps the table from being
    // empty.
    if (c.integerHorner.empty())
        table.addRow({"—", "—", "целой части нет: 0"});
    report.paragraph(QStringLiteral("Целая часть, цифры слева направо:"));
    report.table(table);
    // The typed integer part: a period of all p − 1 adds 1 to it below.
    const mpz_class typedInteger =
        c.integerHorner.empty() ? mpz_class(0) : c.integerHorner.back().accumulated;
    report.paragraph(QStringLiteral("Целая часть равна <b>%1</b> (в десятичной записи).")
                         .arg(frame::num(typedInteger)));
    if (c.fractionHorner.empty())
        return;
    // addRows holds table by reference, so after this assignment it fills the new table. The
    // integer rows must have gone to the report before this point.
    table = frame::TraceTable({"Шаг", "Цифра", "Предыдущее · p + цифра"});
    addRows(c.fractionHorner);
    // fractionHorner runs through the k digits before the period and then the l digits of the
    // period. Its last value is therefore F of all digits, and its element k − 1 is F of the
    // digits before the period.
    const std::size_t k = number.fractionDigits.size(), l = number.periodDigits.size();
    const mpz_class &all = c.fractionHorner.back().accumulated;
    if (l == 0) {
        report.paragraph(QStringLiteral("Цифры после запятой по той же схеме дают целое число F, "
                                        "а дробная часть равна F / p%1:")
                             .arg(frame::sup(QString::number(k))));
        report.table(table);
        // For 0,50 in base 10 this reads 50 / 10² = 50/100, then 1/2 after reduction. A
        // denominator equal to p^k means nothing was cancelled, as in 3/10, and nothing is added.
        // Zero is tested first, or it could be shown as "0 после сокращения".
        QString reduced = QStringLiteral("%1 / %2%3 = %1/%4")
                              .arg(frame::num(all))
                              .arg(c.from)
                              .arg(frame::sup(QString::number(k)))
                              .arg(frame::num(c.fractionScale));
        if (c.numerator == 0)
            reduced += " = 0";
        else if (c.denominator != c.fractionScale)
            reduced +=
                " = <b>" + fractionCell(c.numerator, c.denominator) + "</b> после сокращения";
        report.paragraph(QStringLiteral("Дробная часть: %1.").arg(reduced));
        return;
    }
    // A typed period P of l digits after k digits: (F_all − F_pre) / (p^k·(p^l − 1)).
    const mpz_class pre = k == 0 ? mpz_class(0) : c.fractionHorner[k - 1].accumulated;
    mpz_class repeat;
    // p^l is computed with GMP because it soon outgrows machine integers: 16^16 already needs 65
    // bits.
    mpz_ui_pow_ui(repeat.get_mpz_t(), static_cast<unsigned long>(c.from), l);
    repeat -= 1;
    // Shifting the number by k + l digits and by k digits leaves the same endless tail, so
    // subtracting cancels it. For 0,1(6) in base 10, F is 16 and the part before the period is 1,
    // which gives 15 over 10·9 = 90, that is 1/6.
    const mpz_class rawNumerator = all - pre, rawDenominator = c.fractionScale * repeat;
    report.paragraph(
        QStringLiteral("Цифры после запятой вместе с периодом по той же схеме дают целое число "
                       "F = %1%2:")
            .arg(frame::num(all))
            .arg(k == 0 ? QString()
                        : QStringLiteral(", а одни цифры до периода — F<sub>0</sub> = %1")
                              .arg(frame::num(pre))));
    report.table(table);
    const QString base = QString::number(c.from);
    const QString repeatText = "(" + base + frame::sup(QString::number(l)) + " − 1)";
    // With no digits before the period the formula drops F₀ and the factor p^0, so 0,(3) reads 3 /
    // (10¹ − 1) = 3/9.
    QString formula = k == 0 ? frame::num(all) + " / " + repeatText
                             : "(" + frame::num(all) + " − " + frame::num(pre) + ") / (" + base +
                                   frame::sup(QString::number(k)) + "·" + repeatText + ")";
    formula += " = " + frame::num(rawNumerator) + "/" + frame::num(rawDenominator);
    // 0,(9) gives 9/9 and 0,9(9) gives 90/90: the fraction is a whole 1, and c.integer already
    // includes it. A period of nines alone is not enough for this branch: 0,4(9) gives 45/90 and
    // goes on to the reduction below.
    if (rawNumerator == rawDenominator)
        formula += QStringLiteral(" = 1, и к целой части прибавляется 1: она равна <b>%1</b>")
                       .arg(frame::num(c.integer));
    else if (c.denominator != rawDenominator)
        formula += " = <b>" + fractionCell(c.numerator, c.denominator) + "</b>";
    report.paragraph(QStringLiteral("Период (%1): 0,%2(%1)%3 = %4.")
                         .arg(QString::fromStdString(number.periodDigits),
                              QString::fromStdString(number.fractionDigits), frame::sub(base),
                              formula));
}

// Shows the repeated division of c.integer by q. For 6 and q = 2 the rows are 6 = 3·2 + 0, 3 = 1·2
// + 1 and 1 = 0·2 + 1, and the remainders read upwards give 110. The number divided is not always
// the typed integer part: for 0,(9) it is 1.
void addDivisionSteps(frame::Report &report, const radix::Conversion &c)
{
    report.heading(QStringLiteral("2. Целая часть: деление на q = %1 с остатком").arg(c.to));
    if (c.integer == 0) {
        report.paragraph(QStringLiteral("Целая часть равна 0 — в любой системе это 0."));
        return;
    }
    frame::TraceTable table({"Делимое", "Частное", "Остаток — цифра"});
    for (const radix::DivisionStep &s : c.division) {
        QString said = QStringLiteral("%1 = %2 · %3 + %4: цифра %5.")
                           .arg(frame::num(s.dividend), frame::num(s.quotient))
                           .arg(c.to)
                           .arg(s.remainder)
                           .arg(QChar(radix::digitChar(s.remainder)));
        // A quotient of 0 marks the last division, and only then is the whole string of remainders
        // read out in the step's sentence.
        if (s.quotient == 0)
            said += QStringLiteral(" Частное 0 — деление закончено; остатки снизу вверх: %1.")
                        .arg(QString::fromStdString(c.integerDigits));
        table.addStep(said, {frame::num(s.dividend), frame::num(s.quotient),
                             digitCell(radix::digitChar(s.remainder))});
    }
    report.table(table);
    report.paragraph(QStringLiteral("Остатки, прочитанные снизу вверх: <b>%1</b>.")
                         .arg(QString::fromStdString(c.integerDigits)));
}

// Shows the repeated multiplication of the fraction by q. For 1/10 and q = 2 the remainders are
// 2/10, 4/10, 8/10, 6/10 and 2/10 and the digits 0, 0, 0, 1, 1. The remainder 2/10 comes back
// after step 5, so the answer is 0,0(0011). A number without a fraction gets no third section at
// all.
void addMultiplicationSteps(frame::Report &report, const radix::Conversion &c)
{
    if (c.numerator == 0)
        return;
    report.heading(QStringLiteral("3. Дробная часть: умножение на q = %1").arg(c.to));
    const std::size_t mu = c.preperiod.size();
    frame::TraceTable table({"Шаг", "Дробь · q", "Цифра", "Остаток", "Примечание"});
    for (std::size_t i = 0; i < c.multiplication.size(); ++i) {
        const radix::MultiplicationStep &s = c.multiplication[i];
        QString note;
        // The period starts at the row after the mu digits that precede it. When the period is one
        // digit long, as for 1/3 in base 10, the same row also closes it, and the closing note
        // below replaces this one.
        if (c.periodLength != 0 && i == mu)
            note = QStringLiteral("начало периода");
        // A truncated period gets no closing note, because its last written digit is not where the
        // remainder repeats. In the example of 1/10 in base 2, mu is 1 and the period has 4
        // digits, so row 5 says that the remainder before step 2 has returned.
        if (s.next == 0)
            note = QStringLiteral("остаток 0: дробь кончилась");
        else if (c.periodLength != 0 && i + 1 == mu + c.period.size() && !c.periodTruncated)
            note = QStringLiteral("остаток повторил остаток перед шагом %1 — дальше цифры идут "
                                  "по кругу")
                       .arg(mu + 1);
        // %4 stands twice in the pattern, and a single arg() call fills both places with the same
        // remainder.
        QString said = QStringLiteral("%1 · %2 = %3 + %4: цифра %5, остаток %4.")
                           .arg(fractionCell(s.numerator, c.denominator))
                           .arg(c.to)
                           .arg(s.digit)
                           .arg(fractionCell(s.next, c.denominator))
                           .arg(QChar(radix::digitChar(s.digit)));
        if (!note.isEmpty())
            said += " " + note.left(1).toUpper() + note.mid(1) + ".";
        table.addStep(said, {QString::number(i + 1),
                             QStringLiteral("%1 · %2 = %3/%4")
                                 .arg(fractionCell(s.numerator, c.denominator))
                                 .arg(c.to)
                                 .arg(frame::shortNum(mpz_class(s.numerator * c.to), 30),
                                      frame::shortNum(c.denominator, 30)),
                             digitCell(radix::digitChar(s.digit)),
                             fractionCell(s.next, c.denominator), note});
    }
    // The full length of the expansion, not the number of digits written out. The period can be
    // longer than a machine word can count, so the sum and the difference below are kept in
    // mpz_class.
    const mpz_class steps = mpz_class(static_cast<unsigned long>(mu)) + c.periodLength;
    const auto shown = static_cast<unsigned long>(c.multiplication.size());
    if (steps > shown) {
        const mpz_class left = steps - shown;
        // get_ui() would silently drop the high bits of a larger count, so such a count goes into
        // an ordinary row as text, shortened by bigCount.
        if (left.fits_ulong_p())
            table.addOmitted(left.get_ui());
        else
            table.addRow({"…",
                          bigCount(frame::count("ещё %n шагов до конца периода не показаны",
                                                countable(left).get_si()),
                                   countable(left), left),
                          "", "", ""});
    }
    report.table(table);
}

// Runs the conversion and builds the whole result. The inputs pointer is used for two things,
// naming the field in an error and the later apply action; the numbers come from the arguments,
// not from the fields.
frame::Result run(const radix::Number &number, int from, int to, RadixInputs *inputs,
                  const numtheory::Progress &progress)
{
    radix::Conversion c;
    try {
        // Only PeriodUnknown is turned into a message at the number field. Anything else that
        // convert throws passes through to the caller.
        c = radix::convert(number, from, to, progress);
    } catch (const radix::PeriodUnknown &) {
        throw frame::InputError(
            "Поле «Число»: длину периода ответа найти не удалось. Знаменатель дроби — делитель "
            "числа " +
                QStringLiteral("%1^%2 − 1 (").arg(from).arg(number.periodDigits.size()) +
                frame::count("период из %n цифр", qint64(number.periodDigits.size())) +
                QStringLiteral("), и его не удалось разложить на простые множители: "
                               "раскладываются только части не длиннее %1 цифр. Запишите "
                               "период короче.")
                    .arg(numtheory::kSplitDigits),
            inputs->numberEdit());
    }
    const std::string answer = c.text();
    const std::string typed = typedText(number);

    frame::Report report;
    report.answer(screenNumber(typed, 60) + frame::sub(QString::number(from)) + " = " +
                  screenNumber(answer, kAnswerLine) + frame::sub(QString::number(to)));
    // The answer line shortens a long answer; the whole one follows it: on
    // the screen up to kShownAnswer characters (it wraps in the view), and
    // always in the copy, the saved files and the print.
    qsizetype wholeAt = -1;
    QString wholeHtml;
    // The size counts the sign, the comma and the brackets as well, which is why the text speaks
    // of characters and not of digits.
    if (answer.size() > std::size_t(kAnswerLine)) {
        const QString whole = QString::fromStdString(answer);
        const QString count = frame::count("%n знаков", qint64(answer.size()));
        wholeHtml = "<p>Ответ целиком (" + count + "):<br>" + screenNumber(answer, answer.size()) +
                    frame::sub(QString::number(to)) + "</p>";
        // Must be read before raw() adds the section: the number of sections so far is the index
        // that the new one will have.
        wholeAt = report.document().sections.size();
        report.raw(answer.size() <= std::size_t(kShownAnswer)
                       ? wholeHtml
                       : "<p>Ответ целиком (" + count +
                             ") на экран не выводится: его копирует кнопка «Копировать», он "
                             "целиком и в сохранённых файлах, и в печати.</p>",
                   "Ответ целиком:\n" + whole + "\n");
    }

    if (c.numerator != 0) {
        const QString denominator = frame::shortNum(c.denominator, 40);
        // A fraction in lowest terms ends in base q exactly when its denominator has no prime
        // factor outside q. In base 2, 1/4 ends as 0,01, while 1/10 does not, because of the
        // factor 5.
        if (c.periodLength == 0)
            report.paragraph(
                QStringLiteral("Дробная часть в системе с основанием %1 конечна: %2 "
                               "после запятой (знаменатель несократимой дроби %3 "
                               "составлен из простых делителей числа %1).")
                    .arg(to)
                    .arg(frame::count("%n цифр", qint64(c.preperiod.size())), denominator));
        else {
            // The same reduced number must choose the word form and be replaced in the text, so it
            // is kept in a variable and passed to both calls.
            const mpz_class last = countable(c.periodLength);
            const QString period =
                bigCount(frame::count("%n цифр", last.get_si()), last, c.periodLength);
            QString text =
                c.preperiod.empty()
                    ? QStringLiteral(
                          "Дробная часть чисто периодическая: период начинается сразу после "
                          "запятой, в нём — %1")
                          .arg(period)
                    : QStringLiteral("Дробная часть периодическая: до периода %1, в периоде — %2")
                          .arg(frame::count("%n цифр", qint64(c.preperiod.size())), period);
            text += QStringLiteral(" (знаменатель несократимой дроби %1 не составлен из одних "
                                   "простых делителей числа %2).")
                        .arg(denominator)
                        .arg(to);
            if (c.periodTruncated)
                text += " Такой период целиком не выписать: ответ, который копирует "
                        "«Копировать», содержит " +
                        frame::count("его первые %n цифр", qint64(c.period.size())) + ".";
            report.paragraph(text);
        }
    }
    // A typed minus before a zero value gets no remark, since there is then no non-zero modulus to
    // convert.
    if (number.negative && (c.integer != 0 || c.numerator != 0))
        report.paragraph(QStringLiteral("Знак «−» переходит в ответ без изменений: переводим "
                                        "модуль числа."));

    // Without a trace there are no steps to list, so a paragraph with the digit count takes the
    // place of all three sections. The count includes the period's digits.
    if (!c.traced) {
        report.paragraph("Шаги расписываются только для чисел " +
                         frame::count("не длиннее %n цифр", qint64(radix::kTraceDigits)) +
                         ", а в этом числе " +
                         frame::count("%n цифр", qint64(number.integerDigits.size() +
                                                        number.fractionDigits.size() +
                                                        number.periodDigits.size())) +
                         ". Ответ от этого не зависит: он вычислен точно.");
    } else {
        addHornerSteps(report, c, number);
        addDivisionSteps(report, c);
        addMultiplicationSteps(report, c);
    }
    frame::Result result = report.result();
    // Done after result(), so that the document takes the full text while the screen keeps the
    // notice for an answer over kShownAnswer. For a shorter answer both texts are the same.
    if (wholeAt >= 0)
        result.doc->sections[wholeAt].text.html = wholeHtml;
    // «p ⇄ q» may turn the answer into the next question: only an exact one
    // that the field takes.
    if (!c.periodTruncated && answer.size() <= radix::kMaxInputDigits) {
        // The action keeps its own copy of the full answer, not the shortened screen text. It also
        // keeps the bare inputs pointer, so the widget must still exist when apply is called.
        const QString exact = QString::fromStdString(answer);
        result.apply = [inputs, exact] { inputs->setAnswer(exact); };
    }
    return result;
}

} // namespace

// The work grows as n·log²n. Adding 2 keeps the logarithm at 1 or more even for 0 digits, and the
// floor of 1000 gives short numbers a steady minimum. For 10000 digits the first term is about
// 10000·13.3², or 1.77 million. Callers index the terms, so convert must stay first and text
// second.
frame::CostQuery example10::conversionCost(double digits)
{
    const double lb = std::log2(digits + 2);
    frame::CostQuery query;
    query.terms << frame::CostTerm{"10/convert", std::max(digits, 1000.0) * lb * lb}
                << frame::CostTerm{"10/text", std::max(digits, 1000.0)};
    return query;
}

namespace {

// A power of two has a single bit set, which base − 1 clears: 16 & 15 is 0, but 10 & 9 is 8. Zero
// would pass too, so the base must be positive.
bool powerOfTwo(int base)
{
    return (base & (base - 1)) == 0;
}

// The order of q modulo m < 2^32, counted up to `most` (most + 1: longer).
std::uint64_t orderUpTo(std::uint64_t q, std::uint64_t m, std::uint64_t most)
{
    // A modulus of 1 means nothing is left to repeat, so the period is 0. Otherwise q and m must
    // share no factor, or x never becomes 1 and the count runs to most + 1. For q = 2 and m = 5, x
    // goes 2, 4, 3, 1 and the order is 4, the length of the period 0011.
    if (m == 1)
        return 0;
    std::uint64_t x = q % m, order = 1;
    while (x != 1 && order <= most) {
        x = x * q % m;
        ++order;
    }
    return order;
}

} // namespace

// Estimates the digits after the separator in the answer from digit counts alone, without
// converting. For 10 → 2 and one digit, the prime 2 gives one digit before the period, and the
// prime 5 leaves rest = 5 with order 4, so the estimate is 5, as in 0,0(0011). Both bases must be
// non-zero: the loops that divide out r would not end on 0.
double example10::fractionDigitsOut(int from, int to, double fractionDigits, double periodDigits)
{
    if (fractionDigits <= 0 && periodDigits <= 0)
        return 0;
    const double most = double(radix::kMaxPeriodDigits);
    // μ: each prime r of q, r^b ‖ q, needs ⌈k·v_r(p)/b⌉ digits.
    double before = 0, period = 0;
    // d₂: p's primes that do not divide q, each to the power k·v_r(p); its
    // order is counted while d₂ fits 32 bits; beyond that the most written
    // counts, which the order (at least r^(e−6) for each r^e of d₂ when
    // q ≤ 36) reaches but for a few bases with three primes and short k.
    std::uint64_t rest = 1;
    bool longRest = false;
    for (int r = 2; r <= 36; ++r) {
        bool prime = true;
        for (int f = 2; f * f <= r; ++f)
            prime = prime && r % f != 0;
        if (!prime || from % r != 0)
            continue;
        int vp = 0, b = 0;
        for (int t = from; t % r == 0; t /= r)
            ++vp;
        for (int t = to; t % r == 0; t /= r)
            ++b;
        const double e = fractionDigits * vp;
        // A prime that q shares is used up by the digits before the period, b powers of it per
        // digit. From base 2 to 16 with 5 digits, e is 5 and b is 4, so ⌈5/4⌉ = 2 digits are
        // needed. The primes work side by side, so the largest need counts, not the sum.
        if (b > 0) {
            before = std::max(before, std::ceil(e / b));
        } else if (e > 0) {
            for (double i = 0; i < e && !longRest; ++i) {
                // Tested before the multiplication, so rest stays within 2^32 as long as longRest
                // is false. Once it is true the loops stop multiplying and the value of rest is no
                // longer used.
                longRest = rest > (std::uint64_t(1) << 32) / std::uint64_t(r);
                rest *= std::uint64_t(r);
            }
        }
    }
    // A typed period brings a factor p^l − 1 into the denominator whose order is not worked out
    // here, so the largest written length is assumed.
    if (periodDigits > 0 || longRest)
        period = most;
    else
        period = std::min(most, double(orderUpTo(std::uint64_t(to), rest, std::uint64_t(most))));
    // orderUpTo returns most + 1 for a longer order, hence the min() above; the period is counted
    // only as far as it is written out.
    return before + period;
}

// Gives no estimate for a typed period above kModelledPeriod. A number without a fraction keeps
// the two terms of conversionCost; any other gets a third, 10/fraction, whose index 2 the
// calibration relies on.
std::optional<frame::CostQuery> example10::numberCost(int from, int to, double integerDigits,
                                                      double fractionDigits, double periodDigits)
{
    if (periodDigits > kModelledPeriod)
        return std::nullopt;
    frame::CostQuery query = conversionCost(integerDigits);
    const double typed = fractionDigits + periodDigits;
    if (typed <= 0)
        return query;
    const double out = fractionDigitsOut(from, to, fractionDigits, periodDigits);
    const auto g = [](double bits) { return bits * std::pow(std::log2(bits + 2), 2); };
    // Lengths are turned into bits so that digits of different bases can be compared: 100 decimal
    // digits are about 332 bits.
    const double in = typed * std::log2(double(from)), digits = out * std::log2(double(to));
    // Digits of a base that is a power of two stand for whole groups of bits, so reading them is
    // counted as free, as is writing them below. A typed period cancels this for reading, because
    // of the division by p^l − 1.
    const bool cheapIn = powerOfTwo(from) && periodDigits == 0;
    const double work = (cheapIn ? 0.0 : 8 * g(in)) + (powerOfTwo(to) ? 0.0 : 1.3 * g(digits)) +
                        g(in + digits);
    // For 2 → 10 with 100 digits the work is 1.3·g(332) + g(432), about 64000. That is below
    // g(1000), about 99000, so the floor is what counts.
    query.terms << frame::CostTerm{"10/fraction", std::max(work, g(1000))};
    // Replaces the text term that conversionCost put at index 1, since the text now also includes
    // the typed fraction and the digits written after the separator.
    query.terms[1].work = std::max(integerDigits + typed + out, 1000.0);
    return query;
}

// Times real conversions for the keys in the query and skips the others, so no time is spent on
// terms that were not asked for. Each sample pairs the seconds with work computed by the same
// formulas as the estimate; a change to a formula carries over to both.
QList<std::pair<QString, frame::CostSample>> example10::calibrateConversion(const frame::CostQuery &query)
{
    const auto asked = [&query](const QString &key) {
        for (const frame::CostTerm &term : query.terms)
            if (term.key == key)
                return true;
        return false;
    };
    QList<std::pair<QString, frame::CostSample>> out;
    if (asked("10/convert")) {
        // The length grows fourfold from 10⁴ digits until a conversion takes
        // 30 ms; the last two lengths are kept.
        QList<frame::CostSample> samples;
        // The lengths are 10000, 40000, 160000 and 640000 at most, as the last exceeds 500000 and
        // ends the loop whatever time it took.
        for (std::size_t digits = 10'000;; digits *= 4) {
            radix::Number number;
            number.integerDigits = frame::randomDigits(digits).get_str();
            const auto start = std::chrono::steady_clock::now();
            (void)radix::convert(number, 10, 16).text();
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            samples.append({conversionCost(double(digits)).terms[0].work, spent.count()});
            if (spent.count() > 0.03 || digits > 500'000)
                break;
        }
        // If the first length already takes more than 30 ms there is just one sample, and the
        // max() keeps the start of the slice from going negative.
        for (const frame::CostSample &s : samples.mid(std::max<qsizetype>(0, samples.size() - 2)))
            out.append({"10/convert", s});
    }
    if (asked("10/fraction")) {
        // A fraction whose reading weighs most (10 → 3: a period of the most
        // digits written), and one whose digits out do (2 → 10: as many
        // digits out as in), each some 10 ms.
        for (const auto &[from, to, digits] :
             {std::tuple{10, 3, 40'000}, std::tuple{2, 10, 150'000}}) {
            radix::Number number;
            // A binary digit is worth about 0.301 decimal ones, so 150000·0.31 = 46500 random
            // decimal digits give roughly 154000 binary digits. The exact length varies, which is
            // why it is read back below.
            number.fractionDigits =
                from == 10 ? frame::randomDigits(std::size_t(digits)).get_str()
                           : mpz_class(frame::randomDigits(std::size_t(digits * 0.31))).get_str(2);
            // A final 1 shares no factor with base 10 or base 2, so the fraction does not reduce
            // and its denominator keeps the full power that the estimate assumes.
            number.fractionDigits.back() = '1';
            const std::size_t typed = number.fractionDigits.size();
            const double seconds =
                frame::timeRun([&] { (void)radix::convert(number, from, to).text(); });
            out.append({"10/fraction",
                         {numberCost(from, to, 0, double(typed), 0)->terms[2].work, seconds}});
        }
    }
    if (asked("10/text")) {
        // What the window does with the text itself, linear in its length: the
        // typed digits read on Вычислить, the answer made a text to show.
        const std::size_t digits = 200'000;
        const QString typed = QString::fromStdString(frame::randomDigits(digits).get_str());
        // The conversion itself is left out of this timing, as its cost belongs to the other two
        // terms.
        const double seconds = frame::timeRun([&] {
            const frame::Ungrouped u = frame::ungroup(typed, QStringLiteral("Число"), isRadixDigit);
            (void)radix::parse(u.text.toStdString(), 10);
            (void)QString(typed).toUpper();
        });
        out.append({"10/text", {double(digits), seconds}});
    }
    return out;
}

// Builds the window and ties its hooks to one RadixInputs widget. The lambdas capture that widget
// by pointer, so it has to live as long as the window can call them.
frame::ExampleWindow *example10::makeWindow(QWidget *parent)
{
    auto *window = new frame::ExampleWindow("Системы счисления", kExplanation, parent);
    auto *inputs = new RadixInputs;
    window->setInputs(inputs);
    window->setMemoryModel(frame::textSizeModel(inputs, 130, QStringLiteral("перевод этого числа")));
    window->setPrepare([inputs] {
        // The base p is read before the number because parse needs it to judge the digits. A bad
        // field throws here, before there is any job.
        const auto from = int(frame::readUnsigned(inputs->fromEdit(), "Из системы с основанием p",
                                                  2, 36, QStringLiteral("Цифр 0–9 и A–Z — 36.")));
        const auto to = int(frame::readUnsigned(inputs->toEdit(), "в систему с основанием q", 2, 36,
                                                QStringLiteral("Цифр 0–9 и A–Z — 36.")));
        QLineEdit *edit = inputs->numberEdit();
        const frame::Ungrouped typed = frame::inField(
            edit, [&] { return frame::ungroup(edit->text(), QStringLiteral("Число"), isRadixDigit); });
        auto parsed = radix::parse(typed.text.toStdString(), from);
        if (const auto *error = std::get_if<radix::InputError>(&parsed))
            throw frame::InputError(errorMessage(*error, from, typed), edit);
        const radix::Number number = std::get<radix::Number>(std::move(parsed));
        // Number and bases are captured by value, so edits made to the fields after this point do
        // not change the running conversion.
        return frame::Job([number, from, to, inputs](const numtheory::Progress &progress) {
            return run(number, from, to, inputs, progress);
        });
    });
    // Once the result is cleared there is no answer for the swap to put in, so the inputs must
    // drop theirs at the same moment.
    QObject::connect(window, &frame::ExampleWindow::resultCleared, inputs,
                     &RadixInputs::forgetAnswer);
    window->setRandomFill([inputs] { inputs->fillRandom(); });
    window->setCostModel(frame::CostModel{
        [inputs]() -> std::optional<frame::CostQuery> {
            // The digits before the separator, after it and in the period;
            // Вычислить names what is wrong with the text, the estimate
            // only counts.
            const QString text = inputs->numberEdit()->text();
            // Index 0 counts digits before the separator, 1 after it, 2 inside the bracket:
            // "12,0(16)" gives 2, 1 and 2. A sign, a space or a closing bracket adds 0. A second
            // separator or a bracket out of place ends with no estimate.
            qsizetype digits[3] = {0, 0, 0};
            int part = 0;
            for (const QChar c : text) {
                if ((c == ',' || c == '.') && part == 0)
                    part = 1;
                else if (c == '(' && part == 1)
                    part = 2;
                else if (c == ',' || c == '.' || c == '(')
                    return std::nullopt;
                else
                    digits[part] += c.isLetterOrNumber();
            }
            if (digits[0] + digits[1] + digits[2] == 0)
                return std::nullopt;
            // The cost of an integer does not depend on the bases here, so it can be estimated
            // even while the base fields are empty or wrong.
            if (digits[1] + digits[2] == 0)
                return conversionCost(double(digits[0]));
            const auto from = int(frame::quietUnsigned(inputs->fromEdit(), 2, 36));
            const auto to = int(frame::quietUnsigned(inputs->toEdit(), 2, 36));
            // A 0 lies outside 2 to 36 and so marks a base that cannot be used. It must not go
            // further: fractionDigitsOut would divide 0 by a prime without end.
            if (from == 0 || to == 0)
                return std::nullopt;
            return numberCost(from, to, double(digits[0]), double(digits[1]), double(digits[2]));
        },
        calibrateConversion});
    return window;
}
