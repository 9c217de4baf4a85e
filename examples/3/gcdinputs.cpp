/*
 * Turns the state of the race form into a settings value that no longer depends on the widgets,
 * checking the typed numbers on the way.
 */
#include "gcdinputs.h"

#include "parse.h"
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
    // Drops whatever sizes the settings start with, so that the list holds just the doubling
    // sequence. Combo index 2 makes the largest size 8192, and the loop then adds eight sizes from
    // 64 to 8192.
    s.bits.clear();
    for (std::size_t bits = 64; bits <= largest; bits *= 2)
        s.bits.push_back(bits);
    s.pairs = unsigned(frame::readUnsigned(ui->pairsEdit, "Случайных пар каждого размера", 1, 15,
                                           "Медиана по 15 парам уже устойчива."));
    s.subtractionLimit = frame::readUnsigned(
        ui->limitEdit, "Предел шагов вычитания", 10, 1000000,
        "Миллион вычитаний на пару — уже секунды на каждый размер.");
    s.fibonacci = ui->fibonacciCheck->isChecked();
    // A fresh seed on each call makes two races with the same form use different random pairs.
    s.seed = std::random_device{}();
    return s;
}
