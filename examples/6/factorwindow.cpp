/*
 * Factors an integer n ≥ 2 and explains in Russian how its factors were found and what that cost.
 * makeWindow ties the input widget to callbacks: one reads and checks the input into a Request and
 * hands back a job, others fill in a random n and estimate the running time. The job calls run,
 * which passes n to factorize and turns the resulting Factorization into a report. That result
 * holds the factors and a trace of steps; a factor points to its step by index, so the factor
 * table and the walk through the trace describe the same data. The add… helpers append one trace
 * step to the shared Report, so the order of calls is the order on the page.
 */
#include "factorwindow.h"

#include "numtheory/factor.h"
#include "factorcost.h"
#include "factorinputs.h"
#include "numerals.h"
#include "parse.h"
#include "report.h"

#include <QLineEdit>

#include <cmath>

using namespace numtheory;

namespace {

// The bound 65 536 is plain text here, while addTrialDivision prints the bound stored in the step.
// If the library's bound changes, the report follows but this text must be edited by hand.
const char *const kExplanation =
    "<p>Всякое целое n ≥ 2 единственным образом, с точностью до порядка множителей, "
    "раскладывается в произведение степеней простых: "
    "n = p<sub>1</sub><sup>e<sub>1</sub></sup>·…·p<sub>k</sub><sup>e<sub>k</sub></sup>. "
    "Простые меньше 65 536 снимает <b>пробное деление</b>; оно идёт, пока p<sup>2</sup> ≤ m, где "
    "m — то, что осталось от n, и если m &lt; p<sup>2</sup> для следующего простого p, то m — "
    "простое. Остаток делят <b>ρ-метод Полларда</b> (последовательность x<sub>i</sub> = "
    "x<sub>i−1</sub><sup>2</sup> + c mod m зацикливается по модулю простого делителя p "
    "примерно через √p шагов, и тогда НОД(|x<sub>i</sub> − y|, m) = p), <b>метод эллиптических "
    "кривых</b> (ECM) и <b>квадратичное решето</b>: оно набирает соотношения, в которых "
    "значения многочлена Q(x) раскладываются над базой малых простых, а зависимость между ними "
    "по модулю 2 даёт x<sup>2</sup> ≡ y<sup>2</sup> (mod m) и делитель НОД(x − y, m). Для двух "
    "множителей одной длины решето быстрее ECM, потому что его время зависит только от длины m, "
    "а время ECM — от длины наименьшего множителя, а она здесь наибольшая из возможных. Поэтому "
    "перед решетом ECM (кривые библиотеки GMP-ECM) ищет множители лишь до глубины, которая "
    "растёт с длиной m, пока это стоит малую долю времени решета.</p>"
    "<p>Следите, каким методом найден каждый множитель и чего это стоило: ρ-методу — около √p "
    "итераций, ECM — кривых, число которых задаёт длина множителя, решету — соотношений, чуть "
    "больше, чем простых в его базе.</p>";

// Numbers longer than this are shortened in the trace tables and the answer.
constexpr int kCellDigits = 40;
// Numbers in a step's sentence: short enough to read aloud.
constexpr int kSaidDigits = 30;
// Used both when a job is prepared and when its cost is estimated, so that a number is estimated
// under the same length limit as it is accepted.
constexpr std::size_t kMaxDigits = 1000;

// What a job needs from the widgets. It is copied into the job, so editing the fields after the
// start does not change the number being factored.
struct Request
{
    // At least 2 and at most kMaxDigits digits, as makeWindow's range demands; run does not check
    // this again.
    mpz_class n;
    unsigned ecmDigits;
};

// For sentences, where kSaidDigits keeps a number shorter than the kCellDigits used in table
// cells.
QString said(const mpz_class &n)
{
    return frame::shortNum(n, kSaidDigits);
}

// Takes the unsigned counters of the steps to the signed type that frame::thousands is given;
// values must therefore fit in a signed long long.
QString grouped(unsigned long long n)
{
    return frame::thousands(static_cast<long long>(n));
}

// Joins the factors with " · " in the order of f.factors. keep is the number of digits after which
// a factor is shortened; run passes 0 to have the factors written whole.
QString canonicalForm(const Factorization &f, int keep)
{
    QStringList parts;
    for (const Factor &p : f.factors)
        parts << frame::factorPower(p.value, p.exponent, p.composite, keep);
    return parts.join(" · ");
}

// Tells run whether canonicalForm with the same keep has shortened something, in which case the
// whole factors get a paragraph of their own. A factor of exactly keep digits does not count as
// longer.
bool anyLonger(const Factorization &f, int keep)
{
    for (const Factor &p : f.factors)
        if (frame::digitCount(p.value) > std::size_t(keep))
            return true;
    return false;
}

// Finds the trace step that produced p. A negative index means that no step is recorded, and the
// result is null. The pointer leads into f.trace, so it is valid only while f lives and its trace
// is not changed.
const FactorStep *stepOf(const Factorization &f, const Factor &p)
{
    return p.step >= 0 ? &f.trace[std::size_t(p.step)] : nullptr;
}

// The way the factor was found, as a table cell: a long number in it is
// shortened on the screen only.
frame::Cell methodText(const Factorization &f, const Factor &p)
{
    const FactorStep *step = stepOf(f, p);
    // Where a step gives details, a case uses them only if the step exists and holds the matching
    // type; otherwise it falls back to the bare name of the method. There is no default branch, so
    // a compiler can warn when a new FactorMethod is not handled here.
    switch (p.method) {
    case FactorMethod::TrialDivision:
        // Separates primes that were divided out from the one left at the end. For n = 2·97 the 2
        // was divided out, but 97 is the cofactor, prime because the next prime 11 has 11² = 121 >
        // 97. A stoppedAt of 0 means that this argument was not reached, so the plain text is
        // used.
        if (const auto *s = step ? std::get_if<TrialDivisionStep>(step) : nullptr)
            if (s->stoppedAt != 0 && p.value == s->cofactor)
                return QStringLiteral("пробное деление: m &lt; p<sup>2</sup>, остаток простой");
        return QStringLiteral("пробное деление");
    case FactorMethod::PerfectPower:
        // The %1 stays in the string on purpose: numbersCell puts s->n there, shortened for the
        // screen, while the root and its exponent are written in at once.
        if (const auto *s = step ? std::get_if<PerfectPowerStep>(step) : nullptr)
            return frame::numbersCell(
                "точная степень: %1 = " + frame::power(frame::num(s->root), s->exponent), {s->n},
                kCellDigits);
        return QStringLiteral("точная степень");
    case FactorMethod::PollardRho:
        if (const auto *s = step ? std::get_if<RhoStep>(step) : nullptr)
            return QStringLiteral("ρ-метод Полларда: c = %1, %2")
                .arg(s->c)
                .arg(frame::count("%n итераций", static_cast<long long>(s->iterations)));
        return QStringLiteral("ρ-метод Полларда");
    case FactorMethod::Ecm:
        if (const auto *s = step ? std::get_if<EcmStep>(step) : nullptr) {
            // The last recorded curve is taken as the one that found the factor, so a step that a
            // factor points to must have at least one curve: back() on an empty container is
            // undefined.
            const EcmCurve &c = s->curves.back();
            return QStringLiteral("ECM (GMP-ECM): кривая № %1 (σ = %2), стадия %3, B1 = %4, "
                                  "B2 = %5")
                .arg(c.index)
                .arg(c.sigma)
                .arg(c.stage)
                .arg(grouped(s->b1), grouped(s->b2));
        }
        return QStringLiteral("ECM");
    case FactorMethod::QuadraticSieve:
        // With shortcut set the divisor came from the preparation and nothing was sieved, so the
        // multiplier and the base would explain nothing and the short text is used.
        if (const auto *s = step ? std::get_if<SiqsStep>(step) : nullptr)
            if (!s->shortcut)
                return QStringLiteral("квадратичное решето: k = %1, в базе %2, НОД(x − y, m)")
                    .arg(s->multiplier)
                    .arg(frame::count("%n простых чисел",
                                      static_cast<long long>(s->factorBaseSize)));
        return QStringLiteral("квадратичное решето");
    case FactorMethod::ProbablePrime:
        return QStringLiteral("остаток после деления, проверен тестом на простоту");
    case FactorMethod::Unsplit:
        return QStringLiteral("не разложено ни одним методом в пределах их бюджета");
    }
    return {};
}

// What the row's entry p^e is: a power of a prime p is not itself prime,
// so the row says «степень простого 2» for 2^64.
frame::Cell statusText(const Factor &p)
{
    // Tested first, so an unsplit part is called composite whatever its exponent. The star in the
    // later texts refers to the footnote that run adds when a factor is not proven prime.
    if (p.composite)
        return QStringLiteral("<b>составное</b>");
    if (p.exponent > 1)
        return frame::numbersCell(p.proven ? QStringLiteral("степень простого %1")
                                           : QStringLiteral("степень вероятно простого* %1"),
                                  {p.value}, 60);
    return p.proven ? QStringLiteral("простое") : QStringLiteral("вероятно простое*");
}

// The sentence that ends trial division: why what is left needs no more work
// here, or that it goes on to the other methods.
QString trialEnd(const TrialDivisionStep &s)
{
    const mpz_class &m = s.cofactor;
    // The order of the tests matters. m = 1 leaves nothing to judge; stoppedAt = 0 means that the
    // primes ran out before p² > m, so m may still be composite. Past both tests p² > m holds and
    // m is prime.
    if (m == 1)
        return QStringLiteral("Осталось m = 1: делить больше нечего.");
    if (s.stoppedAt == 0)
        return QStringLiteral("Все простые меньше %1 испробованы, остаётся m = %2: дальше его "
                              "проверит тест на простоту.")
            .arg(grouped(s.bound), said(m));
    // The square is taken in mpz_class, so it is exact whatever the width of stoppedAt.
    const mpz_class p = s.stoppedAt;
    const mpz_class square = p * p;
    // No prime was tried because the first one is already too large: for m = 3 and stoppedAt = 2
    // the sentence shows 2² = 4 > 3. The general text below would speak of zero tried primes.
    if (s.primesTried == 0)
        return QStringLiteral("Простых p с p<sup>2</sup> ≤ %1 нет: уже %2<sup>2</sup> = %3 &gt; "
                              "%1, поэтому m = %1 — простое.")
            .arg(said(m), frame::num(p), frame::num(square));
    // Only for the printed "≈"; the argument itself rests on the exact square. For n = 97 the
    // primes 2, 3, 5 and 7 are tried, the next is 11, and the text gives √97 ≈ 9.8 and 11² = 121 >
    // 97.
    const double root = std::sqrt(m.get_d());
    return QStringLiteral("Испробовано %1, все меньше %2; следующее простое %2 уже больше "
                          "√m ≈ %3 (%2<sup>2</sup> = %4 &gt; %5), поэтому m = %5 — простое.")
        .arg(frame::count("%n простых чисел", static_cast<long long>(s.primesTried)),
             frame::num(p), frame::decimal(root, 1), frame::num(square), frame::num(m));
}

// The step stores only the primes with their exponents, so the shrinking m is recomputed from s.n.
// For n = 360 with (2, 3) and (3, 2) found, the rows show m = 360 / 8 = 45 and 45 / 9 = 5, and the
// closing row repeats the cofactor 5 with the reason to stop.
void addTrialDivision(frame::Report &report, const TrialDivisionStep &s)
{
    report.heading(QStringLiteral("Пробное деление"));
    QString text = QStringLiteral("Делим на простые числа меньше %1 по порядку, пока p<sup>2</sup> "
                                  "≤ m, где m — то, что осталось от n")
                       .arg(grouped(s.bound));
    if (s.primesTried > 0)
        text += QStringLiteral("; испробовано %1")
                    .arg(frame::count("%n простых чисел", static_cast<long long>(s.primesTried)));
    report.paragraph(text + ".");
    frame::TraceTable table({"p", "e", "m"});
    mpz_class m = s.n;
    for (const auto &[p, e] : s.found) {
        const mpz_class before = m;
        mpz_class pe;
        // The power is built in GMP because it can outgrow a machine word: 2^64 already does not
        // fit in 64 bits. The division after it is exact, since p^e was divided out of this same
        // m.
        mpz_ui_pow_ui(pe.get_mpz_t(), p, e);
        m /= pe;
        table.addStepValues(QStringLiteral("%1 делит m %2: m = %3 / %4 = %5.")
                          .arg(frame::num(long(p)), frame::count("%n раз", e), said(before),
                               frame::power(frame::num(long(p)), e), said(m)),
                      {frame::num(long(p)), QString::number(e), frame::numberCell(m, kCellDigits)});
    }
    // The closing row shows the prime that ended the division, or a dash if the bound was reached
    // first; its m comes from the step itself and should equal the recomputed one.
    table.addStepValues(trialEnd(s),
                  {s.stoppedAt != 0 ? frame::num(long(s.stoppedAt)) : QStringLiteral("—"),
                   QStringLiteral("—"), frame::numberCell(s.cofactor, kCellDigits)});
    report.table(table);
}

// row.i must be at least 1, because the sentence names x with the index i − 1. The note about the
// product appears only for rows where the difference was really multiplied in.
QString rhoSentence(const RhoStep &s, const RhoRow &row)
{
    const QString i = QString::number(row.i), before = QString::number(row.i - 1);
    QString out = QStringLiteral("x<sub>%1</sub> = x<sub>%2</sub><sup>2</sup> + %3 mod m = %4; "
                                 "y = %5")
                      .arg(i, before)
                      .arg(s.c)
                      .arg(said(row.x), said(row.y));
    out += row.compared ? QStringLiteral("; |x<sub>%1</sub> − y| идёт в произведение.").arg(i)
                        : QStringLiteral(".");
    return out;
}

void addRho(frame::Report &report, const RhoStep &s)
{
    report.heading(frame::numbersCell(QStringLiteral("ρ-метод Полларда (Брент) для m = %1"), {s.n},
                                      kCellDigits));
    // The start x₀ = 2 and the batch of 128 comparisons are fixed text, unlike c and the counters,
    // which come from the step. They have to be kept in agreement with the library by hand.
    QString text =
        QStringLiteral("x<sub>0</sub> = 2, x<sub>i</sub> = x<sub>i−1</sub><sup>2</sup> + "
                       "%1 mod m. %2, НОД вычислялся %3 (по одному на 128 "
                       "сравнений: разности |x<sub>i</sub> − y| перемножаются). ")
            .arg(s.c)
            .arg(frame::count("Сделано %n итераций", static_cast<long long>(s.iterations)),
                 frame::count("%n раз", static_cast<long long>(s.gcds)));
    // The three endings are tested in this order: a divisor was found; the sequence closed modulo
    // the whole m, so the gcd gives only m and another c is needed; neither happened, so the
    // iteration budget ran out.
    if (s.divisor != 0)
        text += QStringLiteral("На итерации %1 НОД(|x<sub>i</sub> − y|, m) = %2: <b>найден "
                               "делитель %2.</b>")
                    .arg(QString::number(s.last.i), frame::shortNum(s.divisor));
    else if (s.cycleClosed)
        text += QStringLiteral("Последовательность замкнулась по модулю всего m сразу: делитель "
                               "не выделен, пробуем другое c.");
    else
        text += QStringLiteral("Бюджет итераций исчерпан, делитель не найден: вероятно, у m нет "
                               "простых множителей короче 10–11 цифр.");
    report.paragraph(text);
    frame::TraceTable table({"i", "x<sub>i</sub>", "y", "|x<sub>i</sub> − y| в произведение"});
    // x and y shortened on the screen, whole in the files.
    const auto cells = [](const RhoRow &row) {
        return frame::Row{QString::number(row.i), frame::numberCell(row.x, kCellDigits),
                          frame::numberCell(row.y, kCellDigits),
                          row.compared ? QStringLiteral("да") : QStringLiteral("—")};
    };
    // The index of the last row printed so far, 0 if there is none. It decides below how many
    // iterations to report as omitted and whether s.last still has to be added.
    std::uint64_t shown = 0;
    for (const RhoRow &row : s.rows)
        if (row.i <= s.iterations) {
            table.addStepValues(rhoSentence(s, row), cells(row));
            shown = row.i;
        }
    // The iteration that revealed the divisor closes the table.
    const bool last = s.last.i > shown;
    // With 1000 iterations, rows shown up to 10 and s.last at 1000, the table notes 1000 − 10 − 1
    // = 989 omitted iterations and then prints row 1000. The condition keeps the unsigned
    // subtraction from wrapping and avoids a note about zero rows.
    if (s.iterations > shown + (last ? 1 : 0))
        table.addOmitted(s.iterations - shown - (last ? 1 : 0));
    // Also taken without a divisor, when s.last lies beyond the printed rows; the sentence then
    // describes the iteration and leaves out the gcd.
    if (last)
        table.addStepValues(rhoSentence(s, s.last) +
                          (s.divisor != 0
                               ? QStringLiteral(" На итерации %1 НОД(∏|x − y|, m) = %2: делитель "
                                                "найден.")
                                     .arg(QString::number(s.last.i), said(s.divisor))
                               : QString()),
                      cells(s.last));
    report.table(table);
}

void addEcm(frame::Report &report, const EcmStep &s)
{
    report.heading(QStringLiteral("ECM для m = %1: множители %2")
                       .arg(frame::plainFromHtml(frame::shortNum(s.n, kCellDigits)),
                            frame::count("до %n цифр", s.digits)));
    // The description of the curve goes into %5 of the text below. Any param other than Batch is
    // described as Suyama's parametrization, so a further kind of curve would need its own branch
    // here.
    const QString curve =
        s.param == EcmParam::Batch
            ? QStringLiteral("A = 4σ<sup>2</sup>/2<sup>64</sup> − 2 (mod m) и начальной точкой "
                             "x = 2")
            : QStringLiteral("A из параметризации Суямы (u = σ<sup>2</sup> − 5, v = 4σ) и "
                             "начальной точкой x = u<sup>3</sup>/v<sup>3</sup>");
    // The arguments go in by number, not by place: %5 stands first in the text but is passed last.
    // One arg call fills all five at once, so inserted text is not searched for placeholders
    // again.
    QString text = QStringLiteral("Кривые библиотеки GMP-ECM: By<sup>2</sup> = x<sup>3</sup> + "
                                  "Ax<sup>2</sup> + x с %5. Стадия 1 умножает точку на "
                                  "все степени простых до B1 = %1; если порядок кривой по модулю "
                                  "простого p | m раскладывается на такие степени, точка "
                                  "обращается в бесконечность по модулю p, и p делит m. Стадия 2 "
                                  "допускает в порядке ещё одно простое до B2 = %2. %3 из %4.")
                       .arg(grouped(s.b1), grouped(s.b2),
                            frame::count("Испытано %n кривых",
                                         static_cast<long long>(s.curvesRun)),
                            grouped(s.curvesPlanned), curve);
    if (s.divisor != 0)
        text += QStringLiteral(" <b>Найден делитель %1.</b> Кривые считаются на всех ядрах сразу, "
                               "по одной на ядро; "
                               "когда одна находит делитель, начатые на других ядрах "
                               "прерываются, поэтому испытанных кривых бывает меньше, чем номер "
                               "удачной.")
                    .arg(frame::shortNum(s.divisor));
    else
        text += QStringLiteral(" Делитель не найден.");
    report.paragraph(text);
    frame::TraceTable table({"Кривая", "σ", "Итог"});
    // Curves are numbered from 1, so starting at 0 also reports a gap before the first recorded
    // curve.
    std::uint64_t previous = 0;
    for (const EcmCurve &c : s.curves) {
        // The step may record only some of the curves. After curve 3 a record for curve 10 first
        // adds a note of 10 − 3 − 1 = 6 omitted curves; neighbours such as 3 and 4 add none. This
        // expects the records in ascending order.
        if (c.index > previous + 1)
            table.addOmitted(c.index - previous - 1);
        previous = c.index;
        const QString sentence =
            c.divisor == 0
                ? QStringLiteral("Кривая № %1, σ = %2: делителя нет.").arg(c.index).arg(c.sigma)
                : QStringLiteral("Кривая № %1, σ = %2: на стадии %3 найден делитель %4.")
                      .arg(c.index)
                      .arg(c.sigma)
                      .arg(c.stage)
                      .arg(said(c.divisor));
        table.addStepValues(
            sentence, {QString::number(c.index), QString::number(c.sigma),
                       c.divisor == 0 ? frame::Cell(QStringLiteral("—"))
                                      : frame::numbersCell(
                                            "делитель %1 на стадии " + QString::number(c.stage),
                                            {c.divisor}, kCellDigits)});
    }
    // Without a divisor the curves run after the last recorded one are counted as omitted: 50 run
    // with 3 as the last record gives 47. With a divisor curvesRun may be smaller than the number
    // of the lucky curve, because curves on other cores were interrupted, so no such remainder is
    // reported.
    if (s.divisor == 0 && s.curvesRun > previous)
        table.addOmitted(s.curvesRun - previous);
    report.table(table);
}

void addPretest(frame::Report &report, const PretestStep &s)
{
    report.heading(QStringLiteral("Поиск ECM перед решетом, m = %1")
                       .arg(frame::plainFromHtml(frame::shortNum(s.n, kCellDigits))));
    // Small shares keep one decimal so that they do not collapse into a whole percent: 0.034 gives
    // 3.4 %, while 0.25 gives 25 %.
    const auto percent = [](double share) {
        return frame::decimal(100.0 * share, share < 0.1 ? 1 : 0) + " %";
    };
    QString text = QStringLiteral("Время решета зависит только от длины m (%1), а время ECM — от "
                                  "длины искомого множителя, поэтому перед решетом ECM ищет "
                                  "множители, пока это дёшево: не длиннее трети цифр m (%2) и "
                                  "пока кривые в сумме стоят по оценке не больше %3 времени "
                                  "решета. ")
                       .arg(frame::count("%n цифр", static_cast<long long>(s.digits)),
                            frame::count("%n цифр", s.depthLimit), percent(s.shareLimit));
    // Depth 0 means that not even the first level of curves was cheap enough; nextDepth and
    // nextShare then describe that rejected level. Otherwise they tell why the search went no
    // deeper: no next level (0), one longer than a third of m's digits, or one that costs too
    // much. For m of 90 digits the limit is 30, so after depth 30 a next level of 35 is refused
    // for its length.
    if (s.depth == 0)
        text += QStringLiteral("Даже кривые для множителей до %1 стоили бы %2 времени решета: "
                               "поиск не нужен.")
                    .arg(frame::count("%n цифр", s.nextDepth), percent(s.nextShare));
    else
        text += QStringLiteral("<b>Глубина поиска: множители до %1</b> (%2 времени решета)")
                    .arg(frame::count("%n цифр", s.depth), percent(s.costShare)) +
                (s.nextDepth == 0 ? QStringLiteral(".")
                 : s.nextDepth > s.depthLimit
                     ? QStringLiteral("; следующий уровень, %1, длиннее трети цифр m.")
                           .arg(frame::count("%n цифр", s.nextDepth))
                     : QStringLiteral("; с уровнем %1 вышло бы %2.")
                           .arg(frame::count("%n цифр", s.nextDepth), percent(s.nextShare)));
    report.paragraph(text);
}

void addSieve(frame::Report &report, const SiqsStep &s)
{
    report.heading(QStringLiteral("Квадратичное решето для m = %1")
                       .arg(frame::plainFromHtml(frame::shortNum(s.n, kCellDigits))));
    // Must come before the tables: nothing was sieved, so there are no polynomials, relations or
    // matrix to describe.
    if (s.shortcut) {
        report.paragraph(QStringLiteral("Просеивать не пришлось: делитель %1 нашёлся ещё при "
                                        "подготовке (малое простое или корень степени).")
                             .arg(frame::shortNum(s.divisor, kCellDigits)));
        return;
    }
    const long long base = static_cast<long long>(s.factorBaseSize);
    // Both kinds count equally toward the number needed: a relation combined from partials serves
    // the linear algebra just as a full one does.
    const long long relations = static_cast<long long>(s.fullRelations + s.combinedRelations);
    report.paragraph(
        QStringLiteral("Ищем x, для которых (Ax + B)<sup>2</sup> ≡ A·Q(x) (mod km), а Q(x) "
                       "раскладывается над базой малых простых; каждое такое x — соотношение. "
                       "Когда соотношений больше, чем простых в базе, из них можно выбрать "
                       "набор, где каждое простое входит в чётной степени: произведение левых "
                       "частей и правых — квадраты, x<sup>2</sup> ≡ y<sup>2</sup> (mod m). Просеивание "
                       "заняло %1, линейная алгебра — %2.")
            .arg(frame::duration(s.sieveSeconds), frame::duration(s.algebraSeconds)));
    const mpz_class kn = s.n * s.multiplier;
    // The division needs a nonzero s.divisor, and the identity m = divisor · other printed in the
    // last row holds only if it divides s.n.
    const mpz_class other = s.n / s.divisor;
    frame::TraceTable table({"Этап", "Итог"});
    table.setTextColumns(2);
    table.addStep(QStringLiteral("Множитель k = %1: решето работает с km = %2, у которого "
                                 "квадратичными вычетами оказываются многие малые простые.")
                      .arg(s.multiplier)
                      .arg(said(kn)),
                  {QStringLiteral("множитель"), QStringLiteral("k = %1").arg(s.multiplier)});
    table.addStep(QStringLiteral("База множителей: %1 p с (km/p) = 1 и −1 для знака; наибольшее "
                                 "простое базы %2.")
                      .arg(frame::count("%n простых чисел", base), grouped(s.largestPrime)),
                  {QStringLiteral("база множителей"),
                   QStringLiteral("%1, до %2")
                       .arg(frame::count("%n простых чисел", base), grouped(s.largestPrime))});
    // The condition on C is what makes a relation: (Ax + B)² − km = A·Q(x). For km = 17, A = 2 and
    // B = 1, C = (1 − 17) / 2 = −8; at x = 3 Q = 18 + 6 − 8 = 16, and 7² − 2·16 = 49 − 32 = 17. So
    // 7² ≡ 32 (mod 17), and 32 splits into small primes.
    table.addStep(
        QStringLiteral("Многочлены Q(x) = Ax<sup>2</sup> + 2Bx + C с B<sup>2</sup> − km = AC, "
                       "A — произведение s = %1 простых из базы; каждый просеян на −M ≤ x &lt; M, "
                       "M = %2; всего %3, значений A — %4.")
            .arg(QString::number(s.primesPerA), grouped(s.sieveInterval),
                 frame::count("%n многочленов", static_cast<long long>(s.polynomials)),
                 grouped(s.aValues)),
        {QStringLiteral("интервал"),
         QStringLiteral("M = %1, %2")
             .arg(grouped(s.sieveInterval),
                  frame::count("%n многочленов", static_cast<long long>(s.polynomials)))});
    // With two large primes a partial is an edge between them (or between
    // its one large prime and 1), and each cycle of such edges is a relation.
    const QString found =
        s.doubleLargeBound == 0
            ? QStringLiteral("Соотношений найдено: полных (Q(x) разложилось над базой целиком) — "
                             "%1, из пар неполных с общим большим простым меньше %3 — %2 "
                             "(неполных собрано %4); нужно было %5.")
                  .arg(grouped(s.fullRelations), grouped(s.combinedRelations),
                       grouped(s.largePrimeBound), grouped(s.partialRelations),
                       grouped(s.relationsNeeded))
            : QStringLiteral("Соотношений найдено: полных (Q(x) разложилось над базой целиком) — "
                             "%1, из циклов неполных — %2. У неполного после деления остаётся "
                             "простое меньше %3 или произведение двух таких; неполные — рёбра "
                             "графа на больших простых и 1, и в произведении рёбер цикла каждое "
                             "большое простое входит в чётной степени. Неполных собрано %4, из "
                             "них с двумя большими простыми — %5, %6; нужно было %7.")
                  .arg(grouped(s.fullRelations), grouped(s.combinedRelations),
                       grouped(s.largePrimeBound), grouped(s.partialRelations),
                       grouped(s.doublePartials),
                       frame::count("самый длинный цикл — из %n рёбер",
                                    static_cast<long long>(s.longestCycle)),
                       grouped(s.relationsNeeded));
    // The cell shows the sum that the sentence leaves out, so it can be compared with the number
    // of relations needed.
    table.addStep(
        found,
        {QStringLiteral("соотношения"),
         QStringLiteral("%1 + %2 = %3")
             .arg(grouped(s.fullRelations), grouped(s.combinedRelations),
                  grouped(static_cast<unsigned long long>(relations)))});
    // Dependencies are sets of relations whose exponents add up to zero modulo 2, so their product
    // is a square. Reducing the matrix first leaves a smaller system to solve; the cell shows the
    // sizes before and after.
    table.addStep(
        QStringLiteral("Матрица показателей по модулю 2: %1 × %2; после исключения одиночных "
                       "столбцов и слияния лёгких — %3 × %4; %5.")
            .arg(grouped(s.matrixRows), grouped(s.matrixColumns), grouped(s.reducedRows),
                 grouped(s.reducedColumns))
            .arg(frame::count("найдено %n зависимостей", static_cast<long long>(s.dependencies))),
        {QStringLiteral("матрица"), QStringLiteral("%1 × %2 → %3 × %4")
                                        .arg(grouped(s.matrixRows), grouped(s.matrixColumns),
                                             grouped(s.reducedRows), grouped(s.reducedColumns))});
    // x and y shortened on the screen, whole in the files.
    const frame::Cell x = frame::numberCell(s.x, 24), y = frame::numberCell(s.y, 24);
    // One cell has to hold two numbers, so its two forms are joined separately: text from the text
    // forms, and the screen's html from the shortened ones. Mixing them would lose digits in the
    // files.
    frame::Cell squares(QStringLiteral("x = %1, y = %2").arg(x.text, y.text),
                        QStringLiteral("x = %1, y = %2").arg(x.html, y.html));
    // The cell was built from finished strings, which do not say whether digits were dropped, so
    // the flag is carried over by hand if either number was shortened.
    squares.shortened = x.shortened || y.shortened;
    table.addStepValues(QStringLiteral("Зависимость № %1 %2: произведение — квадрат, x<sup>2</sup> ≡ "
                                       "y<sup>2</sup> (mod m) при x = %3, y = %4.")
                            .arg(QString::number(s.dependency),
                                 frame::count("из %n соотношений",
                                              static_cast<long long>(s.dependencySize)),
                                 x.html, y.html),
                        {QStringLiteral("x<sup>2</sup> ≡ y<sup>2</sup>"), squares});
    // The last step from two squares to a factor: with m = 91, 10² ≡ 3² because 100 − 9 = 91, and
    // gcd(10 − 3, 91) = 7 gives 91 = 7 · 13.
    table.addStepValues(QStringLiteral("НОД(x − y, m) = %1: делитель найден, m = %1 · %2.")
                            .arg(said(s.divisor), said(other)),
                        {QStringLiteral("НОД(x − y, m)"), frame::numberCell(s.divisor, kCellDigits)});
    report.table(table);
}

// The body of the job. It gets all its input from request and returns a finished result, without
// touching the widgets. The answer and the summary come first, then the table of factors, then the
// steps in the order of the trace.
frame::Result run(const Request &request, const Progress &progress)
{
    FactorOptions options;
    options.ecmDigits = request.ecmDigits;
    const Factorization f = factorize(request.n, progress, options);

    frame::Report report;
    const bool complete = f.complete();
    report.answer("n = " + canonicalForm(f, kCellDigits));
    if (anyLonger(f, kCellDigits))
        report.paragraph("Множители целиком: " + canonicalForm(f, 0) + ".");
    // A single factor with exponent 1 that is not composite is n itself, so the report can say
    // outright that n is prime, or probably prime when there is no proof.
    if (f.factors.size() == 1 && f.factors[0].exponent == 1 && !f.factors[0].composite)
        report.paragraph(f.factors[0].proven ? QStringLiteral("Число n простое.")
                                             : QStringLiteral("Число n вероятно простое*."));

    // The three functions need all the prime factors, so they are computed only for a complete
    // factorization. For 360 = 2³·3²·5 they give τ = 4·3·2 = 24, σ = 15·13·6 = 1170 and φ = 4·6·4
    // = 96.
    if (complete) {
        report.paragraph(
            QStringLiteral("Число делителей τ(n) = ∏(e<sub>i</sub> + 1) = <b>%1</b>.<br>"
                           "Сумма делителей σ(n) = ∏(p<sub>i</sub><sup>e<sub>i</sub>+1</sup> − 1)"
                           "/(p<sub>i</sub> − 1) = <b>%2</b>.<br>"
                           "Функция Эйлера φ(n) = ∏p<sub>i</sub><sup>e<sub>i</sub>−1</sup>"
                           "(p<sub>i</sub> − 1) = <b>%3</b>.")
                .arg(frame::shortNum(divisorCount(f), 200), frame::shortNum(divisorSum(f), 200),
                     frame::shortNum(eulerPhi(f), 200)));
    } else {
        // Counts the composite entries, only to choose between singular and plural. A single part
        // longer than sieveDigits is enough for the message to name the sieve's length limit as
        // the reason.
        int unsplit = 0;
        bool beyondSieve = false;
        for (const Factor &p : f.factors)
            if (p.composite) {
                ++unsplit;
                beyondSieve = beyondSieve || frame::digitCount(p.value) > options.sieveDigits;
            }
        report.paragraph(
            QStringLiteral("<b>Разложение неполное:</b> в квадратных скобках — %1, которое не "
                           "разложилось. Оно не простое (тест на простоту это показал)%2. Без "
                           "полного разложения τ(n), σ(n) и φ(n) не найти.")
                .arg(unsplit == 1 ? QStringLiteral("составное число")
                                  : QStringLiteral("составные числа"),
                     beyondSieve
                         ? QStringLiteral(", квадратичное решето берёт части не длиннее %1, а "
                                          "ECM на выбранной глубине делителя не нашёл: скорее "
                                          "всего, все его простые множители %2 (ECM "
                                          "вероятностный)")
                               .arg(frame::count("%n цифр", options.sieveDigits),
                                    frame::count("длиннее %n цифр", request.ecmDigits))
                         : QStringLiteral(", но ρ-метод и ECM на выбранной глубине делителя не "
                                          "нашли")));
    }

    frame::TraceTable factors({"Множитель", "Как найден", "Что это"});
    factors.setTextColumns(3);
    bool probable = false;
    for (const Factor &p : f.factors) {
        // The brackets mark a composite part and match the wording "в квадратных скобках" above.
        // power is given the placeholder rather than the number, so that numbersCell can insert
        // the value and shorten it for the screen.
        factors.addValues({frame::numbersCell(frame::power(p.composite ? "[%1]" : "%1", p.exponent),
                                              {p.value}, 60),
                           methodText(f, p), statusText(p)});
        // Collected while the rows are built, so the footnote appears exactly when some row
        // carries the star: a prime entry without proof.
        probable = probable || (!p.composite && !p.proven);
    }
    report.heading(QStringLiteral("Множители"));
    report.table(factors);
    if (probable)
        report.paragraph(QStringLiteral(
            "* Простота проверена сильным тестом на вероятную простоту (тест Миллера — Рабина по "
            "основанию 2 вместе с тестом Люка). Составных чисел, которые он принял бы за простые, "
            "не известно; для чисел меньше 2<sup>64</sup> он не ошибается заведомо."));

    report.heading(QStringLiteral("Ход разложения"));
    // A step of a type not named in this chain would be skipped without a message, so a new kind
    // of step in the trace needs its own branch here.
    for (const FactorStep &step : f.trace) {
        if (const auto *s = std::get_if<TrialDivisionStep>(&step))
            addTrialDivision(report, *s);
        else if (const auto *s = std::get_if<PerfectPowerStep>(&step))
            report.paragraph(QStringLiteral("Проверка на точную степень: %1 = %2.")
                                 .arg(frame::shortNum(s->n, kCellDigits),
                                      frame::power(frame::num(s->root), s->exponent)));
        else if (const auto *s = std::get_if<PrimalityStep>(&step))
            report.paragraph(QStringLiteral("Тест на простоту: %1 — %2.")
                                 .arg(frame::shortNum(s->n, kCellDigits),
                                      !s->prime ? QStringLiteral("составное, ищем делитель")
                                      : s->proven ? QStringLiteral("простое")
                                                  : QStringLiteral("вероятно простое")));
        else if (const auto *s = std::get_if<RhoStep>(&step))
            addRho(report, *s);
        else if (const auto *s = std::get_if<PretestStep>(&step))
            addPretest(report, *s);
        else if (const auto *s = std::get_if<EcmStep>(&step))
            addEcm(report, *s);
        else if (const auto *s = std::get_if<SiqsStep>(&step))
            addSieve(report, *s);
    }
    return report.result();
}

} // namespace

// The callbacks keep the raw pointer inputs, so the widget has to live as long as the window can
// call them.
frame::ExampleWindow *example6::makeWindow(QWidget *parent)
{
    auto *window = new frame::ExampleWindow("Простые множители", kExplanation, parent);
    auto *inputs = new FactorInputs;
    window->setInputs(inputs);
    window->setPrepare([inputs] {
        frame::IntegerRange range;
        range.least = 2;
        range.digits = kMaxDigits;
        range.why = QStringLiteral("У более длинных чисел ECM идёт всё дольше, а найти успевает лишь "
                                   "малые множители.");
        // The widgets are read here, before the job exists. A number that is missing, malformed or
        // out of range makes readInteger throw InputError; it is not caught here, so no job is
        // created and the caller has to report it.
        const Request request{frame::readInteger(inputs->numberEdit(), "Число n", range),
                              inputs->ecmDigits()};
        // The request is captured by value, so the job has its own copy of n and does not depend
        // on the widgets while it runs.
        return frame::Job([request](const Progress &progress) { return run(request, progress); });
    });
    window->setRandomFill([inputs] { inputs->fillRandom(); });
    window->setCostModel(frame::CostModel{
        [inputs]() -> std::optional<frame::CostQuery> {
            // The same limits as in the prepare callback, but without a reason text, since a
            // failure here is not shown as an error.
            frame::IntegerRange range;
            range.least = 2;
            range.digits = kMaxDigits;
            // The field may be empty or half typed when an estimate is asked for. That is not an
            // error here: the result is no query, and so no estimate.
            try {
                return frame::factorCost(frame::readInteger(inputs->numberEdit(), {}, range),
                                         "6/sieve", frame::FactorJob::Alone, inputs->ecmDigits());
            } catch (const frame::InputError &) {
                return std::nullopt;
            }
        },
        [](const frame::CostQuery &query) {
            // The sieve's law, or the curves' and rho's for a part beyond it.
            QList<std::pair<QString, frame::CostSample>> out;
            // Only the cost laws that the query uses are calibrated. Terms "6/ecm" and "6/rho" set
            // the same flag, since one calibrateEcm call serves both, so a query with these two
            // adds its samples once. The keys must match those that factorCost puts into the
            // query, or the law stays uncalibrated.
            bool sieve = false, curves = false;
            for (const frame::CostTerm &term : query.terms) {
                sieve = sieve || term.key == "6/sieve";
                curves = curves || term.key == "6/ecm" || term.key == "6/rho";
            }
            if (sieve)
                out << frame::calibrateFactoring("6/sieve");
            if (curves)
                out << frame::calibrateEcm("6");
            return out;
        }});
    return window;
}
