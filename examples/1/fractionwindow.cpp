#include "fractionwindow.h"
#include "estimate.h"
#include "memorymodel.h"

#include "fractioninputs.h"
#include "numerals.h"
#include "numtheory/fraction.h"
#include "numtheory/modular.h"
#include "parse.h"
#include "random.h"
#include "report.h"

#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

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

// The longest number accepted in a field, passed to checkFraction for x and y alike.
constexpr std::size_t kDigitLimit = 100000;
// How many digits are asked of decimalExpansion. It exceeds kShownDigits, so a period can be
// computed in full and still be cut on the screen.
constexpr std::size_t kDecimalDigits = 10000; // computed
constexpr std::size_t kShownDigits = 600;     // shown whole up to this length

// Indexed by int(op), so the order must follow the enumerators of FractionOp: add, subtract,
// multiply, divide.
const char *const kOpSigns[] = {"+", "−", "·", ":"};

// A factor of a product in the trace, in brackets when negative; whole, as
// num() writes the other numbers of the trace (the view shortens long ones).
QString bracketed(const mpz_class &n)
{
    return frame::bracketed(n, std::numeric_limits<int>::max());
}

// Writes an improper result as a mixed number. whole and restNumerator describe the absolute
// value, so the sign is put in front once: −7/3 has whole 2 and rest 1 and gives −2 1/3.
QString mixed(const numtheory::FractionSteps &s)
{
    const QString sign = s.value < 0 ? QString(QChar(0x2212)) : QString();
    return sign + num(s.whole) + "&nbsp;" + num(s.restNumerator) + "/" + num(s.value.get_den());
}

// Keeps the first digits and marks a cut with "…". A string of exactly keep digits counts as
// whole, and cutOff is set in either case, so the caller need not initialise it.
QString cut(const std::string &digits, std::size_t keep, bool *cutOff)
{
    *cutOff = digits.size() > keep;
    return QString::fromStdString(digits.substr(0, keep)) +
           (*cutOff ? QString(QChar(0x2026)) : QString());
}

// The decimal as 1,58(3) (cut with "…" when long).
QString decimalText(const numtheory::DecimalExpansion &e, bool *shownWhole)
{
    // The sign comes from the expansion and not from the integer part: −1/2 has the integer part
    // 0, which cannot carry a minus.
    QString text = (e.negative ? QString(QChar(0x2212)) : QString()) + num(e.integerPart);
    bool preCut = false, periodCut = false;
    // The comma is written even when the pre-period is empty, as in 0,(3) for 1/3. An integer has
    // neither part and gets no comma.
    if (!e.preperiod.empty() || !e.period.empty())
        text += "," + cut(e.preperiod, kShownDigits, &preCut);
    // Once the pre-period is cut, its "…" ends the text: a period after it would seem to start too
    // early.
    if (!preCut && !e.period.empty()) {
        const QString period = cut(e.period, kShownDigits, &periodCut);
        // The bracket closes only on a period both computed to its end and shown whole. An open
        // bracket tells the reader that digits are missing.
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
    // The same tests as in decimalText, so that the sentence below agrees with the digits above
    // it: with a cut pre-period the period is not shown at all, and periodCut stays false.
    const bool preCut = e.preperiod.size() > kShownDigits,
               periodCut = !preCut && e.period.size() > kShownDigits;

    const mpz_class den = value.get_den();
    QString why = "Знаменатель " + shortNum(den);
    if (den == 1) {
        report.paragraph("Результат — целое число, дробной части нет.");
        return;
    }
    // The denominator is split as 2^twos · 5^fives · coprimePart, and factors equal to 1 are left
    // out. For 12 this gives 2² and 3, joined as 2²·3.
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
    // The number of digits before the period, or of all digits when the decimal ends, is the
    // larger exponent: 40 = 2³·5 gives max(3, 1) = 3, as in 1/40 = 0,025.
    const QString exponents = "max(" + frame::thousands(qint64(e.twos)) + ", " +
                              frame::thousands(qint64(e.fives)) + ") = ";
    // With nothing left beside 2 and 5 the decimal ends, so there is no period to explain.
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
    // Length 1 has its own wording because the general sentence speaks of j between 0 and the
    // length, and there is no such j here. The coprime part is then 3 or 9.
    if (e.periodKnown && e.periodLength == 1) {
        why += "; длина периода 1: 10 − 1 = 9 делится на " + rest + ".";
    } else if (e.periodKnown) {
        // The length is the smallest k with 10^k − 1 divisible by the coprime part. For 7 it is 6:
        // 999999 = 7·142857, and no smaller k works.
        const QString length = num(e.periodLength);
        why += "; длина периода — порядок 10 по модулю " + rest + ": " + length + " (10" +
               sup(length) + " − 1 делится на " + rest + ", а 10" + sup("<i>j</i>") +
               " − 1 при 0 &lt; <i>j</i> &lt; " + length + " — нет).";
        if (periodCut || preCut)
            why += " " + frame::count("Показаны первые %n цифр.", qint64(kShownDigits));
    } else {
        // Here the length itself is unknown, so the text gives just the lower bound periodAtLeast.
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
    // The sign is stored apart from the digits, so it is written once before the whole part or,
    // when that is left out, before the numerator.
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
    // All arithmetic here is on absolute values, and the sign is put before each form: −2 1/3 is
    // written as −(2·3 + 1)/3 = −7/3.
    const mpz_class whole = t.whole.value(), numerator = t.numerator.value(),
                    denominator = t.denominator.value();
    const mpz_class improper = whole * denominator + numerator;
    mpz_class g;
    // The gcd of 0 and the denominator is the denominator, so 0/5 gives g = 5 and is reduced to 0,
    // while a plain 0 over 1 gives g = 1.
    mpz_gcd(g.get_mpz_t(), improper.get_mpz_t(), denominator.get_mpz_t());
    // An empty string means there is nothing to show, and the caller skips the paragraph. 3/4 and
    // 5 end here; 2 1/3 does not, because its whole part still has to be folded in.
    if (whole == 0 && g == 1)
        return {};
    const QString sign = t.negative ? QString(QChar(0x2212)) : QString();
    QString line = QStringLiteral("<i>%1</i> = ").arg(letter) + typed(t);
    if (whole != 0)
        line += " = " + sign + "(" + shortNum(whole) + "·" + shortNum(denominator) + " + " +
                shortNum(numerator) + ")/" + shortNum(denominator) + " = " + sign +
                shortNum(improper) + "/" + shortNum(denominator);
    // This step is independent of the one above: 4/6 has just the reduction, 2 1/3 just the
    // folding, and 2 2/4 has both.
    if (g != 1) {
        // The constructor stores the pair as given; canonicalize() divides out the common factor.
        mpq_class reduced(improper, denominator);
        reduced.canonicalize();
        line += " = " + sign + shortNum(reduced) + ": сокращаем на НОД(" + shortNum(improper) +
                ", " + shortNum(denominator) + ") = " + shortNum(g);
    }
    return line + ".";
}

// The whole run (y ≠ 0 for Divide).
frame::Result run(const frame::FractionText &xText, const frame::FractionText &yText, FractionOp op,
                  const numtheory::Progress &progress)
{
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
    const mpz_class &a = s.x.get_num(), &b = s.x.get_den(), &c = s.y.get_num(), &d = s.y.get_den();
    for (const QString &line : {operandLine("x", xText), operandLine("y", yText)})
        if (!line.isEmpty())
            report.paragraph(line);
    switch (op) {
    case FractionOp::Add:
    case FractionOp::Subtract:
        report.paragraph("Общий знаменатель — НОК знаменателей: НОК(" + num(b) + ", " + num(d) +
                         ") = " + num(b) + "·" + num(d) + " / НОД(" + num(b) + ", " + num(d) +
                         ") = " + num(mpz_class(b * d)) + " / " + num(s.denominatorGcd) + " = " +
                         num(s.lcm) + ".");
        report.paragraph("Дополнительные множители: " + num(s.lcm) + " / " + num(b) + " = " +
                         num(s.factorX) + " и " + num(s.lcm) + " / " + num(d) + " = " +
                         num(s.factorY) + "; новые числители: " + bracketed(a) + "·" +
                         num(s.factorX) + " = " + num(s.numeratorX) + " и " + bracketed(c) + "·" +
                         num(s.factorY) + " = " + num(s.numeratorY) + ".");
        report.paragraph(QString(op == FractionOp::Add ? "Складываем" : "Вычитаем") +
                         " числители: " + num(s.numeratorX) + " " + sign + " " +
                         (s.numeratorY < 0 ? "(" + num(s.numeratorY) + ")" : num(s.numeratorY)) +
                         " = " + num(s.rawNumerator) + ", получаем " + num(s.rawNumerator) + "/" +
                         num(s.rawDenominator) + ".");
        break;
    case FractionOp::Multiply:
        report.paragraph("Перемножаем числители и знаменатели: " + bracketed(a) + "·" +
                         bracketed(c) + " / (" + num(b) + "·" + num(d) +
                         ") = " + num(s.rawNumerator) + "/" + num(s.rawDenominator) + ".");
        break;
    case FractionOp::Divide: {
        // The reciprocal d/c with its sign in the numerator, as the product is written.
        const mpz_class flippedNumerator = c < 0 ? mpz_class(-d) : d, flippedDenominator = abs(c);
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
        report.paragraph("Сокращаем на НОД(" + num(s.rawNumerator) + ", " + num(s.rawDenominator) +
                         ") = " + num(s.reducingGcd) + ": " + num(s.value) + ".");
    if (s.improper())
        report.paragraph("Дробь неправильная: " + num(mpz_class(abs(s.value.get_num()))) + " = " +
                         num(s.value.get_den()) + "·" + num(s.whole) + " + " +
                         num(s.restNumerator) + ", поэтому " + num(s.value) + " = " + mixed(s) +
                         ".");
    progress.check();
    decimalPart(report, s.value, decimal);
    return report.result();
}

const QString kWhy = QStringLiteral("Для более длинных чисел расчёт шёл бы слишком долго.");

bool zero(const frame::FractionText &t)
{
    return t.whole.digits == "0" && t.numerator.digits == "0";
}

frame::Job prepare(const FractionInputs *inputs)
{
    const frame::FractionText xText = frame::checkFraction(inputs->xEdit(), "x", kDigitLimit, kWhy);
    const frame::FractionText yText = frame::checkFraction(inputs->yEdit(), "y", kDigitLimit, kWhy);
    const FractionOp op = inputs->operation();
    if (op == FractionOp::Divide && zero(yText))
        throw frame::InputError(QStringLiteral("Поле «y»: делить на нуль нельзя — у нуля нет "
                                               "обратной дроби. Введите дробь, отличную от нуля."),
                                inputs->yEdit());
    return [xText, yText, op](const numtheory::Progress &progress) {
        return run(xText, yText, op, progress);
    };
}

// The digits of a typed fraction's numerator once the whole part is in it.
double numeratorDigits(const frame::FractionText &t)
{
    return double(
        std::max(t.numerator.digitCount(),
                 t.whole.digits == "0" ? 0 : t.whole.digitCount() + t.denominator.digitCount()));
}

// The cost of a run on operands of `typed` digits in all, whose result has
// a denominator of at most `denominator` digits. The trace writes a few
// dozen numbers in decimal, the operands and, as long as both denominators
// together, the common denominator, the new numerators and the result
// before reducing; GMP's products and GCDs on them weigh less; the decimal expansion takes up to
// kDecimalDigits steps of long division, each a pass or two over a number
// of the denominator's length, and dividing out the primes below 2^16 for
// the period's length is a few thousand more such passes.
frame::CostQuery runCost(double typed, double denominator)
{
    const auto g = [](double digits) { return digits * std::pow(std::log2(digits + 2), 2); };
    frame::CostQuery query;
    query.terms << frame::CostTerm{"1/fraction", g(typed + 2 * denominator) + g(1000)}
                << frame::CostTerm{"1/decimal", double(kDecimalDigits) * (denominator + 19)};
    return query;
}

// Digits of the part prime to 10 of a denominator up to which the order of
// 10 is found at once; a longer part, up to kSplitDigits after the small
// primes, is split into primes first, in a time its factors decide.
constexpr std::size_t kInstantOrderDigits = 20;

std::optional<frame::CostQuery> inputCost(const FractionInputs *inputs)
{
    try {
        const frame::FractionText x = frame::checkFraction(inputs->xEdit(), "x", kDigitLimit, kWhy);
        const frame::FractionText y = frame::checkFraction(inputs->yEdit(), "y", kDigitLimit, kWhy);
        const FractionOp op = inputs->operation();
        if (op == FractionOp::Divide && zero(y))
            return std::nullopt;
        const double typed = numeratorDigits(x) + double(x.denominator.digitCount()) +
                             numeratorDigits(y) + double(y.denominator.digitCount());
        // The result's denominator divides b·d (b·c for the quotient).
        const double bound =
            double(x.denominator.digitCount()) +
            (op == FractionOp::Divide ? numeratorDigits(y) : double(y.denominator.digitCount()));
        if (bound > kInstantOrderDigits && bound <= 3 * numtheory::kSplitDigits / 2) {
            // Short enough to compute here: the part of the denominator prime
            // to 10 says whether the order needs a factoring.
            const mpq_class a = x.value(), b = y.value();
            const mpq_class value = op == FractionOp::Add        ? mpq_class(a + b)
                                    : op == FractionOp::Subtract ? mpq_class(a - b)
                                    : op == FractionOp::Multiply ? mpq_class(a * b)
                                                                 : mpq_class(a / b);
            mpz_class rest = value.get_den();
            for (const unsigned long p : {2UL, 5UL})
                mpz_remove(rest.get_mpz_t(), rest.get_mpz_t(), mpz_class(p).get_mpz_t());
            if (frame::digitCount(rest) > kInstantOrderDigits)
                return std::nullopt;
        }
        return runCost(typed, bound);
    } catch (const frame::InputError &) {
        return std::nullopt; // Вычислить says what is wrong
    }
}

frame::FractionText fractionOf(const mpz_class &numerator, const mpz_class &denominator)
{
    return frame::checkFraction(
        QString::fromStdString(numerator.get_str() + "/" + denominator.get_str()), "x", kDigitLimit,
        kWhy);
}

// The decimal expansion alone of a random fraction, the denominator's
// length doubling from 2000 digits; the whole run of a sum of two long
// numerators over one-digit denominators (an expansion of a few digits),
// the numerators' length doubling from 4000 digits. Each until a run
// takes 30 ms; the last two lengths of each term are kept.
QList<std::pair<QString, frame::CostSample>> calibrateRun(const frame::CostQuery &query)
{
    QList<std::pair<QString, frame::CostSample>> out;
    for (const frame::CostTerm &term : query.terms) {
        const bool decimal = term.key == "1/decimal";
        QList<frame::CostSample> samples;
        for (std::size_t digits = decimal ? 2000 : 4000;; digits *= 2) {
            double seconds = 0, work = 0;
            if (decimal) {
                const mpq_class x(frame::randomDigits(digits - 1), frame::randomDigits(digits));
                seconds = frame::timeOnce([&] { (void)numtheory::decimalExpansion(x, kDecimalDigits); });
                work = runCost(0, double(digits)).terms[1].work;
            } else {
                const frame::FractionText x = fractionOf(frame::randomDigits(digits), 7);
                const frame::FractionText y = fractionOf(frame::randomDigits(digits), 9);
                seconds = frame::timeOnce([&] { (void)run(x, y, FractionOp::Add, {}); });
                work = runCost(double(2 * digits + 2), 2).terms[0].work;
            }
            samples.append({work, seconds});
            if (seconds > 0.03 || digits >= 64000)
                break;
        }
        for (const frame::CostSample &s : samples.mid(std::max<qsizetype>(0, samples.size() - 2)))
            out.append({term.key, s});
    }
    return out;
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
    window->setCostModel(frame::CostModel{[inputs] { return inputCost(inputs); }, calibrateRun});
    return window;
}
