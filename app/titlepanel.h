// The title screen's panel: a sunken edge two pixels wide around a raised
// bevel one pixel wide, on the 3-D shadow colour, both drawn in logical
// pixels (ShadedFrame). The edge is the panel's frame, so its children stand
// in the area inside the edge, two pixels in.
#pragma once

#include "shadedframe.h"

class TitlePanel : public ShadedFrame
{
    Q_OBJECT

public:
    explicit TitlePanel(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};
