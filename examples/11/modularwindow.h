// Example 11, "Модулярная арифметика": a ± b, a·b, a^k by square-and-multiply,
// the inverse of a, φ(m), the tables of Z_m for small m; and, on the second
// tab, a system of congruences solved by the Chinese remainder theorem.
#pragma once

#include "examplewindow.h"

namespace example11 {
frame::ExampleWindow *makeWindow(QWidget *parent = nullptr);
}
