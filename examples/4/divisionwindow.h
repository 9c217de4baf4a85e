// Example 4, "Разложение на частное и остаток": q and r with a = b·q + r and
// 0 ≤ r < |b|, the three conventions side by side, long division for a short
// dividend.
#pragma once

#include "examplewindow.h"

namespace example4 {
frame::ExampleWindow *makeWindow(QWidget *parent = nullptr);
}
