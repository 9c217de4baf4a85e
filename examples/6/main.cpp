// Example 6: "Простые множители".
#include "factorwindow.h"

#include <QApplication>

// Shows the factoring window, which deletes itself on closing, and runs Qt's event loop.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    frame::ExampleWindow *window = makeFactorWindow();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return app.exec();
}
