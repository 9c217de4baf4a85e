// Example 7, "Решето Эратосфена": the shared window with this example's
// inputs and jobs. The grid mode sieves up to 10 000 and hands the passes to
// the animated grid below the result; the count mode runs the segmented,
// threaded π(N) up to 10¹² and lists the last primes below N.
#pragma once

#include "examplewindow.h"

namespace example7 {
frame::ExampleWindow *makeWindow(QWidget *parent = nullptr);
}
