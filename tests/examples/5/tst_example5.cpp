// Example 5's window: the default input, zeros, signs and grouped digits.
#include "bezoutwindow.h"
#include "windowtest.h"

#include <QLineEdit>

using Status = frame::ExampleWindow::Status;

// Drives the Bezout window through its own widgets: each test types into the two fields, runs the
// calculation and compares the plain result text. Qt Test calls init() and cleanup() around each
// test function and each data row, so no row sees the numbers typed by the one before.
class TestExample5 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultInputAnswers();
    void specialInputs_data();
    void specialInputs();

private:
    frame::ExampleWindow *window = nullptr;
    QLineEdit *a = nullptr, *b = nullptr;
};

void TestExample5::init()
{
    window = windowtest::open(example5::makeWindow(nullptr));
    QVERIFY(window);
    a = window->findChild<QLineEdit *>("aEdit");
    b = window->findChild<QLineEdit *>("bEdit");
    QVERIFY(a && b);
}

void TestExample5::cleanup()
{
    // The two fields are in the window's object tree and go with it, so a and b must not be used
    // again until init() has looked them up.
    delete window;
    window = nullptr;
}

void TestExample5::defaultInputAnswers()
{
    QCOMPARE(window->windowTitle(), QString("Вычисление коэффициентов Безу"));
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    QVERIFY2(text.startsWith("НОД(240, 46) = 2;  x = -9, y = 47"), qPrintable(text));
    QVERIFY(text.contains("240·(-9) + 46·47 = -2160 + 2162 = 2 ✓"));
    // The table's rows: i, q, r, x, y.
    QVERIFY(text.contains("\n2\t5\t10\t1\t-5\n"));
    // Row 5 holds the last nonzero remainder, 6 − 1·4 = 2, so its x and y are the answer.
    QVERIFY(text.contains("\n5\t1\t2\t-9\t47\n"));
    // The steps are 46/2 = 23 and 240/2 = 120; they cancel, as 240·23 = 46·120.
    QVERIFY(text.contains("x = -9 + 23·k,   y = 47 − 120·k"));
}

void TestExample5::specialInputs_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("answer");
    QTest::newRow("zeros") << "0"
                           << "0"
                           << "НОД(0, 0) = 0; подходят любые x и y";
    QTest::newRow("one zero") << "-12"
                              << "0"
                              << "НОД(-12, 0) = 12;  x = -1, y = 0";
    // Only the sign of x differs from the default answer: −240·9 + 46·47 = 2.
    QTest::newRow("negative") << "-240"
                              << "46"
                              << "НОД(-240, 46) = 2;  x = 9, y = 47";
    QTest::newRow("grouped digits") << "1 000 001"
                                    << "1_000"
                                    << "НОД(1000001, 1000) = 1;";
}

void TestExample5::specialInputs()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QString, answer);
    windowtest::type(a, x);
    windowtest::type(b, y);
    QCOMPARE(windowtest::compute(*window), Status::Done);
    QVERIFY2(window->resultText().startsWith(answer), qPrintable(window->resultText()));
}




QTEST_MAIN(TestExample5)
#include "tst_example5.moc"
