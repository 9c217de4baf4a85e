// Example 6, "Простые множители": the shared window with this example's
// inputs and job. The job factors n (trial division, rho, ECM, the
// probable-prime test), then writes the canonical form, τ(n), σ(n), φ(n),
// the table of factors with the method that found each, and the trace.
#pragma once

#include "estimate.h"
#include "examplewindow.h"

#include <gmpxx.h>

#include <optional>

namespace example6 {
frame::ExampleWindow *makeWindow(QWidget *parent = nullptr);
} // namespace example6
