// The inputs of example 8: the integers, separated by commas or semicolons,
// in one line.
#pragma once

#include <QWidget>

#include <gmpxx.h>

#include <vector>

namespace Ui {
class CanonicalInputs;
}

// How many numbers and how long each may be: a 40-digit number with two
// 20-digit prime factors takes up to a minute to factor.
inline constexpr int kMostNumbers = 10;
inline constexpr std::size_t kMostDigits = 40;

class CanonicalInputs : public QWidget
{
    Q_OBJECT

public:
    explicit CanonicalInputs(QWidget *parent = nullptr);
    ~CanonicalInputs() override;

    // The numbers typed; throws frame::InputError for a bad list.
    std::vector<mpz_class> numbers() const;
    // Fresh numbers with common factors.
    void fillRandom();

private:
    Ui::CanonicalInputs *ui;
};
