/*
 * Shows one ModularWindow and runs the Qt event loop until exit.
 */
#include "modularwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    ModularWindow window;
    window.show();
    return app.exec();
}
