#include "radixinputs.h"
#include "ui_radixinputs.h"

#include "numtheory/radix.h"
#include "random.h"

#include <QPushButton>

RadixInputs::RadixInputs(QWidget *parent) : QWidget(parent), ui(new Ui::RadixInputs)
{
    ui->setupUi(this);
    connect(ui->swapButton, &QPushButton::clicked, this, [this] {
        const int from = ui->fromSpin->value();
        ui->fromSpin->setValue(ui->toSpin->value());
        ui->toSpin->setValue(from);
    });
}

RadixInputs::~RadixInputs()
{
    delete ui;
}

QLineEdit *RadixInputs::numberEdit() const
{
    return ui->numberEdit;
}
QSpinBox *RadixInputs::fromSpin() const
{
    return ui->fromSpin;
}
QSpinBox *RadixInputs::toSpin() const
{
    return ui->toSpin;
}

void RadixInputs::fillRandom()
{
    using numtheory::radix::digitChar;
    const int from = int(frame::randomBetween(2, 36));
    int to = int(frame::randomBetween(2, 35));
    if (to >= from)
        ++to;
    QString text = frame::randomBetween(0, 3) == 0 ? "-" : "";
    text += digitChar(int(frame::randomBetween(1, from - 1)));
    for (long i = frame::randomBetween(0, 5); i > 0; --i)
        text += digitChar(int(frame::randomBetween(0, from - 1)));
    text += ',';
    for (long i = frame::randomBetween(1, 3); i > 0; --i)
        text += digitChar(int(frame::randomBetween(0, from - 1)));
    ui->fromSpin->setValue(from);
    ui->toSpin->setValue(to);
    ui->numberEdit->setText(text);
}
