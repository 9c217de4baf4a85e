#include "fractionwindow.h"

#include "fractioninputs.h"
#include "numtheory/fraction.h"
#include "parse.h"
#include "report.h"

#include <QLineEdit>

using frame::bracketed;
using frame::num;
using frame::shortNum;
using frame::sup;
using numtheory::FractionOp;

namespace {

const char *const kExplanation =
    "<p>Дроби складывают и вычитают, приведя их к общему знаменателю; наименьший из общих "
    "знаменателей — наименьшее общее кратное знаменателей:</p>"
    "<p align=\"center\"><i>a</i>/<i>b</i> ± <i>c</i>/<i>d</i> = (<i>a</i>·<i>m</i>/<i>b</i> ± "
    "<i>c</i>·<i>m</i>/<i>d</i>) / <i>m</i>,&nbsp;&nbsp; <i>m</i> = НОК(<i>b</i>, <i>d</i>) = "
    "<i>b</i>·<i>d</i> / НОД(<i>b</i>, <i>d</i>).</p>"
    "<p>При умножении перемножают числители и знаменатели, при делении умножают на обратную "
    "дробь. Результат сокращают на НОД числителя и знаменателя, неправильную дробь записывают "
    "смешанным числом. Десятичная запись несократимой дроби конечна, только если в знаменателе "
    "нет простых множителей, кроме 2 и 5; иначе она периодическая: степени 2 и 5 дают цифры до "
    "периода, а длина периода — наименьшее <i>k</i>, при котором 10<sup><i>k</i></sup> − 1 "
    "делится на остальную часть знаменателя.</p>";

constexpr std::size_t kDigitLimit = 100000;
constexpr std::size_t kDecimalDigits = 10000; // computed
constexpr std::size_t kShownDigits = 600;     // shown whole up to this length

const char *const kOpSigns[] = {"+", "−", "·", ":"};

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
    if (factors.size() > 1)
        why += " = " + factors.join("·");
    why += ": ";
    if (e.preperiodLength > 0)
        why += "до периода " + frame::withCount(e.preperiodLength, "цифра", "цифры", "цифр") +
               " — столько, сколько наибольший из показателей при 2 и 5";
    else
        why += "множителей 2 и 5 нет, и период начинается сразу после запятой";
    if (e.coprimePart == 1) {
        why += "; других множителей нет, поэтому дробь конечная.";
    } else if (e.periodKnown) {
        why += "; длина периода — порядок 10 по модулю " + shortNum(e.coprimePart) + ": " +
               num(e.periodLength) + " (10" + sup(num(e.periodLength)) + " − 1 делится на " +
               shortNum(e.coprimePart) + ", а меньшие степени — нет).";
        if (periodCut || preCut)
            why += QStringLiteral(" Показаны первые %1 цифр.").arg(kShownDigits);
    } else {
        why += QStringLiteral("; период длиннее %1 цифр: среди вычисленных цифр он не закончился, "
                              "а его длину (порядок 10 по модулю %2) без разложения этого числа "
                              "на множители не найти. Показаны первые %3 цифр.")
                   .arg(e.periodAtLeast)
                   .arg(shortNum(e.coprimePart))
                   .arg(kShownDigits);
    }
    report.paragraph(why);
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
        QString answer = frame::shortNum(x) + " " + sign + " " +
                         (y < 0 ? "(" + frame::shortNum(y) + ")" : frame::shortNum(y)) + " = " +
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
        if (x != s.x || y != s.y)
            report.paragraph("Сначала дроби записаны несократимыми: <i>x</i> = " + num(s.x) +
                             ", <i>y</i> = " + num(s.y) + ".");
        switch (op) {
        case FractionOp::Add:
        case FractionOp::Subtract:
            report.paragraph("Общий знаменатель — НОК знаменателей: НОК(" + num(b) + ", " + num(d) +
                             ") = " + num(b) + "·" + num(d) + " / НОД(" + num(b) + ", " + num(d) +
                             ") = " + num(mpz_class(b * d)) + " / " + num(s.denominatorGcd) +
                             " = " + num(s.lcm) + ".");
            report.paragraph("Дополнительные множители: " + num(s.lcm) + " / " + num(b) + " = " +
                             num(s.factorX) + " и " + num(s.lcm) + " / " + num(d) + " = " +
                             num(s.factorY) + "; новые числители: " + num(a) + "·" +
                             num(s.factorX) + " = " + num(s.numeratorX) + " и " + num(c) + "·" +
                             num(s.factorY) + " = " + num(s.numeratorY) + ".");
            report.paragraph(
                QString(op == FractionOp::Add ? "Складываем" : "Вычитаем") +
                " числители: " + num(s.numeratorX) + " " + sign + " " +
                (s.numeratorY < 0 ? "(" + num(s.numeratorY) + ")" : num(s.numeratorY)) + " = " +
                num(s.rawNumerator) + ", получаем " + num(s.rawNumerator) + "/" +
                num(s.rawDenominator) + ".");
            break;
        case FractionOp::Multiply:
            report.paragraph("Перемножаем числители и знаменатели: (" + num(a) + "·" + num(c) +
                             ") / (" + num(b) + "·" + num(d) + ") = " + num(s.rawNumerator) + "/" +
                             num(s.rawDenominator) + ".");
            break;
        case FractionOp::Divide:
            report.paragraph(
                "Делить на " + bracketed(s.y) + " — значит умножать на обратную дробь " +
                bracketed(mpq_class(1 / s.y)) + ": (" + num(a) + "·" + num(d) + ") / (" + num(b) +
                "·" + num(c) + ")" + (c < 0 ? ", знак переносим в числитель" : QString()) + " = " +
                num(s.rawNumerator) + "/" + num(s.rawDenominator) + ".");
            break;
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
                             num(s.restNumerator) + ", поэтому " + num(s.value) + " = " +
                             mixed(s) + ".");
        progress.check();
        decimalPart(report, s.value, decimal);
        return report.result();
    };
}

} // namespace

frame::ExampleWindow *example1::makeWindow(QWidget *parent)
{
    auto *window = new frame::ExampleWindow("Арифметические действия с дробями", kExplanation, parent);
    auto *inputs = new FractionInputs;
    window->setInputs(inputs);
    window->setPrepare([inputs] { return prepare(inputs); });
    window->setRandomFill([inputs] { inputs->fillRandom(); });
    return window;
}
