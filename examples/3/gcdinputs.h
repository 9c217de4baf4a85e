// The inputs of the GCD race: the largest size, the number of random pairs
// per size, the step limit of subtraction and whether to add Fibonacci pairs.
#pragma once

#include "numtheory/gcd_race.h"

#include <QWidget>

namespace Ui {
class GcdInputs;
}

class GcdInputs : public QWidget
{
    Q_OBJECT

public:
    explicit GcdInputs(QWidget *parent = nullptr);
    ~GcdInputs() override;

    // The race as set: sizes 64, 128, … up to the chosen one. Throws
    // frame::InputError for a bad count or limit.
    numtheory::GcdRaceSettings settings() const;

private:
    Ui::GcdInputs *ui;
};
