#include "sievewindow.h"

#include "parse.h"
#include "report.h"
#include "numtheory/sieve.h"
#include "sievegridpanel.h"
#include "sieveinputs.h"

#include <QPointer>

#include <cmath>
#include <memory>

namespace {

const char *const kGridExplanation =
    "<p><b>Решето Эратосфена</b> находит все простые числа до N, не деля ни одного числа. "
    "Выписываем 2, 3, …, N; первое невычеркнутое число p простое, и мы вычёркиваем его "
    "кратные. Начинать можно с p², потому что меньшие кратные k·p при k &lt; p уже "
    "вычеркнуты как кратные простого делителя k. Поэтому просеивать нужно только простыми</p>"
    "<p align=\"center\">p ≤ √N,</p>"
    "<p>а всё, что осталось после них, — простые числа. Следите, как каждое составное число "
    "вычёркивается впервые своим наименьшим простым делителем и как всё невычеркнутое левее "
    "p² уже окончательно простое.</p>";

const char *const kCountExplanation =
    "<p>Чтобы сосчитать простые числа до 10¹², решето делят на <b>сегменты</b> размером с кэш "
    "процессора: в каждом вычёркивают кратные всех простых p ≤ √N, продолжая с того места, "
    "где остановились в предыдущем. Хранятся только числа, взаимно простые с 30, — восемь из "
    "каждых тридцати, по биту на число, так что сегмент в 32 КиБ покрывает почти миллион "
    "чисел; кратные 7, 11, …, 83 накладываются готовыми шаблонами, а сегменты делятся между "
    "всеми ядрами. Работа растёт почти линейно, память — как корень:</p>"
    "<p align=\"center\">время ~ N · ln ln N,&nbsp;&nbsp; память ~ √N.</p>"
    "<p>Сравните π(N) с оценкой N / ln N из теоремы о распределении простых чисел: их "
    "отношение медленно приближается к 1.</p>";

// π(10^k) from the published table, k = 1 … 12.
constexpr std::uint64_t kPublishedPi[] = {
    4, 25, 168, 1229, 9592, 78498, 664579, 5761455, 50847534, 455052511, 4118054813, 37607912018};

// k when n = 10^k, otherwise 0.
int powerOfTen(std::uint64_t n)
{
    int k = 0;
    for (; n >= 10 && n % 10 == 0; n /= 10)
        ++k;
    return n == 1 ? k : 0;
}

frame::Result gridResult(const numtheory::SieveGrid &grid)
{
    frame::Report report;
    const auto primes = std::count(grid.isPrime.begin(), grid.isPrime.end(), true);
    report.answer(QStringLiteral("π(%1) = %2: до %1 %3.")
                      .arg(frame::grouped(grid.limit))
                      .arg(primes)
                      .arg(frame::plural(std::uint64_t(primes), "простое число", "простых числа",
                                         "простых чисел")));

    QStringList list;
    for (std::uint32_t i = 2; i <= grid.limit; ++i)
        if (grid.isPrime[i])
            list << QString::number(i);
    report.heading(QStringLiteral("Простые числа до %1").arg(frame::grouped(grid.limit)));
    report.paragraph(list.join(", ") + ".");

    report.heading(QStringLiteral("Проходы решета"));
    frame::TraceTable table({"Простое p", "Начинаем с p²", "Вычеркнуто кратных", "Из них впервые",
                             "Осталось невычеркнутых"});
    std::size_t standing = grid.limit - 1;
    for (const numtheory::SievePass &pass : grid.passes) {
        const auto first = std::size_t(std::count_if(pass.crossings.begin(), pass.crossings.end(),
                                                     [](const auto &c) { return c.first; }));
        standing -= first;
        table.addRow({QString::number(pass.prime), QString::number(pass.prime * pass.prime),
                      QString::number(pass.crossings.size()), QString::number(first),
                      QString::number(standing)});
    }
    report.table(table);
    std::size_t all = 0;
    std::size_t again = 0;
    for (const auto &pass : grid.passes)
        for (const auto &c : pass.crossings) {
            ++all;
            again += c.first ? 0 : 1;
        }
    std::uint32_t next = grid.passes.empty() ? 2 : grid.passes.back().prime + 1;
    while (next <= grid.limit && !grid.isPrime[next])
        ++next;
    report.paragraph(QStringLiteral("Следующее простое %1 больше √%2 ≈ %3: его квадрат %4 больше "
                                    "%2, и вычёркивать больше нечего. Всего %5, из них %6 "
                                    "(число уже было вычеркнуто меньшим простым делителем).")
                         .arg(next)
                         .arg(frame::grouped(grid.limit))
                         .arg(frame::decimal(std::sqrt(double(grid.limit)), 2))
                         .arg(frame::grouped(std::uint64_t(next) * next))
                         .arg(frame::withCount(all, "вычёркивание", "вычёркивания", "вычёркиваний"))
                         .arg(frame::withCount(again, "повторное", "повторных", "повторных")));
    return report.result();
}

frame::Result countResult(std::uint64_t n, std::uint64_t count,
                          const std::vector<std::uint64_t> &last, unsigned threads, double estimate)
{
    frame::Report report;
    report.answer(QStringLiteral("π(%1) = %2").arg(frame::grouped(n), frame::grouped(count)));

    if (const int k = powerOfTen(n); k >= 1 && k <= 12) {
        const bool same = kPublishedPi[k - 1] == count;
        report.paragraph(same ? QStringLiteral("Проверка: совпадает с опубликованным значением "
                                               "π(10<sup>%1</sup>) = %2.")
                                    .arg(k)
                                    .arg(frame::grouped(kPublishedPi[k - 1]))
                              : QStringLiteral("<span style=\"color:#b00\"><b>Не совпадает</b> "
                                               "с опубликованным π(10<sup>%1</sup>) = %2.</span>")
                                    .arg(k)
                                    .arg(frame::grouped(kPublishedPi[k - 1])));
    }

    const double estimate0 = double(n) / std::log(double(n));
    report.paragraph(QStringLiteral("Оценка N / ln N = %1; π(N) больше неё в %2 раза.")
                         .arg(frame::grouped(std::uint64_t(std::llround(estimate0))),
                              frame::decimal(double(count) / estimate0, 4)));

    report.heading(QStringLiteral("Последние простые, не большие %1").arg(frame::grouped(n)));
    frame::TraceTable table({"Простое", "Расстояние до предыдущего простого"});
    for (std::size_t i = 0; i < last.size(); ++i)
        table.addRow({frame::grouped(last[i]),
                      i == 0 ? QStringLiteral("—") : QString::number(last[i] - last[i - 1])});
    report.table(table);

    report.paragraph(QStringLiteral("Решето: сегменты по %1 байт (%2 чисел), %3; перед запуском "
                                    "ожидалось %4.")
                         .arg(frame::grouped(numtheory::kSieveSegmentBytes),
                              frame::grouped(std::uint64_t(numtheory::kSieveSegmentBytes) * 30),
                              frame::withCount(threads, "поток", "потока", "потоков"),
                              aboutSeconds(estimate)));
    return report.result();
}

} // namespace

frame::ExampleWindow *example7::makeWindow(QWidget *parent)
{
    auto *window =
        new frame::ExampleWindow(QStringLiteral("Решето Эратосфена"), kGridExplanation, parent);
    auto *inputs = new SieveInputs;
    auto *panel = new SieveGridPanel;
    panel->setObjectName("sieveGridPanel");
    window->setInputs(inputs);
    window->addResultWidget(panel, 1);
    QObject::connect(window, &frame::ExampleWindow::resultCleared, panel, &SieveGridPanel::clear);

    QObject::connect(inputs, &SieveInputs::modeChanged, window, [window, panel](auto mode) {
        const bool grid = mode == SieveInputs::Mode::Grid;
        window->setExplanation(grid ? kGridExplanation : kCountExplanation);
        panel->setVisible(grid);
    });

    QPointer<SieveGridPanel> guardedPanel(panel);
    window->setPrepare([inputs, guardedPanel]() -> frame::Job {
        if (inputs->mode() == SieveInputs::Mode::Grid) {
            const auto n = std::uint32_t(frame::readUnsigned(
                inputs->nEdit(), "N", 2, kGridLimit,
                QStringLiteral("Для больших N выберите режим «Подсчёт π(N)».")));
            return [n, guardedPanel](const numtheory::Progress &progress) {
                auto grid = std::make_shared<numtheory::SieveGrid>(numtheory::sieveGrid(n));
                progress.check();
                frame::Result result = gridResult(*grid);
                result.apply = [grid, guardedPanel] {
                    if (guardedPanel)
                        guardedPanel->setGrid(std::move(*grid));
                };
                return result;
            };
        }
        const std::uint64_t n = frame::readUnsigned(
            inputs->nEdit(), "N", 2, kCountLimit,
            QStringLiteral("Больше 10¹² решето считало бы дольше, чем стоит ждать за экраном."));
        const auto threads = unsigned(frame::readUnsigned(inputs->threadsEdit(), "Потоков", 1, 256));
        const auto wanted =
            std::size_t(frame::readUnsigned(inputs->lastEdit(), "Последних простых", 1, 1000));
        const double estimate = numtheory::primePiSecondsEstimate(n, threads);
        return [n, threads, wanted, estimate](const numtheory::Progress &progress) {
            const std::uint64_t count = numtheory::primePi(n, threads, progress);
            const std::vector<std::uint64_t> last = numtheory::lastPrimes(n, wanted);
            return countResult(n, count, last, threads, estimate);
        };
    });
    window->setRandomFill([inputs] { inputs->fillRandom(); });
    return window;
}
