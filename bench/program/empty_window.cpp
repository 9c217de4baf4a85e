// The floors for the start-up benchmark: an empty Qt Widgets window of the
// main window's size, shown at once, nothing else. With the argument
// "--label" it also shows one line of Russian text in the default font, to
// tell what drawing any text costs (the font set-up) from the rest.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(802, 535);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0)
        (new QLabel(QStringLiteral("Дорвенал"), &window))->move(16, 16);
    window.show();
    return app.exec();
}
