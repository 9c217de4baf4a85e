// The floor for the start-up benchmark: an empty Qt Widgets window of the
// main window's size, shown at once, nothing else.
#include <QApplication>
#include <QWidget>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(802, 535);
    window.show();
    return app.exec();
}
