// Example 10's window on the offscreen platform: the default input with its
// steps, errors that name the digit and its position, digit groups, and a
// long number without steps but with its whole answer.
#include "radixwindow.h"
#include "windowtest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gmpxx.h>

#include <memory>

using frame::ExampleWindow;

namespace {

struct Window
{
    std::unique_ptr<ExampleWindow> window{example10::makeWindow()};
    QLineEdit *number = window->findChild<QLineEdit *>("numberEdit");
    QLineEdit *from = window->findChild<QLineEdit *>("fromEdit");
    QLineEdit *to = window->findChild<QLineEdit *>("toEdit");

    Window()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(number && from && to);
    }

    void enter(const QString &text, int p, int q)
    {
        windowtest::type(from, QString::number(p));
        windowtest::type(to, QString::number(q));
        windowtest::type(number, text);
    }

    ExampleWindow::Status pressEnter() { return windowtest::pressEnter(*window, number); }
};

} // namespace

class TestExample10 : public QObject
{
    Q_OBJECT

private slots:
    void defaultInputShowsEveryStep();
    void conversions_data();
    void conversions();
    void badInputNamesDigitAndPosition_data();
    void badInputNamesDigitAndPosition();
    void longNumberKeepsItsWholeAnswer();
    void swapExchangesTheBases();
};

void TestExample10::defaultInputShowsEveryStep()
{
    Window w;
    QCOMPARE(w.window->windowTitle(), QString("Системы счисления"));
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    const QString text = w.window->resultText();
    QVERIFY2(text.contains("12,35_10 = 1100,01(0110)_2"), qPrintable(text.left(300)));
    QVERIFY(text.contains("схеме Горнера"));
    QVERIFY(text.contains("1 · 10 + 2 = 12"));
    QVERIFY(text.contains("35/100 = 7/20"));
    QVERIFY(text.contains("Остатки, прочитанные снизу вверх: 1100."));
    QVERIFY(text.contains("7/20 · 2 = 14/20"));
    QVERIFY(text.contains("начало периода"));
    QVERIFY(text.contains("до периода 2\u00A0цифры, в периоде — 4\u00A0цифры"));
}

void TestExample10::conversions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("answer");
    QTest::newRow("hex, lower case") << "ff" << 16 << 10 << "ff_16 = 255_10";
    QTest::newRow("negative third") << "-0.1" << 3 << 10 << "-0,1_3 = -0,(3)_10";
    QTest::newRow("letters in the answer") << "1295" << 10 << 36 << "1295_10 = ZZ_36";
    QTest::newRow("terminating") << "0.8" << 16 << 2 << "0,8_16 = 0,1_2";
    QTest::newRow("grouped digits") << "1_000 000,000 1" << 10 << 10
                                    << "1000000,0001_10 = 1000000,0001_10";
}

void TestExample10::conversions()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, answer);
    Window w;
    w.enter(text, from, to);
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    // The typed number is shown as read: upper-case digits, a comma.
    answer.replace("ff_16", "FF_16");
    QVERIFY2(w.window->resultText().contains(answer), qPrintable(w.window->resultText().left(200)));
}

void TestExample10::badInputNamesDigitAndPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<QStringList>("message");
    QTest::newRow("8 in octal") << "1278" << 8 << QStringList{"«8»", "в позиции 4", "цифры 0–7"};
    QTest::newRow("G in hex") << "-1fG" << 16
                              << QStringList{"«G»", "значение 16", "в позиции 4", "0–9 и A–F"};
    QTest::newRow("Cyrillic А") << "1А" << 16 << QStringList{"«А»", "в позиции 2", "не цифра"};
    QTest::newRow("second point") << "1.2.3" << 10
                                  << QStringList{"второй разделитель", "позиции 4"};
    QTest::newRow("sign inside") << "12-3" << 10 << QStringList{"знак «-» в позиции 3"};
    QTest::newRow("no digits") << "-," << 10 << QStringList{"нет ни одной цифры"};
    QTest::newRow("position past a group") << "1 000 00G" << 16
                                           << QStringList{"«G»", "в позиции 9"};
    QTest::newRow("groups of two") << "FF FF" << 16 << QStringList{"группы по три цифры"};
}

void TestExample10::badInputNamesDigitAndPosition()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(QStringList, message);
    Window w;
    w.enter(text, from, 10);
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Failed);
    for (const QString &part : message)
        QVERIFY2(w.window->errorText().contains(part, Qt::CaseInsensitive),
                 qPrintable(w.window->errorText()));
    QCOMPARE(w.number->text(), text);
}

void TestExample10::longNumberKeepsItsWholeAnswer()
{
    Window w;
    const QString digits = windowtest::randomDigits(100'000, 5);
    w.number->setText(digits);
    w.from->setText("10");
    w.to->setText("36");
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    const QString text = w.window->resultText();
    const QString expected =
        QString::fromStdString(mpz_class(digits.toStdString(), 10).get_str(36)).toUpper();
    QVERIFY(text.contains("\n" + expected + "\n"));
    QVERIFY(text.contains("Шаги расписываются только для чисел не длиннее 30 цифр"));
    QVERIFY(!text.contains("схеме Горнера"));
}


void TestExample10::swapExchangesTheBases()
{
    Window w;
    w.enter("101", 2, 16);
    QTest::mouseClick(w.window->findChild<QPushButton *>("swapButton"), Qt::LeftButton);
    QCOMPARE(w.from->text(), QString("16"));
    QCOMPARE(w.to->text(), QString("2"));
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    QVERIFY(w.window->resultText().contains("101_16 = 100000001_2"));
}

QTEST_MAIN(TestExample10)
#include "tst_example_10.moc"
