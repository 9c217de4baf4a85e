// The chart painter: layout first (a pure function of data, rectangle and
// font), then the drawing from that layout.
#include "chart.h"

#include "numerals.h"
#include "report.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace frame {

namespace {

constexpr double kMargin = 8;
constexpr double kSample = 26; // a legend entry's line sample
constexpr double kGap = 6;
const QColor kAxisColor(0x55, 0x55, 0x55);
const QColor kGridColor(0xe4, 0xe4, 0xe4);
const QColor kNoteColor(0x70, 0x70, 0x70);

// 1, 2 or 5 × 10^k next to v (v > 0): the largest not above it, or the
// smallest not below it. A relative tolerance keeps 1e-6 from becoming 5e-7.
double roundValue(double v, bool up)
{
    const double decade = std::pow(10.0, std::floor(std::log10(v)));
    const double m = v / decade;
    constexpr double eps = 1e-9;
    if (up) {
        for (double step : {1.0, 2.0, 5.0, 10.0})
            if (m <= step * (1 + eps))
                return step * decade;
        return 10 * decade;
    }
    // Starting at 1 covers an m that rounding has left slightly under 1.
    double best = 1;
    for (double step : {1.0, 2.0, 5.0, 10.0})
        if (m >= step * (1 - eps))
            best = step;
    return best * decade;
}

double niceStep(double raw)
{
    return roundValue(raw, true);
}

// A number with at most `decimals` digits after the comma, trailing zeros
// dropped; whole numbers from 1 000 on in digit groups.
QString numberText(double v, int decimals)
{
    if (v == 0)
        return QStringLiteral("0");
    const double rounded = std::round(v);
    // The tolerance lets 29999.999999999996 read as 30 000. The limit of 9e18 lies below the
    // largest 64-bit signed integer, about 9.22e18, so the cast is defined.
    if (std::abs(v) >= 1 && std::abs(v - rounded) <= 1e-9 * std::abs(v) &&
        std::abs(rounded) < 9e18)
        return thousands(static_cast<long long>(rounded));
    QString s = decimal(v, decimals);
    const QChar comma = russian().decimalPoint().front();
    // Only text with a decimal comma may lose zeros, or 100 would become 1. 0,250000 turns into
    // 0,25, and 3,000 loses its comma as well.
    if (s.contains(comma)) {
        while (s.endsWith('0'))
            s.chop(1);
        if (s.endsWith(comma))
            s.chop(1);
    }
    return s.replace('-', QChar(0x2212));
}

bool shownOn(const AxisScale &scale, double v)
{
    return std::isfinite(v) && (!scale.log || v > 0);
}

// Starts inverted, with min above max, so an extent that received nothing fails min <= max;
// scaleOf and axisScale rely on that. NaN and infinities are ignored.
struct Extent
{
    double min = std::numeric_limits<double>::infinity();
    double max = -std::numeric_limits<double>::infinity();
    void add(double v)
    {
        if (!std::isfinite(v))
            return;
        min = std::min(min, v);
        max = std::max(max, v);
    }
};

// The extent of positive values when there are any (a log axis can show
// them), else of all values.
AxisScale scaleOf(const Extent &positive, const Extent &all)
{
    // The two minima agree only when no zero or negative value was added. With 0, 5 and 500 they
    // are 5 and 0, so the full extent is used and the axis comes out linear.
    if (positive.min <= positive.max && positive.min == all.min)
        return axisScale(positive.min, positive.max);
    return axisScale(all.min, all.max);
}

QList<ChartTick> ticksOf(const AxisScale &scale, AxisUnit unit)
{
    QList<ChartTick> out;
    // The position and label rectangle stay unset here; layoutChart fills them in once the plot
    // rectangle is known.
    for (double v : scale.ticks())
        out << ChartTick{v, 0, tickLabel(v, unit), {}};
    return out;
}

// A text's width with room for the few pixels by which a font engine's
// hinted drawing can exceed the measured advance.
double textWidth(const QFontMetricsF &fm, const QString &text)
{
    return fm.horizontalAdvance(text) + 4;
}

// Leaves its pen on the painter, so paintChart sets a black one again before drawing text. The
// flat cap stops the line exactly at its end points.
void drawLine(QPainter &painter, const QLineF &line, const QColor &color, bool dashed, double width)
{
    QPen pen(color, width);
    pen.setStyle(dashed ? Qt::DashLine : Qt::SolidLine);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(line);
}

} // namespace

bool Chart::isEmpty() const
{
    // all_of over nothing is true, so a chart without series is empty too.
    return std::all_of(series.begin(), series.end(),
                       [](const ChartSeries &s) { return s.points.isEmpty(); });
}

// Gives 0 at low and 1 at high. axisScale keeps low below high, so the divisor is not zero; on a
// log axis v has to be positive. On an axis from 1 to 1000 the value 10 lies at 1/3.
double AxisScale::fraction(double v) const
{
    if (log)
        return (std::log10(v) - std::log10(low)) / (std::log10(high) - std::log10(low));
    return (v - low) / (high - low);
}

QList<double> AxisScale::ticks() const
{
    QList<double> out;
    constexpr double eps = 1e-9;
    if (log) {
        const int first = int(std::floor(std::log10(low) + eps));
        const int last = int(std::ceil(std::log10(high) - eps));
        QList<double> decades, all;
        for (int k = first; k <= last; ++k) {
            const double decade = std::pow(10.0, k);
            for (double m : {1.0, 2.0, 5.0}) {
                const double v = m * decade;
                if (v < low * (1 - eps) || v > high * (1 + eps))
                    continue;
                all << v;
                if (m == 1)
                    decades << v;
            }
        }
        // Three or more powers of ten are enough by themselves. From 1 to 1000 the ticks are 1,
        // 10, 100, 1000; from 2 to 50 there is just one power, so the result is 2, 5, 10, 20, 50.
        return decades.size() >= 3 ? decades : all;
    }
    const double step = niceStep((high - low) / 5);
    // Multiplying a whole k by the step avoids the error that repeated adding would pile up. ceil
    // can return a negative zero, which the test for 0 turns into a plain one.
    for (double k = std::ceil(low / step - eps); k * step <= high + step * eps; ++k)
        out << (k == 0 ? 0.0 : k * step);
    return out;
}

AxisScale axisScale(double min, double max)
{
    // Written as a negation so that NaN is caught too. An empty Extent also ends here and gets an
    // axis from 0 to 1.
    if (!(min <= max) || !std::isfinite(min) || !std::isfinite(max)) {
        min = 0;
        max = 1;
    }
    if (min == max) {
        // A single value needs room around it, or fraction would divide by zero. 5 becomes 2.5 to
        // 10, a ratio of 4, so the axis stays linear.
        if (min > 0) {
            min /= 2;
            max *= 2;
        } else {
            min -= 1;
            max += 1;
        }
    }
    AxisScale s;
    // A log axis needs positive values spanning at least a factor of ten; 3 to 4000 is then
    // widened to 2 to 5000.
    s.log = min > 0 && max >= 10 * min;
    if (s.log) {
        s.low = roundValue(min, false);
        s.high = roundValue(max, true);
        return s;
    }
    // Widens both ends to whole steps: 13 to 47 has step 10 and becomes 10 to 50. ticks() works
    // out its step again from the widened span and may get a coarser one: 0.9 to 5.8 becomes 0 to
    // 6 with step 1 here, but the ticks are 2 apart.
    const double step = niceStep((max - min) / 5);
    s.low = std::floor(min / step + 1e-9) * step;
    s.high = std::ceil(max / step - 1e-9) * step;
    return s;
}

QString tickLabel(double value, AxisUnit unit)
{
    if (unit == AxisUnit::Number)
        return numberText(value, 6);
    struct Unit
    {
        double scale;
        const char *name;
    };
    static const Unit units[] = {{1e-9, "нс"}, {1e-6, "мкс"}, {1e-3, "мс"}, {1.0, "с"}};
    const Unit *chosen = &units[0];
    // The units grow and the last match wins; anything under a nanosecond stays in нс. The factor
    // 0.9995 suits the three decimals of the label: 0.9999 ms prints as 1 мс, not as 999,9 мкс.
    for (const Unit &u : units)
        if (std::abs(value) >= u.scale * 0.9995)
            chosen = &u;
    if (value == 0)
        return QStringLiteral("0");
    return numberText(value / chosen->scale, 3) + QChar(0x00A0) + QString::fromUtf8(chosen->name);
}

// Screen y grows downwards, so the y fraction is measured up from the bottom edge. The scales and
// the plot rectangle must be set first.
QPointF ChartLayout::map(double x, double y) const
{
    return {plot.left() + xScale.fraction(x) * plot.width(),
            plot.bottom() - yScale.fraction(y) * plot.height()};
}

QFont chartFont(const QFont &font)
{
    QFont f = font;
    f.setPixelSize(12);
    return f;
}

// Draws nothing. The space for title, legend and labels is measured first, the plot gets what is
// left, and only then can map place the ticks. A rectangle left empty tells paintChart to skip
// that text.
ChartLayout layoutChart(const Chart &chart, const QRectF &rect, const QFont &font)
{
    ChartLayout out;
    const QFontMetricsF fm(chartFont(font));
    const double line = fm.height();
    const QRectF inner = rect.adjusted(kMargin, kMargin, -kMargin, -kMargin);

    // Scales over every point and its spread.
    Extent xPositive, xAll, yPositive, yAll;
    for (const ChartSeries &s : chart.series)
        for (const ChartPoint &p : s.points) {
            xAll.add(p.x);
            if (p.x > 0)
                xPositive.add(p.x);
            // The bounds of the spread count towards the y axis, so the error bars fit inside the
            // plot.
            for (double v : {p.y, p.low, p.high}) {
                yAll.add(v);
                if (v > 0)
                    yPositive.add(v);
            }
        }
    out.xScale = scaleOf(xPositive, xAll);
    out.yScale = scaleOf(yPositive, yAll);
    out.xTicks = ticksOf(out.xScale, chart.x.unit);
    out.yTicks = ticksOf(out.yScale, chart.y.unit);

    // The title, wrapped to the width.
    double top = inner.top();
    if (!chart.title.isEmpty()) {
        const QRectF bound = fm.boundingRect(inner, Qt::AlignHCenter | Qt::TextWordWrap | Qt::TextDontClip, chart.title);
        out.titleRect = QRectF(inner.left(), top, inner.width(), bound.height());
        top += bound.height() + kGap;
    }

    // The legend: one entry per series shown in it, then the line notes.
    for (const ChartSeries &s : chart.series)
        if (s.inLegend)
            out.legend << LegendEntry{s.name, s.color, false, {}};
    for (qsizetype i = 0; i < chart.lineNotes.size(); ++i)
        out.legend << LegendEntry{chart.lineNotes[i], kNoteColor, i % 2 == 1, {}};
    double legendWidth = 0;
    for (const LegendEntry &e : std::as_const(out.legend))
        legendWidth = std::max(legendWidth, kSample + kGap + textWidth(fm, e.text));
    const double entryHeight = line + 4;
    // Beside the plot when that leaves it most of the width, otherwise below
    // it, the entries flowing in rows.
    const bool legendBeside = legendWidth > 0 && legendWidth * 2.5 <= inner.width();
    double legendBelowHeight = 0;
    if (!out.legend.isEmpty() && !legendBeside) {
        double x = 0;
        int rows = 1;
        for (const LegendEntry &e : std::as_const(out.legend)) {
            // The rows are counted here and filled at the end by the same flow. This width
            // includes the trailing gap and that one does not, so the count can err only towards
            // too many rows and the reserved height suffices.
            const double w = kSample + kGap + textWidth(fm, e.text) + 2 * kGap;
            if (x > 0 && x + w > inner.width()) {
                ++rows;
                x = 0;
            }
            x += w;
        }
        legendBelowHeight = rows * entryHeight + kGap;
    }

    double yLabelWidth = 0;
    for (const ChartTick &t : std::as_const(out.yTicks))
        yLabelWidth = std::max(yLabelWidth, fm.horizontalAdvance(t.label));
    // A label centred on a tick at the right edge sticks out by half its width. A legend beside
    // the plot already leaves 2 * kGap there, so then only the excess is taken off.
    const double lastXLabel =
        out.xTicks.isEmpty() ? 0 : fm.horizontalAdvance(out.xTicks.last().label) / 2;

    const double left = inner.left() + (chart.y.title.isEmpty() ? 0 : line + kGap) + yLabelWidth + kGap;
    const double right = inner.right() - (legendBeside ? legendWidth + 2 * kGap : 0) -
                         std::max(0.0, lastXLabel - (legendBeside ? 2 * kGap : 0));
    const double bottom = inner.bottom() - legendBelowHeight -
                          (chart.x.title.isEmpty() ? 0 : line + kGap / 2) - line - kGap;
    // Half a line at the top makes room for the upper half of the highest y label. In a very small
    // rectangle the plot keeps a size of at least 1 by 1 instead of turning inside out.
    out.plot = QRectF(QPointF(left, top + line / 2), QPointF(std::max(left + 1, right),
                                                             std::max(top + line / 2 + 1, bottom)));

    // Tick labels, each left out where it would touch the one before.
    QRectF previous;
    // Each label is compared with the last one kept, not with the last tick. A tick without a
    // label still gets its grid line. yScale.low merely supplies a valid y for map.
    for (ChartTick &t : out.xTicks) {
        t.position = out.map(t.value, out.yScale.low).x();
        const double w = fm.horizontalAdvance(t.label);
        const QRectF r(t.position - w / 2, out.plot.bottom() + kGap / 2, w, line);
        if (previous.isNull() || r.left() >= previous.right() + kGap) {
            t.labelRect = r;
            previous = r;
        }
    }
    previous = QRectF();
    // Values grow upwards on the screen, so a label must end at least 2 above the top of the last
    // one kept.
    for (ChartTick &t : out.yTicks) {
        t.position = out.map(out.xScale.low, t.value).y();
        const double w = fm.horizontalAdvance(t.label);
        const QRectF r(out.plot.left() - kGap - w, t.position - line / 2, w, line);
        if (previous.isNull() || r.bottom() + 2 <= previous.top()) {
            t.labelRect = r;
            previous = r;
        }
    }
    if (!chart.x.title.isEmpty())
        out.xTitleRect = QRectF(out.plot.left(), out.plot.bottom() + kGap / 2 + line + kGap / 2,
                                out.plot.width(), line);
    if (!chart.y.title.isEmpty())
        out.yTitleRect = QRectF(inner.left(), out.plot.top(), line, out.plot.height());

    // Legend entries.
    if (legendBeside) {
        double y = out.plot.top();
        for (LegendEntry &e : out.legend) {
            e.rect = QRectF(inner.right() - legendWidth, y, legendWidth, entryHeight);
            y += entryHeight;
        }
    } else {
        double x = inner.left(), y = inner.bottom() - legendBelowHeight + kGap;
        for (LegendEntry &e : out.legend) {
            const double w = kSample + kGap + textWidth(fm, e.text);
            if (x > inner.left() && x + w > inner.right()) {
                x = inner.left();
                y += entryHeight;
            }
            e.rect = QRectF(x, y, w, entryHeight);
            x += w + 2 * kGap;
        }
    }
    return out;
}

// Measuring and drawing use the same font, otherwise the texts would not fit their rectangles. The
// outer save and restore give the caller the painter back as it was.
void paintChart(QPainter &painter, const QRectF &rect, const Chart &chart)
{
    painter.save();
    const QFont font = chartFont(painter.font());
    const ChartLayout layout = layoutChart(chart, rect, font);
    painter.setFont(font);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect, Qt::white);

    if (!layout.titleRect.isEmpty()) {
        painter.setPen(Qt::black);
        painter.drawText(layout.titleRect, Qt::AlignHCenter | Qt::TextWordWrap | Qt::TextDontClip, chart.title);
    }

    // Grid, ticks and their labels.
    const QRectF &plot = layout.plot;
    for (const ChartTick &t : layout.xTicks) {
        drawLine(painter, QLineF(t.position, plot.top(), t.position, plot.bottom()), kGridColor, false, 1);
        drawLine(painter, QLineF(t.position, plot.bottom(), t.position, plot.bottom() + 4), kAxisColor, false, 1);
        if (!t.labelRect.isEmpty()) {
            painter.setPen(Qt::black);
            painter.drawText(t.labelRect, Qt::AlignCenter | Qt::TextDontClip, t.label);
        }
    }
    for (const ChartTick &t : layout.yTicks) {
        drawLine(painter, QLineF(plot.left(), t.position, plot.right(), t.position), kGridColor, false, 1);
        drawLine(painter, QLineF(plot.left() - 4, t.position, plot.left(), t.position), kAxisColor, false, 1);
        if (!t.labelRect.isEmpty()) {
            painter.setPen(Qt::black);
            painter.drawText(t.labelRect, Qt::AlignRight | Qt::AlignVCenter | Qt::TextDontClip, t.label);
        }
    }
    painter.setPen(QPen(kAxisColor, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    painter.setPen(Qt::black);
    if (!layout.xTitleRect.isEmpty())
        painter.drawText(layout.xTitleRect, Qt::AlignHCenter | Qt::AlignTop | Qt::TextDontClip, chart.x.title);
    if (!layout.yTitleRect.isEmpty()) {
        const QRectF &r = layout.yTitleRect;
        painter.save();
        // With the origin at the centre and a quarter turn counterclockwise, the text reads
        // upwards. Width and height are swapped because the rectangle is given in turned
        // coordinates.
        painter.translate(r.center());
        painter.rotate(-90);
        painter.drawText(QRectF(-r.height() / 2, -r.width() / 2, r.height(), r.width()),
                         Qt::AlignCenter | Qt::TextDontClip, chart.y.title);
        painter.restore();
    }

    // The series: spreads first, then the lines and points over them.
    painter.save();
    painter.setClipRect(plot.adjusted(-1, -1, 1, 1));
    for (const ChartSeries &s : chart.series) {
        QColor spread = s.color;
        spread.setAlpha(150);
        QPainterPath path;
        QList<QPointF> points;
        for (const ChartPoint &p : s.points) {
            // A point the axes cannot show is skipped, and the line joins its neighbours directly.
            if (!shownOn(layout.xScale, p.x) || !shownOn(layout.yScale, p.y))
                continue;
            const QPointF at = layout.map(p.x, p.y);
            if (shownOn(layout.yScale, p.low) && shownOn(layout.yScale, p.high) && p.low < p.high) {
                const QPointF lo = layout.map(p.x, p.low), hi = layout.map(p.x, p.high);
                drawLine(painter, QLineF(lo, hi), spread, false, 1);
                drawLine(painter, QLineF(lo.x() - 3, lo.y(), lo.x() + 3, lo.y()), spread, false, 1);
                drawLine(painter, QLineF(hi.x() - 3, hi.y(), hi.x() + 3, hi.y()), spread, false, 1);
            }
            if (points.isEmpty())
                path.moveTo(at);
            else
                path.lineTo(at);
            // Kept until the path is drawn, so the markers lie on top of the line; a dashed series
            // gets white ones that hide it inside.
            points << at;
        }
        QPen pen(s.color, 2);
        pen.setStyle(s.dashed ? Qt::DashLine : Qt::SolidLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
        painter.setPen(QPen(s.color, 1));
        painter.setBrush(s.dashed ? QBrush(Qt::white) : QBrush(s.color));
        for (const QPointF &at : std::as_const(points))
            painter.drawEllipse(at, 2.5, 2.5);
    }
    // The clip has to end here, since the legend lies outside the plot.
    painter.restore();

    // The legend.
    for (const LegendEntry &e : layout.legend) {
        const double y = e.rect.center().y();
        drawLine(painter, QLineF(e.rect.left(), y, e.rect.left() + kSample, y), e.color, e.dashed, 2);
        painter.setPen(Qt::black);
        painter.drawText(e.rect.adjusted(kSample + kGap, 0, 0, 0),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextDontClip, e.text);
    }
    painter.restore();
}

ChartWidget::ChartWidget(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void ChartWidget::setChart(const Chart &chart)
{
    // Keeps a copy, so later changes to the caller's chart need another call. update() only
    // schedules a repaint.
    m_chart = chart;
    update();
}

QSize ChartWidget::sizeHint() const
{
    return {640, 360};
}

QSize ChartWidget::minimumSizeHint() const
{
    return {320, 200};
}

void ChartWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The layout is worked out again at each paint, so a resize needs no handling of its own.
    paintChart(painter, rect(), m_chart);
}

} // namespace frame
