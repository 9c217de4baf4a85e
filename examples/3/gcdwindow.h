// Example 3, "Сравнение быстродействия алгоритмов нахождения НОД": the race's
// settings, the tables of median times and step counts, and the chart.
#pragma once

#include "examplewindow.h"

namespace example3 {
frame::ExampleWindow *makeWindow(QWidget *parent = nullptr);
}
