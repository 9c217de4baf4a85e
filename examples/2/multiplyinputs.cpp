/*
 * Holds the form for the two factors and hands its fields to the window, which reads them itself.
 * The radio buttons choose between typed factors and lengths alone, and typed() reports that
 * choice to the window's callbacks.
 */
#include "multiplyinputs.h"

#include "examplewindow.h"
#include "parse.h"
#include "random.h"
#include "ui_multiplyinputs.h"

#include "numtheory/multiply.h"

namespace {
// Longer random factors are not put into the line edits.
constexpr std::uint64_t kTypedRandomDigits = 10000;
} // namespace

MultiplyInputs::MultiplyInputs(QWidget *parent) : QWidget(parent), ui(new Ui::MultiplyInputs)
{
    ui->setupUi(this);
    // With typed factors the lengths only serve «Случайные»: the saved trace
    // does not list them as inputs of the run.
    auto mark = [this] {
        for (QLineEdit *edit : {ui->aDigitsEdit, ui->bDigitsEdit})
            edit->setProperty(frame::ExampleWindow::kNotAnInput, typed());
    };
    connect(ui->typedRadio, &QRadioButton::toggled, this, mark);
    // The signal comes only on a change, so the initial state has to be marked by hand.
    mark();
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
QLineEdit *MultiplyInputs::aDigitsEdit() const
{
    return ui->aDigitsEdit;
}
QLineEdit *MultiplyInputs::bDigitsEdit() const
{
    return ui->bDigitsEdit;
}

void MultiplyInputs::fillRandom()
{
    const std::uint64_t a = frame::readUnsigned(ui->aDigitsEdit, "цифр в a", 1, 1000000);
    const std::uint64_t b = frame::readUnsigned(ui->bDigitsEdit, "цифр в b", 1, 1000000);
    // One long factor is enough to switch both to generated mode; the lengths stay in their fields
    // and the job draws the numbers.
    if (a > kTypedRandomDigits || b > kTypedRandomDigits) {
        ui->generatedRadio->setChecked(true);
        return;
    }
    ui->aEdit->setText(QString::fromStdString(frame::randomDigits(a).get_str()));
    ui->bEdit->setText(QString::fromStdString(frame::randomDigits(b).get_str()));
    // Typed mode is selected last, after both texts are in place.
    ui->typedRadio->setChecked(true);
}
