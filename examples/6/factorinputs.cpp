#include "factorinputs.h"
#include "ui_factorinputs.h"

#include "random.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The depths of the combo box, in its order.
constexpr unsigned kDepths[] = {20, 25, 30, 35, 40};

mpz_class randomPrime(std::size_t digits)
{
    mpz_class p;
    const mpz_class start = frame::randomDigits(digits);
    mpz_nextprime(p.get_mpz_t(), start.get_mpz_t());
    return p;
}

} // namespace

FactorInputs::FactorInputs(QWidget *parent) : QWidget(parent), ui(new Ui::FactorInputs)
{
    ui->setupUi(this);
}

FactorInputs::~FactorInputs()
{
    delete ui;
}

QLineEdit *FactorInputs::numberEdit() const
{
    return ui->numberEdit;
}
QComboBox *FactorInputs::depthCombo() const
{
    return ui->depthCombo;
}

unsigned FactorInputs::ecmDigits() const
{
    const int index = ui->depthCombo->currentIndex();
    return index >= 0 && index < int(std::size(kDepths)) ? kDepths[index] : 25;
}

void FactorInputs::fillRandom()
{
    mpz_class n;
    if (frame::randomBetween(0, 1) == 0)
        n = frame::randomDigits(std::size_t(frame::randomBetween(20, 40)));
    else
        n = randomPrime(std::size_t(frame::randomBetween(8, 20))) *
            randomPrime(std::size_t(frame::randomBetween(8, 20)));
    ui->numberEdit->setText(QString::fromStdString(n.get_str()));
}
