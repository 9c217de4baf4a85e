// The inputs of example 9: how many numbers the table holds, the index n of
// F(n), and the modulus m of the Pisano period.
#pragma once

#include <QWidget>

class QLineEdit;

namespace Ui {
class FibonacciInputs;
}

class FibonacciInputs : public QWidget
{
    Q_OBJECT

public:
    explicit FibonacciInputs(QWidget *parent = nullptr);
    ~FibonacciInputs() override;

    QLineEdit *countEdit() const;
    QLineEdit *indexEdit() const;
    QLineEdit *modulusEdit() const;

    // Fresh values: a short table, an index up to a million, a modulus up to 10^12.
    void fillRandom();

private:
    Ui::FibonacciInputs *ui;
};
