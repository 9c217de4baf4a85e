#include "fractionwindow.h"
#include "memorymodel.h"

#include "fractioninputs.h"
#include "numerals.h"
#include "numtheory/fraction.h"
#include "parse.h"
#include "report.h"

#include <QLineEdit>

#include <limits>

using frame::num;
using frame::shortNum;
using frame::sup;
using numtheory::FractionOp;

namespace {

const char *const kExplanation =
    "<p>Дроби складывают и вычитают, приведя их к общему знаменателю; наименьший из общих "
    "знаменателей — наименьшее общее кратное знаменателей:</p>"
    "<p align=\"center\"><i>a</i>/<i>b</i> ± <i>c</i>/<i>d</i> = (<i>a</i>·(<i>m</i>/<i>b</i>) ± "
    "<i>c</i>·(<i>m</i>/<i>d</i>)) / <i>m</i>,&nbsp;&nbsp; <i>m</i> = НОК(<i>b</i>, <i>d</i>) = "
    "<i>b</i>·<i>d</i> / НОД(<i>b</i>, <i>d</i>).</p>"
    "<p>При умножении перемножают числители и знаменатели, при делении умножают на обратную "
    "дробь. Результат сокращают на НОД числителя и знаменателя, неправильную дробь записывают "
    "смешанным числом. Десятичная запись несократимой дроби конечна тогда и только тогда, когда "
    "в знаменателе нет простых множителей, кроме 2 и 5; иначе она периодическая: число цифр до "
    "периода равно большему из показателей при 2 и 5, а длина периода — наименьшее натуральное "
    "<i>k</i>, при котором 10<sup><i>k</i></sup> − 1 делится на остальную часть знаменателя. "
    "В решении следите, где знаменатель раскладывается на 2, 5 и остальное: это разложение "
    "решает, какой будет десятичная запись.</p>";

constexpr std::size_t kDigitLimit = 100000;
constexpr std::size_t kDecimalDigits = 10000; // computed
constexpr std::size_t kShownDigits = 600;     // shown whole up to this length

const char *const kOpSigns[] = {"+", "−", "·", ":"};

// A factor of a product in the trace, in brackets when negative; whole, as
// num() writes the other numbers of the trace (the view shortens long ones).
QString bracketed(const mpz_class &n)
{
    return frame::bracketed(n, std::numeric_limits<int>::max());
}

QString mixed(const numtheory::FractionSteps &s)
{
    const QString sign = s.value < 0 ? QString(QChar(0x2212)) : QString();
    return sign + num(s.whole) + "&nbsp;" + num(s.restNumerator) + "/" + num(s.value.get_den());
}

QString cut(const std::string &digits, std::size_t keep, bool *cutOff)
{
    *cutOff = digits.size() > keep;
    return QString::fromStdString(digits.substr(0, keep)) +
           (*cutOff ? QString(QChar(0x2026)) : QString());
}

// The decimal as 1,58(3) (cut with "…" when long).
QString decimalText(const numtheory::DecimalExpansion &e, bool *shownWhole)
{
    QString text = (e.negative ? QString(QChar(0x2212)) : QString()) + num(e.integerPart);
    bool preCut = false, periodCut = false;
    if (!e.preperiod.empty() || !e.period.empty())
        text += "," + cut(e.preperiod, kShownDigits, &preCut);
    if (!preCut && !e.period.empty()) {
        const QString period = cut(e.period, kShownDigits, &periodCut);
        text += "(" + period + (e.complete() && !periodCut ? ")" : "");
    }
    *shownWhole = e.complete() && !preCut && !periodCut;
    return text;
}

// The decimal and a sentence on its pre-period and period.
void decimalPart(frame::Report &report, const mpq_class &value,
                 const numtheory::DecimalExpansion &e)
{
    bool whole = false;
    report.heading("Десятичная запись");
    report.paragraph(decimalText(e, &whole));
    const bool preCut = e.preperiod.size() > kShownDigits,
               periodCut = !preCut && e.period.size() > kShownDigits;

    const mpz_class den = value.get_den();
    QString why = "Знаменатель " + shortNum(den);
    if (den == 1) {
        report.paragraph("Результат — целое число, дробной части нет.");
        return;
    }
    QStringList factors;
    if (e.twos > 0)
        factors << frame::power("2", e.twos);
    if (e.fives > 0)
        factors << frame::power("5", e.fives);
    if (e.coprimePart != 1)
        factors << shortNum(e.coprimePart);
    // Written out unless the denominator is 2, 5 or the part prime to 10 alone.
    if (factors.size() > 1 || e.twos > 1 || e.fives > 1)
        why += " = " + factors.join("·");
    why += ": ";
    const QString exponents = "max(" + frame::thousands(qint64(e.twos)) + ", " +
                              frame::thousands(qint64(e.fives)) + ") = ";
    if (e.coprimePart == 1) {
        why += "дробь конечна, знаков после запятой " + exponents +
               frame::thousands(qint64(e.preperiodLength)) +
               " — наибольший из показателей при 2 и 5.";
        report.paragraph(why);
        return;
    }
    if (e.preperiodLength > 0)
        why += "до периода " + exponents + frame::count("%n цифр", qint64(e.preperiodLength)) +
               " — наибольший из показателей при 2 и 5";
    else
        why += "множителей 2 и 5 нет, и период начинается сразу после запятой";
    const QString rest = shortNum(e.coprimePart);
    if (e.periodKnown && e.periodLength == 1) {
        why += "; длина периода 1: 10 − 1 = 9 делится на " + rest + ".";
    } else if (e.periodKnown) {
        const QString length = num(e.periodLength);
        why += "; длина периода — порядок 10 по модулю " + rest + ": " + length + " (10" +
               sup(length) + " − 1 делится на " + rest + ", а 10" + sup("<i>j</i>") +
               " − 1 при 0 &lt; <i>j</i> &lt; " + length + " — нет).";
        if (periodCut || preCut)
            why += " " + frame::count("Показаны первые %n цифр.", qint64(kShownDigits));
    } else {
        why += "; " + frame::count("период длиннее %n цифр", qint64(e.periodAtLeast)) +
               ": среди вычисленных цифр он не закончился, а его длину (порядок 10 по модулю " +
               rest + ") без разложения этого числа на множители не найти. " +
               frame::count("Показаны первые %n цифр.", qint64(kShownDigits));
    }
    report.paragraph(why);
}

// A fraction as the student typed it: "2/4", "−2 1/3", "5" (an integer has
// the denominator 1 and no whole part).
QString typed(const frame::FractionText &t)
{
    const QString sign = t.negative ? QString(QChar(0x2212)) : QString();
    const QString whole = t.whole.digits == "0" ? QString() : shortNum(t.whole.value()) + "&nbsp;";
    if (whole.isEmpty() && t.denominator.digits == "1")
        return sign + shortNum(t.numerator.value());
    return sign + whole + shortNum(t.numerator.value()) + "/" + shortNum(t.denominator.value());
}

// The line that brings a typed operand to lowest terms, or nothing when it is
// there already: "x = 2 2/4 = (2·4 + 2)/4 = 10/4 = 5/2: сокращаем на НОД(10, 4) = 2."
QString operandLine(const char *letter, const frame::FractionText &t)
{
    const mpz_class whole = t.whole.value(), numerator = t.numerator.value(),
                    denominator = t.denominator.value();
    const mpz_class improper = whole * denominator + numerator;
    mpz_class g;
    mpz_gcd(g.get_mpz_t(), improper.get_mpz_t(), denominator.get_mpz_t());
    if (whole == 0 && g == 1)
        return {};
    const QString sign = t.negative ? QString(QChar(0x2212)) : QString();
    QString line = QStringLiteral("<i>%1</i> = ").arg(letter) + typed(t);
    if (whole != 0)
        line += " = " + sign + "(" + shortNum(whole) + "·" + shortNum(denominator) + " + " +
                shortNum(numerator) + ")/" + shortNum(denominator) + " = " + sign +
                shortNum(improper) + "/" + shortNum(denominator);
    if (g != 1) {
        mpq_class reduced(improper, denominator);
        reduced.canonicalize();
        line += " = " + sign + shortNum(reduced) + ": сокращаем на НОД(" + shortNum(improper) +
                ", " + shortNum(denominator) + ") = " + shortNum(g);
    }
    return line + ".";
}

frame::Job prepare(const FractionInputs *inputs)
{
    const QString why = QStringLiteral("Для более длинных чисел расчёт шёл бы слишком долго.");
    const frame::FractionText xText = frame::checkFraction(inputs->xEdit(), "x", kDigitLimit, why);
    const frame::FractionText yText = frame::checkFraction(inputs->yEdit(), "y", kDigitLimit, why);
    const FractionOp op = inputs->operation();
    if (op == FractionOp::Divide && yText.whole.digits == "0" && yText.numerator.digits == "0")
        throw frame::InputError(QStringLiteral("Поле «y»: делить на нуль нельзя — у нуля нет "
                                               "обратной дроби. Введите дробь, отличную от нуля."),
                                inputs->yEdit());
    return [xText, yText, op](const numtheory::Progress &progress) {
        const mpq_class x = xText.value(), y = yText.value();
        const numtheory::FractionSteps s = numtheory::fractionOperation(x, y, op, progress);
        const QString sign = kOpSigns[int(op)];
        frame::Report report;
        QString answer = typed(xText) + " " + sign + " " +
                         (yText.negative ? "(" + typed(yText) + ")" : typed(yText)) + " = " +
                         num(s.value);
        if (s.improper())
            answer += " = " + mixed(s);
        const numtheory::DecimalExpansion decimal =
            numtheory::decimalExpansion(s.value, kDecimalDigits, progress);
        bool whole = false;
        const QString decimalShort = decimalText(decimal, &whole);
        if (s.value.get_den() != 1 && whole && decimalShort.size() <= 60)
            answer += " = " + decimalShort;
        report.answer(answer);

        report.heading("Решение");
        const mpz_class &a = s.x.get_num(), &b = s.x.get_den(), &c = s.y.get_num(),
                        &d = s.y.get_den();
        for (const QString &line : {operandLine("x", xText), operandLine("y", yText)})
            if (!line.isEmpty())
                report.paragraph(line);
        switch (op) {
        case FractionOp::Add:
        case FractionOp::Subtract:
            report.paragraph("Общий знаменатель — НОК знаменателей: НОК(" + num(b) + ", " + num(d) +
                             ") = " + num(b) + "·" + num(d) + " / НОД(" + num(b) + ", " + num(d) +
                             ") = " + num(mpz_class(b * d)) + " / " + num(s.denominatorGcd) +
                             " = " + num(s.lcm) + ".");
            report.paragraph("Дополнительные множители: " + num(s.lcm) + " / " + num(b) + " = " +
                             num(s.factorX) + " и " + num(s.lcm) + " / " + num(d) + " = " +
                             num(s.factorY) + "; новые числители: " + bracketed(a) + "·" +
                             num(s.factorX) + " = " + num(s.numeratorX) + " и " + bracketed(c) +
                             "·" + num(s.factorY) + " = " + num(s.numeratorY) + ".");
            report.paragraph(
                QString(op == FractionOp::Add ? "Складываем" : "Вычитаем") +
                " числители: " + num(s.numeratorX) + " " + sign + " " +
                (s.numeratorY < 0 ? "(" + num(s.numeratorY) + ")" : num(s.numeratorY)) + " = " +
                num(s.rawNumerator) + ", получаем " + num(s.rawNumerator) + "/" +
                num(s.rawDenominator) + ".");
            break;
        case FractionOp::Multiply:
            report.paragraph("Перемножаем числители и знаменатели: " + bracketed(a) + "·" +
                             bracketed(c) + " / (" + num(b) + "·" + num(d) +
                             ") = " + num(s.rawNumerator) + "/" + num(s.rawDenominator) + ".");
            break;
        case FractionOp::Divide: {
            // The reciprocal d/c with its sign in the numerator, as the product is written.
            const mpz_class flippedNumerator = c < 0 ? mpz_class(-d) : d,
                            flippedDenominator = abs(c);
            report.paragraph("Делить на " + num(s.y) + " — значит умножать на обратную дробь " +
                             num(mpq_class(1 / s.y)) + ": " + bracketed(a) + "·" +
                             bracketed(flippedNumerator) + " / (" + num(b) + "·" +
                             num(flippedDenominator) + ") = " + num(s.rawNumerator) + "/" +
                             num(s.rawDenominator) + ".");
            break;
        }
        }
        progress.check();
        if (s.reducingGcd == 1)
            report.paragraph("НОД(" + num(s.rawNumerator) + ", " + num(s.rawDenominator) +
                             ") = 1 — дробь уже несократима.");
        else
            report.paragraph("Сокращаем на НОД(" + num(s.rawNumerator) + ", " +
                             num(s.rawDenominator) + ") = " + num(s.reducingGcd) + ": " +
                             num(s.value) + ".");
        if (s.improper())
            report.paragraph("Дробь неправильная: " + num(mpz_class(abs(s.value.get_num()))) +
                             " = " + num(s.value.get_den()) + "·" + num(s.whole) + " + " +
                             num(s.restNumerator) + ", поэтому " + num(s.value) + " = " + mixed(s) +
                             ".");
        progress.check();
        decimalPart(report, s.value, decimal);
        return report.result();
    };
}

} // namespace

frame::ExampleWindow *example1::makeWindow(QWidget *parent)
{
    auto *window =
        new frame::ExampleWindow("Арифметические действия с дробями", kExplanation, parent);
    auto *inputs = new FractionInputs;
    window->setInputs(inputs);
    window->setPrepare([inputs] { return prepare(inputs); });
    window->setMemoryModel(frame::textSizeModel(inputs, 500, QStringLiteral("действие с этими дробями")));
    window->setRandomFill([inputs] { inputs->fillRandom(); });
    return window;
}
