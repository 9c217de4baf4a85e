/*
 * Wraps the form of the factoring example: lends out the field for n, turns the chosen combo box
 * entry into a search depth, and fills in a random n.
 */
#include "factorinputs.h"
#include "ui_factorinputs.h"

#include "random.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

// The depths of the combo box, in its order.
constexpr unsigned kDepths[] = {20, 25, 30, 35, 40};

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

unsigned FactorInputs::ecmDigits() const
{
    const int index = ui->depthCombo->currentIndex();
    // The index is −1 when nothing is selected, and could pass the table if the form had more
    // entries; both give 25. Index 2 gives 30.
    return index >= 0 && index < int(std::size(kDepths)) ? kDepths[index] : 25;
}

void FactorInputs::fillRandom()
{
    mpz_class n;
    if (frame::randomBetween(0, 1) == 0)
        n = frame::randomDigits(std::size_t(frame::randomBetween(20, 40)));
    else
        n = frame::randomPrime(std::size_t(frame::randomBetween(8, 20))) *
            frame::randomPrime(std::size_t(frame::randomBetween(8, 20)));
    ui->numberEdit->setText(QString::fromStdString(n.get_str()));
}
