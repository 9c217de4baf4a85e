#include "divisionwindow.h"
#include "estimate.h"
#include "memorymodel.h"

#include "divisioninputs.h"
#include "longdivisionlayout.h"
#include "numerals.h"
#include "numtheory/division.h"
#include "parse.h"
#include "random.h"
#include "report.h"

#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <optional>

using frame::num;
using frame::shortNum;
using numtheory::DivisionConvention;

namespace {

const char *const kExplanation =
    "<p>Для целых <i>a</i> и <i>b</i> ≠ 0 существует единственная пара чисел — частное "
    "<i>q</i> и остаток <i>r</i>, для которых</p>"
    "<p align=\"center\"><i>a</i> = <i>b</i>·<i>q</i> + <i>r</i>,&nbsp;&nbsp; 0 ≤ <i>r</i> &lt; "
    "|<i>b</i>|.</p>"
    "<p>Это деление с остатком по Евклиду: остаток никогда не бывает отрицательным. Языки "
    "программирования часто делят иначе: операции / и % в C++ отбрасывают дробную часть "
    "частного, и остаток получает знак делимого; деление с округлением вниз даёт остатку знак "
    "делителя. При <i>a</i> ≥ 0 и <i>b</i> &gt; 0 все три правила совпадают — сравните их в "
    "таблице на отрицательных <i>a</i> или <i>b</i>. Деление уголком (для делимого не длиннее "
    "40 цифр) ведут над модулями чисел, а знак частного и поправку остатка ставят в конце.</p>";

// The largest number of digits accepted in either field.
constexpr std::size_t kDigitLimit = 100000;
// Above this length of the dividend the drawn layout gives way to a table of steps.
constexpr std::size_t kLongDivisionDigits = 40;
static_assert(kLongDivisionDigits == 40, "the explanation names this length");

QString sign(const mpz_class &r)
{
    // The minus is the typographic U+2212, not the ASCII hyphen, as in checkLine().
    return r > 0 ? "+" : r < 0 ? QString(QChar(0x2212)) : "0";
}

// b·q + r written out, with parentheses round a negative factor.
// The check of b·q + r = a, with 0 ≤ r < |b|: each long number shortened on
// the screen, whole in the copy and the files.
frame::Cell checkCell(const mpz_class &a, const mpz_class &b, const mpz_class &q, const mpz_class &r)
{
    const mpz_class product = b * q;
    const QString plusR = r < 0 ? QStringLiteral(" \u2212 %3") : QStringLiteral(" + %3");
    const QString form = QStringLiteral("Проверка: <i>b</i>·<i>q</i> + <i>r</i> = ") +
                         (b < 0 ? "(%1)" : "%1") + " · " + (q < 0 ? "(%2)" : "%2") + plusR + " = %4" + plusR +
                         " = %5" + (product + r == a ? " = <i>a</i> ✓" : " ≠ a") +
                         ", и 0 ≤ %6 &lt; |<i>b</i>| = %7.";
    return frame::numbersCell(form, {b, q, mpz_class(abs(r)), product, mpz_class(product + r), r,
                                     mpz_class(abs(b))});
}

// The steps of long division as a step table, one sentence a step, from the
// step's own numbers.
frame::TraceTable longDivisionSteps(const numtheory::LongDivision &ld)
{
    frame::TraceTable table(
        {"Снесено цифр делимого", "Неполное делимое", "Цифра частного", "Вычитаем", "Остаток"});
    const QString divisor = shortNum(ld.divisor, 30);
    bool first = true;
    table.addSteps(
        ld.steps,
        [](const numtheory::LongDivisionStep &s) {
            // Shortened on the screen, whole in the files.
            return frame::Row{QString::number(s.lastDigit + 1), frame::numberCell(s.partial, 30),
                              QString::number(s.digit), frame::numberCell(s.product, 30),
                              frame::numberCell(s.remainder, 30)};
        },
        [&](const numtheory::LongDivisionStep &s) {
            const QString partial = shortNum(s.partial, 30);
            const QString taken =
                s.lastDigit == 0 ? QStringLiteral("Берём первую цифру")
                                 : frame::count("Берём первые %n цифр", qint64(s.lastDigit + 1));
            QString said = first ? taken + " делимого: " + partial + ". "
                                 : "Сносим цифру " + QString(QChar(ld.dividend[s.lastDigit])) +
                                       ": неполное делимое " + partial + ". ";
            first = false;
            if (s.digit == 0)
                said += partial + " < " + divisor + ", поэтому цифра частного 0, остаток " +
                        shortNum(s.remainder, 30) + ".";
            else
                said += partial + " : " + divisor + " — цифра частного " +
                        QString::number(s.digit) + "; вычитаем " + QString::number(s.digit) + "·" +
                        divisor + " = " + shortNum(s.product, 30) + ", остаток " +
                        shortNum(s.remainder, 30) + ".";
            if (s.lastDigit + 1 == ld.dividend.size())
                said += " Цифры делимого кончились: частное " +
                        frame::shortDigits(QString::fromStdString(ld.quotient), 30) + ", остаток " +
                        shortNum(ld.remainder, 30) + ".";
            return said;
        });
    return table;
}

// The whole run: the three rules and the long division (b ≠ 0).
frame::Result run(const mpz_class &a, const mpz_class &b, const numtheory::Progress &progress)
{
    frame::Report report;
    const auto euclid = numtheory::divide(a, b, DivisionConvention::Euclidean);
    progress.check();
    report.answer("q = " + num(euclid.q) + ", r = " + num(euclid.r));
    report.paragraph(checkCell(a, b, euclid.q, euclid.r));
    progress.check();

    report.heading("Три правила деления с остатком");
    frame::TraceTable table({"Правило", "<i>q</i>", "<i>r</i>", "знак <i>r</i>"});
    table.setTextColumns(1);
    const struct
    {
        DivisionConvention convention;
        const char *name;
    } rules[] = {
        {DivisionConvention::Euclidean, "по Евклиду: 0 ≤ r &lt; |b|"},
        {DivisionConvention::Truncating, "с отбрасыванием дробной части (/ и % в C++)"},
        {DivisionConvention::Flooring, "с округлением вниз: q = ⌊a/b⌋"},
    };
    bool allAgree = true;
    for (const auto &rule : rules) {
        const auto d = numtheory::divide(a, b, rule.convention);
        table.addValues({rule.name, frame::numberCell(d.q), frame::numberCell(d.r), sign(d.r)});
        allAgree = allAgree && d.q == euclid.q;
        progress.check();
    }
    report.table(table);
    if (allAgree)
        report.paragraph(frame::numbersCell(
            "Здесь все три правила дают одно и то же: <i>q</i> = %1, <i>r</i> = %2" +
                (euclid.r == 0
                     ? QStringLiteral(" — остаток равен нулю.")
                     : QStringLiteral(" — делимое неотрицательно, а делитель положителен.")),
            {euclid.q, euclid.r}));
    else
        report.paragraph(frame::numbersCell("Частные разных правил отличаются не больше чем на "
                                            "единицу, а остатки — на 0 или на |<i>b</i>| = %1: на "
                                            "|<i>b</i>|, когда частные различаются.",
                                            {mpz_class(abs(b))}));

    report.heading("Деление уголком");
    const mpz_class absA = abs(a), absB = abs(b);
    if (frame::digitCount(a) > kLongDivisionDigits) {
        // The same steps as a table: a layout this wide would not be read.
        const auto ld = numtheory::longDivision(absA, absB, progress);
        report.paragraph(frame::count("Делимое длиннее %n цифр", kLongDivisionDigits) +
                         ", поэтому шаги деления уголком |<i>a</i>| на |<i>b</i>| записаны "
                         "таблицей: неполное делимое, цифра частного, вычитаемое произведение "
                         "и остаток.");
        report.table(longDivisionSteps(ld));
    } else {
        const auto ld = numtheory::longDivision(absA, absB, progress);
        if (a < 0 || b < 0)
            report.paragraph("Делим модули: |<i>a</i>| = " + num(absA) +
                             " на |<i>b</i>| = " + num(absB) + ".");
        if (absA < absB) {
            // School writes no layout for a zero quotient: one line says it.
            report.paragraph(num(absA) + " &lt; " + num(absB) +
                             ", поэтому частное модулей 0, а остаток " + num(absA) + ".");
        } else {
            // The steps first, the whole layout after them: it shows
            // the quotient.
            report.table(longDivisionSteps(ld));
            report.paragraph("Вся запись уголком:");
            report.preformatted(longDivisionLayout(ld));
            const mpz_class q0(ld.quotient, 10);
            report.paragraph("Получилось " + num(absA) + " = " + num(absB) + " · " + num(q0) +
                             " + " + num(ld.remainder) + ".");
        }
        if (a < 0 && ld.remainder != 0)
            report.paragraph("Делимое отрицательно, а остаток по Евклиду должен быть "
                             "неотрицательным, поэтому частное по модулю увеличиваем на "
                             "единицу, а остаток берём равным |<i>b</i>| − " +
                             num(ld.remainder) + " = " + num(euclid.r) + ".");
        if ((a < 0 || b < 0) && euclid.q != 0)
            report.paragraph(((a < 0) != (b < 0)
                                  ? QStringLiteral("Знаки <i>a</i> и <i>b</i> разные, поэтому "
                                                   "частное отрицательно: <i>q</i> = ")
                                  : QStringLiteral("Знаки <i>a</i> и <i>b</i> одинаковые, "
                                                   "поэтому частное положительно: <i>q</i> = ")) +
                             num(euclid.q) + ".");
    }
    progress.check();
    return report.result();
}

frame::IntegerRange operandRange()
{
    frame::IntegerRange range;
    range.digits = kDigitLimit;
    range.why = QStringLiteral("Так результат помещается в окне.");
    return range;
}

frame::Job prepare(const DivisionInputs *inputs)
{
    const frame::IntegerText aText = frame::checkInteger(inputs->aEdit(), "a", operandRange());
    const frame::IntegerText bText = frame::checkInteger(inputs->bEdit(), "b", operandRange());
    if (bText.digits == "0")
        throw frame::InputError(QStringLiteral("Поле «b»: делитель равен нулю, а на нуль делить "
                                               "нельзя. Введите целое число, отличное от нуля."),
                                inputs->bEdit());
    return [aText, bText](const numtheory::Progress &progress) {
        return run(aText.value(), bText.value(), progress);
    };
}

// The cost of a run on a dividend of `a` digits and a divisor of `b`. The
// long division takes a step for each digit of the dividend from the first
// partial dividend at least b, each some passes over a number of b's length
// and a fixed part, the step's numbers made and kept, that weighs as a pass
// over some 800 digits (a 100-digit divisor takes 12 ms a 100 000-digit
// dividend here, a 1000-digit one 20 ms, a 10 000-digit one 0,12 s); before
// that step only the partial dividend grows. The text writes the kept
// steps' three numbers of b's length in decimal, in the cells and the
// sentences, and q, r and the check of a's length a dozen times; GMP's
// divisions of the three rules weigh little beside it.
frame::CostQuery runCost(double a, double b)
{
    const auto g = [](double digits) { return digits * std::pow(std::log2(digits + 2), 2); };
    const double steps = std::max(a - b + 1, 1.0);
    const double before = std::min(a, b);
    const double kept = std::min(steps, 72.0); // LongDivision::steps keeps 64 + 8
    frame::CostQuery query;
    query.terms << frame::CostTerm{"4/long", steps * (b + 800) + before * before / 8 + 1000}
                << frame::CostTerm{"4/text", kept * g(b) + 5 * g(a) + g(1000)};
    return query;
}

std::optional<frame::CostQuery> inputCost(const DivisionInputs *inputs)
{
    try {
        const frame::IntegerText a = frame::checkInteger(inputs->aEdit(), "a", operandRange());
        const frame::IntegerText b = frame::checkInteger(inputs->bEdit(), "b", operandRange());
        if (b.digits == "0")
            return std::nullopt;
        return runCost(double(a.digitCount()), double(b.digitCount()));
    } catch (const frame::InputError &) {
        return std::nullopt; // Вычислить says what is wrong
    }
}

// The long division alone on a dividend twice as long as the divisor, and
// the whole run less it on a divisor a hundred digits shorter than the
// dividend (few steps, as long as the dividend); the divisor's length
// doubles from 2000 digits until a run takes 30 ms, the last two lengths
// of each term are kept.
QList<std::pair<QString, frame::CostSample>> calibrateRun(const frame::CostQuery &query)
{
    QList<std::pair<QString, frame::CostSample>> out;
    for (const frame::CostTerm &term : query.terms) {
        const bool division = term.key == "4/long";
        QList<frame::CostSample> samples;
        for (std::size_t digits = 2000;; digits *= 2) {
            const std::size_t aDigits = division ? 2 * digits : digits + 100;
            const mpz_class a = frame::randomDigits(aDigits), b = frame::randomDigits(digits);
            const double steps = frame::timeOnce([&] { (void)numtheory::longDivision(a, b); });
            const double seconds =
                division ? steps : std::max(frame::timeOnce([&] { (void)run(a, b, {}); }) - steps, 1e-4);
            const frame::CostQuery at = runCost(double(aDigits), double(digits));
            samples.append({at.terms[division ? 0 : 1].work, seconds});
            if (seconds > 0.03 || digits >= 32000)
                break;
        }
        for (const frame::CostSample &s : samples.mid(std::max<qsizetype>(0, samples.size() - 2)))
            out.append({term.key, s});
    }
    return out;
}

} // namespace

frame::ExampleWindow *example4::makeWindow(QWidget *parent)
{
    auto *window =
        new frame::ExampleWindow("Разложение на частное и остаток", kExplanation, parent);
    auto *inputs = new DivisionInputs;
    window->setInputs(inputs);
    window->setPrepare([inputs] { return prepare(inputs); });
    // The long division's table keeps up to 72 steps of three numbers as long
    // as b, whole for the files and the copy: a divisor of nearly the
    // dividend's length is the heaviest case, some 1.1 KB a typed character.
    window->setMemoryModel(frame::textSizeModel(inputs, 1400, QStringLiteral("деление этих чисел")));
    window->setRandomFill([inputs] { inputs->fillRandom(); });
    window->setCostModel(frame::CostModel{[inputs] { return inputCost(inputs); }, calibrateRun});
    return window;
}
