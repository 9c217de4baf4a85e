// Example 12's window: the default input, bad inputs, parts stopped at the
// step limit with the count they would need, long factors in the answer,
// playback of the steps, and the random fill.
#include "fermatwindow.h"
#include "report.h"
#include "stepplayer.h"
#include "windowtest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>

#include <gmpxx.h>

using Status = frame::ExampleWindow::Status;

namespace {

// A count as the window writes it: digit groups joined by U+202F, a space, the word.
QString counted(const QString &number, const QString &word)
{
    return QString(number).replace(' ', QChar(0x202F)) + ' ' + word;
}

} // namespace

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
    void summaryCounts_data();
    void summaryCounts();
    void rowsSpinCutsTheTable();
    void longFactorsShortenedInAnswer();
    void omittedRowsCountedInWords();
    void playerStepsThroughTheTable();
    void randomFillFactors();

private:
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
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    QVERIFY2(text.startsWith("n = 2^2 · 59 · 101"), qPrintable(text.left(200)));
    QVERIFY(text.contains("n = 2^2 · m, и метод применяется к нечётному m = 5959"));
    QVERIFY(text.contains("1\t78\t125\tнет"));
    QVERIFY(text.contains("3\t80\t441\tда: 21^2"));
    QVERIFY(text.contains("(101 + 59)/2 − 78 + 1 = 3"));
    // 59 takes (59 + 1)/2 − 8 + 1 = 23 steps: 20 rows, 2 left out, the last.
    QVERIFY(text.contains("ещё 2 шага не показаны"));
    QVERIFY(text.contains("23\t30\t841\tда: 29^2"));
    QVERIFY(text.contains("На шаге 41 x = (m + 1)/2 = 51"));
    // The count of a prime's steps with its numbers put in.
    QVERIFY(text.contains("(m + 1)/2 − ⌈√m⌉ + 1 = (59 + 1)/2 − 8 + 1 = 23."));
    QVERIFY(text.contains("(m + 1)/2 − ⌈√m⌉ + 1 = (101 + 1)/2 − 11 + 1 = 41."));
    QCOMPARE(text.count("m простое"), 2);

}

void TestExample12::badInputKeepsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("comma") << "12,5"
                           << "позиция 3";
    QTest::newRow("one") << "1"
                         << "не меньше 2";
    QTest::newRow("zero") << "0"
                          << "не меньше 2";
    QTest::newRow("empty") << ""
                           << "пусто";
    // n ≥ 2: the sample is positive only.
    QTest::newRow("empty, the sample") << ""
                                       << "например 42.";
    QTest::newRow("too long") << QString("3").repeated(1001) << "в числе 1\u202f001 цифра, а допустимо не больше 1\u202f000";
}

void TestExample12::badInputKeepsText()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    windowtest::expectRejected(*window, number, text, message);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(number->hasFocus());
}

void TestExample12::stoppedPartsStateTheirCount_data()
{
    QTest::addColumn<QString>("n");
    QTest::addColumn<int>("limit");
    QTest::addColumn<QString>("said");
    // 3 · 100003: (100003 + 3)/2 − 548 + 1 = 49 456 steps.
    QTest::newRow("far-apart factors")
        << "300009" << 100
        << "m составное: m = 3 · 100003, но множители далеко друг от друга, и метод дошёл бы до "
           "них только через (b + a)/2 − ⌈√m⌉ + 1 = " +
               counted("49 456", "шагов.");
    // (10^9 + 8)/2 − 31623 + 1 = 499 968 382 steps.
    QTest::newRow("prime") << "1000000007" << 1000
                           << "(m + 1)/2 − ⌈√m⌉ + 1 = " + counted("499 968 382", "шага.");
    QTest::newRow("one step of limit") << "1000000007" << 1 << "Предел в 1 шаг исчерпан";
    QTest::newRow("two steps of limit") << "1000000007" << 2 << "Предел в 2 шага исчерпан";
    QTest::newRow("21 steps of limit") << "1000000007" << 21 << "Предел в 21 шаг исчерпан";
}

void TestExample12::stoppedPartsStateTheirCount()
{
    QFETCH(QString, n);
    QFETCH(int, limit);
    QFETCH(QString, said);
    windowtest::type(number, n);
    windowtest::type(this->limit, QString::number(limit));
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    QVERIFY2(text.contains(frame::cleanCopy(said)), qPrintable(text));
    QVERIFY(text.contains("исчерпан: до x = "));
}

void TestExample12::summaryCounts_data()
{
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("said");
    // 7: (7 + 1)/2 − 3 + 1 = 2 steps; 4 · 5959: 3 + 23 + 41 steps.
    QTest::newRow("one run") << "7" << "Всего 2 шага в 1 прогоне.";
    QTest::newRow("three runs") << "23836" << "Всего 67 шагов в 3 прогонах.";
    // 11 · 13: one step to 11 · 13, then 3 and 4 steps for the primes.
    QTest::newRow("eight steps") << "143" << "Всего 8 шагов в 3 прогонах.";
    // 3: ⌈√3⌉ = 2 = (3 + 1)/2 at once.
    QTest::newRow("one step") << "3" << "Всего 1 шаг в 1 прогоне.";
}

void TestExample12::summaryCounts()
{
    QFETCH(QString, n);
    QFETCH(QString, said);
    windowtest::type(number, n);
    QCOMPARE(windowtest::compute(*window), Status::Done);
    QVERIFY2(window->resultText().contains(frame::cleanCopy(said)), qPrintable(window->resultText().left(300)));
}

void TestExample12::rowsSpinCutsTheTable()
{
    // 5959 with one row kept: row 1, "ещё 1 шаг", and the last row 3.
    windowtest::type(number, "5959");
    windowtest::type(rows, "1");
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    QVERIFY2(text.contains("1\t78\t125\tнет\n… ещё 1 шаг не показан\n3\t80\t441\tда: 21^2"),
             qPrintable(text));

}

void TestExample12::longFactorsShortenedInAnswer()
{
    // Two 500-digit primes close together: split on step 1, each then stopped
    // by a limit of 10 steps. The answer line shows both shortened; the whole
    // factors follow it.
    mpz_class p, q, start;
    mpz_ui_pow_ui(start.get_mpz_t(), 10, 499);
    mpz_nextprime(p.get_mpz_t(), start.get_mpz_t());
    mpz_nextprime(q.get_mpz_t(), p.get_mpz_t());
    windowtest::type(number, QString::fromStdString(mpz_class(p * q).get_str()));
    windowtest::type(limit, "10");
    QCOMPARE(windowtest::compute(*window, 60000), Status::Done);
    const QString text = window->resultText();
    const QString answer = text.section('\n', 0, 0);
    QVERIFY2(answer.size() < 200, qPrintable(answer));
    QVERIFY(answer.startsWith("n = 1000"));
    const QString whole =
        "Множители целиком: n = " + QString::fromStdString(p.get_str() + " · " + q.get_str()) + ".";
    QVERIFY(text.contains(whole));
    // A count of steps of 500 digits is written after its noun.
    QVERIFY(text.contains("(m + 1)/2 − ⌈√m⌉ + 1 шагов, то есть "));
}

void TestExample12::omittedRowsCountedInWords()
{
    // 10^9 + 7 stops at 10^6 steps: 20 rows, 999 979 left out, the last one.
    windowtest::type(number, "1000000007");
    QCOMPARE(windowtest::compute(*window), Status::Done);
    auto *player = windowtest::child<frame::StepPlayer>(window, "stepPlayer");
    const QString shown = player->view()->toPlainText();
    QVERIFY2(shown.contains("ещё " + counted("999 979", "шагов не показаны")), qPrintable(shown));
    // The copy says the same as the screen, the count in plain digits.
    QVERIFY(window->resultText().contains("ещё 999979 шагов не показаны"));
}

void TestExample12::playerStepsThroughTheTable()
{
    // 4 · 5959: 3 steps for 5959, then 20 + 1 shown for 59 and for 101.
    QCOMPARE(windowtest::compute(*window), Status::Done);
    auto *player = windowtest::child<frame::StepPlayer>(window, "stepPlayer");
    QVERIFY(player->isVisible());
    QCOMPARE(player->stepCount(), 3 + 21 + 21);
    QTest::mouseClick(windowtest::child<QPushButton>(player, "startButton"), Qt::LeftButton);
    auto *forward = windowtest::child<QPushButton>(player, "forwardButton");
    const QStringList said{
        "Шаг 1: x = 78: x² − m = 125 — не квадрат.",
        "Шаг 2: x = 79: x² − m = 282 — не квадрат.",
        "Шаг 3: x = 80: x² − m = 441 = 21² — квадрат: m = (80 − 21)·(80 + 21) = 59 · 101.",
        "Шаг 4: x = 8: x² − m = 5 — не квадрат.",
    };
    for (const QString &sentence : said) {
        QTest::mouseClick(forward, Qt::LeftButton);
        QCOMPARE(player->sentence(), sentence);
    }
    // End shows all; → from step 24 (the last of 59) says its trivial split.
    player->setPosition(24);
    QCOMPARE(player->sentence(),
             QString("Шаг 24: x = 30: x² − m = 841 = 29² — квадрат: m = (30 − 29)·(30 + 29) = 1 · 59."));
    QTest::keyClick(player->view(), Qt::Key_Left);
    QCOMPARE(player->position(), 23);
}

void TestExample12::randomFillFactors()
{
    const QString before = number->text();
    QTest::mouseClick(windowtest::button(*window, "randomButton"), Qt::LeftButton);
    QVERIFY(number->text() != before);
    QCOMPARE(windowtest::compute(*window, 120000), Status::Done);
    QVERIFY(window->resultText().startsWith("n = "));
    // Within the default limit, near factors and far ones (one fill in four)
    // alike: forty fills meet a far pair all but surely.
    for (int i = 0; i < 40; ++i) {
        QTest::mouseClick(windowtest::button(*window, "randomButton"), Qt::LeftButton);
        QCOMPARE(windowtest::compute(*window, 120000), Status::Done);
        QVERIFY2(!window->resultText().contains("составная часть, которую метод не разложил"),
                 qPrintable(number->text() + "\n" + window->resultText().left(500)));
    }
}


QTEST_MAIN(TestExample12)
#include "tst_example_12.moc"
