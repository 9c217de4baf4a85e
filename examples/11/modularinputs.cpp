/*
 * Gives access to the input form and fills it with random examples. The tab shown decides the
 * mode, and fillRandom() follows the same systemMode() that callers ask about. The fields are
 * handed out as raw pointers that stay owned by the form.
 */
#include "modularinputs.h"
#include "ui_modularinputs.h"

#include "random.h"

ModularInputs::ModularInputs(QWidget *parent) : QWidget(parent), ui(new Ui::ModularInputs)
{
    ui->setupUi(this);
}

ModularInputs::~ModularInputs()
{
    delete ui;
}

bool ModularInputs::systemMode() const
{
    return ui->modeTabs->currentIndex() == 1;
}
QLineEdit *ModularInputs::mEdit() const
{
    return ui->mEdit;
}
QLineEdit *ModularInputs::aEdit() const
{
    return ui->aEdit;
}
QLineEdit *ModularInputs::bEdit() const
{
    return ui->bEdit;
}
QLineEdit *ModularInputs::kEdit() const
{
    return ui->kEdit;
}
QLineEdit *ModularInputs::residueEdit(int row) const
{
    // Found by object name, crtA0 for row 0; a name that doesn't exist gives null.
    return findChild<QLineEdit *>(QStringLiteral("crtA%1").arg(row));
}
QLineEdit *ModularInputs::modulusEdit(int row) const
{
    return findChild<QLineEdit *>(QStringLiteral("crtM%1").arg(row));
}

void ModularInputs::fillRandom()
{
    if (!systemMode()) {
        const long m = frame::randomBetween(2, 60);
        ui->mEdit->setText(QString::number(m));
        // Runs past both ends of 0 … m − 1, so there is often something to reduce.
        ui->aEdit->setText(QString::number(frame::randomBetween(-m, 2 * m)));
        ui->bEdit->setText(QString::number(frame::randomBetween(0, 2 * m)));
        ui->kEdit->setText(QString::number(frame::randomBetween(2, 200)));
        return;
    }
    // A system that is solvable about half the time: moduli with common factors.
    const int rows = int(frame::randomBetween(2, 4));
    for (int i = 0; i < kSystemRows; ++i) {
        QLineEdit *a = residueEdit(i), *m = modulusEdit(i);
        // Clears leftover rows, or old congruences would join the new system.
        if (i >= rows) {
            a->clear();
            m->clear();
            continue;
        }
        const long mod = frame::randomBetween(2, 30);
        m->setText(QString::number(mod));
        a->setText(QString::number(frame::randomBetween(0, mod - 1)));
    }
}
