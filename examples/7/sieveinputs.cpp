/*
 * Keeps the default N, the visible fields and the range hint in step with the mode chosen in the
 * combo box. The mode is read from the combo box each time rather than stored. The edit fields are
 * handed out as they are, and their ranges are checked by whoever reads them.
 */
#include "sieveinputs.h"

#include "numtheory/sieve.h"
#include "ui_sieveinputs.h"

#include "numerals.h"
#include "parse.h"
#include "random.h"
#include "report.h"

#include <cmath>
#include <thread>

namespace {

// Compared with the field's text character by character, spaces included, so an N the user typed
// differently survives a change of mode.
const QString kGridDefault = QStringLiteral("100");
const QString kCountDefault = QStringLiteral("1 000 000 000");

} // namespace

SieveInputs::SieveInputs(QWidget *parent) : QWidget(parent), ui(new Ui::SieveInputs)
{
    ui->setupUi(this);
    // hardware_concurrency may return 0 when the number is unknown.
    ui->threadsEdit->setText(QString::number(std::max(1u, std::thread::hardware_concurrency())));
    connect(ui->modeCombo, &QComboBox::currentIndexChanged, this, &SieveInputs::onModeChanged);
    connect(ui->nEdit, &QLineEdit::textChanged, this, &SieveInputs::updateHint);
    // The combo box signals changes alone, so the starting state is set by hand.
    ui->formLayout->setRowVisible(2, false);
    updateHint();
}

SieveInputs::~SieveInputs()
{
    delete ui;
}

SieveInputs::Mode SieveInputs::mode() const
{
    return ui->modeCombo->currentIndex() == 1 ? Mode::Count : Mode::Grid;
}

QLineEdit *SieveInputs::nEdit() const
{
    return ui->nEdit;
}
QLineEdit *SieveInputs::threadsEdit() const
{
    return ui->threadsEdit;
}
QLineEdit *SieveInputs::lastEdit() const
{
    return ui->lastEdit;
}

void SieveInputs::onModeChanged()
{
    const bool count = mode() == Mode::Count;
    // The other mode's starting value gives way to this mode's.
    if (count && ui->nEdit->text() == kGridDefault)
        ui->nEdit->setText(kCountDefault);
    else if (!count && ui->nEdit->text() == kCountDefault)
        ui->nEdit->setText(kGridDefault);
    ui->formLayout->setRowVisible(2, count);
    updateHint();
    // Sent last, so that listeners find the fields already settled.
    emit modeChanged(mode());
}

void SieveInputs::updateHint()
{
    if (mode() == Mode::Grid) {
        ui->nHint->setText(QStringLiteral("от 2 до 10 000"));
        return;
    }
    const QString text = QStringLiteral("от 2 до 10¹²; время растёт как N·ln ln N и делится "
                                        "почти на число потоков, пока их не больше ядер");
    ui->nHint->setText(text);
}

void SieveInputs::fillRandom()
{
    if (mode() == Mode::Grid)
        ui->nEdit->setText(QString::number(frame::randomBetween(30, 400)));
    else
        ui->nEdit->setText(QString::fromStdString(
            mpz_class(frame::randomBelow(mpz_class("10000000000")) + 1000).get_str()));
}
