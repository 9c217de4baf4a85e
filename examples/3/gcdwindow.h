// Example 3, "Сравнение быстродействия алгоритмов нахождения НОД": the race's
// settings, the tables of median times and step counts, and the chart.
#pragma once

#include "estimate.h"
#include "examplewindow.h"
#include "numtheory/gcd_race.h"

namespace example3 {
frame::ExampleWindow *makeWindow(QWidget *parent = nullptr);

// The cost of the race: per row and pair, the three quadratic algorithms
// (bits²), subtraction (its steps, up to the limit, times the words), and
// GMP; each measurement lasts at least the race's half millisecond.
frame::CostQuery raceCost(const numtheory::GcdRaceSettings &settings);
// The algorithms on random pairs of two sizes, for the terms of `query`.
QList<std::pair<QString, frame::CostSample>> calibrateRace(const frame::CostQuery &query);
} // namespace example3
