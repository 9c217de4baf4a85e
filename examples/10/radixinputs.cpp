/*
 * Runs the form with the number and its two bases. Besides giving access to the fields, it
 * remembers the last answer together with the field texts it belongs to, so that the swap button
 * can tell whether that answer still fits what is typed.
 */
#include "radixinputs.h"
#include "ui_radixinputs.h"

#include "numtheory/radix.h"
#include "random.h"

#include <QPushButton>

RadixInputs::RadixInputs(QWidget *parent) : QWidget(parent), ui(new Ui::RadixInputs)
{
    ui->setupUi(this);
    connect(ui->swapButton, &QPushButton::clicked, this, &RadixInputs::swap);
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

void RadixInputs::setAnswer(const QString &answer)
{
    m_shown = Shown{ui->numberEdit->text(), ui->fromEdit->text(), ui->toEdit->text(), answer};
}

void RadixInputs::forgetAnswer()
{
    m_shown.reset();
}

void RadixInputs::swap()
{
    const QString from = ui->fromEdit->text(), to = ui->toEdit->text();
    // Compared as text: any edit of a field since the answer came, even 10 to 010, makes the swap
    // exchange the bases alone.
    const bool current = m_shown && m_shown->number == ui->numberEdit->text() &&
                         m_shown->from == from && m_shown->to == to;
    if (current) {
        // The answer becomes the number and the number the answer of the swapped bases.
        const Shown swapped{m_shown->answer, to, from, m_shown->number};
        ui->numberEdit->setText(swapped.number);
        // The record now matches the fields as they will stand after the swap, so a second press
        // brings the first number back.
        m_shown = swapped;
    }
    ui->fromEdit->setText(to);
    ui->toEdit->setText(from);
}

void RadixInputs::fillRandom()
{
    using numtheory::radix::digitChar;
    const int from = int(frame::randomBetween(2, 36));
    // Draws from one value fewer and steps over from, so the bases differ: with from = 10, a draw
    // of 10 becomes 11.
    int to = int(frame::randomBetween(2, 35));
    if (to >= from)
        ++to;
    QString text = frame::randomBetween(0, 3) == 0 ? "-" : "";
    // The leading digit starts from 1, so the number has no leading zero.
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
