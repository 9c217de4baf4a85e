// The grid mode's panel below the result: the animated grid with its
// controls (pause and continue, one step back or forward, the rest of a
// prime's pass, to the end, start over, speed). A timer drives the animation:
// each tick makes as many crossings as the chosen speed asks for. A new grid
// starts at a speed that fits its length until the student moves the speed
// slider; from then on the speed chosen stays for every later grid.
#pragma once

#include "numtheory/sieve.h"

#include <QWidget>

class QTimer;
class SieveGridView;

namespace Ui {
class SieveGridPanel;
}

class SieveGridPanel : public QWidget
{
    Q_OBJECT

public:
    explicit SieveGridPanel(QWidget *parent = nullptr);
    ~SieveGridPanel() override;

    // Shows a new grid and starts playing it from the beginning.
    void setGrid(numtheory::SieveGrid grid);
    // No grid: the result it belonged to is gone.
    void clear();
    SieveGridView *view() const;
    bool isPlaying() const;
    // Crossings per second at the slider's position.
    int speed() const;

public slots:
    void togglePlay();
    // Stops playing (Esc in the window does it).
    void pause();
    void stepOnce();
    void stepBack();
    void finishPass();
    void finishAll();
    void restart();

private:
    void tick();
    void setPlaying(bool playing);
    void refresh();

    Ui::SieveGridPanel *ui;
    QTimer *m_timer;
    numtheory::SieveGrid m_grid;
    double m_owed = 0; // crossings due but not made yet, below one
    bool m_speedChosen = false; // the student moved the slider
    bool m_settingSpeed = false;
};
