/*
 * Draws the timings of a GCD race as lines on two logarithmic axes and stays hidden while there is
 * nothing to show. Filling the chart starts by clearing it, so a new race replaces the old one
 * instead of adding to it. Each algorithm can give two lines, one per kind of pair, and the
 * extremes of the plotted points then set the axis ranges.
 */
#include "gcdchart.h"

#include "gcdmethods.h"

#include <QtCharts/QChart>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QLineSeries>
#include <QtCharts/QLogValueAxis>

#include <algorithm>

GcdChart::GcdChart(QWidget *parent) : QChartView(parent)
{
    setRenderHint(QPainter::Antialiasing);
    setMinimumHeight(200);
    chart()->setTitle(QStringLiteral(
        "Медианное время одного НОД: сплошные линии — случайные пары, пунктир — числа Фибоначчи"));
    chart()->legend()->setAlignment(Qt::AlignRight);
    setVisible(false);
}

void GcdChart::clear()
{
    chart()->removeAllSeries();
    // removeAxis() gives the axis back to us: delete it, or each race
    // leaves its two axes behind.
    for (QAbstractAxis *axis : chart()->axes()) {
        chart()->removeAxis(axis);
        delete axis;
    }
    setVisible(false);
}

void GcdChart::setRace(const std::vector<numtheory::GcdRaceRow> &rows)
{
    clear();
    QChart *c = chart();

    // Both axes are new for every race, since clear() has just deleted the previous pair.
    auto *x = new QLogValueAxis;
    x->setBase(2);
    x->setLabelFormat("%g");
    x->setTitleText(QStringLiteral("размер большего числа, бит"));
    auto *y = new QLogValueAxis;
    y->setBase(10);
    y->setLabelFormat("%.0e");
    y->setTitleText(QStringLiteral("время, с"));
    c->addAxis(x, Qt::AlignBottom);
    c->addAxis(y, Qt::AlignLeft);

    // The starting bounds are deliberately crossed: left stays above right until a point is
    // plotted, which is how the range step below recognises an empty chart.
    double low = 1, high = 1e-9, left = 1e9, right = 1;
    for (std::size_t m = 0; m < numtheory::kGcdMethods; ++m) {
        for (bool fibonacci : {false, true}) {
            auto *series = new QLineSeries;
            series->setName(gcdMethodName(numtheory::GcdMethod(m)));
            series->setPointsVisible(true);
            for (const numtheory::GcdRaceRow &row : rows) {
                const numtheory::GcdTiming &t = row.methods[m];
                // A median with even one abandoned pair may be only a lower bound, so it is not
                // plotted. Zero or negative times have no place on a logarithmic axis.
                if (row.fibonacci != fibonacci || t.gaveUp > 0 || t.medianSeconds <= 0)
                    continue;
                series->append(double(row.bits), t.medianSeconds);
                low = std::min(low, t.medianSeconds);
                high = std::max(high, t.medianSeconds);
                left = std::min(left, double(row.bits));
                right = std::max(right, double(row.bits));
            }
            if (series->count() == 0) {
                // The chart does not own the series yet, so an empty one must be freed here.
                delete series;
                continue;
            }
            c->addSeries(series);
            // Axes can be attached only after the series and both axes belong to the chart.
            series->attachAxis(x);
            series->attachAxis(y);
            QPen pen(gcdMethodColor(numtheory::GcdMethod(m)), 2);
            if (fibonacci)
                pen.setStyle(Qt::DashLine);
            series->setPen(pen);
            // One legend entry per algorithm: the dashed twin shares its colour.
            if (fibonacci)
                for (QLegendMarker *marker : c->legend()->markers(series))
                    marker->setVisible(false);
        }
    }
    if (left <= right) {
        // Margins are factors, not offsets, because the axes are logarithmic. Medians from 2e-6 to
        // 4e-3 s give a range from 1e-6 to 8e-3, and a single size of 120 bits still gets a range
        // of nonzero width, 100 to 144.
        x->setRange(left / 1.2, right * 1.2);
        y->setRange(low / 2, high * 2);
    }
    setVisible(!rows.empty());
}
