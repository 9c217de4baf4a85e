/*
 * Runs Fermat's factorization on a number typed by the user and turns the outcome into a report
 * with a step table for each run. The prepare callback reads the fields into a Request, and the
 * job it returns works on a copy of that, so the report is built without touching the widgets.
 * run() calls fermatFactorize once, writes the answer and a summary, then lets addRun write one
 * section per run. The estimate goes its own way: fermatCost and calibrateFermat both measure work
 * with stepWork under the key 12/steps, so a change of that formula must serve both.
 */
#include "fermatwindow.h"

#include "numtheory/fermat.h"
#include "fermatinputs.h"
#include "parse.h"
#include "numerals.h"
#include "report.h"

#include <algorithm>
#include <chrono>
#include <string>


using namespace numtheory;

namespace {

// The 49 456 steps quoted in the text follow its formula: 3 · 100 003 = 300 009 starts at x = 548,
// and (100 003 + 3)/2 − 548 + 1 = 49 456.
const char *const kExplanation =
    "<p>Нечётное n = a·b с a ≤ b есть разность квадратов: n = x<sup>2</sup> − y<sup>2</sup> = "
    "(x − y)(x + y), где x = (a + b)/2, y = (b − a)/2. <b>Метод Ферма</b> перебирает x = ⌈√n⌉, "
    "⌈√n⌉ + 1, … и проверяет, не стало ли x<sup>2</sup> − n полным квадратом y<sup>2</sup>. "
    "Первым находится разложение с a, ближайшим к √n, и на него уходит</p>"
    "<p align=\"center\">(n/a + a)/2 − ⌈√n⌉ + 1 шагов:</p>"
    "<p>близким множителям хватает одного-двух шагов при любой длине n, далёким — тем больше, чем "
    "дальше они друг от друга (у 3 · 100 003 уже 49 456 шагов), а простое n доходит лишь до "
    "разложения 1·n через (n + 1)/2 − ⌈√n⌉ + 1 шагов. У чётного n "
    "множители могут быть разной чётности, и тогда x и y не целые, поэтому сначала отделяется "
    "степень двойки; найденные множители раскладываются тем же методом. Следите за столбцом "
    "x<sup>2</sup> − n: он растёт на 2x + 1 за шаг, и квадрат появляется, когда x доходит до "
    "середины между множителями.</p>";

constexpr int kCellDigits = 40;
// Numbers in the sentence of a step.
constexpr int kSaidDigits = 30;
// Shared by the prepare callback and the estimate, so both put the same bound on n.
constexpr std::size_t kMaxDigits = 1000;

struct Request
{
    mpz_class n;
    FermatOptions options;
};

// "= 49 456 шагов." after a formula for the count; a count too long for a
// machine word is written after the noun: "шагов, то есть 5000…0001 (…)".
QString stepsNeeded(const QString &formula, const mpz_class &count)
{
    // (A long is 32 bits on Windows: the value goes through its digits.)
    if (mpz_sizeinbase(count.get_mpz_t(), 2) < 63)
        return formula + " = " + frame::count("%n шагов", std::stoll(count.get_str()));
    // Counts of 63 bits or more end up here. The test above stops one bit short of what a long
    // long holds, so std::stoll cannot overflow.
    return formula + QStringLiteral(" шагов, то есть ") + frame::shortNum(count, kCellDigits);
}

// Joins the power of two and the odd parts into one product; a composite part is flagged to
// factorPower. The digits to keep are passed through: run() asks for kCellDigits, and for 0 when
// it wants the factors whole.
QString answer(const FermatFactorization &f, int keep)
{
    QStringList parts;
    if (f.twos > 0)
        parts << frame::power("2", f.twos);
    for (const FermatPart &p : f.parts)
        parts << frame::factorPower(p.value, p.exponent, p.verdict == FermatVerdict::Composite,
                                    keep);
    return "n = " + parts.join(" · ");
}

// What the step at this row did, said under the table during playback.
QString stepSentence(const FermatRow &row)
{
    const QString x = frame::shortNum(row.x, kSaidDigits);
    const QString said = QStringLiteral("x = %1: x² − m = %2").arg(x, frame::shortNum(row.r, kSaidDigits));
    if (!row.square)
        return said + QStringLiteral(" — не квадрат.");
    // The row stores x² − m but not y. The integer root is exact here because the row is known to
    // be a square.
    mpz_class y;
    mpz_sqrt(y.get_mpz_t(), row.r.get_mpz_t());
    const QString sy = frame::shortNum(y, kSaidDigits);
    // With m = 15 the first x is 4, x² − m = 1 and y = 1, which gives (4 − 1)·(4 + 1) = 3 · 5.
    return said + QStringLiteral(" = %1² — квадрат: m = (%2 − %1)·(%2 + %1) = %3 · %4.")
                      .arg(sy, x, frame::shortNum(mpz_class(row.x - y), kSaidDigits),
                           frame::shortNum(mpz_class(row.x + y), kSaidDigits));
}

// Writes the section of one run: the start, the table, then one of three endings, for a real
// split, for the split 1 · m, or for a run stopped by the limit. The whole factorization f is
// needed just for the last ending, since the run itself does not say what became of m.
void addRun(frame::Report &report, const FermatRun &run, const FermatFactorization &f,
            std::uint64_t limit)
{
    const QString m = frame::shortNum(run.n, kCellDigits);
    report.heading(QStringLiteral("Метод Ферма для m = %1").arg(m));
    report.paragraph(QStringLiteral("⌈√m⌉ = %1: начинаем с x = %1 и ищем x, при котором "
                                    "x<sup>2</sup> − m — полный квадрат.")
                         .arg(frame::shortNum(run.start, kCellDigits)));

    frame::TraceTable table({"Шаг", "x", "x<sup>2</sup> − m", "Квадрат?"});
    // When steps were left out, the last stored row is the final step and not the one after its
    // neighbour. With 10 rows kept of 100 steps, head is 9: rows 1 to 9 are numbered by their
    // index, and the tenth is written after the gap as step 100.
    const std::size_t head = run.rows.size() - (run.omitted() > 0 ? 1 : 0);
    const auto cells = [&](std::uint64_t step, const FermatRow &row) {
        QString square = QStringLiteral("нет");
        if (row.square) {
            mpz_class y;
            mpz_sqrt(y.get_mpz_t(), row.r.get_mpz_t());
            square = QStringLiteral("да: ") + frame::shortNum(y, kCellDigits) + frame::sup("2");
        }
        return QStringList{QString::number(step), frame::shortNum(row.x, kCellDigits),
                           frame::shortNum(row.r, kCellDigits), square};
    };
    for (std::size_t k = 0; k < head; ++k)
        table.addStep(stepSentence(run.rows[k]), cells(k + 1, run.rows[k]));
    if (run.omitted() > 0) {
        table.addOmitted(run.omitted());
        table.addStep(stepSentence(run.rows.back()), cells(run.steps, run.rows.back()));
    }
    report.table(table);

    if (run.found && run.a != 1) {
        // The first arg fills both places of %1 with the step count, and the second fills %2 to %6
        // in order. For m = 21 the start is 5, 25 − 21 = 2², the factors are 3 and 7, and (7 +
        // 3)/2 − 5 + 1 = 1 step.
        report.paragraph(
            QStringLiteral("На шаге %1: x = %2, y = %3, m = x<sup>2</sup> − y<sup>2</sup> = "
                           "(x − y)(x + y) = <b>%4 · %5</b>. По формуле (b + a)/2 − ⌈√m⌉ + 1 "
                           "шагов ровно столько же: (%5 + %4)/2 − %6 + 1 = %1.")
                .arg(run.steps)
                .arg(frame::shortNum(run.x, kCellDigits), frame::shortNum(run.y, kCellDigits),
                     frame::shortNum(run.a, kCellDigits), frame::shortNum(run.b, kCellDigits),
                     frame::shortNum(run.start, kCellDigits)));
        return;
    }
    // Rising x meets the factors nearest √m first, so 1 · m turns up only when no other split
    // exists. For m = 7, x = 3 leaves 2, and x = 4 leaves 9 = 3²: two steps, as (7 + 1)/2 − 3 + 1
    // gives.
    if (run.found) {
        report.paragraph(
            QStringLiteral("На шаге %1 x = (m + 1)/2 = %2: найдено лишь разложение 1 · m. Других "
                           "нет, значит, <b>m простое</b>; шагов ровно (m + 1)/2 − ⌈√m⌉ + 1 = "
                           "(%3 + 1)/2 − %4 + 1 = %1.")
                .arg(run.steps)
                .arg(frame::shortNum(run.x, kCellDigits), frame::shortNum(run.n, kCellDigits),
                     frame::shortNum(run.start, kCellDigits)));
        return;
    }

    QString text = frame::count("Предел в %n шагов исчерпан", static_cast<long long>(limit)) +
                   QStringLiteral(": до x = %1 квадрат не встретился.")
                       .arg(frame::shortNum(run.rows.back().x, kCellDigits));
    // The part with the run's number carries the verdict. It is either probably prime, or
    // composite with a known pair a · b, or composite with a = 0, where no factors are known and
    // so no step count can be given.
    for (const FermatPart &p : f.parts) {
        if (p.value != run.n)
            continue;
        if (p.verdict == FermatVerdict::ProbablePrime)
            text += QStringLiteral(" Тест на простоту говорит, что <b>m простое</b>: метод Ферма "
                                   "подтвердил бы это, лишь дойдя до разложения 1 · m, через ") +
                    stepsNeeded(QStringLiteral("(m + 1)/2 − ⌈√m⌉ + 1"), p.stepsNeeded) + ".";
        else if (p.a != 0)
            text += QStringLiteral(" <b>m составное</b>: m = %1 · %2, но множители далеко друг "
                                   "от друга, и метод дошёл бы до них только через ")
                        .arg(frame::shortNum(p.a, kCellDigits), frame::shortNum(p.b, kCellDigits)) +
                    stepsNeeded(QStringLiteral("(b + a)/2 − ⌈√m⌉ + 1"), p.stepsNeeded) + ".";
        else
            text += QStringLiteral(" <b>m составное</b> (так говорит тест на простоту), но его "
                                   "множители не нашлись и другими методами, так что число "
                                   "шагов назвать нельзя.");
    }
    report.paragraph(text);
}

frame::Result run(const Request &request, const Progress &progress)
{
    const FermatFactorization f = fermatFactorize(request.n, progress, request.options);

    frame::Report report;
    report.answer(answer(f, kCellDigits));
    // Comparing the two texts tells whether shortening changed anything; the full factors are
    // added only if it did.
    const QString whole = answer(f, 0);
    if (whole != answer(f, kCellDigits))
        report.paragraph(QStringLiteral("Множители целиком: ") + whole + ".");
    std::uint64_t total = 0;
    for (const FermatRun &r : f.runs)
        total += r.steps;
    QString summary;
    if (f.twos > 0 && f.odd == 1)
        summary = QStringLiteral("n — степень двойки; нечётной части, к которой применялся бы "
                                 "метод Ферма, нет.");
    else if (f.twos > 0)
        summary = QStringLiteral("n чётно: n = %1 · m, и метод применяется к нечётному m = %2.")
                      .arg(frame::power("2", f.twos), frame::shortNum(f.odd, kCellDigits));
    else
        summary = QStringLiteral("n нечётно, метод применяется к нему сразу.");
    if (!f.runs.empty())
        summary += " " + frame::count("Всего %n шагов", static_cast<long long>(total)) + " " +
                   frame::count("в %n прогонах", static_cast<long long>(f.runs.size())) + ".";
    if (!f.complete())
        summary += QStringLiteral(" <b>В квадратных скобках — составная часть, которую метод не "
                                  "разложил в пределах шагов.</b>");
    report.paragraph(summary);

    for (const FermatRun &r : f.runs)
        addRun(report, r, f, request.options.stepLimit);
    return report.result();
}

} // namespace

namespace {

// A step costs a few limb operations plus a part that does not depend on
// the length (the square test's residues, the loop).
double stepWork(const mpz_class &m, double steps)
{
    // The weight of a step is the limb count plus 5: with 64-bit limbs a 20-digit m of one limb
    // weighs 6, and a 300-digit m of 16 limbs weighs 21.
    return steps * (double(mpz_size(m.get_mpz_t())) + 5);
}

} // namespace

std::optional<frame::CostQuery> example12::fermatCost(const mpz_class &n, std::uint64_t limit)
{
    if (n < 2 || limit == 0)
        return std::nullopt;
    mpz_class m = n;
    // Removes every factor 2, as the method works on the odd part: 12 becomes 3.
    mpz_remove(m.get_mpz_t(), m.get_mpz_t(), mpz_class(2).get_mpz_t());
    frame::CostQuery query;
    if (m == 1 || mpz_probab_prime_p(m.get_mpz_t(), 2) != 0) {
        // A prime reaches 1·m after (m + 1)/2 − ⌈√m⌉ + 1 steps.
        double steps = double(limit);
        // The run ends at the split 1 · m or at the limit, whichever comes first. For m = 100 003
        // that split takes 50 002 − 317 + 1 = 49 686 steps, so a limit of 1000 would cut the count
        // to 1000.
        if (m > 1)
            steps = std::min(steps, fermatStepCount(m, 1).get_d());
        query.terms << frame::CostTerm{"12/steps", stepWork(m, std::max(steps, 1.0))};
        return query;
    }
    // The factors of a composite m are unknown at this point, so the limit stands in for the step
    // count, and the condition tells the user that this is the worst case.
    query.terms << frame::CostTerm{"12/steps", stepWork(m, double(limit))};
    query.condition = QStringLiteral("худший случай — множители далеко, и метод дойдёт до предела");
    return query;
}

QList<std::pair<QString, frame::CostSample>> example12::calibrateFermat(const frame::CostQuery &)
{
    QList<std::pair<QString, frame::CostSample>> out;
    // Two lengths are timed so that both the flat part of a step and the part growing with the
    // limbs show up in the samples.
    for (const int digits : {20, 300}) {
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), 10, unsigned(digits - 1));
        mpz_nextprime(p.get_mpz_t(), p.get_mpz_t());
        // The steps grow fourfold until a run takes 30 ms.
        FermatOptions options;
        // A prime has no split but 1 · p, which for 20 digits lies some 10¹⁸ steps away. The run
        // therefore uses up its whole limit, and stepLimit can serve as the number of steps done.
        for (options.stepLimit = 50'000;; options.stepLimit *= 4) {
            const auto start = std::chrono::steady_clock::now();
            fermatFactorize(p, {}, options);
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            // The second test bounds the search on a fast machine: the limits go 50 000, 200 000,
            // and so on up to 51 200 000, at most six runs. Only the last one becomes a sample.
            if (spent.count() > 0.03 || options.stepLimit > 50'000'000) {
                out.append({"12/steps", {stepWork(p, double(options.stepLimit)), spent.count()}});
                break;
            }
        }
    }
    return out;
}

frame::ExampleWindow *example12::makeWindow(QWidget *parent)
{
    auto *window = new frame::ExampleWindow("Поиск множителей методом Ферма", kExplanation, parent);
    auto *inputs = new FermatInputs;
    window->setInputs(inputs);
    window->setPrepare([inputs] {
        frame::IntegerRange range;
        range.least = 2;
        range.digits = kMaxDigits;
        range.why = QStringLiteral("Таблица из таких чисел уже не читается, а далёкие множители не "
                                   "найти и за 10⁹ шагов.");
        Request request{frame::readInteger(inputs->numberEdit(), "Число n", range), {}};
        request.options.stepLimit =
            frame::readUnsigned(inputs->limitEdit(), "Предел шагов", 1, 1'000'000'000,
                                QStringLiteral("Время растёт с пределом линейно; больше 10⁹ шагов пример не делает."));
        request.options.rows =
            std::size_t(frame::readUnsigned(inputs->rowsEdit(), "Строк в таблице", 1, 1000));
        // The request is captured by value, so later edits of the fields do not reach a job
        // already prepared.
        return frame::Job([request](const Progress &progress) { return run(request, progress); });
    });
    window->setRandomFill([inputs] { inputs->fillRandom(); });
    window->setCostModel(frame::CostModel{
        [inputs]() -> std::optional<frame::CostQuery> {
            frame::IntegerRange range;
            range.least = 2;
            range.digits = kMaxDigits;
            // An unreadable n is normal while the user is typing: here it means no estimate,
            // whereas the prepare callback lets the error out.
            try {
                return fermatCost(frame::readInteger(inputs->numberEdit(), {}, range),
                                  frame::quietUnsigned(inputs->limitEdit(), 1, 1'000'000'000));
            } catch (const frame::InputError &) {
                return std::nullopt;
            }
        },
        calibrateFermat});
    return window;
}
