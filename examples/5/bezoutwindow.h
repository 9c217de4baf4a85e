// Example 5, "Вычисление коэффициентов Безу": the extended Euclidean table,
// gcd(a, b) and x, y with a·x + b·y = gcd(a, b), checked, and the general
// solution.
#pragma once

#include "examplewindow.h"

namespace example5 {
frame::ExampleWindow *makeWindow(QWidget *parent = nullptr);
}
