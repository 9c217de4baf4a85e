/*
 * Wraps the form made in Qt Designer: it hands out the three line edits, whose text is checked
 * elsewhere, and fills them with random values.
 */
#include "fibonacciinputs.h"
#include "ui_fibonacciinputs.h"

#include "random.h"

FibonacciInputs::FibonacciInputs(QWidget *parent) : QWidget(parent), ui(new Ui::FibonacciInputs)
{
    ui->setupUi(this);
}

FibonacciInputs::~FibonacciInputs()
{
    delete ui;
}

QLineEdit *FibonacciInputs::countEdit() const
{
    return ui->countEdit;
}
QLineEdit *FibonacciInputs::indexEdit() const
{
    return ui->indexEdit;
}
QLineEdit *FibonacciInputs::modulusEdit() const
{
    return ui->modulusEdit;
}

void FibonacciInputs::fillRandom()
{
    ui->countEdit->setText(QString::number(frame::randomBetween(10, 60)));
    ui->indexEdit->setText(QString::number(frame::randomBetween(100, 1'000'000)));
    // GMP's sum is an expression template without get_str(), so it is made an mpz_class first.
    ui->modulusEdit->setText(QString::fromStdString(
        mpz_class(frame::randomBelow(mpz_class("1000000000000")) + 2).get_str()));
}
