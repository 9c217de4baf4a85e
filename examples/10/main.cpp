// Example 10: "Системы счисления".
#include "radixwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    frame::ExampleWindow *window = makeRadixWindow();
    // The window is on the heap with no owner here, so Qt deletes it on closing.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return app.exec();
}
