// The title screen's panel.
#include "titlepanel.h"

#include <QPainter>

TitlePanel::TitlePanel(QWidget *parent) : ShadedFrame(parent)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
}

void TitlePanel::paintEvent(QPaintEvent *event)
{
    ShadedFrame::paintEvent(event);
    QPainter painter(this);
    // contentsRect() leaves out the frame, so this bevel lands just inside the sunken edge that
    // the base class has already painted.
    drawShades(painter, contentsRect(), palette(), QFrame::Box, false);
}
