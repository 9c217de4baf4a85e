// Example 11's window: both tabs with their default input, a residue without
// an inverse, a contradictory system, bad inputs and random systems.
#include "modularwindow.h"
#include "windowtest.h"

#include <QLineEdit>
#include <QTabWidget>

using Status = frame::ExampleWindow::Status;

// Qt Test calls init() and cleanup() around each test function and each row of its data, so every
// case starts from a new window with the default input. That is why the tests type only the fields
// they change. They share nothing but the `window` pointer.
class TestExample11 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultOperations();
    void noInverse();
    void negativeExponent();
    void defaultSystem();
    void systems_data();
    void systems();
    void badInputKeepsText_data();
    void badInputKeepsText();
    void randomInputsAreValid();

private:
    // Gives null for an unknown object name, so the names in the data tables must match those set
    // in the window.
    QLineEdit *edit(const QString &name) { return window->findChild<QLineEdit *>(name); }
    // The operations tab is open at the start, and the congruences are the second tab, index 1.
    // Call this before computing a system.
    void showSystemTab() { window->findChild<QTabWidget *>("modeTabs")->setCurrentIndex(1); }
    // Owned by the test: set in init(), deleted in cleanup(), valid only between the two.
    frame::ExampleWindow *window = nullptr;
};

void TestExample11::init()
{
    window = windowtest::open(example11::makeWindow(nullptr));
    QVERIFY(window);
}

void TestExample11::cleanup()
{
    delete window;
    window = nullptr;
}

// By hand: 7 + 15 = 22 ≡ 2, 7 − 15 = −8 ≡ 12, 7·15 = 105 ≡ 5, and 7·3 = 21 ≡ 1 makes 3 the
// inverse. As 7^4 ≡ 1, 7^13 ≡ 7.
void TestExample11::defaultOperations()
{
    QCOMPARE(window->windowTitle(), QString("Модулярная арифметика"));
    // m = 20, a = 7, b = 15, k = 13.
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    QVERIFY2(text.startsWith("Результаты по модулю m = 20\n"), qPrintable(text));
    for (const char *row :
         {"a + b\t2\n", "a − b\t12\n", "a·b\t5\n", "a^k, k = 13\t7\n", "a^-1\t3\n", "φ(m)\t8\n"})
        QVERIFY2(text.contains(QString::fromUtf8(row)), row);
    // 13 = 1101₂: squares 7, 9, 1, 1 and the running products 7, 7, 7, 7.
    QVERIFY(text.contains("\n2\t1\t1\t7\n"));
    QVERIFY(text.contains("7·3 + 20·(-1) = 1"));
    QVERIFY(text.contains("m = 2^2·5, φ(m) = m·(1 − 1/2)·(1 − 1/5) = 8."));
    QVERIFY(text.contains("Таблица умножения по модулю 20"));
}

// −12 is first reduced to 8, and it is the reduced residue that enters НОД(8, 20) = 4. A missing
// inverse is a result, not an error, so the status is Done.
void TestExample11::noInverse()
{
    windowtest::type(edit("aEdit"), "-12");
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    QVERIFY2(text.contains("a^-1\tне существует: НОД(a, m) = 4\n"), qPrintable(text));
    QVERIFY(text.contains("Обратного к -12 по модулю 20 нет: НОД(8, 20) = 4 > 1."));
}

void TestExample11::negativeExponent()
{
    // 7^-2 = 3^2 = 9 (mod 20); without an inverse there is no power.
    windowtest::type(edit("kEdit"), "-2");
    QCOMPARE(windowtest::compute(*window), Status::Done);
    QVERIFY(window->resultText().contains("a^k, k = -2\t9\n"));
    // The exponent −2 is still in its field. НОД(6, 20) = 2, so 6 has no inverse to raise.
    windowtest::type(edit("aEdit"), "6");
    QCOMPARE(windowtest::compute(*window), Status::Done);
    QVERIFY(window->resultText().contains("a^k, k = -2\tне определено"));
}

void TestExample11::defaultSystem()
{
    showSystemTab();
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    QVERIFY2(text.startsWith("x ≡ 23 (mod 105), то есть x = 23 + 105·k, k ∈ ℤ\n"),
             qPrintable(text));
    QVERIFY(text.contains("Проверка: 23 mod 3 = 2, 23 mod 5 = 3, 23 mod 7 = 2."));
}

void TestExample11::systems_data()
{
    QTest::addColumn<QStringList>("rows"); // a0, m0, a1, m1, ... for the five rows
    QTest::addColumn<QString>("answer");
    // Moduli with a common factor combine to their least common multiple, 12, and 10 is 2 modulo 4
    // and 4 modulo 6.
    QTest::newRow("shared factor")
        << QStringList{"2", "4", "4", "6", "", "", "", "", "", ""} << "x ≡ 10 (mod 12)";
    // The first congruence makes x odd and the second makes it even, so no x fits.
    QTest::newRow("contradiction")
        << QStringList{"1", "4", "2", "6", "", "", "", "", "", ""}
        << "Система не имеет решений: сравнение 2 противоречит предыдущим";
    // Empty rows between filled ones are skipped: 19 is 3 modulo 8 and 4 ≡ −1 modulo 5.
    QTest::newRow("gap rows") << QStringList{"", "", "3", "8", "", "", "-1", "5", "", ""}
                              << "x ≡ 19 (mod 40)";
}

void TestExample11::systems()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, answer);
    showSystemTab();
    // All ten fields are typed, the empty ones too, because the default system would otherwise
    // stay in the rows a case leaves blank.
    for (int i = 0; i < 5; ++i) {
        windowtest::type(edit(QString("crtA%1").arg(i)), rows[2 * i]);
        windowtest::type(edit(QString("crtM%1").arg(i)), rows[2 * i + 1]);
    }
    QCOMPARE(windowtest::compute(*window), Status::Done);
    QVERIFY2(window->resultText().startsWith(answer), qPrintable(window->resultText()));
    // Having no solutions also ends as Done. Only the contradictory row goes on to check the
    // reason given.
    if (answer.startsWith("Система не"))
        QVERIFY(window->resultText().contains("НОД(4, 6) = 2 не делит 2 − 1 = 1."));
}

void TestExample11::badInputKeepsText_data()
{
    QTest::addColumn<bool>("system");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("modulus 1") << false << "mEdit"
                               << "1"
                               << "Поле «m»: нужно число не меньше 2, а введено 1.";
    // The second character is the letter O, not a zero, and the message has to point at it.
    QTest::newRow("letter") << false << "kEdit"
                            << "1O"
                            << "Поле «k», позиция 2: символ «O»";
    // Object names count rows from 0 and messages from 1, so crtM1 is reported as «модуль 2».
    QTest::newRow("system modulus 0") << true << "crtM1"
                                      << "0"
                                      << "Поле «модуль 2»: нужно число не меньше 1";
    // Only the modulus of the third default row is emptied. Its residue stays, so the row is half
    // filled and is refused, unlike a wholly empty one.
    QTest::newRow("half a row") << true << "crtM2"
                                << ""
                                << "Поле «модуль 3»: пусто";
}

void TestExample11::badInputKeepsText()
{
    QFETCH(bool, system);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    if (system)
        showSystemTab();
    windowtest::expectRejected(*window, edit(field), text, message);
}

// Goes through both tabs, since each fills its own fields with random input.
void TestExample11::randomInputsAreValid()
{
    QCOMPARE(windowtest::randomRounds(*window), Status::Done);
    showSystemTab();
    // Random systems may be contradictory, but are always valid input.
    QCOMPARE(windowtest::randomRounds(*window), Status::Done);
}


QTEST_MAIN(TestExample11)
#include "tst_example11.moc"
