// Example 8: "Нахождение НОД по каноническому разложению".
#include "canonicalwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    frame::ExampleWindow *window = makeCanonicalWindow();
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
    return app.exec();
}
