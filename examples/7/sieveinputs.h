// The inputs of example 7: the mode (the animated grid or the fast count),
// the bound N, and for the count the threads and how many of the last primes
// to show. The hint beside N states the mode's limit and, for the count, the
// expected time for the N typed.
#pragma once

#include <QWidget>

#include <cstdint>

class QLineEdit;

// The largest N of each mode: the grid shows every number, the count
// takes about half a minute on an ordinary eight-core machine at its limit.
inline constexpr std::uint32_t kGridLimit = 10'000;
inline constexpr std::uint64_t kCountLimit = 1'000'000'000'000;

// "около 0,3 с", "около 25 с", "около 2 мин": the expected time in words.
QString aboutSeconds(double seconds);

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
