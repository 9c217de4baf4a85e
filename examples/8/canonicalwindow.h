// Example 8, "Нахождение НОД по каноническому разложению": the shared window
// with this example's inputs and job. The job factors every number, sets the
// exponents side by side, reads the GCD and LCM off them and checks the GCD
// by Euclid's algorithm.
#pragma once

#include "examplewindow.h"

namespace example8 {
frame::ExampleWindow *makeWindow(QWidget *parent = nullptr);
}
