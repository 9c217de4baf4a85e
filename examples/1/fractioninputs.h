// The inputs of example 1: two fractions and the operation between them.
#pragma once

#include "numtheory/fraction.h"

#include <QWidget>

class QLineEdit;

namespace Ui {
class FractionInputs;
}

class FractionInputs : public QWidget
{
    Q_OBJECT

public:
    explicit FractionInputs(QWidget *parent = nullptr);
    ~FractionInputs() override;

    QLineEdit *xEdit() const;
    QLineEdit *yEdit() const;
    numtheory::FractionOp operation() const;

    // Two fresh small fractions, now and then negative, and an operation.
    void fillRandom();

private:
    Ui::FractionInputs *ui;
};
