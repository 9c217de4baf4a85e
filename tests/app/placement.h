// Whether the platform under test lets the program place its windows. On
// Wayland it does not: the compositor decides where a window opens ("centred
// on the screen" is the compositor's to do), and a client does not learn
// where its windows stand. Tests of a window's place skip themselves there.
#pragma once

#include <QGuiApplication>
#include <QTest>

inline bool clientPlacesWindows()
{
    return !QGuiApplication::platformName().startsWith("wayland");
}

// In a test function: skips it where windows are placed by the compositor.
#define SKIP_WHERE_COMPOSITOR_PLACES_WINDOWS()                                                     \
    do {                                                                                           \
        if (!clientPlacesWindows())                                                                \
            QSKIP("Wayland: the compositor places the windows, not the program");                  \
    } while (false)
