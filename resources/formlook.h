// The look shared by the program's windows: the window's font by pixel size,
// the 3-D face colour as background, a caption bar with a close box only and
// a fixed size, and the place centred on the screen.
//
// Fonts are asked for by the face the windows were designed with; where that
// face is not installed, its metric-compatible stand-in is used by name, so
// that Qt never searches the font list for a face that is not there (each
// such search costs a fontconfig sort of every installed font, a large part
// of start-up). Which face stands in is decided once per family; every call
// afterwards costs a hash look-up and a few property sets on the widget.
#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace formlook {

// The installed face for `family`: the family itself when installed, or else
// the first installed of its metric-compatible stand-ins ("MS Sans Serif":
// Microsoft Sans Serif, Liberation Sans, Arimo, Arial; "Times New Roman":
// Liberation Serif, Tinos). A family without stand-ins, or with none of them
// installed, is returned unchanged and left to Qt's own fallback.
QString installedFamily(const QString &family);

// The installed face for `family` at the given character height in pixels
// (device-independent pixels: at a scale of 2 it is drawn twice as high).
QFont pixelFont(const QString &family, int pixels, bool bold = false);

// The window font: "MS Sans Serif", 11 pixels, regular.
QFont windowFont();

// Window font, face colour and a caption bar with a close box only. Called
// before the window's form makes its children, so that they are laid out
// once, in the window font (setting a font afterwards lays every child's text
// out again). The size is made fixed by the window's layout (a main window)
// or by its form's equal minimum and maximum size.
// dialog: a secondary window of its parent, without a taskbar entry.
void setUpWindow(QWidget *window, bool dialog);

// Moves the window so that it stands in the middle of its screen's free area.
// Where the platform does not let a client place its windows (Wayland), the
// desktop decides and this has no effect.
void centreOnScreen(QWidget *window);

} // namespace formlook
