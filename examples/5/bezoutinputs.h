// The inputs of example 5: the integers a and b.
#pragma once

#include <QWidget>

class QLineEdit;

namespace Ui {
class BezoutInputs;
}

class BezoutInputs : public QWidget
{
    Q_OBJECT

public:
    explicit BezoutInputs(QWidget *parent = nullptr);
    ~BezoutInputs() override;

    QLineEdit *aEdit() const;
    QLineEdit *bEdit() const;

    // Fresh values for «Случайные».
    void fillRandom();

private:
    Ui::BezoutInputs *ui;
};
