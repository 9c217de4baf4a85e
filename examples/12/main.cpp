// Example 12: "Поиск множителей методом Ферма".
#include "fermatwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    frame::ExampleWindow *window = makeFermatWindow();
    // Closing the window deletes it; main keeps only a bare pointer and frees nothing itself.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return app.exec();
}
