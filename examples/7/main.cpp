// Example 7: "Решето Эратосфена".
#include "sievewindow.h"

#include <QApplication>

// Shows the sieve window, deleted by Qt once closed, and returns the event loop's exit code.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    frame::ExampleWindow *window = makeSieveWindow();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return app.exec();
}
