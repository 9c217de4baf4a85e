// The grid mode's panel below the result: the animated grid, one button to
// play the steps or stop, and the speed. The steps are the trace's: the
// window's step player (its «В начало», «Назад», «Вперёд», «Показать всё»)
// moves the grid, its highlighted row and its sentence together, and playing
// moves that player on, as many crossings a tick as the speed asks for. Any
// move made by the student stops the playing. A new grid starts from step 0
// at a speed that fits its length until the student moves the speed slider;
// from then on the speed chosen stays for every later grid.
//
// The cells fill the visible part of the panel: as large as lets the whole
// grid be seen, down to a least size at which the grid scrolls, following
// the current cell.
#pragma once

#include "numtheory/sieve.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QWidget>

class QTimer;
class SieveGridView;

namespace frame {
class StepPlayer;
}

namespace Ui {
class SieveGridPanel;
}

class SieveGridPanel : public QWidget
{
    Q_OBJECT

public:
    explicit SieveGridPanel(QWidget *parent = nullptr);
    ~SieveGridPanel() override;

    // The player whose steps are the grid's crossings.
    void setPlayer(frame::StepPlayer *player);
    // Shows a new grid and starts playing it from step 0.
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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void tick();
    void setPlaying(bool playing);
    void follow(qsizetype position);
    void fitCells();
    void refresh();

    Ui::SieveGridPanel *ui;
    QTimer *m_timer;
    QPointer<frame::StepPlayer> m_player;
    QElapsedTimer m_clock; // since the last tick
    double m_owed = 0; // crossings due but not made yet, below one
    bool m_speedChosen = false; // the student moved the slider
    bool m_settingSpeed = false;
};
