// The inputs of example 4: the dividend a and the divisor b.
#pragma once

#include <QWidget>

class QLineEdit;

namespace Ui {
class DivisionInputs;
}

class DivisionInputs : public QWidget
{
    Q_OBJECT

public:
    explicit DivisionInputs(QWidget *parent = nullptr);
    ~DivisionInputs() override;

    QLineEdit *aEdit() const;
    QLineEdit *bEdit() const;

    // Fresh values for «Случайные».
    void fillRandom();

private:
    Ui::DivisionInputs *ui;
};
