#include "gcdinputs.h"

#include "ui_gcdinputs.h"

#include <random>

GcdInputs::GcdInputs(QWidget *parent) : QWidget(parent), ui(new Ui::GcdInputs)
{
    ui->setupUi(this);
}

GcdInputs::~GcdInputs()
{
    delete ui;
}

numtheory::GcdRaceSettings GcdInputs::settings() const
{
    numtheory::GcdRaceSettings s;
    // The combo's first item is 2048 bits, each next one twice as many.
    const std::size_t largest = std::size_t(2048) << ui->maxBitsCombo->currentIndex();
    s.bits.clear();
    for (std::size_t bits = 64; bits <= largest; bits *= 2)
        s.bits.push_back(bits);
    s.pairs = unsigned(ui->pairsSpin->value());
    s.subtractionLimit = std::uint64_t(ui->limitSpin->value());
    s.fibonacci = ui->fibonacciCheck->isChecked();
    s.seed = std::random_device{}();
    return s;
}
