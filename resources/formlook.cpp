// The look shared by the program's windows.
#include "formlook.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QLayout>
#include <QPalette>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QWidget>
#include <QWindow>

namespace formlook {
namespace {

QStringList standIns(const QString &family)
{
    if (family == u"MS Sans Serif")
        return {"Microsoft Sans Serif", "Liberation Sans", "Arimo", "Arial"};
    if (family == u"Times New Roman")
        return {"Liberation Serif", "Tinos"};
    return {};
}

} // namespace

QString installedFamily(const QString &family)
{
    // The GUI thread alone builds windows, so the caches need no lock. The
    // names are compared with the list of installed families as it stands:
    // QFontDatabase::hasFamily() would first resolve each name through
    // fontconfig's aliases, which costs as much as loading a face.
    static QHash<QString, QString> chosen;
    if (const auto known = chosen.constFind(family); known != chosen.cend())
        return *known;
    static const QStringList installed = QFontDatabase::families();
    QString face = family;
    if (!installed.contains(family, Qt::CaseInsensitive)) {
        for (const QString &standIn : standIns(family)) {
            if (installed.contains(standIn, Qt::CaseInsensitive)) {
                face = standIn;
                break;
            }
        }
    }
    chosen.insert(family, face);
    return face;
}

QFont pixelFont(const QString &family, int pixels, bool bold)
{
    QFont font(installedFamily(family));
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
    window->setWindowFlags((dialog ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint |
                           Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (window->layout())
        window->layout()->setSizeConstraint(QLayout::SetFixedSize);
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
    const QMargins frame =
        window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    const QSize outer = window->size().grownBy(frame);
    window->move(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, outer, screen->availableGeometry())
            .topLeft());
}

} // namespace formlook
