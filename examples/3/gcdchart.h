// The chart of the GCD race: median time against the size of the numbers,
// both axes logarithmic, one line per algorithm; random pairs as solid
// lines, Fibonacci pairs dashed in the same colour. Drawing costs one point
// per row and algorithm.
#pragma once

#include "numtheory/gcd_race.h"

#include <QtCharts/QChartView>

#include <vector>

class GcdChart : public QChartView
{
    Q_OBJECT

public:
    explicit GcdChart(QWidget *parent = nullptr);

    void setRace(const std::vector<numtheory::GcdRaceRow> &rows);
    // No lines, and hidden: the race it showed is gone.
    void clear();
};
