/*
 * Runs the input fields for the two modes, grid and count, with a hint that estimates the
 * computing time. A change of mode, N or thread count leads to updateHint(), which reads the
 * fields without reporting errors and gets its estimate from numtheory. The mode is read from the
 * combo box each time, so there is no second copy to keep in step.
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

const QString kGridDefault = QStringLiteral("100");
const QString kCountDefault = QStringLiteral("1 000 000 000");

// The value of a field when it is right, 0 otherwise: the hint needs no
// messages, Вычислить gives them.
std::uint64_t quietly(const QLineEdit *edit, std::uint64_t least, std::uint64_t most)
{
    // 0 can stand for a bad field because the callers here ask for a least value above it.
    try {
        return frame::readUnsigned(edit, {}, least, most);
    } catch (const frame::InputError &) {
        return 0;
    }
}

} // namespace

QString aboutSeconds(double seconds)
{
    if (seconds < 0.1)
        return QStringLiteral("меньше 0,1 с");
    if (seconds < 10)
        return QStringLiteral("около %1 с").arg(frame::decimal(seconds, 1));
    if (seconds < 120)
        return QStringLiteral("около %1 с").arg(std::lround(seconds));
    // lround() takes halves away from zero: 150 s is 2.5 minutes and reads as 3.
    return QStringLiteral("около %1 мин").arg(std::lround(seconds / 60));
}

SieveInputs::SieveInputs(QWidget *parent) : QWidget(parent), ui(new Ui::SieveInputs)
{
    ui->setupUi(this);
    // hardware_concurrency() may return 0 when the number is unknown.
    ui->threadsEdit->setText(QString::number(std::max(1u, std::thread::hardware_concurrency())));
    connect(ui->modeCombo, &QComboBox::currentIndexChanged, this, &SieveInputs::onModeChanged);
    connect(ui->nEdit, &QLineEdit::textChanged, this, &SieveInputs::updateHint);
    connect(ui->threadsEdit, &QLineEdit::textChanged, this, &SieveInputs::updateHint);
    // This row belongs to the count mode alone, and onModeChanged() has not run yet to hide it.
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
    // Needed even after setText(), which refreshes the hint only when the text really changes.
    updateHint();
    emit modeChanged(mode());
}

void SieveInputs::updateHint()
{
    if (mode() == Mode::Grid) {
        ui->nHint->setText(QStringLiteral("от 2 до 10 000"));
        return;
    }
    // A bad thread count is taken as 1, so there is still an estimate to show.
    const auto threads = unsigned(std::max<std::uint64_t>(1, quietly(ui->threadsEdit, 1, 256)));
    const std::uint64_t n = quietly(ui->nEdit, 2, kCountLimit);
    const QString on =
        " " + frame::count("на %n потоках", threads);
    QString text = QStringLiteral("от 2 до 10¹²");
    if (n != 0)
        text += QStringLiteral("; для этого N — %1%2")
                    .arg(aboutSeconds(numtheory::primePiSecondsEstimate(n, threads)), on);
    // With N at the limit the clause above has already given this estimate.
    if (n != kCountLimit)
        text += QStringLiteral("; для 10¹² — %1")
                    .arg(aboutSeconds(numtheory::primePiSecondsEstimate(kCountLimit, threads)));
    ui->nHint->setText(text);
}

void SieveInputs::fillRandom()
{
    // The outer mpz_class turns GMP's unevaluated sum into a number, which get_str() needs.
    if (mode() == Mode::Grid)
        ui->nEdit->setText(QString::number(frame::randomBetween(30, 400)));
    else
        ui->nEdit->setText(QString::fromStdString(
            mpz_class(frame::randomBelow(mpz_class("10000000000")) + 1000).get_str()));
}
