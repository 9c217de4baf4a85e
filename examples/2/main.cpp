// Example 2: long multiplication, schoolbook and Karatsuba against GMP.
#include "multiplywindow.h"

#include <QApplication>
#include <QLocale>

#include <memory>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Digit groups in the spin boxes as a Russian reader writes them.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const std::unique_ptr<frame::ExampleWindow> window(createMultiplyWindow());
    window->resize(1000, 860);
    window->show();
    return app.exec();
}
