// Example 4, "Разложение на частное и остаток": q and r with a = b·q + r and
// 0 ≤ r < |b|, the three conventions side by side, long division for a short
// dividend.
#pragma once

#include "examplewindow.h"

namespace Ui {
class DivisionInputs;
}

class DivisionWindow : public frame::ExampleWindow
{
    Q_OBJECT

public:
    explicit DivisionWindow(QWidget *parent = nullptr);
    ~DivisionWindow() override;

private:
    frame::Job prepare();

    Ui::DivisionInputs *ui;
};
