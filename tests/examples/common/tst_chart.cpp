// Tests of the chart painter: the axis scale (when it is logarithmic, its
// round ends, its ticks, a mapping that keeps the order of values), the
// tick labels in Russian number format, the layout at sizes from a small
// window to a page (everything inside, no two labels on each other), the
// drawn image (every series' colour, solid and dashed), and the chart as a
// figure of a trace document: a PNG image in the HTML page, vector drawing
// with its labels as text in the PDF, every word inside the page's margins,
// and text in the SVG where there is one.
#include "chart.h"
#include "numerals.h"
#include "readback.h"
#include "tracedoc.h"
#include "tracesaving.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>

using frame::AxisScale;
using frame::AxisUnit;

Q_DECLARE_METATYPE(AxisUnit)

namespace {

const QString kGroup(QChar(frame::kGroupSpace));

// A race-like chart: three series over 64 … 32 768 bits, times from about
// 100 ns to 50 ms, each point with a spread; the second one dashed.
frame::Chart raceChart()
{
    frame::Chart chart;
    chart.title = "Медианное время";
    chart.x = {"бит", AxisUnit::Number};
    chart.y = {"время", AxisUnit::Seconds};
    chart.lineNotes = {"случайные пары", "числа Фибоначчи"};
    const QColor colors[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xd6, 0x27, 0x28), QColor(0x2c, 0xa0, 0x2c)};
    for (int i = 0; i < 3; ++i) {
        frame::ChartSeries s{QString("ряд %1").arg(i + 1), colors[i], i == 1, true, {}};
        for (double bits = 64; bits <= 32768; bits *= 2) {
            const double t = 1e-7 * std::pow(bits / 64, 1 + 0.5 * i);
            s.points << frame::ChartPoint{bits, t, t * 0.8, t * 1.3};
        }
        chart.series << s;
    }
    return chart;
}

bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) < 40;
}

int pixelsOf(const QImage &image, const QColor &color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += near(image.pixelColor(x, y), color);
    return n;
}

} // namespace

class ChartTest : public QObject
{
    Q_OBJECT

private slots:
    void scaleFitsData_data();
    void scaleFitsData();
    void mappingKeepsOrder_data();
    void mappingKeepsOrder();
    void ticks_data();
    void ticks();
    void labelsInRussianFormat_data();
    void labelsInRussianFormat();
    void layoutFits_data();
    void layoutFits();
    void imageShowsEverySeries();
    void figureInDocument();
};

void ChartTest::scaleFitsData_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<bool>("log");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::newRow("bits 64…32768") << 64.0 << 32768.0 << true << 50.0 << 50000.0;
    QTest::newRow("times 120 ns…34 ms") << 1.2e-7 << 3.4e-2 << true << 1e-7 << 5e-2;
    QTest::newRow("exactly a decade") << 1.0 << 10.0 << true << 1.0 << 10.0;
    QTest::newRow("less than a decade") << 3.0 << 7.0 << false << 3.0 << 7.0;
    QTest::newRow("from zero") << 0.0 << 93.0 << false << 0.0 << 100.0;
    QTest::newRow("negative") << -4.0 << 16.0 << false << -5.0 << 20.0;
    QTest::newRow("one value") << 5.0 << 5.0 << false << 2.0 << 10.0;
    QTest::newRow("no data") << qInf() << -qInf() << false << 0.0 << 1.0;
}

void ChartTest::scaleFitsData()
{
    QFETCH(double, min);
    QFETCH(double, max);
    const AxisScale s = frame::axisScale(min, max);
    QTEST(s.log, "log");
    QFETCH(double, low);
    QFETCH(double, high);
    QVERIFY2(qFuzzyCompare(s.low + 1, low + 1), qPrintable(QString::number(s.low)));
    QVERIFY2(qFuzzyCompare(s.high, high), qPrintable(QString::number(s.high)));
    if (std::isfinite(min))
        QVERIFY(s.low <= min && max <= s.high);
}

void ChartTest::mappingKeepsOrder_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<bool>("log");
    QTest::newRow("log, seven decades") << 1e-7 << 1.0 << true;
    QTest::newRow("log, bits") << 50.0 << 50000.0 << true;
    QTest::newRow("linear") << -5.0 << 20.0 << false;
}

void ChartTest::mappingKeepsOrder()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(bool, log);
    const AxisScale s{low, high, log};
    QCOMPARE(s.fraction(low) + 1, 1.0);
    QCOMPARE(s.fraction(high), 1.0);
    // Strictly increasing over 200 values spread over the axis.
    double previous = -1;
    for (int i = 0; i <= 200; ++i) {
        const double v = log ? low * std::pow(high / low, i / 200.0) : low + (high - low) * i / 200.0;
        const double f = s.fraction(v);
        QVERIFY2(f > previous, qPrintable(QString("%1 at %2").arg(f).arg(v)));
        previous = f;
    }
    // The middle of the axis: the geometric mean on a log axis, the mean on a
    // linear one; on a log axis equal ratios are equal distances.
    QCOMPARE(s.fraction(log ? std::sqrt(low * high) : (low + high) / 2), 0.5);
    if (log)
        QCOMPARE(s.fraction(low * 10) - s.fraction(low), s.fraction(low * 100) - s.fraction(low * 10));
}

void ChartTest::ticks_data()
{
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    QTest::addColumn<bool>("log");
    QTest::addColumn<QList<double>>("ticks");
    QTest::newRow("log, three decades") << 50.0 << 50000.0 << true << QList<double>{100, 1000, 10000};
    QTest::newRow("log, under two decades")
        << 2.0 << 50.0 << true << QList<double>{2, 5, 10, 20, 50};
    QTest::newRow("log, small times") << 1e-7 << 1e-4 << true << QList<double>{1e-7, 1e-6, 1e-5, 1e-4};
    QTest::newRow("linear") << 0.0 << 100.0 << false << QList<double>{0, 20, 40, 60, 80, 100};
    QTest::newRow("linear through zero") << -5.0 << 20.0 << false << QList<double>{-5, 0, 5, 10, 15, 20};
}

void ChartTest::ticks()
{
    QFETCH(double, low);
    QFETCH(double, high);
    QFETCH(bool, log);
    QFETCH(QList<double>, ticks);
    const QList<double> got = AxisScale{low, high, log}.ticks();
    QCOMPARE(got.size(), ticks.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        QVERIFY2(std::abs(got[i] - ticks[i]) <= 1e-9 * std::abs(ticks[i]),
                 qPrintable(QString("%1 for %2").arg(got[i]).arg(ticks[i])));
}

void ChartTest::labelsInRussianFormat_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<AxisUnit>("unit");
    QTest::addColumn<QString>("label");
    QTest::newRow("64") << 64.0 << AxisUnit::Number << "64";
    QTest::newRow("1 000") << 1000.0 << AxisUnit::Number << "1" + kGroup + "000";
    QTest::newRow("32 768") << 32768.0 << AxisUnit::Number << "32" + kGroup + "768";
    QTest::newRow("0,25") << 0.25 << AxisUnit::Number << "0,25";
    QTest::newRow("0,001") << 0.001 << AxisUnit::Number << "0,001";
    QTest::newRow("0") << 0.0 << AxisUnit::Number << "0";
    QTest::newRow("−4") << -4.0 << AxisUnit::Number << "\u22124";
    QTest::newRow("100 ns") << 1e-7 << AxisUnit::Seconds << "100\u00A0нс";
    QTest::newRow("1 µs") << 1e-6 << AxisUnit::Seconds << "1\u00A0мкс";
    QTest::newRow("10 µs") << 1e-5 << AxisUnit::Seconds << "10\u00A0мкс";
    QTest::newRow("1,5 ms") << 1.5e-3 << AxisUnit::Seconds << "1,5\u00A0мс";
    QTest::newRow("2 s") << 2.0 << AxisUnit::Seconds << "2\u00A0с";
}

void ChartTest::labelsInRussianFormat()
{
    QFETCH(double, value);
    QFETCH(AxisUnit, unit);
    QTEST(frame::tickLabel(value, unit), "label");
}

void ChartTest::layoutFits_data()
{
    QTest::addColumn<QSize>("size");
    QTest::newRow("small window") << QSize(320, 200);
    QTest::newRow("window") << QSize(760, 300);
    QTest::newRow("page") << QSize(640, 400);
    QTest::newRow("large") << QSize(1600, 1000);
}

void ChartTest::layoutFits()
{
    QFETCH(QSize, size);
    const QRectF rect(QPointF(10, 20), QSizeF(size));
    const frame::ChartLayout l = frame::layoutChart(raceChart(), rect, QFont());
    QVERIFY(rect.contains(l.plot));
    QVERIFY(l.plot.width() > size.width() / 3.0 && l.plot.height() > size.height() / 4.0);
    QVERIFY(l.xScale.log && l.yScale.log);
    for (const QList<frame::ChartTick> *ticks : {&l.xTicks, &l.yTicks}) {
        int shown = 0;
        QRectF previous;
        for (const frame::ChartTick &t : *ticks) {
            if (t.labelRect.isEmpty())
                continue;
            ++shown;
            QVERIFY2(rect.contains(t.labelRect), qPrintable(t.label));
            QVERIFY2(!l.plot.intersects(t.labelRect), qPrintable(t.label));
            QVERIFY2(previous.isNull() || !previous.intersects(t.labelRect), qPrintable(t.label));
            previous = t.labelRect;
        }
        QVERIFY2(shown >= 2, qPrintable(QString::number(shown)));
    }
    // Ticks in order along their axis, inside the plot.
    for (qsizetype i = 1; i < l.xTicks.size(); ++i)
        QVERIFY(l.xTicks[i].position > l.xTicks[i - 1].position);
    for (qsizetype i = 1; i < l.yTicks.size(); ++i)
        QVERIFY(l.yTicks[i].position < l.yTicks[i - 1].position);
    // The legend: three series and two notes, inside, off the plot, apart.
    QCOMPARE(l.legend.size(), 5);
    for (qsizetype i = 0; i < l.legend.size(); ++i) {
        QVERIFY2(rect.contains(l.legend[i].rect), qPrintable(l.legend[i].text));
        QVERIFY2(!l.plot.intersects(l.legend[i].rect), qPrintable(l.legend[i].text));
        for (qsizetype j = 0; j < i; ++j)
            QVERIFY(!l.legend[i].rect.intersects(l.legend[j].rect));
    }
    QVERIFY(rect.contains(l.titleRect) && !l.titleRect.intersects(l.plot));
}

void ChartTest::imageShowsEverySeries()
{
    const frame::Chart chart = raceChart();
    const frame::Figure figure{[chart](QPainter &p, const QRectF &r) { frame::paintChart(p, r, chart); },
                               {640, 400}};
    // A PNG at a chosen size and scale.
    const QImage image = frame::figureImage(figure, {500, 300}, 2);
    QCOMPARE(image.size(), QSize(1000, 600));
    for (const frame::ChartSeries &s : chart.series)
        QVERIFY2(pixelsOf(image, s.color) > 300, qPrintable(s.name));
    // Drawn inside its plot only: no colour of a series in the margin below
    // the x labels' row, beside the legend's samples.
    const frame::ChartLayout l = frame::layoutChart(chart, QRectF(0, 0, 500, 300), QFont());
    const QImage below = image.copy(QRectF(l.plot.left() * 2, (l.plot.bottom() + 2) * 2,
                                           l.plot.width() * 2, 10).toRect());
    for (const frame::ChartSeries &s : chart.series)
        QCOMPARE(pixelsOf(below, s.color), 0);
    // An empty chart draws no line.
    const QImage empty = frame::figureImage(
        {[](QPainter &p, const QRectF &r) { frame::paintChart(p, r, frame::Chart{}); }, {300, 200}}, {300, 200});
    for (const frame::ChartSeries &s : chart.series)
        QCOMPARE(pixelsOf(empty, s.color), 0);
}

void ChartTest::figureInDocument()
{
    const frame::Chart chart = raceChart();
    frame::TraceDoc doc("Гонка");
    doc.addParagraph("До рисунка.");
    doc.addFigure({[chart](QPainter &p, const QRectF &r) { frame::paintChart(p, r, chart); }, {640, 400}},
                  "Медианное время");
    doc.addParagraph("После рисунка.");

    const QString html = frame::toHtml(doc);
    const qsizetype image = html.indexOf("<img src=\"data:image/png;base64,");
    QVERIFY(image > html.indexOf("До рисунка.") && image < html.indexOf("После рисунка."));
    QVERIFY(html.contains("width=\"640\" height=\"400\""));
    // The image decodes to the figure at twice its size.
    const qsizetype start = image + int(strlen("<img src=\"data:image/png;base64,"));
    const QByteArray png = QByteArray::fromBase64(html.mid(start, html.indexOf('"', start) - start).toLatin1());
    QCOMPARE(QImage::fromData(png, "PNG").size(), QSize(1280, 800));
    QVERIFY(frame::toPlainText(doc).contains("[Рисунок: Медианное время]\nПосле рисунка."));

    // The PDF draws it as vector graphics: its labels and legend are text.
    QTemporaryDir dir;
    const QString path = dir.filePath("race.pdf");
    QCOMPARE(frame::savePdf(doc, path), QString());
    if (const std::optional<QString> text = readback::pdfText(path)) {
        for (const char *word : {"ряд 1", "ряд 3", "числа Фибоначчи", "мкс", "бит"})
            QVERIFY2(text->contains(QString::fromUtf8(word)), qPrintable(*text));
        QVERIFY(text->indexOf("ряд 1") > text->indexOf("До рисунка."));
        // Every word of it on the page, inside the 15 mm margins: the figure
        // is narrowed to the text's width where its own is larger.
        QProcess bbox;
        bbox.start(QStandardPaths::findExecutable("pdftotext"), {"-bbox", path, "-"});
        QVERIFY(bbox.waitForFinished(60000));
        const QString boxes = QString::fromUtf8(bbox.readAllStandardOutput());
        const QRegularExpression page("<page width=\"([0-9.]+)\"");
        const QRegularExpression word("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\"[^>]*>([^<]*)</word>");
        const double width = page.match(boxes).captured(1).toDouble();
        QVERIFY2(width > 500, qPrintable(boxes.left(300)));
        const double margin = 15 / 25.4 * 72 - 1;
        int words = 0;
        for (auto it = word.globalMatch(boxes); it.hasNext(); ++words) {
            const QRegularExpressionMatch m = it.next();
            QVERIFY2(m.captured(1).toDouble() >= margin && m.captured(2).toDouble() <= width - margin,
                     qPrintable(m.captured(3) + " at " + m.captured(1) + "…" + m.captured(2)));
        }
        QVERIFY(words > 20);
    }
    if constexpr (frame::savesSvg) {
        frame::ChartWidget widget;
        widget.resize(640, 400);
        widget.setChart(chart);
        QCOMPARE(frame::saveSvg(&widget, dir.filePath("race.svg"), "Гонка"), QString());
        const QString svg = readback::text(dir.filePath("race.svg"));
        for (const char *word : {"ряд 2", "числа Фибоначчи", "бит"})
            QVERIFY2(svg.contains(QString::fromUtf8(word)), word);
        QVERIFY(svg.contains("<path") || svg.contains("<polyline"));
    }
}

QTEST_MAIN(ChartTest)
#include "tst_chart.moc"
