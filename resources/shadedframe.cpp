// Shaded frames in logical pixels.
#include "shadedframe.h"

#include <QPainter>

// Paints box and Windows-panel frames as plain filled rectangles one logical pixel thick, leaving
// every other frame to QFrame. The paint handler checks the style and line widths, then asks the
// drawing routine, whose false result means nothing was painted and QFrame must draw instead.
ShadedFrame::ShadedFrame(QWidget *parent) : QFrame(parent) {}

bool ShadedFrame::drawShades(QPainter &painter, const QRect &rect, const QPalette &palette,
                             QFrame::Shape shape, bool sunken)
{
    const int x = rect.x();
    const int y = rect.y();
    const int w = rect.width();
    const int h = rect.height();
    // The lines of Qt's qDrawShadeRect() and qDrawWinPanel() at 100 %, each
    // as a rectangle one logical pixel across; later lines overlap none.
    switch (shape) {
    // Two one-pixel outlines of (w - 1) by (h - 1), the inner colour shifted one pixel right and
    // down. With w = 10, the outer verticals are columns 0 and 8, the inner ones 1 and 9.
    case QFrame::Box: {
        if (w < 4 || h < 4)
            return false;
        const QColor outer = (sunken ? palette.dark() : palette.light()).color();
        const QColor inner = (sunken ? palette.light() : palette.dark()).color();
        painter.fillRect(x, y, w - 1, 1, outer);
        painter.fillRect(x, y + h - 2, w - 1, 1, outer);
        painter.fillRect(x, y, 1, h - 1, outer);
        painter.fillRect(x + w - 2, y, 1, h - 1, outer);
        painter.fillRect(x + 1, y + 1, w - 3, 1, inner);
        painter.fillRect(x + 1, y + 2, 1, h - 4, inner);
        painter.fillRect(x, y + h - 1, w, 1, inner);
        painter.fillRect(x + w - 1, y, 1, h - 1, inner);
        return true;
    }
    case QFrame::WinPanel: {
        if (w < 5 || h < 5)
            return false;
        // Top and left, then bottom and right: outside, then inside.
        const QColor topLeft = (sunken ? palette.dark() : palette.light()).color();
        const QColor bottomRight = (sunken ? palette.light() : palette.shadow()).color();
        const QColor innerTopLeft = (sunken ? palette.shadow() : palette.button()).color();
        const QColor innerBottomRight = (sunken ? palette.midlight() : palette.dark()).color();
        painter.fillRect(x, y, 1, h - 1, topLeft);
        painter.fillRect(x + 1, y, w - 2, 1, topLeft);
        // The bottom and right lines own the top-right and bottom-left corners, so the top line
        // stops at x + w - 2.
        painter.fillRect(x, y + h - 1, w, 1, bottomRight);
        painter.fillRect(x + w - 1, y, 1, h - 1, bottomRight);
        painter.fillRect(x + 1, y + 1, 1, h - 3, innerTopLeft);
        painter.fillRect(x + 2, y + 1, w - 4, 1, innerTopLeft);
        painter.fillRect(x + 1, y + h - 2, w - 2, 1, innerBottomRight);
        painter.fillRect(x + w - 2, y + 1, 1, h - 3, innerBottomRight);
        return true;
    }
    default:
        return false;
    }
}

void ShadedFrame::paintEvent(QPaintEvent *event)
{
    // The shades are drawn for these widths only; Plain is excluded because the sunken flag can
    // tell only sunken from raised.
    const bool shaded = frameShadow() != QFrame::Plain && lineWidth() == 1 && midLineWidth() == 0;
    if (shaded) {
        // Scoped to this block so that it is destroyed before QFrame opens its own painter on the
        // widget.
        QPainter painter(this);
        if (drawShades(painter, frameRect(), palette(), frameShape(),
                       frameShadow() == QFrame::Sunken))
            return;
    }
    QFrame::paintEvent(event);
}
