/*
 * Turns the rows of a GCD race into chart series and shows them in a widget that stays hidden
 * while it has no race. The conversion touches no widget, so setRace() can simply call it and hand
 * the result to the base class, and clear() goes back to the hidden state the constructor set up.
 */
#include "gcdchart.h"

#include "gcdmethods.h"

frame::Chart gcdRaceChart(const std::vector<numtheory::GcdRaceRow> &rows)
{
    frame::Chart chart;
    chart.title = QStringLiteral("Медианное время одного НОД и его разброс по парам");
    chart.x = {QStringLiteral("размер большего числа, бит"), frame::AxisUnit::Number};
    chart.y = {QStringLiteral("время"), frame::AxisUnit::Seconds};
    chart.lineNotes = {QStringLiteral("случайные пары"), QStringLiteral("числа Фибоначчи")};
    for (std::size_t m = 0; m < numtheory::kGcdMethods; ++m) {
        const auto method = numtheory::GcdMethod(m);
        bool named = false;
        for (bool fibonacci : {false, true}) {
            frame::ChartSeries series;
            series.name = gcdMethodName(method);
            series.color = gcdMethodColor(method);
            series.dashed = fibonacci;
            for (const numtheory::GcdRaceRow &row : rows) {
                const numtheory::GcdTiming &t = row.methods[m];
                // A median of zero or less is dropped as well, since a logarithmic axis has no
                // place for it.
                if (row.fibonacci != fibonacci || t.gaveUp > 0 || t.medianSeconds <= 0)
                    continue;
                series.points << frame::ChartPoint{double(row.bits), t.medianSeconds,
                                                   t.minSeconds, t.maxSeconds};
            }
            // An empty series must not use up the legend entry: if no solid point survives, the
            // dashed twin carries the name instead.
            if (series.points.isEmpty())
                continue;
            // One legend entry per algorithm: the dashed twin shares its colour.
            series.inLegend = !named;
            named = true;
            chart.series << series;
        }
    }
    return chart;
}

GcdChart::GcdChart(QWidget *parent) : frame::ChartWidget(parent)
{
    setMinimumHeight(200);
    setVisible(false);
}

void GcdChart::clear()
{
    setChart({});
    setVisible(false);
}

void GcdChart::setRace(const std::vector<numtheory::GcdRaceRow> &rows)
{
    setChart(gcdRaceChart(rows));
    setVisible(!rows.empty());
}
