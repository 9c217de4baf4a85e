/*
 * Starts the Qt application, shows one window and runs the event loop.
 */
#include "divisionwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    DivisionWindow window;
    window.show();
    return app.exec();
}
