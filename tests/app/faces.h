// The faces the windows were designed with and their metric-compatible
// stand-ins, written out here apart from the program so that the tests check
// the face a font is drawn in: the designed one where it is installed, or
// else one of its stand-ins, never an unrelated fallback.
#pragma once

#include <QFont>
#include <QFontInfo>
#include <QStringList>

inline const QStringList kSansFaces = {"MS Sans Serif", "Microsoft Sans Serif", "Liberation Sans",
                                       "Arimo", "Arial"};
inline const QStringList kSerifFaces = {"Times New Roman", "Liberation Serif", "Tinos"};

// The family of the face the font is drawn in.
inline QString drawnFace(const QFont &font)
{
    return QFontInfo(font).family();
}
