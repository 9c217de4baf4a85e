// The look shared by the program's windows: the window's font by pixel size,
// the 3-D face colour as background, a caption bar with a close box only and
// a fixed size, and the place centred on the screen. Each call costs a few
// property sets on the widget.
#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace formlook {

// family at the given character height in pixels. "MS Sans Serif" and
// "Times New Roman" fall back to the metric-compatible faces where the
// originals are missing.
QFont pixelFont(const QString &family, int pixels, bool bold = false);

// The window font: "MS Sans Serif", 11 pixels, regular.
QFont windowFont();

// Window font, face colour, close box only, and the current size made fixed.
// dialog: a secondary window of its parent, without a taskbar entry.
void setUpWindow(QWidget *window, bool dialog);

// Moves the window so that it stands in the middle of its screen's free area.
void centreOnScreen(QWidget *window);

} // namespace formlook
