// The inputs of example 6: the number n and how large a factor the
// elliptic-curve method searches for.
#pragma once

#include <QWidget>

class QLineEdit;

namespace Ui {
class FactorInputs;
}

class FactorInputs : public QWidget
{
    Q_OBJECT

public:
    explicit FactorInputs(QWidget *parent = nullptr);
    ~FactorInputs() override;

    QLineEdit *numberEdit() const;
    // The largest factor, in digits, that ECM searches for.
    unsigned ecmDigits() const;

    // A fresh n: a random number of 20 to 40 digits, or a product of two
    // random primes of 8 to 20 digits.
    void fillRandom();

private:
    Ui::FactorInputs *ui;
};
