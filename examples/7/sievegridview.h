// The animated grid of the sieve: the numbers 1 … N in rows, crossed out one
// multiple at a time from the passes of numtheory::sieveGrid. The prime being
// sieved is ringed, the number just crossed out is framed in red, and every
// number still standing below p² (all of them once the passes are over) is
// shown as a prime. Painting costs one cell per number; a step forward or
// back costs O(1).
#pragma once

#include "numtheory/sieve.h"

#include <QWidget>

class SieveGridView : public QWidget
{
    Q_OBJECT

public:
    explicit SieveGridView(QWidget *parent = nullptr);

    // Starts over on a new grid, nothing crossed out yet.
    void setGrid(numtheory::SieveGrid grid);
    bool hasGrid() const { return m_grid.limit > 0; }

    // One more crossing; false when there was none left.
    bool step();
    // The last crossing undone (a number crossed out before by a smaller
    // prime stays crossed); false at the start.
    bool stepBack();
    bool atStart() const { return m_done == 0; }
    // The rest of the current prime's pass.
    void finishPass();
    // Every pass to the end.
    void finishAll();
    bool atEnd() const;

    // What is happening now, in a sentence.
    QString status() const;
    // Numbers crossed out so far, and in all.
    std::size_t crossedSoFar() const { return m_done; }
    std::size_t crossingsInAll() const { return m_total; }
    // The number shown in the cell at this point of the widget, or 0.
    std::uint32_t numberAt(QPoint point) const;
    // Where the cell of n is drawn (empty for a number not on the grid).
    QRect cellRect(std::uint32_t n) const;
    // The number the eye should follow: the one crossed out last, or the
    // prime about to be sieved; 0 at the end.
    std::uint32_t currentNumber() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    int columns() const;
    int cellSize(int width) const;
    void apply(const numtheory::SieveCrossing &crossing);
    // The crossing made last, or nullptr at the start.
    const numtheory::SieveCrossing *lastCrossing() const;

    numtheory::SieveGrid m_grid;
    std::vector<bool> m_crossed;
    std::size_t m_pass = 0;   // the pass under way (passes.size() at the end)
    std::size_t m_index = 0;  // crossings of that pass already made
    std::uint32_t m_last = 0; // the number crossed out last
    std::size_t m_done = 0;
    std::size_t m_total = 0;
};
