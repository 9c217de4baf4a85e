/*
 * Wraps the form with the fields a and b, lends both fields to the code that parses them, and can
 * fill them with a random pair.
 */
#include "bezoutinputs.h"
#include "ui_bezoutinputs.h"

#include "random.h"

BezoutInputs::BezoutInputs(QWidget *parent) : QWidget(parent), ui(new Ui::BezoutInputs)
{
    ui->setupUi(this);
}

BezoutInputs::~BezoutInputs()
{
    delete ui;
}

QLineEdit *BezoutInputs::aEdit() const
{
    return ui->aEdit;
}

QLineEdit *BezoutInputs::bEdit() const
{
    return ui->bEdit;
}

void BezoutInputs::fillRandom()
{
    // Goes into both numbers, so their gcd is a multiple of it.
    const mpz_class common = frame::randomDigits(std::size_t(frame::randomBetween(1, 3)));
    mpz_class a = common * frame::randomDigits(std::size_t(frame::randomBetween(2, 8)));
    mpz_class b = common * frame::randomDigits(std::size_t(frame::randomBetween(2, 8)));
    if (frame::randomBetween(0, 3) == 0)
        a = -a;
    if (frame::randomBetween(0, 3) == 0)
        b = -b;
    ui->aEdit->setText(QString::fromStdString(a.get_str()));
    ui->bEdit->setText(QString::fromStdString(b.get_str()));
}
