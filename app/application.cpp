// The application object and its handler of escaped exceptions.
#include "application.h"

#include <QIcon>
#include <QMessageBox>
#include <QStringDecoder>

#include <exception>

Application::Application(int &argc, char **argv) : QApplication(argc, argv)
{
    setApplicationName("dorvenal");
    setApplicationVersion("3.0");
    setQuitOnLastWindowClosed(true);
    // The menu entry's name (packaging/): a Wayland desktop finds the
    // program's name and icon for its windows through it.
    setDesktopFileName("org.dorvenal.Dorvenal");
    // The sizes a caption bar, a taskbar and a window switcher use, up to
    // one that covers 64 logical pixels on the most scaled screen; the
    // platform hands every size over when a window is created, so larger
    // ones are left out where no screen needs them.
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256}) {
        icon.addFile(QString(":/icons/dorvenal-%1.png").arg(size), QSize(size, size));
        if (size >= 64 && size >= 64 * devicePixelRatio())
            break;
    }
    setWindowIcon(icon);
}

bool Application::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &fault) {
        // Our texts are UTF-8, as the sources are; one that is not comes
        // from the system, in the local (on Windows the ANSI) code page.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString text = utf8(fault.what());
        showFault(utf8.hasError() ? QString::fromLocal8Bit(fault.what()) : text);
    } catch (...) {
        showFault("Неизвестная ошибка.");
    }
    return false;
}

void Application::showFault(const QString &message)
{
    // A fault raised while its message is shown is not shown again.
    if (m_showingFault)
        return;
    m_showingFault = true;
    QMessageBox box(QMessageBox::Critical, "Дорвенал", message, QMessageBox::Ok);
    box.exec();
    m_showingFault = false;
}
