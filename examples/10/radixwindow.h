// Example 10, "Системы счисления": the shared window with this example's
// inputs and job. The number is read on the GUI thread (errors name the digit
// and its position); the conversion and its steps run on the worker thread.
#pragma once

#include "estimate.h"
#include "examplewindow.h"

namespace example10 {
frame::ExampleWindow *makeWindow(QWidget *parent = nullptr);

// The cost of converting an integer of `digits` digits: the divide and
// conquer of the two conversions on fast products, L·log²L. A number with a
// fractional part gets no estimate here (its period may be long or short
// whatever its length).
frame::CostQuery conversionCost(double digits);
// Conversions of long random integers, for the terms of `query`.
QList<std::pair<QString, frame::CostSample>> calibrateConversion(const frame::CostQuery &query);
} // namespace example10
