// A line chart drawn with QPainter alone, the same way into the window, a PNG
// of any size, an SVG, a PDF page or a printer: a title, two axes (each
// logarithmic where its data spans a decade or more), ticks labelled in
// Russian number format ("1 000", "0,5", "10 мкс"), a legend, and for every
// series its points joined by a line, each point with its spread drawn as a
// vertical bar from its low to its high value.
//
//     frame::Chart chart;
//     chart.title = "Медианное время одного НОД";
//     chart.x = {"размер большего числа, бит", frame::AxisUnit::Number};
//     chart.y = {"время", frame::AxisUnit::Seconds};
//     chart.series << frame::ChartSeries{"Лемер", Qt::darkMagenta, false, true,
//                                        {{64, 2e-7, 1e-7, 3e-7}, …}};
//     frame::paintChart(painter, rect, chart);
//
// The drawing is in the painter's coordinates with fonts sized in pixels, so
// a scaled painter (a PDF page, a printer, a high-resolution image) scales all
// of it alike. The layout (layoutChart) is a pure function of the data, the
// rectangle and the font, and the tests read it; AxisScale maps values to the
// axis. Cost: linear in the points; nothing here fails: a chart without
// points draws its title and an empty frame, and values a log axis cannot
// show (zero, negative) are left out.
#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QRectF>
#include <QString>
#include <QWidget>

class QPainter;

namespace frame {

struct ChartPoint
{
    double x = 0;
    double y = 0;
    double low = 0;  // the spread of y: from low to high (equal to y for none)
    double high = 0;
};

struct ChartSeries
{
    QString name;
    QColor color;
    bool dashed = false;
    bool inLegend = true; // a twin of another series (same name, same colour) is not
    QList<ChartPoint> points;
};

// How an axis labels its ticks: plain numbers, or times in the unit that
// suits each tick ("100 нс", "1 мкс", "2 мс").
enum class AxisUnit
{
    Number,
    Seconds
};

struct ChartAxis
{
    QString title;
    AxisUnit unit = AxisUnit::Number;
};

struct Chart
{
    QString title;
    ChartAxis x;
    ChartAxis y;
    QList<ChartSeries> series;
    // Lines under the legend's entries, each with a grey line sample: solid
    // for the first, dashed for the second ("сплошная — случайные пары").
    QStringList lineNotes;

    bool isEmpty() const;
};

// An axis from low to high, linear or logarithmic (base 10).
struct AxisScale
{
    double low = 0;
    double high = 1;
    bool log = false;

    // Where v lies along the axis: 0 at low, 1 at high, increasing with v;
    // on a log axis equal ratios are equal distances.
    double fraction(double v) const;
    // Tick values from low to high: decades on a log axis (with 2 and 5
    // between them where there are fewer than three decades), round steps of
    // 1, 2 or 5 × 10^k on a linear one.
    QList<double> ticks() const;
};

// The axis for data from min to max: logarithmic when min > 0 and max ≥ 10·min,
// its ends at round values (1, 2 or 5 × 10^k) around the data.
AxisScale axisScale(double min, double max);

// A tick's label: "64", "1 000" (digit groups by U+202F), "0,25"; with
// AxisUnit::Seconds "500 нс", "10 мкс", "1,5 мс", "2 с".
QString tickLabel(double value, AxisUnit unit);

struct ChartTick
{
    double value = 0;
    double position = 0; // x of an x tick, y of a y tick, in the painter's coordinates
    QString label;
    QRectF labelRect; // empty: left out, it would overlap its neighbour
};

struct LegendEntry
{
    QString text;
    QColor color;
    bool dashed = false;
    QRectF rect; // the whole entry: line sample and text
};

struct ChartLayout
{
    QRectF titleRect;
    QRectF plot;
    AxisScale xScale;
    AxisScale yScale;
    QList<ChartTick> xTicks;
    QList<ChartTick> yTicks;
    QRectF xTitleRect;
    QRectF yTitleRect; // the strip left of the labels; the title runs up it, turned by 90°
    QList<LegendEntry> legend;

    // A data point in the painter's coordinates.
    QPointF map(double x, double y) const;
};

// The font the chart is drawn in: font's family at 12 pixels.
QFont chartFont(const QFont &font);
ChartLayout layoutChart(const Chart &chart, const QRectF &rect, const QFont &font);
void paintChart(QPainter &painter, const QRectF &rect, const Chart &chart);

// A chart in a window: painted at whatever size the layout gives it.
class ChartWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ChartWidget(QWidget *parent = nullptr);

    void setChart(const Chart &chart);
    const Chart &chart() const { return m_chart; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Chart m_chart;
};

} // namespace frame
