// The inputs of example 12: the number n, the step limit of each run of the
// method, and how many rows each table shows.
#pragma once

#include <QWidget>

class QLineEdit;

namespace Ui {
class FermatInputs;
}

class FermatInputs : public QWidget
{
    Q_OBJECT

public:
    explicit FermatInputs(QWidget *parent = nullptr);
    ~FermatInputs() override;

    QLineEdit *numberEdit() const;
    QLineEdit *limitEdit() const;
    QLineEdit *rowsEdit() const;

    // A fresh n: a small power of 2 times two random primes of 6 to 12
    // digits, mostly close to each other, sometimes far apart.
    void fillRandom();

private:
    Ui::FermatInputs *ui;
};
