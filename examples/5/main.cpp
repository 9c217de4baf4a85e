/*
 * Starts the Qt application, shows one window and runs the event loop.
 */
#include "bezoutwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    BezoutWindow window;
    window.show();
    return app.exec();
}
