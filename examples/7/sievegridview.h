// The animated grid of the sieve: the numbers 1 … N in rows, crossed out one
// multiple at a time from the passes of numtheory::sieveGrid, as far as the
// step of the trace shown (showCrossings). The prime being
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

    // The grid after its first k crossings (all of them for a larger k), as
    // the k-th step of the trace shows it. Cost: O(|k − crossedSoFar()|)
    // forward, O(k) back.
    void showCrossings(std::size_t k);
    bool atStart() const { return m_done == 0; }
    bool atEnd() const;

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

    // The side of a cell in pixels; the grid is as large as its cells make it.
    void setCellSize(int cell);
    int cellSize() const { return m_cell; }
    int columns() const;
    int rows() const;
    QSize sizeHint() const override;

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    void apply(const numtheory::SieveCrossing &crossing);

    numtheory::SieveGrid m_grid;
    std::vector<bool> m_crossed;
    std::size_t m_pass = 0;   // the pass under way (passes.size() at the end)
    std::size_t m_index = 0;  // crossings of that pass already made
    std::uint32_t m_last = 0; // the number crossed out last
    std::size_t m_done = 0;
    std::size_t m_total = 0;
    int m_cell = 24;
};
