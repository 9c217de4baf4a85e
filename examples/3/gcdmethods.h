// How the GCD race names and draws its algorithms: the name in the tables and
// the chart's legend, and the colour of its line.
#pragma once

#include "numtheory/gcd_race.h"

#include <QColor>
#include <QString>

QString gcdMethodName(numtheory::GcdMethod method);
QColor gcdMethodColor(numtheory::GcdMethod method);
