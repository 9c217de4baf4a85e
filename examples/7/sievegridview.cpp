/*
 * Replays the sieve's crossings up to a requested step and paints the numbers in the state that
 * step leaves them. A cursor made of the current pass and the index within it walks the stored
 * grid; showCrossings moves it, and painting, currentNumber and atEnd read it. The widget's fixed
 * size follows from the cell size and the row and column counts, so a new grid or a new cell size
 * sets it again. Signal changed goes out after a new grid and after each move.
 */
#include "sievegridview.h"

#include "numerals.h"

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace {

const QColor kPrimeFill(0xc8, 0xe6, 0xc9);
const QColor kPrimeText(0x1b, 0x5e, 0x20);
const QColor kCrossedFill(0xee, 0xee, 0xee);
const QColor kCrossedText(0x9e, 0x9e, 0x9e);
const QColor kCurrentRing(0xef, 0x6c, 0x00);
const QColor kLastFrame(0xd3, 0x2f, 0x2f);
const QColor kGridLine(0xbd, 0xbd, 0xbd);

} // namespace

SieveGridView::SieveGridView(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setMouseTracking(true);
}

void SieveGridView::setGrid(numtheory::SieveGrid grid)
{
    m_grid = std::move(grid);
    // One entry more than the limit, so that a number is its own index; entry 0 stays unused.
    m_crossed.assign(std::size_t(m_grid.limit) + 1, false);
    m_pass = 0;
    m_index = 0;
    m_last = 0;
    m_done = 0;
    m_total = 0;
    for (const auto &pass : m_grid.passes)
        m_total += pass.crossings.size();
    // Without a grid sizeHint is 0 × 0, so an empty grid folds the widget away.
    setFixedSize(sizeHint());
    update();
    emit changed();
}

void SieveGridView::apply(const numtheory::SieveCrossing &crossing)
{
    // A number crossed again stays true here but still counts in m_done: k counts steps of the
    // trace, not distinct numbers.
    m_crossed[crossing.number] = true;
    m_last = crossing.number;
    ++m_done;
}

bool SieveGridView::atEnd() const
{
    // Also true when there are no passes at all: for N = 3 nothing is crossed out and the grid
    // starts at its end.
    return m_pass >= m_grid.passes.size();
}

void SieveGridView::showCrossings(std::size_t k)
{
    if (k < m_done) {
        // Back: the crossings are replayed from the start, since a number
        // crossed again stays crossed by its first prime.
        m_crossed.assign(m_crossed.size(), false);
        m_pass = m_index = m_done = 0;
        m_last = 0;
    }
    // Each pass must hold at least one crossing, because its first is read unchecked. With N = 10
    // the passes are 4, 6, 8, 10 and then 9: after four steps the cursor already stands at the
    // start of pass 3, after five atEnd holds.
    while (m_done < k && !atEnd()) {
        const auto &crossings = m_grid.passes[m_pass].crossings;
        apply(crossings[m_index]);
        if (++m_index == crossings.size()) {
            ++m_pass;
            m_index = 0;
        }
    }
    update();
    emit changed();
}

int SieveGridView::columns() const
{
    const std::uint32_t n = m_grid.limit;
    if (n <= 200)
        return 10;
    if (n <= 1000)
        return 20;
    if (n <= 5000)
        return 50;
    return 100;
}

int SieveGridView::rows() const
{
    // Rounded up: 101 numbers in 10 columns take (101 + 9) / 10 = 11 rows.
    return hasGrid() ? int((m_grid.limit + std::uint32_t(columns()) - 1) / std::uint32_t(columns())) : 1;
}

void SieveGridView::setCellSize(int cell)
{
    // The floor also keeps numberAt from dividing by zero.
    m_cell = std::max(4, cell);
    setFixedSize(sizeHint());
    update();
}

QSize SieveGridView::sizeHint() const
{
    // The extra pixel matches the one SieveGridPanel::fitCells takes off the viewport before it
    // divides.
    return hasGrid() ? QSize(columns() * m_cell + 1, rows() * m_cell + 1) : QSize(0, 0);
}

QRect SieveGridView::cellRect(std::uint32_t n) const
{
    if (!hasGrid() || n < 1 || n > m_grid.limit)
        return {};
    const int cell = m_cell;
    const auto cols = std::uint32_t(columns());
    return QRect(int((n - 1) % cols) * cell, int((n - 1) / cols) * cell, cell, cell);
}

std::uint32_t SieveGridView::currentNumber() const
{
    // Between two passes this is still the last number of the finished one, until the next
    // crossing is made.
    if (m_last != 0 && !atEnd())
        return m_last;
    return atEnd() || !hasGrid() ? 0 : m_grid.passes[m_pass].prime;
}

std::uint32_t SieveGridView::numberAt(QPoint point) const
{
    // Division truncates toward zero, so a point just left of or above the grid would otherwise
    // land in its first cells.
    if (!hasGrid() || point.x() < 0 || point.y() < 0)
        return 0;
    const int cell = m_cell;
    const int column = point.x() / cell;
    // Without this a point right of the grid would count as a cell of the next row.
    if (column >= columns())
        return 0;
    const std::uint64_t number =
        std::uint64_t(point.y() / cell) * std::uint64_t(columns()) + std::uint64_t(column) + 1;
    return number <= m_grid.limit ? std::uint32_t(number) : 0;
}

bool SieveGridView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (const std::uint32_t n = numberAt(help->pos()))
            QToolTip::showText(help->globalPos(), QString::number(n), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

void SieveGridView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    if (!hasGrid())
        return;

    const int cell = m_cell;
    const int cols = columns();
    // Zero at the end: no pass is left to index, and no n equals it, so no ring is drawn.
    const std::uint32_t current = atEnd() ? 0 : m_grid.passes[m_pass].prime;
    // Below current² every number still standing is a prime.
    const std::uint64_t knownBelow =
        atEnd() ? std::uint64_t(m_grid.limit) + 1 : std::uint64_t(current) * current;

    QFont font = painter.font();
    font.setPixelSize(std::clamp(cell * 2 / 5, 6, 22));
    painter.setFont(font);
    // The limit has the most digits, so its width decides for the whole grid; otherwise crossed
    // cells get a diagonal stroke.
    const bool numbersFit =
        QFontMetrics(font).horizontalAdvance(QString::number(m_grid.limit)) <= cell - 2;

    for (std::uint32_t n = 1; n <= m_grid.limit; ++n) {
        const int row = int((n - 1) / std::uint32_t(cols));
        const int column = int((n - 1) % std::uint32_t(cols));
        const QRect box(column * cell, row * cell, cell, cell);
        const bool crossed = m_crossed[n];
        // With N = 30 and 5 being sieved the bound is 25: 23 is shown as prime, 29 not until the
        // passes end.
        const bool prime = n >= 2 && !crossed && n < knownBelow;
        const bool one = n == 1; // neither prime nor crossed out
        if (crossed)
            painter.fillRect(box, kCrossedFill);
        else if (prime)
            painter.fillRect(box, kPrimeFill);
        painter.setPen(kGridLine);
        // A one-pixel outline reaches one pixel past its rectangle; the cut keeps it inside the
        // cell.
        painter.drawRect(box.adjusted(0, 0, -1, -1));

        if (numbersFit) {
            painter.setPen(crossed || one ? kCrossedText
                           : prime        ? kPrimeText
                                          : palette().text().color());
            QFont numberFont = font;
            numberFont.setBold(prime);
            numberFont.setStrikeOut(crossed);
            painter.setFont(numberFont);
            painter.drawText(box, Qt::AlignCenter, QString::number(n));
        } else if (crossed) {
            painter.setPen(kCrossedText);
            painter.drawLine(box.topLeft() + QPoint(2, 2), box.bottomRight() - QPoint(2, 2));
        }
        if (n == current) {
            painter.setPen(QPen(kCurrentRing, std::max(2, cell / 12)));
            painter.drawEllipse(box.adjusted(2, 2, -3, -3));
        }
        if (n == m_last && !atEnd()) {
            painter.setPen(QPen(kLastFrame, 2));
            painter.drawRect(box.adjusted(1, 1, -2, -2));
        }
    }
}
