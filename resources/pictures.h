// The about box's logo, drawn from a source large enough for the screen's
// scale: logo.bmp (128 x 126, 256 colours) at 100 % and below, its renderings
// at twice and three times that size (logo@2x.png, logo@3x.png) above 100 %
// and above 200 %, the way Qt picks "@Nx" files (N is the ratio rounded up).
// The pixmap's device pixel ratio is set to its N, so that its logical size
// is 128 x 126 at every scale. Decodes one file from the compiled-in
// resources, a millisecond or two for the largest; never fails while the
// resources are linked in (dorvenal_resources).
#pragma once

#include <QPixmap>

namespace pictures {

QPixmap logo(qreal devicePixelRatio);

} // namespace pictures
