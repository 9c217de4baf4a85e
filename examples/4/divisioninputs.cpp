/*
 * Holds the two fields of the division form, hands them out for reading and error reports, and can
 * fill them with random numbers.
 */
#include "divisioninputs.h"
#include "ui_divisioninputs.h"

#include "random.h"

DivisionInputs::DivisionInputs(QWidget *parent) : QWidget(parent), ui(new Ui::DivisionInputs)
{
    ui->setupUi(this);
}

DivisionInputs::~DivisionInputs()
{
    delete ui;
}

QLineEdit *DivisionInputs::aEdit() const
{
    return ui->aEdit;
}

QLineEdit *DivisionInputs::bEdit() const
{
    return ui->bEdit;
}

void DivisionInputs::fillRandom()
{
    // The dividend stays far below the 40 digits up to which the window draws the written layout,
    // so random examples show it unless the quotient is zero.
    const std::size_t digits = std::size_t(frame::randomBetween(2, 12));
    mpz_class a = frame::randomDigits(digits);
    mpz_class b = frame::randomDigits(std::size_t(frame::randomBetween(1, 3)));
    // Negative values are mixed in because the division rules differ only on them. The divisor is
    // negated less readily than the dividend.
    if (frame::randomBetween(0, 1))
        a = -a;
    if (frame::randomBetween(0, 3) == 0)
        b = -b;
    ui->aEdit->setText(QString::fromStdString(a.get_str()));
    ui->bEdit->setText(QString::fromStdString(b.get_str()));
}
