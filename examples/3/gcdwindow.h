// The window of the GCD race: the shared frame with the race's settings,
// the table of median times and step counts, and the chart.
#pragma once

#include "examplewindow.h"
#include "numtheory/gcd_race.h"

#include <QColor>
#include <QString>

// The frame, filled in; the caller owns it.
frame::ExampleWindow *createGcdWindow();

// An algorithm's name as the table and the chart's legend show it, and its
// colour in the chart.
QString gcdMethodName(numtheory::GcdMethod method);
QColor gcdMethodColor(numtheory::GcdMethod method);
