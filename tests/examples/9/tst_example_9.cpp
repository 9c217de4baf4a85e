// Example 9's window on the offscreen platform: the default input, the
// complete numbers behind Копировать, the smallest values and bad moduli.
#include "fibonacciwindow.h"
#include "windowtest.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

#include <gmpxx.h>

#include <memory>

using frame::ExampleWindow;

namespace {

std::string fib(unsigned long n)
{
    mpz_class f;
    mpz_fib_ui(f.get_mpz_t(), n);
    return f.get_str();
}

struct Window
{
    std::unique_ptr<ExampleWindow> window{example9::makeWindow()};
    QLineEdit *count = window->findChild<QLineEdit *>("countEdit");
    QLineEdit *index = window->findChild<QLineEdit *>("indexEdit");
    QLineEdit *modulus = window->findChild<QLineEdit *>("modulusEdit");

    Window()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(count && index && modulus);
    }

    static void type(QLineEdit *edit, int value) { windowtest::type(edit, QString::number(value)); }

    static void type(QLineEdit *edit, const QString &text) { windowtest::type(edit, text); }

    ExampleWindow::Status pressEnter() { return windowtest::pressEnter(*window, modulus); }
};

} // namespace

class TestExample9 : public QObject
{
    Q_OBJECT

private slots:
    void defaultInputShowsAllThreeAnswers();
    void copyHoldsEveryNumberWhole();
    void smallestValues();
    void badModulus_data();
    void badModulus();
};

void TestExample9::defaultInputShowsAllThreeAnswers()
{
    Window w;
    QCOMPARE(w.window->windowTitle(), QString("Генерация последовательности Фибоначчи"));
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    const QString text = w.window->resultText();
    QVERIFY2(text.contains(QString::fromStdString(fib(1000))), qPrintable(text.left(300)));
    QVERIFY(text.contains("совпадает с F(n), вычисленным функцией mpz_fib_ui"));
    QVERIFY(text.contains("π(10) = 60"));
    QVERIFY(text.contains("20\t6765\n"));
    QVERIFY(!text.contains("21\t"));
    // The residues modulo 10 run through one period and start again.
    QVERIFY(text.contains("0, 1, 1, 2, 3, 5, 8, 3, 1, 4, 5, 9"));
}

void TestExample9::copyHoldsEveryNumberWhole()
{
    Window w;
    Window::type(w.count, 10000);
    Window::type(w.index, 1'000'000);
    Window::type(w.modulus, "1000000000000000000");
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    QTest::mouseClick(w.window->findChild<QPushButton *>("copyButton"), Qt::LeftButton);
    const QString copied = QApplication::clipboard()->text();
    QVERIFY(copied.contains("F(1\u2009000\u2009000) = " + QString::fromStdString(fib(1'000'000))));
    QVERIFY(copied.contains("\n10000\t" + QString::fromStdString(fib(10000)) + "\n"));
    QVERIFY(copied.contains("\n5000\t" + QString::fromStdString(fib(5000)) + "\n"));
    QVERIFY(copied.contains("= 1\u2009500\u2009000\u2009000\u2009000\u2009000\u2009000"));
    // The screen shows the first rows and a shortened F(n) only, and says so.
    const QString shown = w.window->findChild<QTextBrowser *>("resultView")->toPlainText();
    // (toPlainText() turns no-break and thin spaces into plain ones.)
    QVERIFY(shown.contains("ещё 9\u202F900 строк не показаны"));
    QVERIFY(shown.contains("Кнопка «Копировать» копирует все 10 000 чисел целиком"));
    QVERIFY(!shown.contains(QString::fromStdString(fib(10000))));
    QVERIFY(shown.size() < 100'000);
}

void TestExample9::smallestValues()
{
    Window w;
    Window::type(w.count, 1);
    Window::type(w.index, 0);
    Window::type(w.modulus, "1");
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    const QString text = w.window->resultText();
    QVERIFY2(text.contains("F(0) = 0;"), qPrintable(text.left(200)));
    QVERIFY(text.contains("π(1) = 1"));
    QVERIFY(text.contains("k\tF(k)\n1\t1\n"));
}

void TestExample9::badModulus_data()
{
    QTest::addColumn<QString>("modulus");
    QTest::addColumn<QString>("message");
    QTest::newRow("zero") << "0"
                          << "от 1 до";
    QTest::newRow("negative") << "-5"
                              << "от 1 до";
    QTest::newRow("letters") << "1O"
                             << "Модуль m";
    QTest::newRow("10^18 + 1") << "1000000000000000001"
                               << "от 1 до 1\u2009000\u2009000\u2009000\u2009000\u2009000\u2009000";
    QTest::newRow("empty") << ""
                           << "Модуль m";
}

void TestExample9::badModulus()
{
    QFETCH(QString, modulus);
    QFETCH(QString, message);
    Window w;
    windowtest::expectRejected(*w.window, w.modulus, modulus, message, true);
    if (QTest::currentTestFailed())
        return;
    // Mended, the same window computes.
    Window::type(w.modulus, "7");
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    QVERIFY(w.window->resultText().contains("π(7) = 16"));
}


QTEST_MAIN(TestExample9)
#include "tst_example_9.moc"
