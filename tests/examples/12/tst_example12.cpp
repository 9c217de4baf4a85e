// Example 12's window: the default input, bad inputs, parts stopped at the
// step limit with the count they would need, and the random fill.
#include "fermatwindow.h"
#include "windowtest.h"

#include <QLineEdit>

#include <gmpxx.h>

using Status = frame::ExampleWindow::Status;

namespace {

// A count as the window writes it: the number, a no-break space, the word.
QString counted(const QString &number, const QString &word)
{
    // Neither argument is adjusted here: the caller passes a number already split into digit
    // groups and a word already in the case form that number takes, as in 2 with "строки" but 1
    // with "строка".
    return number + QChar(0x00A0) + word;
}

} // namespace

// Qt Test calls init() before and cleanup() after each test function, and again for each data row,
// so no input typed by one case reaches the next. A slot ending in _data supplies the rows for the
// slot of the same name.
class TestExample12 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultInputAnswers();
    void badInputKeepsText_data();
    void badInputKeepsText();
    void stoppedPartsStateTheirCount_data();
    void stoppedPartsStateTheirCount();
    void rowsSpinCutsTheTable();
    void randomFillFactors();

private:
    // Deleted in cleanup(). The line edits below are found among its children, so they die with it
    // and are valid only between init() and cleanup().
    frame::ExampleWindow *window = nullptr;
    QLineEdit *number = nullptr;
    QLineEdit *limit = nullptr, *rows = nullptr;
};

void TestExample12::init()
{
    window = windowtest::open(example12::makeWindow(nullptr));
    QVERIFY(window);
    number = window->findChild<QLineEdit *>("numberEdit");
    limit = window->findChild<QLineEdit *>("limitEdit");
    rows = window->findChild<QLineEdit *>("rowsEdit");
    // findChild() gives null for an object name it can't find, so a renamed field fails here and
    // not as a crash inside a test.
    QVERIFY(number && limit && rows);
}

void TestExample12::cleanup()
{
    delete window;
    window = nullptr;
}

void TestExample12::defaultInputAnswers()
{
    // 4 · 5959: 80² − 21² = 59 · 101 on step 3, then each prime reaches 1 · p.
    QCOMPARE(window->windowTitle(), QString("Поиск множителей методом Ферма"));
    // Nothing is typed first, so this runs on the number the window opens with, 4 · 5959 = 23836.
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    QVERIFY2(text.startsWith("n = 2^2 · 59 · 101"), qPrintable(text.left(200)));
    QVERIFY(text.contains("n = 2^2 · m, и метод применяется к нечётному m = 5959"));
    // The columns are step, x, x² − m and the verdict, split by tabs: ⌈√5959⌉ = 78, and 78² − 5959
    // = 125 is not a square.
    QVERIFY(text.contains("1\t78\t125\tнет"));
    QVERIFY(text.contains("3\t80\t441\tда: 21^2"));
    QVERIFY(text.contains("(101 + 59)/2 − 78 + 1 = 3"));
    // 59 takes (59 + 1)/2 − 8 + 1 = 23 steps: 20 rows, 2 left out, the last.
    QVERIFY(text.contains("ещё " + counted("2", "строки") + " не показаны"));
    QVERIFY(text.contains("23\t30\t841\tда: 29^2"));
    QVERIFY(text.contains("На шаге 41 x = (m + 1)/2 = 51"));
    // One for 59 and one for 101; the composite 5959 must not add a third.
    QCOMPARE(text.count("m простое"), 2);
}

void TestExample12::badInputKeepsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Positions count from 1, so the comma in "12,5" is at 3.
    QTest::newRow("comma") << "12,5"
                           << "позиция 3";
    QTest::newRow("one") << "1"
                         << "не меньше 2";
    QTest::newRow("zero") << "0"
                          << "не меньше 2";
    QTest::newRow("empty") << ""
                           << "пусто";
    // One digit over the limit. 1001 ends in 1, hence the singular "цифра".
    QTest::newRow("too long") << QString("3").repeated(1001) << "в числе 1001\u00a0цифра, а допустимо не больше 1000";
}

void TestExample12::badInputKeepsText()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    windowtest::expectRejected(*window, number, text, message);
    // A failed check inside the helper returns only from the helper, so the test has to stop
    // itself here.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(number->hasFocus());
}

void TestExample12::stoppedPartsStateTheirCount_data()
{
    QTest::addColumn<QString>("n");
    // Kept below the steps the number needs, such as 100 against 49 456, or the run would finish
    // and the expected text would not appear.
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("said");
    const QChar thin(0x2009);
    // 3 · 100003: (100003 + 3)/2 − 548 + 1 = 49 456 steps.
    QTest::newRow("far-apart factors")
        << "300009" << 100
        << "m составное: m = 3 · 100003, но множители далеко друг от друга, и метод дошёл бы до "
           "них только через (b + a)/2 − ⌈√m⌉ + 1 = " +
               counted("49" + QString(thin) + "456", "шагов");
    // (10^9 + 8)/2 − 31623 + 1 = 499 968 382 steps.
    QTest::newRow("prime") << "1000000007" << 1000
                           << "(m + 1)/2 − ⌈√m⌉ + 1 = " +
                                  counted("499" + QString(thin) + "968" + thin + "382", "шага");
}

void TestExample12::stoppedPartsStateTheirCount()
{
    QFETCH(QString, n);
    QFETCH(int, limit);
    QFETCH(QString, said);
    windowtest::type(number, n);
    // The fetched local variable hides the field of the same name, hence this->.
    windowtest::type(this->limit, QString::number(limit));
    // Running out of steps still counts as Done, not as an error.
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    QVERIFY2(text.contains(said), qPrintable(text));
    // "шагов" fits both limits used, 100 and 1000; a row with a limit such as 21 would need
    // another form.
    QVERIFY(text.contains("Предел в " + counted(QString::number(limit), "шагов") + " исчерпан"));
}

void TestExample12::rowsSpinCutsTheTable()
{
    // 5959 with one row kept: row 1, "ещё 1 строка", and the last row 3.
    windowtest::type(number, "5959");
    windowtest::type(rows, "1");
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    // Matching across the line breaks also proves that row 2, x = 79, is gone and that nothing
    // else stands between the two rows.
    QVERIFY(text.contains("1\t78\t125\tнет\n… ещё " + counted("1", "строка") +
                          " не показана\n3\t80\t441\tда: 21^2"));
}

void TestExample12::randomFillFactors()
{
    const QString before = number->text();
    QTest::mouseClick(windowtest::button(*window, "randomButton"), Qt::LeftButton);
    QVERIFY(number->text() != before);
    QCOMPARE(windowtest::compute(*window, 120000), Status::Done);
    // The number is random, so only the start of the answer can be known ahead.
    QVERIFY(window->resultText().startsWith("n = "));
}


// The class is declared in a .cpp file, so the moc output for Q_OBJECT has to be included below.
QTEST_MAIN(TestExample12)
#include "tst_example12.moc"
