// The title screen's panel.
#include "titlepanel.h"

#include <QPainter>
#include <qdrawutil.h>

TitlePanel::TitlePanel(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setBackgroundRole(QPalette::Dark);
    setAutoFillBackground(true);
}

void TitlePanel::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    qDrawShadeRect(&painter, contentsRect(), palette(), false, 1);
}
