#include "fibonacciwindow.h"

#include "numtheory/fibonacci.h"
#include "fibonacciinputs.h"
#include "numtheory/radix.h"
#include "parse.h"
#include "report.h"

#include <QElapsedTimer>

#include <algorithm>
#include <cmath>
#include <string>

namespace fib = numtheory::fibonacci;

namespace {

const char *const kExplanation =
    "<p>Числа Фибоначчи задаются правилом F(0) = 0, F(1) = 1, F(k + 1) = F(k) + F(k − 1). "
    "Первые числа таблицы получаются сложениями, но F(10&nbsp;000&nbsp;000) так потребовало бы "
    "десяти миллионов сложений чисел длиной до двух миллионов цифр. <b>Быстрое удвоение</b> "
    "переходит от пары F(k), F(k&nbsp;−&nbsp;1) сразу к номеру 2k или 2k + 1:</p>"
    "<p align=\"center\">F(2k − 1) = F(k)² + F(k − 1)²,&nbsp;&nbsp; F(2k + 1) = 4·F(k)² − "
    "F(k − 1)² + 2·(−1)<sup>k</sup>,&nbsp;&nbsp; F(2k) = F(2k + 1) − F(2k − 1),</p>"
    "<p>так что хватает log₂ n шагов по два возведения в квадрат; в таблице шагов видно, как "
    "номер k набирается по битам n. Остатки F(k) при делении на m повторяются с <b>периодом "
    "Пизано</b> π(m): его находят по разложению m, ведь π(p<sup>k</sup>) = p<sup>k−1</sup>·π(p), "
    "а для всего m берут НОК по степеням простых.</p>";

// Table rows shown on screen; the copy holds all of them.
constexpr std::size_t kShownRows = 100;
// Below this modulus the period is also found by walking the pairs.
constexpr std::uint64_t kWalkLimit = 1'000'000;
// Periods up to this length show their residues.
constexpr std::uint64_t kShownResidues = 300;

struct Request
{
    std::size_t count;
    unsigned long index;
    std::uint64_t modulus;
};

QString millis(qint64 ns)
{
    return frame::duration(double(ns) / 1e9);
}

QString shortDigits(const std::string &digits, qsizetype keep = 60)
{
    return frame::shortDigits(QString::fromStdString(digits), keep);
}

// The number of decimal digits of F(k), k ≥ 1: ⌊k·lg φ − lg √5⌋ + 1.
unsigned long long digitsEstimate(unsigned long k)
{
    const double phi = (1.0 + std::sqrt(5.0)) / 2.0;
    return static_cast<unsigned long long>(double(k) * std::log10(phi) -
                                           std::log10(std::sqrt(5.0))) +
           1;
}

void addNumberSection(frame::Report &report, const Request &request,
                      const numtheory::Progress &progress, QString &answer)
{
    const unsigned long n = request.index;
    QElapsedTimer timer;
    timer.start();
    const mpz_class ours = fib::number(n, progress.part(0.0, 0.15));
    const qint64 oursNs = timer.nsecsElapsed();
    progress.check();
    timer.restart();
    mpz_class reference;
    mpz_fib_ui(reference.get_mpz_t(), n);
    const qint64 gmpNs = timer.nsecsElapsed();
    progress.check();
    timer.restart();
    const std::string digits = numtheory::radix::toDigits(ours, 10, 0, progress.part(0.2, 1.0));
    const qint64 decimalNs = timer.nsecsElapsed();

    const QString name = QStringLiteral("F(%1)").arg(frame::grouped(n));
    answer = name + " = " + shortDigits(digits, 40);

    report.heading(name + " быстрым удвоением");
    QString facts = QStringLiteral("Число цифр: <b>%1</b>.").arg(frame::grouped(digits.size()));
    if (digits.size() > 40)
        facts += QStringLiteral(" Первые 20 цифр: %1; последние 20 цифр: %2.")
                     .arg(QString::fromStdString(digits.substr(0, 20)),
                          QString::fromStdString(digits.substr(digits.size() - 20)));
    report.paragraph(facts);
    if (ours == reference)
        report.paragraph(QStringLiteral("Проверка: совпадает с F(n), вычисленным функцией "
                                        "mpz_fib_ui из GMP."));
    else
        report.paragraph(QStringLiteral("<span style=\"color:#b00\"><b>Проверка не прошла:</b> "
                                        "mpz_fib_ui из GMP даёт другое число.</span>"));
    report.paragraph(QStringLiteral("Время: наше удвоение — %1, mpz_fib_ui из GMP — %2; "
                                    "перевод в десятичную запись — %3.")
                         .arg(millis(oursNs), millis(gmpNs), millis(decimalNs)));
    const QString whole = QString::fromStdString(digits);
    report.raw("<p style=\"font-family: monospace\">" + whole + "</p>", name + " = " + whole + "\n");

    const std::vector<fib::DoublingStep> steps = fib::doublingSteps(n);
    if (steps.empty())
        return;
    frame::TraceTable table({"Шаг", "Бит n", "Переход", "k", "F(k)"});
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const fib::DoublingStep &s = steps[i];
        const QString move = i == 0  ? QStringLiteral("начало: F(1) = 1, F(0) = 0")
                             : s.bit ? QStringLiteral("k → 2k + 1")
                                     : QStringLiteral("k → 2k");
        QString value;
        if (s.index == n)
            value = shortDigits(digits);
        else if (s.index <= 20'000)
            value = frame::shortNum(fib::number(s.index));
        else {
            const unsigned long long d = digitsEstimate(s.index);
            value = QStringLiteral("≈ %1 %2").arg(frame::grouped(d),
                                                  frame::plural(d, "цифра", "цифры", "цифр"));
        }
        table.addRow(
            {QString::number(i + 1), QString::number(s.bit), move, frame::grouped(s.index), value});
    }
    report.paragraph(QStringLiteral("Шаги удвоения по битам n = %1 (двоичная запись %2):")
                         .arg(frame::grouped(n), QString::number(qulonglong(n), 2)));
    report.table(table);
}

void addTableSection(frame::Report &report, const Request &request,
                     const numtheory::Progress &progress)
{
    const std::vector<mpz_class> numbers = fib::firstNumbers(request.count, progress);
    report.heading(QStringLiteral("Первые %1 Фибоначчи")
                       .arg(frame::withCount(request.count, "число", "числа", "чисел")));
    frame::TraceTable table({"k", "F(k)", "Цифр"});
    QString all;
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::string digits = numbers[i].get_str();
        if (i < kShownRows)
            table.addRow(
                {QString::number(i + 1), shortDigits(digits, 80), QString::number(digits.size())});
        all += QString::number(i + 1) + '\t' +
               QString::fromLatin1(digits.data(), qsizetype(digits.size())) + '\n';
        if (i % 512 == 0)
            progress.check();
    }
    if (numbers.size() > kShownRows)
        table.addOmitted(numbers.size() - kShownRows);
    report.raw(table.html(), "k\tF(k)\n" + all);
    if (numbers.size() > kShownRows)
        report.paragraph(QStringLiteral("Кнопка «Копировать» копирует все %1 целиком.")
                             .arg(frame::withCount(numbers.size(), "число", "числа", "чисел")));
}

QString primeRule(const fib::PrimePowerPeriod &part)
{
    const std::uint64_t p = part.prime;
    if (p == 2)
        return QStringLiteral("π(2) = 3");
    if (p == 5)
        return QStringLiteral("π(5) = 20");
    const std::uint64_t r = p % 5;
    if (r == 1 || r == 4)
        return QStringLiteral("p ≡ ±1 (mod 5): π(p) делит p − 1 = %1").arg(frame::grouped(p - 1));
    return QStringLiteral("p ≡ ±2 (mod 5): π(p) делит 2(p + 1) = %1")
        .arg(frame::grouped(2 * (p + 1)));
}

void addPisanoSection(frame::Report &report, const Request &request,
                      const numtheory::Progress &progress, QString &answer)
{
    const std::uint64_t m = request.modulus;
    const fib::Pisano pisano = fib::pisanoPeriod(m, progress);
    answer = QStringLiteral("π(%1) = %2").arg(frame::grouped(m), frame::grouped(pisano.period));

    report.heading(QStringLiteral("Период Пизано π(%1)").arg(frame::grouped(m)));
    if (m == 1) {
        report.paragraph(QStringLiteral("По модулю 1 все остатки равны нулю, так что π(1) = 1."));
        return;
    }
    QStringList factors;
    QStringList periods;
    frame::TraceTable table({"p" + frame::sup("k"), "Правило для π(p)", "π(p)",
                             "π(p" + frame::sup("k") + ") = p" + frame::sup("k−1") + "·π(p)"});
    for (const fib::PrimePowerPeriod &part : pisano.parts) {
        const QString power = frame::power(frame::grouped(part.prime), part.exponent);
        factors << power;
        periods << frame::grouped(part.period);
        table.addRow({power, primeRule(part), frame::grouped(part.primePeriod),
                      frame::grouped(part.period)});
    }
    report.paragraph(QStringLiteral("Разложение: m = %1.").arg(factors.join(" · ")));
    report.table(table);
    report.paragraph(QStringLiteral("π(m) = НОК(%1) = <b>%2</b>.")
                         .arg(periods.join(", "), frame::grouped(pisano.period)));
    const bool powers =
        std::any_of(pisano.parts.begin(), pisano.parts.end(),
                    [](const fib::PrimePowerPeriod &part) { return part.exponent > 1; });
    if (powers)
        report.paragraph(QStringLiteral(
            "Правило π(p<sup>k</sup>) = p<sup>k−1</sup>·π(p) верно для каждого простого p, у "
            "которого π(p²) ≠ π(p); простых с π(p²) = π(p) до сих пор не найдено, поэтому правило "
            "применяют ко всем простым."));
    if (m <= kWalkLimit) {
        const std::uint64_t walk = fib::pisanoPeriodByWalk(m, progress);
        report.paragraph(walk == pisano.period
                             ? QStringLiteral("Проверка прямым обходом пар (F(k), F(k + 1)) mod m: "
                                              "пара (0, 1) вернулась через %1 шагов.")
                                   .arg(frame::grouped(walk))
                             : QStringLiteral("<span style=\"color:#b00\">Прямой обход даёт "
                                              "%1.</span>")
                                   .arg(frame::grouped(walk)));
    }
    if (pisano.period <= kShownResidues) {
        const std::vector<std::uint64_t> r = fib::residues(m, pisano.period + 2);
        QStringList cells;
        for (std::size_t i = 0; i < r.size(); ++i)
            cells << (i >= pisano.period ? "<b>" + QString::number(r[i]) + "</b>"
                                         : QString::number(r[i]));
        report.paragraph(QStringLiteral("Остатки F(0), F(1), …, F(%1) по модулю %2 (жирным — "
                                        "начало нового периода):<br>%3")
                             .arg(pisano.period + 1)
                             .arg(frame::grouped(m), cells.join(", ")));
    }
}

frame::Result run(const Request &request, const numtheory::Progress &progress)
{
    frame::Report body;
    QString numberAnswer, pisanoAnswer;
    // One bar for the three stages; F(n) and its decimal digits weigh most.
    addNumberSection(body, request, progress.part(0.0, 0.8), numberAnswer);
    addTableSection(body, request, progress.part(0.8, 0.95));
    addPisanoSection(body, request, progress.part(0.95, 1.0), pisanoAnswer);

    frame::Report report;
    report.answer(numberAnswer + ";&nbsp;&nbsp; " + pisanoAnswer);
    report.append(body);
    return report.result();
}

} // namespace

frame::ExampleWindow *example9::makeWindow(QWidget *parent)
{
    auto *window =
        new frame::ExampleWindow("Генерация последовательности Фибоначчи", kExplanation, parent);
    auto *inputs = new FibonacciInputs;
    window->setInputs(inputs);
    window->setPrepare([inputs] {
        const Request request{
            std::size_t(frame::readUnsigned(inputs->countEdit(), "Сколько первых чисел", 1,
                                            10'000)),
            static_cast<unsigned long>(
                frame::readUnsigned(inputs->indexEdit(), "Номер n для F(n)", 0, 10'000'000,
                                    QStringLiteral("F(10 000 000) — уже 2 089 877 цифр."))),
            frame::readUnsigned(inputs->modulusEdit(), "Модуль m для периода", 1,
                                fib::kMaxModulus,
                                QStringLiteral("Период больших модулей требует разложить m на "
                                               "множители, а это отдельная задача."))};
        return frame::Job(
            [request](const numtheory::Progress &progress) { return run(request, progress); });
    });
    window->setRandomFill([inputs] { inputs->fillRandom(); });
    return window;
}
