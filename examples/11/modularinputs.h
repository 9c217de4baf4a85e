// The inputs of example 11: on the first tab the modulus m, the residues a
// and b and the exponent k; on the second a system of up to five
// congruences x ≡ a_i (mod m_i).
#pragma once

#include <QWidget>

class QLineEdit;

namespace Ui {
class ModularInputs;
}

class ModularInputs : public QWidget
{
    Q_OBJECT

public:
    // Rows of the system.
    static constexpr int kSystemRows = 5;

    explicit ModularInputs(QWidget *parent = nullptr);
    ~ModularInputs() override;

    // The second tab, the system of congruences, is shown.
    bool systemMode() const;
    QLineEdit *mEdit() const;
    QLineEdit *aEdit() const;
    QLineEdit *bEdit() const;
    QLineEdit *kEdit() const;
    // The residue and the modulus of row i (0 … kSystemRows − 1).
    QLineEdit *residueEdit(int row) const;
    QLineEdit *modulusEdit(int row) const;

    // Fresh values for the tab shown: small operands, or a system of two to
    // four congruences whose moduli may share factors.
    void fillRandom();

private:
    Ui::ModularInputs *ui;
};
