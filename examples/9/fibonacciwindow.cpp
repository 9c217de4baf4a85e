/*
 * Turns a count, an index and a modulus into one report on Fibonacci numbers. makeWindow reads the
 * widgets into a Request when a run is prepared, and the job works only on that copy. In run,
 * three sections write in turn into a body report; the number and period sections also hand back
 * short answers, which are joined last because they stand above the body. Beside this path,
 * runCost turns inputs into work figures, and calibrateRun times run itself on growing sizes to
 * pair such figures with seconds.
 */
#include "fibonacciwindow.h"
#include "memorymodel.h"

#include "numtheory/fibonacci.h"
#include "fibonacciinputs.h"
#include "numtheory/radix.h"
#include "numerals.h"
#include "parse.h"
#include "report.h"

#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>

namespace fib = numtheory::fibonacci;

namespace {

// The doubling formulas can be tried on k = 2, where F(2) = F(1) = 1: F(3) = 1 + 1 = 2, F(5) = 4 −
// 1 + 2 = 5 and F(4) = 5 − 2 = 3.
const char *const kExplanation =
    "<p>Числа Фибоначчи задаются правилом F(0) = 0, F(1) = 1, F(k + 1) = F(k) + F(k − 1). "
    "Первые числа таблицы получаются сложениями, но F(10&nbsp;000&nbsp;000) так потребовало бы "
    "десяти миллионов сложений чисел длиной до двух миллионов цифр. <b>Быстрое удвоение</b> "
    "переходит от пары F(k), F(k&nbsp;−&nbsp;1) сразу к номеру 2k или 2k + 1:</p>"
    "<p align=\"center\">F(2k − 1) = F(k)² + F(k − 1)²,&nbsp;&nbsp; F(2k + 1) = 4·F(k)² − "
    "F(k − 1)² + 2·(−1)<sup>k</sup>,&nbsp;&nbsp; F(2k) = F(2k + 1) − F(2k − 1),</p>"
    "<p>так что хватает ⌊log₂ n⌋ шагов по два возведения в квадрат; в таблице шагов видно, как "
    "номер k набирается по битам n. Остатки F(k) при делении на m повторяются с <b>периодом "
    "Пизано</b> π(m): его находят по разложению m. Для степени простого π(p<sup>k</sup>) = "
    "p<sup>k−1</sup>·π(p), если только π(p²) ≠ π(p); простых с π(p²) = π(p) не найдено, хотя "
    "их искали среди всех p до очень большой границы (это открытый вопрос Уолла), и программа "
    "проверяет π(p²) ≠ π(p) для каждого p, что встречается в m в степени. Для всего m берут НОК "
    "периодов степеней простых.</p>";

// Table rows shown on screen; the copy holds all of them.
constexpr std::size_t kShownRows = 100;
// Below this modulus the period is also found by walking the pairs.
constexpr std::uint64_t kWalkLimit = 1'000'000;
// Periods up to this length show their residues.
constexpr std::uint64_t kShownResidues = 300;

// The inputs of one run as plain values, so the job needs no widget. calibrateRun fills one
// directly, without the range checks of the input readers, and has to keep to valid values itself.
struct Request
{
    std::size_t count;
    // Zero is allowed and takes a short path in addNumberSection. The window's limit of 10 000 000
    // fits an unsigned long even where that type has 32 bits.
    unsigned long index;
    std::uint64_t modulus;
};

// A time measured by QElapsedTimer; below a microsecond it says no more
// than the timer can tell.
QString elapsed(qint64 ns)
{
    return ns < 1000 ? QStringLiteral("менее %1").arg(frame::duration(1e-6)) : frame::duration(double(ns) / 1e9);
}

QString fibName(unsigned long long k)
{
    return "F(" + frame::thousands(static_cast<long long>(k)) + ")";
}

// Callers that set Cell::shortened compare the digit count with the same limit they use here, 60
// by default and 80 in the table of first numbers, so the two have to be changed together.
QString shortDigits(const std::string &digits, qsizetype keep = 60)
{
    return frame::shortDigits(QString::fromStdString(digits), keep);
}

// Computes F(n) twice, by fib::number and by GMP, and converts the first result to decimal once.
// That one string feeds the answer, the facts, the full number and the last row of the step table.
// The answer is set before the branch for n = 0, so run gets one in either case.
void addNumberSection(frame::Report &report, const Request &request,
                      const numtheory::Progress &progress, QString &answer)
{
    const unsigned long n = request.index;
    QElapsedTimer timer;
    timer.start();
    // The stretch of the bar from 0.15 to 0.2 is left for the GMP call, which takes no progress
    // object; check() is called before and after it instead.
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

    const QString name = fibName(n);
    answer = name + " = " + shortDigits(digits, 40);

    if (n == 0) {
        report.heading(name);
        report.paragraph(QStringLiteral("F(0) = 0 по определению — удваивать нечего."));
        return;
    }
    report.heading(name + " быстрым удвоением");
    QString facts = QStringLiteral("Число цифр: <b>%1</b>.")
                        .arg(frame::thousands(static_cast<long long>(digits.size())));
    // From 41 digits on, the first 20 and the last 20 cannot overlap.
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
                         .arg(elapsed(oursNs), elapsed(gmpNs), elapsed(decimalNs)));
    // On screen (the step player too) a long F(n) is shortened; the copy and
    // the saved text hold it whole.
    const QString whole = QString::fromStdString(digits);
    bool shortened = false;
    const QString shown = frame::forView(whole, &shortened);
    report.raw("<p style=\"font-family: monospace\">" + shown + "</p>" +
                   (shortened ? QStringLiteral("<p style=\"color:#666\">Здесь число показано "
                                               "сокращённо; «Копировать» и сохранение в текст "
                                               "дают его целиком.</p>")
                              : QString()),
               name + " = " + whole + "\n");

    // The steps follow the bits of n from the highest down. For n = 10, binary 1010, k runs
    // through 1, 2, 5, 10: a 0 bit doubles k, a 1 bit doubles it and adds one.
    const std::vector<fib::DoublingStep> steps = fib::doublingSteps(n);
    if (steps.empty())
        return;
    frame::TraceTable table({"Шаг", "Бит n", "Переход", "k", "F(k)"});
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const fib::DoublingStep &s = steps[i];
        const QString move = i == 0  ? QStringLiteral("начало: F(1) = 1, F(0) = 0")
                             : s.bit ? QStringLiteral("k → 2k + 1")
                                     : QStringLiteral("k → 2k");
        // F(k) whole for the files (GMP's mpz_fib_ui: all of them together
        // cost about as much as F(n) itself), shortened on the screen.
        std::string fk;
        // The last step reaches n itself, whose digits are already at hand, so the largest
        // conversion is not done again.
        if (s.index == n) {
            fk = digits;
        } else {
            mpz_class f;
            mpz_fib_ui(f.get_mpz_t(), s.index);
            fk = f.get_str();
            progress.check();
        }
        frame::Cell value(QString::fromStdString(fk), shortDigits(fk));
        value.shortened = fk.size() > 60;
        const QString k = frame::thousands(static_cast<long long>(s.index));
        const QString sentence =
            i == 0 ? QStringLiteral("Старший бит n равен 1: начинаем с k = 1, F(1) = 1, F(0) = 0.")
                   : QStringLiteral("Бит n = %1: k → %2 = %3; %4 = %5.")
                         .arg(s.bit)
                         .arg(s.bit ? QStringLiteral("2k + 1") : QStringLiteral("2k"), k,
                              fibName(s.index), value.html);
        table.addStepValues(sentence, {QString::number(i + 1), QString::number(s.bit), move, k, value});
    }
    report.paragraph(QStringLiteral("Шаги удвоения по битам n = %1 (двоичная запись %2):")
                         .arg(frame::thousands(static_cast<long long>(n)),
                              QString::number(qulonglong(n), 2)));
    report.table(table);
}

void addTableSection(frame::Report &report, const Request &request,
                     const numtheory::Progress &progress)
{
    const std::vector<mpz_class> numbers = fib::firstNumbers(request.count, progress);
    report.heading(request.count == 1 ? QStringLiteral("Число Фибоначчи F(1)")
                                      : "Числа Фибоначчи F(1) … " + fibName(request.count));
    // Every number whole in the copy and the files, the first rows on the screen.
    frame::TraceTable table({"k", "F(k)", "Цифр"});
    table.setScreenRows(qsizetype(kShownRows));
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const std::string digits = numbers[i].get_str();
        frame::Cell value(QString::fromLatin1(digits.data(), qsizetype(digits.size())),
                          shortDigits(digits, 80));
        value.shortened = digits.size() > 80;
        table.addValues({QString::number(i + 1), value, QString::number(digits.size())});
        // Checking once in 512 rows keeps the calls rare, yet a table of 10 000 rows still makes
        // 20 of them.
        if (i % 512 == 0)
            progress.check();
    }
    report.table(table);
    if (numbers.size() > kShownRows)
        report.paragraph(frame::count("Кнопка «Копировать» копирует все %n чисел целиком.",
                                      static_cast<long long>(numbers.size())));
}

// Words the bound that p mod 5 puts on π(p). It names a multiple of the period, not the period
// itself: 29 mod 5 = 4, and π(29) = 14 divides 28; 7 mod 5 = 2, and π(7) = 16 divides 2 · 8 = 16.
QString primeRule(const fib::PrimePowerPeriod &part)
{
    const std::uint64_t p = part.prime;
    if (p == 2)
        return QStringLiteral("π(2) = 3");
    // 5 has to be caught here: its residue is 0, so it would fall through to the last return and
    // be given 2 · 6 = 12, which 20 does not divide.
    if (p == 5)
        return QStringLiteral("π(5) = 20");
    const std::uint64_t r = p % 5;
    if (r == 1 || r == 4)
        return QStringLiteral("p ≡ ±1 (mod 5): π(p) делит p − 1 = %1")
            .arg(frame::thousands(static_cast<long long>(p - 1)));
    return QStringLiteral("p ≡ ±2 (mod 5): π(p) делит 2(p + 1) = %1")
        .arg(frame::thousands(static_cast<long long>(2 * (p + 1))));
}

// Shows how the period is put together from the prime powers in m. For m = 12 the parts are 2²
// with period 6 and 3 with period 8, so π(12) = 24, their least common multiple. fib::pisanoPeriod
// does the computing; this function explains its parts and, for small m, compares the result with
// a direct walk.
void addPisanoSection(frame::Report &report, const Request &request,
                      const numtheory::Progress &progress, QString &answer)
{
    const std::uint64_t m = request.modulus;
    const fib::Pisano pisano = fib::pisanoPeriod(m, progress);
    auto big = [](std::uint64_t x) { return frame::thousands(static_cast<long long>(x)); };
    answer = QStringLiteral("π(%1) = %2").arg(big(m), big(pisano.period));

    report.heading(QStringLiteral("Период Пизано π(%1)").arg(big(m)));
    // 1 has no prime factors, so there would be nothing to put in the table or under the НОК.
    if (m == 1) {
        report.paragraph(QStringLiteral("По модулю 1 все остатки равны нулю, так что π(1) = 1."));
        return;
    }
    QStringList factors;
    QStringList periods;
    frame::TraceTable table({"p" + frame::sup("k"), "Правило для π(p)", "π(p)",
                             "π(p" + frame::sup("k") + ")"});
    for (const fib::PrimePowerPeriod &part : pisano.parts) {
        const QString power = frame::power(big(part.prime), part.exponent);
        factors << power;
        periods << big(part.period);
        table.addRow({power, primeRule(part), big(part.primePeriod), big(part.period)});
    }
    report.paragraph(QStringLiteral("Разложение: m = %1.").arg(factors.join(" · ")));
    report.table(table);
    // Wall's check for each prime that m holds more than once.
    for (const fib::PrimePowerPeriod &part : pisano.parts) {
        if (part.exponent < 2)
            continue;
        const QString p = big(part.prime);
        const QString square = frame::power(p, 2);
        const QString pi = big(part.primePeriod);
        const QString power = frame::power(p, part.exponent);
        // The factor is p to the power of exponent − 1. With π(3) = 8, the period of 9 is 3 · 8 =
        // 24 and that of 27 is 9 · 8 = 72. Exponent 2 has its own text so that no power of 1 is
        // printed.
        const QString rule = part.exponent == 2
                                 ? QStringLiteral("π(%1) = %2·π(%2)").arg(power, p)
                                 : QStringLiteral("π(%1) = %2·π(%3)")
                                       .arg(power, frame::power(p, part.exponent - 1), p);
        // The product fits: the exponent is at least 2 here, so p² divides m and is no larger than
        // it.
        const QString modulus = big(part.prime * part.prime);
        QString text = QStringLiteral("Для p = %1 проверено: ").arg(p);
        // A stable of 1 means the period already changes at p². π(p²) equals π(p) only if F(π(p))
        // is 0 and the next number is 1 modulo p², so one failing residue settles it. For p = 3,
        // F(8) = 21 and 21 mod 9 = 3, not 0.
        if (part.stable == 1) {
            text += part.squareResidue != 0
                        ? QStringLiteral("F(%1) mod %2 = %3 ≠ 0")
                              .arg(pi, modulus, big(part.squareResidue))
                        : QStringLiteral("F(%1) mod %2 = 0, но F(%1 + 1) mod %2 = %3 ≠ 1")
                              .arg(pi, modulus, big(part.squareNextResidue));
            text += QStringLiteral(", поэтому π(%1) ≠ π(%2) и %3 = %4.")
                        .arg(square, p, rule, big(part.period));
        } else {
            // π(p²) = π(p): no such prime is known; Wall's theorem still gives the period.
            text += QStringLiteral("F(%1) mod %2 = 0 и F(%1 + 1) mod %2 = 1, то есть π(%3) = π(%4) — "
                                   "первое такое простое! По теореме Уолла π(%5) = %6·π(%4), где "
                                   "t = %7 — наибольшее t с π(p<sup>t</sup>) = π(p): π(%5) = %8.")
                        .arg(pi, modulus, square, p, power)
                        .arg(frame::power(p, part.exponent - part.stable))
                        .arg(QString::number(part.stable), big(part.period));
        }
        report.paragraph(text);
    }
    if (pisano.parts.size() == 1)
        report.paragraph(QStringLiteral("π(m) = π(%1) = <b>%2</b>.")
                             .arg(factors.front(), big(pisano.period)));
    else
        report.paragraph(QStringLiteral("π(m) = НОК(%1) = <b>%2</b>.")
                             .arg(periods.join(", "), big(pisano.period)));
    // A Pisano period never exceeds 6m, so at this limit the walk ends within six million steps.
    if (m <= kWalkLimit) {
        const std::uint64_t walk = fib::pisanoPeriodByWalk(m, progress);
        report.paragraph(walk == pisano.period
                             ? "Проверка прямым обходом пар (F(k), F(k + 1)) mod m: пара (0, 1) "
                                   "вернулась " +
                                   frame::count("через %n шагов.", static_cast<long long>(walk))
                             : QStringLiteral("<span style=\"color:#b00\">Прямой обход даёт "
                                              "%1.</span>")
                                   .arg(big(walk)));
    }
    if (pisano.period <= kShownResidues) {
        // Two more than the period, so the row ends with the 0 and 1 that open the next one. For m
        // = 2 the period is 3 and the row is 0, 1, 1, 0, 1, with the last two in bold.
        const std::vector<std::uint64_t> r = fib::residues(m, pisano.period + 2);
        QStringList cells;
        for (std::size_t i = 0; i < r.size(); ++i)
            cells << (i >= pisano.period ? "<b>" + QString::number(r[i]) + "</b>"
                                         : QString::number(r[i]));
        report.paragraph(QStringLiteral("Остатки F(0), F(1), …, F(%1) по модулю %2 (жирным — "
                                        "начало нового периода):<br>%3")
                             .arg(pisano.period + 1)
                             .arg(big(m), cells.join(", ")));
    }
}

// calibrateRun calls this too, so its times cover whole runs with the report building, not the
// arithmetic alone.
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

// The order of the two terms matters: calibrateRun reads terms[0] as the number and terms[1] as
// the table. For index 100 000 there are 69 400 bits, log₂ of that is about 16.08, and the work
// comes to about 18 million.
frame::CostQuery example9::runCost(std::size_t count, unsigned long index)
{
    // F(n) has about 0.694·n bits; doubling and GMP's check are a few
    // products of that size, the decimal digits divide and conquer on it.
    const double bits = std::max(0.694 * double(index), 64.0);
    const double lb = std::log2(bits);
    frame::CostQuery query;
    query.terms << frame::CostTerm{"9/number", bits * lb * lb}
                << frame::CostTerm{"9/table", std::max(double(count), 100.0) * std::max(double(count), 100.0)};
    return query;
}

// Times the real job for one term after another, holding the other input at 1 and the modulus at 2
// so that the section in question dominates. Each sample pairs the work as runCost counts it with
// the seconds measured. A key other than "9/number" is taken as the table.
QList<std::pair<QString, frame::CostSample>> example9::calibrateRun(const frame::CostQuery &query)
{
    QList<std::pair<QString, frame::CostSample>> out;
    for (const frame::CostTerm &term : query.terms) {
        const bool number = term.key == "9/number";
        // The size grows until a run takes 40 ms (F(n) fourfold from 10⁵,
        // the table doubling from 500); the last two sizes are kept.
        QList<frame::CostSample> samples;
        for (unsigned long size = number ? 100'000 : 500;; size *= number ? 4 : 2) {
            const Request request{number ? 1 : std::size_t(size), number ? size : 1, 2};
            const auto start = std::chrono::steady_clock::now();
            run(request, {});
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
            const frame::CostQuery at = runCost(request.count, request.index);
            samples.append({at.terms[number ? 0 : 1].work, spent.count()});
            // The test follows the append, so there is at least one sample even when the first run
            // is slow. For the table, which doubles, the halved maximum keeps the next size below
            // kMaxTable.
            if (spent.count() > 0.04 || size >= (number ? fib::kMaxIndex / 2 : fib::kMaxTable / 2))
                break;
        }
        // With a single sample the start would be −1, hence the clamp to 0.
        for (const frame::CostSample &s : samples.mid(std::max<qsizetype>(0, samples.size() - 2)))
            out.append({term.key, s});
    }
    return out;
}

frame::ExampleWindow *example9::makeWindow(QWidget *parent)
{
    auto *window =
        new frame::ExampleWindow("Генерация последовательности Фибоначчи", kExplanation, parent);
    // The lambdas below hold this plain pointer, so they must not be called once the widget is
    // gone.
    auto *inputs = new FibonacciInputs;
    window->setInputs(inputs);
    window->setMemoryModel(frame::countModel(inputs->indexEdit(), 8, QStringLiteral("F(n) для этого n"),
                                             QStringLiteral("номера n до %1")));
    window->setPrepare([inputs] {
        // A braced list is evaluated from left to right, so the inputs are read in the order
        // count, index, modulus. The job captures the Request by value because it runs on a worker
        // thread, where widgets must not be touched.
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
    window->setCostModel(frame::CostModel{
        [inputs]() -> std::optional<frame::CostQuery> {
            const std::uint64_t count = frame::quietUnsigned(inputs->countEdit(), 1, 10'000);
            const std::uint64_t index = frame::quietUnsigned(inputs->indexEdit(), 1, 10'000'000);
            // A 0 from quietUnsigned counts as no usable value. Index 0 is a valid input all the
            // same, so it is recognised by its text; runCost then gives it the smallest work. The
            // modulus has no part in the estimate.
            if (count == 0 || (index == 0 && inputs->indexEdit()->text().trimmed() != "0"))
                return std::nullopt;
            return runCost(std::size_t(count), static_cast<unsigned long>(index));
        },
        calibrateRun});
    return window;
}
