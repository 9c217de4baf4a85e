// The pictures for the screen's scale.
#include "pictures.h"

#include <cmath>

namespace pictures {

QPixmap logo(qreal devicePixelRatio)
{
    if (devicePixelRatio <= 1.0)
        return QPixmap(":/logo.bmp");
    const int n = devicePixelRatio <= 2.0 ? 2 : 3;
    QPixmap pixmap(QString(":/logo@%1x.png").arg(n));
    pixmap.setDevicePixelRatio(n);
    return pixmap;
}

} // namespace pictures
