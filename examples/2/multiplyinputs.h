// The inputs of the long multiplication example: two factors typed in, or
// the lengths of two random factors made when the run starts.
#pragma once

#include <QWidget>

class QLineEdit;

namespace Ui {
class MultiplyInputs;
}

class MultiplyInputs : public QWidget
{
    Q_OBJECT

public:
    explicit MultiplyInputs(QWidget *parent = nullptr);
    ~MultiplyInputs() override;

    bool typed() const;
    QLineEdit *aEdit() const;
    QLineEdit *bEdit() const;
    QLineEdit *aDigitsEdit() const;
    QLineEdit *bDigitsEdit() const;

    // Fresh factors of the lengths set below: typed in when they are short
    // enough to read, made at the run otherwise. Throws frame::InputError for
    // a bad length.
    void fillRandom();

private:
    Ui::MultiplyInputs *ui;
};
