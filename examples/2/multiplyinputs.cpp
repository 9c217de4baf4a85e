#include "multiplyinputs.h"

#include "random.h"
#include "report.h"
#include "ui_multiplyinputs.h"

namespace {
// Longer random factors are not put into the line edits.
constexpr int kTypedRandomDigits = 10000;
} // namespace

MultiplyInputs::MultiplyInputs(QWidget *parent) : QWidget(parent), ui(new Ui::MultiplyInputs)
{
    ui->setupUi(this);
}

MultiplyInputs::~MultiplyInputs()
{
    delete ui;
}

bool MultiplyInputs::typed() const
{
    return ui->typedRadio->isChecked();
}
QLineEdit *MultiplyInputs::aEdit() const
{
    return ui->aEdit;
}
QLineEdit *MultiplyInputs::bEdit() const
{
    return ui->bEdit;
}
int MultiplyInputs::aDigits() const
{
    return ui->aDigitsSpin->value();
}
int MultiplyInputs::bDigits() const
{
    return ui->bDigitsSpin->value();
}

void MultiplyInputs::fillRandom()
{
    if (aDigits() > kTypedRandomDigits || bDigits() > kTypedRandomDigits) {
        ui->generatedRadio->setChecked(true);
        return;
    }
    ui->aEdit->setText(frame::num(frame::randomDigits(std::size_t(aDigits()))));
    ui->bEdit->setText(frame::num(frame::randomDigits(std::size_t(bDigits()))));
    ui->typedRadio->setChecked(true);
}
