// Tests of the GCD race example: its window with the default settings (the
// tables, the chart, a progress bar that moves while the window keeps
// working) and a tiny step limit.
#include "gcdchart.h"
#include "gcdwindow.h"
#include "report.h"
#include "windowtest.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QFile>
#include <QImage>

#include <memory>

using frame::ExampleWindow;

class TestExample3 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultRaceFillsTableAndChart();
    void tinyStepLimitMakesSubtractionGiveUp();

private:
    template <class T> T *child(const char *name);
    ExampleWindow::Status run(QWidget *where);

    std::unique_ptr<ExampleWindow> m_window;
    QTemporaryDir m_dir;
};

void TestExample3::init()
{
    m_window.reset(windowtest::open(example3::makeWindow(nullptr)));
    QVERIFY(m_window);
}

void TestExample3::cleanup()
{
    m_window.reset();
}

template <class T> T *TestExample3::child(const char *name)
{
    return windowtest::child<T>(m_window.get(), name);
}

ExampleWindow::Status TestExample3::run(QWidget *where)
{
    return windowtest::pressEnter(*m_window, where, 120000);
}

void TestExample3::defaultRaceFillsTableAndChart()
{
    QCOMPARE(m_window->windowTitle(),
             QString("Сравнение быстродействия алгоритмов нахождения НОД"));
    auto *chart = child<GcdChart>("gcdChart");
    QVERIFY(!chart->isVisible());

    QSignalSpy finished(m_window.get(), &ExampleWindow::runFinished);
    QTest::keyClick(child<QComboBox>("maxBitsCombo"), Qt::Key_Return);
    QVERIFY(m_window->isRunning());
    // The window keeps handling events: the progress bar moves on.
    auto *bar = child<QProgressBar>("progressBar");
    int seen = bar->value(), moves = 0;
    while (finished.isEmpty()) {
        QTest::qWait(100);
        if (finished.isEmpty() && bar->value() != seen) {
            seen = bar->value();
            ++moves;
        }
    }
    QCOMPARE(m_window->status(), ExampleWindow::Status::Done);
    QVERIFY2(moves >= 3, qPrintable(QString("the progress bar moved %1 times").arg(moves)));

    const QString text = m_window->resultText();
    QVERIFY2(text.contains("быстрее всех наших"), qPrintable(text.left(300)));
    // The statements of the explanation and the trace hold as written.
    QVERIFY(!text.contains("Все неполные частные равны 1,"));
    QVERIFY(text.contains("кроме последнего (оно равно 2)"));
    const QString explanation = child<QLabel>("explanationLabel")->text();
    QVERIFY(!explanation.contains("Все четыре алгоритма держатся"));
    QVERIFY(explanation.contains("НОД(|a − b|, min(a, b))"));
    QVERIFY(explanation.contains("кроме последнего (оно равно 2)"));
    QVERIFY(text.contains("Медианы по 5 парам на каждый размер."));
    QVERIFY(text.contains("Вычитание останавливается после 100000 шагов."));
    QVERIFY(text.contains("Все найденные НОД совпадают с mpz_gcd"));
    QVERIFY(text.contains("Случайные пары"));
    QVERIFY(text.contains("Соседние числа Фибоначчи"));
    for (const char *name :
         {"Евклид, деление", "Евклид, вычитание", "Бинарный (Стейн)", "Лемер", "GMP, mpz_gcd"})
        QVERIFY2(text.contains(name), name);
    // One table line per size from 64 to 32 768 bits, in each table.
    for (const char *bits : {"\n64\t", "\n32768\t"})
        QVERIFY2(text.contains(bits), bits);
    // F(47 200), F(47 199) of 32 768 bits: Lamé's worst case, 47 198 divisions,
    // each a value of its own in the cells of a tab-separated row.
    QVERIFY2(text.contains("\n47199\t32768\t47198\t47198\t"), qPrintable(text.right(600)));

    QVERIFY(chart->isVisible());
    const auto series = chart->chart().series;
    QCOMPARE(series.size(), 10);
    // A point for every size; subtraction loses those where it gave up on
    // some pair (random pairs from 8 192 bits on need more than 100 000 steps).
    // Each point's spread holds its median.
    int legend = 0;
    for (const frame::ChartSeries &s : series) {
        const auto points = s.points.size();
        if (s.name == "Евклид, вычитание")
            QVERIFY2(points >= 5 && points <= 10, qPrintable(QString::number(points)));
        else
            QVERIFY2(points == 10, qPrintable(s.name + ": " + QString::number(points)));
        for (const frame::ChartPoint &p : s.points)
            QVERIFY2(p.low <= p.y && p.y <= p.high && p.low > 0, qPrintable(s.name));
        legend += s.inLegend;
    }
    QCOMPARE(legend, 5);
    // Drawn at the window's size, and again at the new size after a resize.
    QVERIFY(chart->width() > 300 && chart->height() >= 200);
    const QSize before = chart->size();
    m_window->resize(m_window->width() + 120, m_window->height() + 80);
    QTest::qWait(50);
    QVERIFY2(chart->width() > before.width(), qPrintable(QString::number(chart->width())));
    const QImage drawn = chart->grab().toImage();
    QCOMPARE(drawn.size(), chart->size() * drawn.devicePixelRatio());

    // The saved page holds the chart as an image, the plain text names it.
    QVERIFY(m_window->saveTo(m_dir.filePath("race.html")).isEmpty());
    QFile page(m_dir.filePath("race.html"));
    QVERIFY(page.open(QIODevice::ReadOnly));
    QVERIFY(page.readAll().contains("<img src=\"data:image/png;base64,"));
}


void TestExample3::tinyStepLimitMakesSubtractionGiveUp()
{
    child<QComboBox>("maxBitsCombo")->setCurrentIndex(0); // up to 2048 bits
    windowtest::type(child<QLineEdit>("pairsEdit"), "2");
    windowtest::type(child<QLineEdit>("limitEdit"), "10");
    QCOMPARE(run(child<QLineEdit>("limitEdit")), ExampleWindow::Status::Done);
    const QString text = m_window->resultText();
    // Where it gave up it did not finish: no count or time is shown as if it had.
    QVERIFY2(text.contains("сдалось после 10 шагов"), qPrintable(text));
    QVERIFY(text.contains("Вычитание останавливается после 10 шагов."));
    QVERIFY(text.contains("Пар, где вычитание сдалось"));
    QVERIFY(text.contains("\t≥ 10\t"));
    QVERIFY(!text.contains("сдалось на"));
    QVERIFY(text.contains("Все найденные НОД совпадают с mpz_gcd"));
    // The chart leaves out the points where subtraction gave up.
    for (const frame::ChartSeries &s : child<GcdChart>("gcdChart")->chart().series)
        if (s.name == "Евклид, вычитание")
            QVERIFY(s.points.size() < 6);
}


QTEST_MAIN(TestExample3)
#include "tst_example_3.moc"
