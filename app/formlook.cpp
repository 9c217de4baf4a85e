// The look shared by the program's windows.
#include "formlook.h"

#include <QGuiApplication>
#include <QLayout>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace formlook {
namespace {

void addFallbacks()
{
    // The static initialiser runs the lambda on the first call only, so later font requests repeat
    // no registration.
    static const bool added = [] {
        QFont::insertSubstitutions("MS Sans Serif",
                                   {"Microsoft Sans Serif", "Liberation Sans", "Arimo", "Arial"});
        QFont::insertSubstitutions("Times New Roman", {"Liberation Serif", "Tinos"});
        return true;
    }();
    (void)added;
}

} // namespace

QFont pixelFont(const QString &family, int pixels, bool bold)
{
    addFallbacks();
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QFont windowFont()
{
    return pixelFont("MS Sans Serif", 11);
}

void setUpWindow(QWidget *window, bool dialog)
{
    window->setFont(windowFont());
    window->setBackgroundRole(QPalette::Button);
    window->setAutoFillBackground(true);
    // CustomizeWindowHint turns off the default caption buttons, so just the hints named here
    // apply.
    window->setWindowFlags((dialog ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // A layout keeps the window at its size hint, even when that changes; without one, the size at
    // this call is frozen.
    if (window->layout())
        window->layout()->setSizeConstraint(QLayout::SetFixedSize);
    else
        window->setFixedSize(window->size());
}

void centreOnScreen(QWidget *window)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    window->ensurePolished();
    if (window->layout())
        window->layout()->activate(); // a fixed-size layout gives the window its final size
    // The frame, where the platform knows it before the window is shown.
    window->winId();
    // winId() has created the native window; without a handle the margins count as zero.
    const QMargins frame =
        window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    // move() places the frame's corner, so the frame counts: 400x300 with margins of 1 and a
    // 29-pixel caption is 402x330, which a free 1920x1040 area at the origin puts at (759, 355).
    const QSize outer = window->size().grownBy(frame);
    window->move(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, outer, screen->availableGeometry())
            .topLeft());
}

} // namespace formlook
