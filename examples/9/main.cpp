// Example 9: "Генерация последовательности Фибоначчи".
#include "fibonacciwindow.h"

#include <QApplication>

// Shows the window and runs the event loop; the window, made with new, deletes itself on closing.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    frame::ExampleWindow *window = makeFibonacciWindow();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return app.exec();
}
