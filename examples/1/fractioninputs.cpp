/*
 * Wraps the form with the two fraction fields and the operation list, giving callers its line
 * edits and the chosen operation, and can fill it with random values.
 */
#include "fractioninputs.h"
#include "ui_fractioninputs.h"

#include "random.h"

FractionInputs::FractionInputs(QWidget *parent) : QWidget(parent), ui(new Ui::FractionInputs)
{
    ui->setupUi(this);
}

FractionInputs::~FractionInputs()
{
    delete ui;
}

QLineEdit *FractionInputs::xEdit() const
{
    return ui->xEdit;
}
QLineEdit *FractionInputs::yEdit() const
{
    return ui->yEdit;
}
numtheory::FractionOp FractionInputs::operation() const
{
    // The combo index is cast straight to the enum, so the list items must stand in the order of
    // FractionOp.
    return numtheory::FractionOp(ui->opCombo->currentIndex());
}

void FractionInputs::fillRandom()
{
    auto randomFraction = [] {
        const long den = frame::randomBetween(2, 40);
        long numerator = frame::randomBetween(1, 3 * den);
        if (frame::randomBetween(0, 4) == 0)
            numerator = -numerator;
        // mpq_class does not reduce by itself: 6/4 becomes 3/2 in canonicalize(), and 80/40 is
        // written as plain 2. The numerator starts from 1, so y is not zero and division works.
        mpq_class q(numerator, den);
        q.canonicalize();
        return QString::fromStdString(q.get_str());
    };
    ui->xEdit->setText(randomFraction());
    ui->yEdit->setText(randomFraction());
    ui->opCombo->setCurrentIndex(int(frame::randomBetween(0, 3)));
}
