// Example 5, "Вычисление коэффициентов Безу": the extended Euclidean table,
// gcd(a, b) and x, y with a·x + b·y = gcd(a, b), checked, and the general
// solution.
#pragma once

#include "examplewindow.h"

namespace Ui {
class BezoutInputs;
}

class BezoutWindow : public frame::ExampleWindow
{
    Q_OBJECT

public:
    explicit BezoutWindow(QWidget *parent = nullptr);
    ~BezoutWindow() override;

private:
    frame::Job prepare();

    Ui::BezoutInputs *ui;
};
