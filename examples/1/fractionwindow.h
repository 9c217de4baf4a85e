// Example 1, "Арифметические действия с дробями": x op y in lowest terms, as a
// mixed number, and as a decimal with its repeating block.
#pragma once

#include "examplewindow.h"

namespace Ui {
class FractionInputs;
}

class FractionWindow : public frame::ExampleWindow
{
    Q_OBJECT

public:
    explicit FractionWindow(QWidget *parent = nullptr);
    ~FractionWindow() override;

private:
    frame::Job prepare();

    Ui::FractionInputs *ui;
};
