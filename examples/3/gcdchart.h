// The chart of the GCD race: median time against the size of the numbers,
// both axes logarithmic, one line per algorithm with the spread over the
// pairs as a bar at each point; random pairs as solid lines, Fibonacci pairs
// dashed in the same colour. gcdRaceChart() is the data, plain and safe to
// build on the worker thread; GcdChart shows it in the window (drawn by
// frame::paintChart, chart.h). Cost: one point per row and algorithm.
#pragma once

#include "chart.h"
#include "numtheory/gcd_race.h"

#include <vector>

// The race as a chart: for each algorithm and kind of pair, a series of the
// rows where it finished on every pair (a subtraction that gave up on one has
// no time to show).
frame::Chart gcdRaceChart(const std::vector<numtheory::GcdRaceRow> &rows);

class GcdChart : public frame::ChartWidget
{
    Q_OBJECT

public:
    explicit GcdChart(QWidget *parent = nullptr);

    void setRace(const std::vector<numtheory::GcdRaceRow> &rows);
    // No lines, and hidden: the race it showed is gone.
    void clear();
};
