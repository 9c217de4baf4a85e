// The floor for the start-up benchmark: the least a window like the
// program's main window costs. A main window with the same caption, the same
// client area (802 x 515, fixed) and the same menu bar (three commands with
// the program's captions, drawn by Qt, not by the desktop), and an editable
// combo box of the chooser's size, hidden at start as the chooser is. No
// list items, no title screen, no fonts of its own, no icon, no second window.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QMainWindow>
#include <QMenuBar>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Дорвенал"));
    auto *client = new QWidget(&window);
    client->setFixedSize(802, 515);
    window.setCentralWidget(client);
    auto *combo = new QComboBox(client);
    combo->setEditable(true);
    combo->setGeometry(16, 0, 257, 21);
    combo->hide();
    QMenuBar *bar = window.menuBar();
    bar->setNativeMenuBar(false);
    for (const char *caption : {"Показать все примеры", "Выход", "О программе"})
        bar->addAction(QString::fromUtf8(caption));
    window.show();
    return app.exec();
}
