#include "fermatinputs.h"
#include "ui_fermatinputs.h"

#include "random.h"

#include <QLineEdit>

FermatInputs::FermatInputs(QWidget *parent) : QWidget(parent), ui(new Ui::FermatInputs)
{
    ui->setupUi(this);
}

FermatInputs::~FermatInputs()
{
    delete ui;
}

QLineEdit *FermatInputs::numberEdit() const
{
    return ui->numberEdit;
}
QLineEdit *FermatInputs::limitEdit() const
{
    return ui->limitEdit;
}
QLineEdit *FermatInputs::rowsEdit() const
{
    return ui->rowsEdit;
}

void FermatInputs::fillRandom()
{
    mpz_class q;
    const mpz_class p = frame::randomPrime(std::size_t(frame::randomBetween(6, 12)));
    // Mostly a gap about √p, which Fermat's method closes in a few steps;
    // one time in four a second prime further away, that takes many steps
    // but fewer than the field's default limit of a million: from ⌈√(pq)⌉
    // to (p + q)/2 are (√q − √p)²/2 steps, so √q − √p ≤ 1000 keeps them
    // below 500 000.
    mpz_class gap;
    if (frame::randomBetween(0, 3) == 0) {
        const mpz_class root = sqrt(p) + 1000;
        gap = frame::randomBelow(mpz_class(root * root - p));
    } else
        gap = frame::randomBelow(mpz_class(mpz_class(4) * sqrt(p)) + 1);
    const mpz_class after = p + gap;
    mpz_nextprime(q.get_mpz_t(), after.get_mpz_t());
    const mpz_class n = (mpz_class(1) << frame::randomBetween(0, 3)) * p * q;
    ui->numberEdit->setText(QString::fromStdString(n.get_str()));
}
