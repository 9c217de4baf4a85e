// A QFrame whose shaded shapes are drawn in logical pixels: a Box (a shaded
// rectangle of line width 1) and a WinPanel (a 3-D edge two pixels wide),
// sunken or raised. At 100 % it draws exactly what Qt draws; at any other
// scale it draws the same picture made larger, each line as wide as one
// logical pixel. (Qt draws a WinPanel's lines one device pixel wide and a
// Box's with a step in its corners once the scale is not 1.) Other shapes
// and shadows are left to Qt. Painting costs a dozen filled rectangles.
#pragma once

#include <QFrame>

class ShadedFrame : public QFrame
{
    Q_OBJECT

public:
    explicit ShadedFrame(QWidget *parent = nullptr);

    // Draws `shape` (Box or WinPanel; false for any other shape, which is
    // then not drawn) around the inside of `rect`.
    static bool drawShades(QPainter &painter, const QRect &rect, const QPalette &palette,
                           QFrame::Shape shape, bool sunken);

protected:
    void paintEvent(QPaintEvent *event) override;
};
