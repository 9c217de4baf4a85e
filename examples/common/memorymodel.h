// Size models of a run's peak memory, for ExampleWindow::setMemoryModel():
// the memory a run takes grows with the characters of its numbers (the
// fields' own limits are in characters too), or with a count such as an
// index or a number of threads. Each example's factor is its peak measured
// at its limits (tests/stress/tst_faults prints the peaks), so the figure
// errs on the safe side for smaller inputs.
//
// Cost: the text model sums the lengths of the form's line edits (no number
// is read); the count model reads one field with the frame's reader.
#pragma once

#include "examplewindow.h"

class QLineEdit;

namespace frame {

// What every run needs besides its numbers: the worker thread's stack and
// the allocator's arena for it (address space, mostly not touched).
inline constexpr double kRunBytes = 72.0 * 1048576.0;

// kRunBytes plus perChar bytes for each character typed in the line edits
// of form; `what` names the run in the messages, the fitting input is said
// as the total length of the numbers.
MemoryModel textSizeModel(QWidget *form, double perChar, const QString &what);

// kRunBytes plus perUnit bytes for each unit of the whole number in `field`
// (0 when it does not read as one); fitting names the largest value as
// `fits.arg(value)`.
MemoryModel countModel(QLineEdit *field, double perUnit, const QString &what, const QString &fits);

} // namespace frame
