// Example 8's window on the offscreen platform: the default numbers, zeros
// and negative numbers, and bad lists.
#include "canonicalwindow.h"
#include "windowtest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using frame::ExampleWindow;

namespace {

const QString kMinus(QChar(0x2212));

struct Window
{
    std::unique_ptr<ExampleWindow> window{example8::makeWindow()};
    QLineEdit *numbers = window->findChild<QLineEdit *>("numbersEdit");

    Window()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(numbers);
    }

    void type(const QString &text) { windowtest::type(numbers, text); }

    ExampleWindow::Status pressEnter() { return windowtest::pressEnter(*window, numbers); }
};

} // namespace

class TestExample8 : public QObject
{
    Q_OBJECT

private slots:
    void defaultNumbers();
    void zerosAndSigns_data();
    void zerosAndSigns();
    void badList_data();
    void badList();
};

void TestExample8::defaultNumbers()
{
    Window w;
    QCOMPARE(w.window->windowTitle(), QString("Нахождение НОД по каноническому разложению"));
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    const QString text = w.window->resultText();
    QVERIFY2(text.contains("НОД(360, 84, 126) = 6"), qPrintable(text.left(300)));
    QVERIFY(text.contains("НОК(360, 84, 126) = 2520"));
    QVERIFY(text.contains("360 = 2^3 · 3^2 · 5"));
    QVERIFY(text.contains("84 = 2^2 · 3 · 7"));
    // The exponent table: a row per prime, the minimum and the maximum last.
    QVERIFY(text.contains("p\t360\t84\t126\tmin → НОД\tmax → НОК"));
    QVERIFY(text.contains("2\t3\t2\t1\t1\t3"));
    QVERIFY(text.contains("7\t0\t1\t1\t0\t1"));
    QVERIFY(text.contains("НОД = 6 за"));
    QVERIFY(text.contains("совпадает"));
    QVERIFY(text.contains("теореме Ламе"));
}

void TestExample8::zerosAndSigns_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("zero") << "0, 84"
                          << QStringList{"НОД(0, 84) = 84", "НОК(0, 84) = 0", "Ноль делится"};
    QTest::newRow("all zero") << "0; 0" << QStringList{"НОД(0, 0) = 0", "все числа равны нулю"};
    QTest::newRow("negative") << "-12, 18"
                              << QStringList{"НОД(-12, 18) = 6", "НОК(-12, 18) = 36",
                                             "-12 = " + kMinus + "(2^2 · 3)",
                                             "Знак на делимость не влияет"};
    QTest::newRow("one and a prime")
        << "1, 97" << QStringList{"НОД(1, 97) = 1", "пустое произведение"};
    QTest::newRow("F6 and a multiple of its factor")
        << "18446744073709551617, 201841263932163"
        << QStringList{"= 67280421310721", "18446744073709551617 = 274177 · 67280421310721"};
}

void TestExample8::zerosAndSigns()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, expected);
    Window w;
    w.type(typed);
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    const QString text = w.window->resultText();
    for (const QString &part : expected)
        QVERIFY2(text.contains(part), qPrintable(part + " not in: " + text.left(400)));
}

void TestExample8::badList_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("one number") << "12"
                                << "хотя бы два";
    QTest::newRow("empty") << ""
                           << "пусто";
    QTest::newRow("empty between commas") << "12,,18"
                                          << "число 2 пусто";
    QTest::newRow("letters") << "12, x"
                             << "число 2";
    QTest::newRow("41 digits") << "12, 1" + QString(40, '0') << "40";
    QTest::newRow("eleven numbers") << "1,2,3,4,5,6,7,8,9,10,11"
                                    << "не больше 10";
}

void TestExample8::badList()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Window w;
    windowtest::expectRejected(*w.window, w.numbers, typed, message, true);
    if (QTest::currentTestFailed())
        return;
    w.type("12, 18");
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    QVERIFY(w.window->resultText().contains("НОД(12, 18) = 6"));
}


QTEST_MAIN(TestExample8)
#include "tst_example_8.moc"
