// Example 1, "Арифметические действия с дробями": x op y in lowest terms, as a
// mixed number, and as a decimal with its repeating block.
#pragma once

#include "examplewindow.h"

namespace example1 {
frame::ExampleWindow *makeWindow(QWidget *parent = nullptr);
}
