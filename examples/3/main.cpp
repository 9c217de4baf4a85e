// Example 3: the GCD algorithms raced against GMP.
#include "gcdwindow.h"

#include <QApplication>
#include <QLocale>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Digit groups in the spin boxes as a Russian reader writes them.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const std::unique_ptr<frame::ExampleWindow> window(createGcdWindow());
    window->resize(1000, 900);
    window->show();
    return app.exec();
}
