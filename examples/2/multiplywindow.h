// Example 2, "Умножение длинных чисел": the factors' inputs, the column
// layout for short factors, and the timings of schoolbook, Karatsuba and GMP
// with the check that the products agree.
#pragma once

#include "estimate.h"
#include "examplewindow.h"
#include "numtheory/multiply.h"

#include <QString>

namespace example2 {
frame::ExampleWindow *makeWindow(QWidget *parent = nullptr);

// The column layout as monospace text, one line per row of the school
// layout, with the carries of each row noted at its right.
QString columnLayoutText(const numtheory::ColumnLayout &layout);

// The cost of a run on factors of aDigits and bDigits decimal digits: the
// race's three methods (n·m word products for schoolbook, Karatsuba's base
// products ~ n^1.585, n·log n for GMP), each repeated as the race repeats
// it, and the product's decimal digits for the report.
frame::CostQuery raceCost(double aDigits, double bDigits);
// The same routines on small factors, for the terms of `query`.
QList<std::pair<QString, frame::CostSample>> calibrateRace(const frame::CostQuery &query);
} // namespace example2
