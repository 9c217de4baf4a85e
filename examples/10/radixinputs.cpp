#include "radixinputs.h"
#include "ui_radixinputs.h"

#include "numtheory/radix.h"
#include "random.h"

#include <QPushButton>

RadixInputs::RadixInputs(QWidget *parent) : QWidget(parent), ui(new Ui::RadixInputs)
{
    ui->setupUi(this);
    connect(ui->swapButton, &QPushButton::clicked, this, [this] {
        const QString from = ui->fromEdit->text();
        ui->fromEdit->setText(ui->toEdit->text());
        ui->toEdit->setText(from);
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
QLineEdit *RadixInputs::fromEdit() const
{
    return ui->fromEdit;
}
QLineEdit *RadixInputs::toEdit() const
{
    return ui->toEdit;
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
    ui->fromEdit->setText(QString::number(from));
    ui->toEdit->setText(QString::number(to));
    ui->numberEdit->setText(text);
}
