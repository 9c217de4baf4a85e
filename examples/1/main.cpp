/*
 * Shows the fraction window and runs the Qt event loop.
 */
#include "fractionwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    FractionWindow window;
    window.show();
    return app.exec();
}
