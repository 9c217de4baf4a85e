// Example 8's window on the offscreen platform: the default numbers, zeros
// and negative numbers, bad lists, and a cancelled factorisation of ten
// 40-digit products of two 20-digit primes.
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
    std::unique_ptr<ExampleWindow> window{makeCanonicalWindow()};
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
    void cancelStopsFactoring();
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
                              << QStringList{"НОД(" + kMinus + "12, 18) = 6",
                                             "НОК(" + kMinus + "12, 18) = 36",
                                             kMinus + "12 = " + kMinus + "(2^2 · 3)",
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

void TestExample8::cancelStopsFactoring()
{
    Window w;
    // Ten products of two random 20-digit primes: seconds of ECM in all.
    w.type(QStringLiteral("1985146864548032499293077824980017299749, "
                          "4378360603764218255671377974650112230577, "
                          "7104576326175381827925388140868228629749, "
                          "3720683777945607878986772781018300741127, "
                          "4243638262676787769486467510666894413509, "
                          "2489836726165314623267008225108118467897, "
                          "8697828779772684464157602464401036828713, "
                          "2650336667486260625040771069524756926883, "
                          "3306674796593647631002333163883732659677, "
                          "4509412532447159803903416415117239599747"));
    QSignalSpy finished(w.window.get(), &ExampleWindow::runFinished);
    QTest::keyClick(w.numbers, Qt::Key_Return);
    QVERIFY(w.window->isRunning());
    QVERIFY(!w.numbers->isEnabled());
    QTest::qWait(100);
    QVERIFY2(finished.isEmpty(), "the factoring ended before Отмена");
    QTest::mouseClick(w.window->findChild<QPushButton *>("cancelButton"), Qt::LeftButton);
    QVERIFY(finished.wait(5000));
    QCOMPARE(w.window->status(), ExampleWindow::Status::Cancelled);
    QVERIFY(w.numbers->isEnabled());
}

QTEST_MAIN(TestExample8)
#include "tst_example_8.moc"
