// The inputs of example 7: the mode (the animated grid or the fast count),
// the bound N, and for the count the threads and how many of the last primes
// to show. The hint beside N states the mode's limit.
#pragma once

#include <QWidget>

#include <cstdint>

class QLineEdit;

// The largest N of each mode: the grid shows every number, the count
// grows as N·ln ln N, about a hundred times the work of 10¹⁰ at its limit.
inline constexpr std::uint32_t kGridLimit = 10'000;
inline constexpr std::uint64_t kCountLimit = 1'000'000'000'000;

namespace Ui {
class SieveInputs;
}

class SieveInputs : public QWidget
{
    Q_OBJECT

public:
    enum class Mode
    {
        Grid,
        Count
    };

    explicit SieveInputs(QWidget *parent = nullptr);
    ~SieveInputs() override;

    Mode mode() const;
    QLineEdit *nEdit() const;
    QLineEdit *threadsEdit() const;
    QLineEdit *lastEdit() const;

    // A fresh N for the current mode.
    void fillRandom();

signals:
    void modeChanged(SieveInputs::Mode mode);

private:
    void onModeChanged();
    void updateHint();

    Ui::SieveInputs *ui;
};
