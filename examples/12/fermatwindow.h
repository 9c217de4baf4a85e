// Example 12, "Поиск множителей методом Ферма": the shared window with this
// example's inputs and job. The job splits off the powers of 2, runs the
// method on the odd part and on every factor it finds, and writes each
// run's table of x, x² − m and whether it is a square, with the count of
// steps a part stopped at the limit would need.
#pragma once

#include "examplewindow.h"

namespace example12 {
frame::ExampleWindow *makeWindow(QWidget *parent = nullptr);
}
