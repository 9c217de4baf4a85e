// The inputs of example 10: the number as typed, its base p and the base q
// to convert it to. «p ⇄ q» swaps the bases; when the result shown is that of
// the fields as they stand, it also puts the answer in as the number, so that
// FF (16 → 2) becomes 11111111 (2 → 16), and a second press brings FF back.
#pragma once

#include <QWidget>

#include <optional>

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

    // The answer of the result now shown, for the fields as they are now.
    void setAnswer(const QString &answer);
    // The result is gone: «p ⇄ q» swaps the bases only.
    void forgetAnswer();

private:
    void swap();

    Ui::RadixInputs *ui;
    // The fields when the answer came, and the answer: number, p, q.
    struct Shown
    {
        QString number, from, to, answer;
    };
    std::optional<Shown> m_shown;
};
