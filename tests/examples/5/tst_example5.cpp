// Example 5's window: the default input, zeros and signs, bad inputs, Отмена.
#include "bezoutwindow.h"
#include "windowtest.h"

#include <QLineEdit>

using Status = frame::ExampleWindow::Status;

class TestExample5 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultInputAnswers();
    void specialInputs_data();
    void specialInputs();
    void badInputKeepsText();
    void randomInputsAreValid();
    void cancelStopsLongRun();

private:
    BezoutWindow *window = nullptr;
    QLineEdit *a = nullptr, *b = nullptr;
};

void TestExample5::init()
{
    window = windowtest::open<BezoutWindow>();
    QVERIFY(window);
    a = window->findChild<QLineEdit *>("aEdit");
    b = window->findChild<QLineEdit *>("bEdit");
    QVERIFY(a && b);
}

void TestExample5::cleanup()
{
    delete window;
    window = nullptr;
}

void TestExample5::defaultInputAnswers()
{
    QCOMPARE(window->windowTitle(), QString("Вычисление коэффициентов Безу"));
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    QVERIFY2(text.startsWith("НОД(240, 46) = 2;  x = −9, y = 47"), qPrintable(text));
    QVERIFY(text.contains("240·(−9) + 46·47 = −2160 + 2162 = 2 ✓"));
    // The table's rows: i, q, r, x, y.
    QVERIFY(text.contains("\n2\t5\t10\t1\t−5\n"));
    QVERIFY(text.contains("\n5\t1\t2\t−9\t47\n"));
    QVERIFY(text.contains("x = −9 + 23·k,   y = 47 − 120·k"));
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
                              << "НОД(−12, 0) = 12;  x = −1, y = 0";
    QTest::newRow("negative") << "-240"
                              << "46"
                              << "НОД(−240, 46) = 2;  x = 9, y = 47";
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

void TestExample5::badInputKeepsText()
{
    windowtest::expectRejected(*window, b, "46,5", "Поле «b», позиция 3");
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(a->text(), QString("240"));
}

void TestExample5::randomInputsAreValid()
{
    QCOMPARE(windowtest::randomRounds(*window), Status::Done);
}

void TestExample5::cancelStopsLongRun()
{
    // Two numbers of 90 000 digits: about 170 000 steps on long numbers, some
    // seconds in all.
    windowtest::type(a, windowtest::randomDigits(90000, 5));
    windowtest::type(b, windowtest::randomDigits(90000, 6));
    QCOMPARE(windowtest::computeAndCancel(*window), Status::Cancelled);
    QVERIFY(window->resultText().contains("Вычисление отменено"));
    QVERIFY(a->isEnabled() && b->isEnabled());
}

QTEST_MAIN(TestExample5)
#include "tst_example5.moc"
