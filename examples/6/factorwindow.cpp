#include "factorwindow.h"

#include "numtheory/factor.h"
#include "factorinputs.h"
#include "parse.h"
#include "report.h"

#include <QLineEdit>

using namespace numtheory;

namespace {

const char *const kExplanation =
    "<p>Всякое целое n ≥ 2 единственным образом раскладывается в произведение степеней простых: "
    "n = p<sub>1</sub><sup>e<sub>1</sub></sup>·…·p<sub>k</sub><sup>e<sub>k</sub></sup>. "
    "Простые меньше 65 536 снимает <b>пробное деление</b>. Остаток делит <b>ρ-метод Полларда</b>: "
    "последовательность x<sub>i+1</sub> = x<sub>i</sub><sup>2</sup> + c mod n по модулю простого "
    "делителя p зацикливается примерно через √p шагов, и тогда НОД(|x<sub>i</sub> − y|, n) = p; "
    "в форме Брента x<sub>i</sub> сравнивают с одним значением y, запомненным на степени двойки. "
    "Множители крупнее 10–12 цифр находит <b>метод эллиптических кривых</b> (ECM) Ленстры: точку "
    "кривой By<sup>2</sup> = x<sup>3</sup> + Ax<sup>2</sup> + x умножают на все простые до B1 и "
    "ещё на одно простое до B2, и если порядок группы кривой по модулю p состоит из таких простых, "
    "p выдаёт НОД(z, n); что осталось, проверяет <b>тест на простоту</b>.</p>"
    "<p>Следите, каким методом найден каждый множитель и чего это стоило: ρ-методу — итераций "
    "порядка √p, ECM — кривых, число которых зависит от размера множителя, а не самого n.</p>";

// Numbers longer than this are shortened in the trace tables.
constexpr int kCellDigits = 40;
constexpr std::size_t kMaxDigits = 1000;

struct Request
{
    mpz_class n;
    unsigned ecmDigits;
};

QString canonicalForm(const Factorization &f)
{
    QStringList parts;
    for (const Factor &p : f.factors)
        parts << frame::factorPower(p.value, p.exponent, p.composite);
    return parts.join(" · ");
}

QString methodText(const Factorization &f, const Factor &p)
{
    const FactorStep *step = p.step >= 0 ? &f.trace[std::size_t(p.step)] : nullptr;
    switch (p.method) {
    case FactorMethod::TrialDivision:
        return QStringLiteral("пробное деление");
    case FactorMethod::PerfectPower:
        if (const auto *s = step ? std::get_if<PerfectPowerStep>(step) : nullptr)
            return QStringLiteral("точная степень: %1 = %2")
                .arg(frame::shortNum(s->n, kCellDigits),
                     frame::power(frame::num(s->root), s->exponent));
        return QStringLiteral("точная степень");
    case FactorMethod::PollardRho:
        if (const auto *s = step ? std::get_if<RhoStep>(step) : nullptr)
            return QStringLiteral("ρ-метод Полларда: c = %1, %2")
                .arg(s->c)
                .arg(frame::withCount(s->iterations, "итерация", "итерации", "итераций"));
        return QStringLiteral("ρ-метод Полларда");
    case FactorMethod::Ecm:
        if (const auto *s = step ? std::get_if<EcmStep>(step) : nullptr) {
            const EcmCurve &c = s->curves.back();
            return QStringLiteral("ECM: кривая № %1 (σ = %2), стадия %3, B1 = %4")
                .arg(c.index)
                .arg(c.sigma)
                .arg(c.stage)
                .arg(frame::num(long(s->b1)));
        }
        return QStringLiteral("ECM");
    case FactorMethod::QuadraticSieve:
        return QStringLiteral("квадратичное решето");
    case FactorMethod::ProbablePrime:
        return QStringLiteral("остаток после деления, проверен тестом на простоту");
    case FactorMethod::Unsplit:
        return QStringLiteral("не разложено ни ρ-методом, ни ECM в пределах их бюджета");
    }
    return {};
}

QString statusText(const Factor &p)
{
    if (p.composite)
        return QStringLiteral("<b>составное</b>");
    return p.proven ? QStringLiteral("простое") : QStringLiteral("вероятно простое*");
}

void addTrialDivision(frame::Report &report, const TrialDivisionStep &s)
{
    report.heading(QStringLiteral("Пробное деление"));
    QStringList found;
    for (const auto &[p, e] : s.found)
        found << frame::power(frame::num(p), e);
    QString text = QStringLiteral("Делим n на простые числа меньше %1 по порядку, пока p² ≤ n: "
                                  "испробовано %2.")
                       .arg(frame::grouped(s.bound))
                       .arg(frame::withCount(s.primesTried, "простое", "простых", "простых"));
    text += found.isEmpty() ? QStringLiteral(" Малых простых делителей нет.")
                            : QStringLiteral(" Найдены: %1.").arg(found.join(" · "));
    if (s.cofactor == 1)
        text += QStringLiteral(" Больше делить нечего.");
    else
        text += QStringLiteral(" Остаётся m = %1.").arg(frame::shortNum(s.cofactor));
    report.paragraph(text);
}

void addRho(frame::Report &report, const RhoStep &s)
{
    report.heading(QStringLiteral("ρ-метод Полларда (Брент) для m = %1")
                       .arg(frame::shortNum(s.n, kCellDigits)));
    QString text =
        QStringLiteral("x<sub>0</sub> = 2, x<sub>i</sub> = x<sub>i−1</sub><sup>2</sup> + "
                       "%1 mod m. Сделано %2, НОД вычислялся %3 (по одному на 128 "
                       "сравнений: разности |x<sub>i</sub> − y| перемножаются). ")
            .arg(s.c)
            .arg(frame::withCount(s.iterations, "итерация", "итерации", "итераций"))
            .arg(frame::withCount(s.gcds, "раз", "раза", "раз"));
    if (s.divisor != 0)
        text += QStringLiteral("На итерации %1 НОД(|x<sub>i</sub> − y|, m) = %2: <b>найден "
                               "делитель %2.</b>")
                    .arg(QString::number(s.last.i), frame::shortNum(s.divisor));
    else if (s.cycleClosed)
        text += QStringLiteral("Последовательность замкнулась по модулю всего m сразу: делитель "
                               "не выделен, пробуем другое c.");
    else
        text += QStringLiteral("Бюджет итераций исчерпан, делитель не найден: у m, видимо, нет "
                               "простых множителей меньше 10–11 цифр.");
    report.paragraph(text);
    frame::TraceTable table({"i", "x<sub>i</sub>", "y", "|x<sub>i</sub> − y| в произведение"});
    const auto cells = [](const RhoRow &row) {
        return QStringList{QString::number(row.i), frame::shortNum(row.x, kCellDigits),
                           frame::shortNum(row.y, kCellDigits),
                           row.compared ? QStringLiteral("да") : QStringLiteral("—")};
    };
    std::uint64_t shown = 0;
    for (const RhoRow &row : s.rows)
        if (row.i <= s.iterations) {
            table.addRow(cells(row));
            shown = row.i;
        }
    // The iteration that revealed the divisor closes the table.
    const bool last = s.last.i > shown;
    if (s.iterations > shown + (last ? 1 : 0))
        table.addOmitted(s.iterations - shown - (last ? 1 : 0));
    if (last)
        table.addRow(cells(s.last));
    report.table(table);
}

void addEcm(frame::Report &report, const EcmStep &s)
{
    report.heading(QStringLiteral("ECM для m = %1: множители до %2")
                       .arg(frame::shortNum(s.n, kCellDigits))
                       .arg(frame::withCount(s.digits, "цифры", "цифр", "цифр")));
    QString text = QStringLiteral("Кривые Монтгомери с параметром Суямы σ; B1 = %1, B2 = %2. "
                                  "Испытано %3 из %4.")
                       .arg(frame::num(long(s.b1)), frame::num(long(s.b2)))
                       .arg(frame::withCount(s.curvesRun, "кривая", "кривые", "кривых"))
                       .arg(s.curvesPlanned);
    if (s.divisor != 0)
        text += QStringLiteral(" <b>Найден делитель %1.</b> Кривые считаются на всех ядрах сразу; "
                               "когда одна находит делитель, начатые на других ядрах "
                               "прерываются, поэтому испытанных кривых бывает меньше, чем номер "
                               "удачной.")
                    .arg(frame::shortNum(s.divisor));
    else
        text += QStringLiteral(" Делитель не найден.");
    report.paragraph(text);
    frame::TraceTable table({"Кривая", "σ", "Итог"});
    std::uint64_t previous = 0;
    for (const EcmCurve &c : s.curves) {
        if (c.index > previous + 1)
            table.addOmitted(c.index - previous - 1);
        previous = c.index;
        table.addRow({QString::number(c.index), QString::number(c.sigma),
                      c.divisor == 0 ? QStringLiteral("—")
                                     : QStringLiteral("делитель %1 на стадии %2")
                                           .arg(frame::shortNum(c.divisor, kCellDigits))
                                           .arg(c.stage)});
    }
    if (s.divisor == 0 && s.curvesRun > previous)
        table.addOmitted(s.curvesRun - previous);
    report.table(table);
}

frame::Result run(const Request &request, const Progress &progress)
{
    FactorOptions options;
    options.ecmDigits = request.ecmDigits;
    options.sieveDigits = 0; // rho and ECM only, until the report shows the sieve's trace
    const Factorization f = factorize(request.n, progress, options);

    frame::Report report;
    const bool complete = f.complete();
    report.answer("n = " + canonicalForm(f));
    if (f.factors.size() == 1 && f.factors[0].exponent == 1 && !f.factors[0].composite)
        report.paragraph(f.factors[0].proven ? QStringLiteral("Число n простое.")
                                             : QStringLiteral("Число n вероятно простое*."));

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
        int unsplit = 0;
        for (const Factor &p : f.factors)
            unsplit += p.composite;
        report.paragraph(
            QStringLiteral("<b>Разложение неполное:</b> в квадратных скобках — %1, которое не "
                           "разложилось на выбранной глубине ECM. Оно не простое (тест на простоту "
                           "это показал), но его множители, видимо, длиннее %2. Без полного "
                           "разложения τ(n), σ(n) и φ(n) не найти.")
                .arg(unsplit == 1 ? QStringLiteral("составное число")
                                  : QStringLiteral("составные числа"))
                .arg(frame::withCount(request.ecmDigits, "цифры", "цифр", "цифр")));
    }

    frame::TraceTable factors({"Множитель", "Как найден", "Что это"});
    factors.setTextColumns(3);
    bool probable = false;
    for (const Factor &p : f.factors) {
        factors.addRow({frame::factorPower(p.value, p.exponent, p.composite, 60), methodText(f, p),
                        statusText(p)});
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
        else if (const auto *s = std::get_if<EcmStep>(&step))
            addEcm(report, *s);
    }
    return report.result();
}

} // namespace

frame::ExampleWindow *example6::makeWindow(QWidget *parent)
{
    auto *window = new frame::ExampleWindow("Простые множители", kExplanation, parent);
    auto *inputs = new FactorInputs;
    window->setInputs(inputs);
    window->setPrepare([inputs] {
        frame::IntegerRange range;
        range.least = 2;
        range.digits = kMaxDigits;
        range.why = QStringLiteral("У более длинных чисел ρ-метод и ECM идут уже минутами, а найти "
                                   "успевают лишь малые множители.");
        const Request request{frame::readInteger(inputs->numberEdit(), "Число n", range),
                              inputs->ecmDigits()};
        return frame::Job([request](const Progress &progress) { return run(request, progress); });
    });
    window->setRandomFill([inputs] { inputs->fillRandom(); });
    return window;
}
