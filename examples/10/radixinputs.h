// The inputs of example 10: the number as typed, its base p and the base q
// to convert it to.
#pragma once

#include <QWidget>

class QLineEdit;

namespace Ui {
class RadixInputs;
}

class RadixInputs : public QWidget
{
    Q_OBJECT

public:
    explicit RadixInputs(QWidget *parent = nullptr);
    ~RadixInputs() override;

    QLineEdit *numberEdit() const;
    QLineEdit *fromEdit() const;
    QLineEdit *toEdit() const;

    // Fresh values: two bases and a short number with a fractional part.
    void fillRandom();

private:
    Ui::RadixInputs *ui;
};
