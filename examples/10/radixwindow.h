// Example 10, "Системы счисления": the shared window with this example's
// inputs and job. The number is read on the GUI thread (errors name the digit
// and its position); the conversion and its steps run on the worker thread.
#pragma once

#include "examplewindow.h"

namespace example10 {
frame::ExampleWindow *makeWindow(QWidget *parent = nullptr);
}
