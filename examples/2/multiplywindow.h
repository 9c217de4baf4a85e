// Example 2, "Умножение длинных чисел": the factors' inputs, the column
// layout for short factors, and the timings of schoolbook, Karatsuba and GMP
// with the check that the products agree.
#pragma once

#include "examplewindow.h"
#include "numtheory/multiply.h"

#include <QString>

namespace example2 {
frame::ExampleWindow *makeWindow(QWidget *parent = nullptr);

// The column layout as monospace text, one line per row of the school
// layout, with the carries of each row noted at its right.
QString columnLayoutText(const numtheory::ColumnLayout &layout);
} // namespace example2
