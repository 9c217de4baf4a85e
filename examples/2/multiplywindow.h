// The window of the long multiplication example: the shared frame with the
// factors' inputs, the column layout for short factors, and the timings of
// schoolbook, Karatsuba and GMP with the check that the products agree.
#pragma once

#include "examplewindow.h"
#include "numtheory/multiply.h"

#include <QString>

// The frame, filled in; the caller owns it.
frame::ExampleWindow *createMultiplyWindow();

// The column layout as monospace text, one line per row of the school
// layout, with the carries of each row noted at its right.
QString columnLayoutText(const numtheory::ColumnLayout &layout);
