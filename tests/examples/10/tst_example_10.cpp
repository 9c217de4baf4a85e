// Example 10's window on the offscreen platform: the default input with its
// steps, errors that name the digit and its position, digit groups, a typed
// period, «p ⇄ q» turning the answer into the number, and a long number
// without steps but with its whole answer.
#include "radixwindow.h"
#include "numtheory/radix.h"
#include "windowtest.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gmpxx.h>

#include <memory>

using frame::ExampleWindow;

namespace {

// Each test that needs a window builds one of these on its stack, so no typed text or answer
// passes from one test or data row to the next. The three line edits are found by object name
// inside the window, which owns them; the struct only borrows the pointers. Keep `window` declared
// first: members are initialised in declaration order, and the three searches below dereference
// it.
struct Window
{
    std::unique_ptr<ExampleWindow> window{example10::makeWindow()};
    QLineEdit *number = window->findChild<QLineEdit *>("numberEdit");
    QLineEdit *from = window->findChild<QLineEdit *>("fromEdit");
    QLineEdit *to = window->findChild<QLineEdit *>("toEdit");

    // Shows the window and waits until it is exposed before a test types or clicks. The last check
    // catches a renamed field here, before a test uses a null pointer.
    Window()
    {
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(number && from && to);
    }

    // Fills all three fields, number last. The bases p (from) and q (to) are written in decimal
    // whatever their values, so 16 goes in as "16".
    void enter(const QString &text, int p, int q)
    {
        windowtest::type(from, QString::number(p));
        windowtest::type(to, QString::number(q));
        windowtest::type(number, text);
    }

    // Runs the conversion from the number field and returns how it ended; the tests tell Done from
    // Failed by it, then read resultText() or errorText().
    ExampleWindow::Status pressEnter() { return windowtest::pressEnter(*window, number); }
};

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself:
// it fills a table, and the slot of the same name without the suffix runs once for each row.
// QFETCH looks columns up by name and type, so a column changed in one of the pair must be changed
// in the other.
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
    void swapPutsTheAnswerIn();
    void traceTexts_data();
    void traceTexts();
    void periodBeyondFactoringIsRefused();
    void playerStepsThroughEveryTable();
    void fractionDigitsOutBoundTheAnswer_data();
    void fractionDigitsOutBoundTheAnswer();
    void estimateOfAFraction_data();
    void estimateOfAFraction();
};

// Nothing is typed here: the fields keep what the window opens with, 12,35 from base 10 to base 2.
// The phrases follow the order of the work: Horner's scheme reads 12, the fraction is reduced to
// 7/20, divisions by 2 leave the remainders 0, 0, 1, 1, read upwards as 1100, and multiplications
// by 2 give the digits 01 and then 0110 repeating.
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
    QVERIFY(text.contains("до периода 2 цифры, в периоде — 4 цифры"));
}

// Each answer can be checked by hand through the common fraction. For example 0,1 in base 3 is
// 1/3, hence 0,(3) in base 10, and 1295 = 35·36 + 35, hence ZZ.
void TestExample10::conversions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("answer");
    // The expected text keeps the lower-case ff as typed; conversions() rewrites it to FF_16
    // before the search, and no other row contains that string.
    QTest::newRow("hex, lower case") << "ff" << 16 << 10 << "ff_16 = 255_10";
    QTest::newRow("negative third") << "-0.1" << 3 << 10 << "-0,1_3 = -0,(3)_10";
    QTest::newRow("letters in the answer") << "1295" << 10 << 36 << "1295_10 = ZZ_36";
    QTest::newRow("terminating") << "0.8" << 16 << 2 << "0,8_16 = 0,1_2";
    // Both group marks, the underscore and the space, are accepted in one number and also after
    // the separator; equal bases make the answer show the digits as they were read.
    QTest::newRow("grouped digits")
        << "1_000 000,000 1" << 10 << 10 << "1000000,0001_10 = 1000000,0001_10";
    QTest::newRow("typed period") << "0,(3)" << 10 << 3 << "0,(3)_10 = 0,1_3";
    QTest::newRow("period after a digit") << "0,1(6)" << 10 << 10 << "0,1(6)_10 = 0,1(6)_10";
    QTest::newRow("one seventh") << "0,(142857)" << 10 << 7 << "0,(142857)_10 = 0,1_7";
    // A period of zeros adds nothing and must vanish together with the separator, while a period
    // of nines below is a whole unit: 9/9 = 1.
    QTest::newRow("zero period") << "1,(0)" << 10 << 3 << "1,(0)_10 = 1_3";
    QTest::newRow("nines are one") << "0,(9)" << 10 << 7 << "0,(9)_10 = 1_7";
    // The period 0011 is worth 3/15 = 1/5, and the zero before it halves that, giving 1/10.
    QTest::newRow("binary period") << "-0,0(0011)" << 2 << 10 << "-0,0(0011)_2 = -0,1_10";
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

// Positions count from 1 over the text as typed, so the sign, separators, brackets and group
// spaces count too. In "-1fG" the G is at position 4, and in "1 000 00G" it is at position 9.
void TestExample10::badInputNamesDigitAndPosition_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<QStringList>("message");
    QTest::newRow("8 in octal") << "1278" << 8 << QStringList{"«8»", "в позиции 4", "цифры 0–7"};
    QTest::newRow("G in hex") << "-1fG" << 16
                              << QStringList{"«G»", "значение 16", "в позиции 4", "0–9 и A–F"};
    // This letter is the Cyrillic one. The Latin A that looks the same would be a valid digit in
    // base 16, so do not retype the row with a Latin keyboard.
    QTest::newRow("Cyrillic А") << "1А" << 16 << QStringList{"«А»", "в позиции 2", "не цифра"};
    QTest::newRow("second point") << "1.2.3" << 10
                                  << QStringList{"второй разделитель", "позиции 4"};
    QTest::newRow("sign inside") << "12-3" << 10 << QStringList{"знак «-» в позиции 3"};
    QTest::newRow("no digits") << "-," << 10 << QStringList{"нет ни одной цифры"};
    QTest::newRow("position past a group")
        << "1 000 00G" << 16 << QStringList{"«G»", "в позиции 9"};
    QTest::newRow("groups of two") << "FF FF" << 16 << QStringList{"группы по три цифры"};
    QTest::newRow("empty period") << "0,()" << 10
                                  << QStringList{"в скобках в позиции 3 нет ни одной цифры"};
    QTest::newRow("period in the integer part")
        << "0(3)" << 10 << QStringList{"скобка «(» в позиции 2 не на месте"};
    QTest::newRow("second period")
        << "0,(3)(4)" << 10 << QStringList{"символ «(» в позиции 6 стоит после периода"};
    QTest::newRow("digit after the period")
        << "0,(3)4" << 10 << QStringList{"символ «4» в позиции 6 стоит после периода"};
    QTest::newRow("unclosed period")
        << "0,1(6" << 10 << QStringList{"скобка «(» в позиции 4 не закрыта"};
    QTest::newRow("closing bracket alone")
        << "0,1)" << 10 << QStringList{"скобка «)» в позиции 4 не на месте"};
    // One digit over the limit of 1 000 000. The message groups thousands with U+202F, the narrow
    // no-break space, so an ordinary space in the expected text would not match.
    QTest::newRow("too long") << QString(1'000'001, '1') << 2
                              << QStringList{
                                     "в нём 1\u202f000\u202f001 цифра, а допустимо не больше "
                                     "1\u202f000\u202f000 цифр"};
}

void TestExample10::badInputNamesDigitAndPosition()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(QStringList, message);
    Window w;
    w.enter(text, from, 10);
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Failed);
    // The message is matched piece by piece, in no set order, and without regard to case, so a
    // phrase is found whether or not it opens the sentence.
    for (const QString &part : message)
        QVERIFY2(w.window->errorText().contains(part, Qt::CaseInsensitive),
                 qPrintable(w.window->errorText()));
    // A refused number must stay in the field exactly as typed, so that it can be corrected.
    QCOMPARE(w.number->text(), text);
}

void TestExample10::longNumberKeepsItsWholeAnswer()
{
    Window w;
    // The second argument is the seed, so every run converts the same 100 000 digits.
    const QString digits = windowtest::randomDigits(100'000, 5);
    w.number->setText(digits);
    w.from->setText("10");
    w.to->setText("36");
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    const QString text = w.window->resultText();
    // GMP gives an independent answer. It writes digits above 9 in lower case for bases up to 36,
    // while the window uses capitals, hence toUpper().
    const QString expected =
        QString::fromStdString(mpz_class(digits.toStdString(), 10).get_str(36)).toUpper();
    // The line breaks on both sides matter: they prove that the answer, some 64 000 digits long,
    // stands whole on a line of its own and is not shortened or cut.
    QVERIFY(text.contains("\n" + expected + "\n"));
    QVERIFY(text.contains("Шаги расписываются только для чисел не длиннее 30 цифр"));
    QVERIFY(!text.contains("схеме Горнера"));
}

// No run comes before the click, so there is no answer to put in: 101 stays and only the bases
// change places. Read in base 16 it is then 257, which is 100000001 in base 2.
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

// After a result, «p ⇄ q» puts the answer in as the number of the swapped
// bases, and back again; once a field is edited it swaps the bases only.
void TestExample10::swapPutsTheAnswerIn()
{
    Window w;
    auto *swap = w.window->findChild<QPushButton *>("swapButton");
    w.enter("FF", 16, 2);
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    // The run above made the pair FF and 11111111 known, so this click replaces the number as well
    // as exchanging the bases.
    QTest::mouseClick(swap, Qt::LeftButton);
    QCOMPARE(w.number->text(), QString("11111111"));
    QCOMPARE(w.from->text(), QString("2"));
    QCOMPARE(w.to->text(), QString("16"));
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    QVERIFY2(w.window->resultText().startsWith("11111111_2 = FF_16"),
             qPrintable(w.window->errorText() + w.window->resultText().left(200)));
    QTest::mouseClick(swap, Qt::LeftButton);
    QCOMPARE(w.number->text(), QString("FF"));
    QTest::mouseClick(swap, Qt::LeftButton); // no run between: the pair stays known
    QCOMPARE(w.number->text(), QString("11111111"));

    // A period goes in with its brackets and reads back to the same value.
    w.enter("0,1", 10, 3);
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    QTest::mouseClick(swap, Qt::LeftButton);
    // Multiplying 1/10 by 3 leaves the remainders 3/10, 9/10, 7/10, 1/10 and gives the digits 0,
    // 0, 2, 2; the remainder 1/10 is back, so all four digits form the period.
    QCOMPARE(w.number->text(), QString("0,(0022)"));
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    QVERIFY(w.window->resultText().startsWith("0,(0022)_3 = 0,1_10"));

    // Edited since the run: the typed number stays.
    windowtest::type(w.number, "1,1");
    // The bases stood at 3 and 10 after the previous swap, so this click brings back 10 and 3
    // while the typed 1,1 stays.
    QTest::mouseClick(swap, Qt::LeftButton);
    QCOMPARE(w.number->text(), QString("1,1"));
    QCOMPARE(w.from->text(), QString("10"));
    QCOMPARE(w.to->text(), QString("3"));
}

// Phrases of the trace that must and must not be there.
void TestExample10::traceTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // With no digits before the period there is nothing to subtract, so F_0 must not be mentioned.
    // The next row has such a digit: F = 16, F_0 = 1, and (16 − 1)/90 = 1/6.
    QTest::newRow("pure period")
        << "0,(3)" << 10 << 3 << QStringList{"Период (3): 0,(3)_10 = 3 / (10^1 − 1) = 3/9 = 1/3."}
        << QStringList{"F_0"};
    QTest::newRow("mixed period")
        << "0,1(6)" << 10 << 2
        << QStringList{"целое число F = 16, а одни цифры до периода — F_0 = 1:",
                       "Период (6): 0,1(6)_10 = (16 − 1) / (10^1·(10^1 − 1)) = 15/90 = 1/6."}
        << QStringList{};
    // The typed integer part is 1, but the nines are worth 9/9 = 1 more. The trace has to state
    // both the 1 that was read and the 2 that is converted.
    QTest::newRow("carry into the integer part")
        << "1,(9)" << 10 << 2
        << QStringList{"9 / (10^1 − 1) = 9/9 = 1, и к целой части прибавляется 1: она равна 2.",
                       "Целая часть равна 1 (в десятичной записи)."}
        << QStringList{};
    // A zero integer part gets one sentence instead of a division table; the absent phrases are
    // that table's closing sentence and its row for 0.
    QTest::newRow("integer part zero")
        << "0,5" << 10 << 2 << QStringList{"Целая часть равна 0 — в любой системе это 0."}
        << QStringList{"Остатки, прочитанные снизу вверх: 0", "0\t0\t0"};
    // 3/4 · 2 leaves 2/4, and 2/4 · 2 = 4/4 leaves nothing. The last remainder is written as a
    // plain 0, not as 0/4.
    QTest::newRow("last remainder")
        << "0,75" << 10 << 2 << QStringList{"2/4 · 2 = 4/4\t1\t0\tостаток 0"} << QStringList{"0/4"};
    QTest::newRow("one digit") << "0,1" << 8 << 10 << QStringList{"конечна: 3 цифры после запятой"}
                               << QStringList{};
    // 31 digits is the shortest input past the limit of 30, and it also checks the singular noun
    // after 31.
    QTest::newRow("no steps for long input")
        << QString(31, '1') << 2 << 10
        << QStringList{"Шаги расписываются только для чисел не длиннее 30 цифр, а в этом числе "
                       "31 цифра."}
        << QStringList{"схеме Горнера"};
}

void TestExample10::traceTexts()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    Window w;
    w.enter(text, from, to);
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    const QString result = w.window->resultText();
    windowtest::expectPhrases(result, present, absent);
}

// 10^100 − 1 has parts beyond what factoring splits, so the order of the new
// base modulo the denominator stays unknown: said in the error line, at once.
void TestExample10::periodBeyondFactoringIsRefused()
{
    Window w;
    const QString period = windowtest::randomDigits(100, 5);
    w.enter("0,(" + period + ")", 10, 7);
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Failed);
    QVERIFY2(w.window->errorText().contains("длину периода ответа найти не удалось. Знаменатель "
                                            "дроби — делитель числа 10^100 − 1 (период из 100 "
                                            "цифр)"),
             qPrintable(w.window->errorText()));
    QCOMPARE(w.number->text(), "0,(" + period + ")");
    // To a base that is a power of the same number the order follows from
    // 10^100 ≡ 1 without factoring: the answer is the period as typed.
    w.to->setText("10");
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    QVERIFY(w.window->resultText().contains("= 0,(" + period + ")_10"));
    // Taking each decimal digit modulo 4, for example 7 → 3, yields a period made of valid base 4
    // digits. As 16 = 4², this conversion too must succeed without factoring.
    QString quaternary = period;
    for (QChar &c : quaternary)
        c = QChar('0' + (c.unicode() - '0') % 4);
    w.enter("0,(" + quaternary + ")", 4, 16);
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
}

// The three tables are one list of steps: Horner's, the divisions, the
// multiplications, each step with its own sentence.
void TestExample10::playerStepsThroughEveryTable()
{
    Window w;
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done); // 12,35 from 10 to 2
    // Keys are step numbers counted through all the tables: 1–2 read the integer 12, 3–4 read 35,
    // 5–8 are the divisions and 9–14 the multiplications, 14 in all. Only some steps have an
    // expected sentence. The "step 3" named inside step 14 counts within the multiplications, so
    // it is step 11 of the player.
    const QMap<int, QString> expected{
        {1, "Шаг 1: Цифра 1: 0 · 10 + 1 = 1."},
        {2, "Шаг 2: Цифра 2: 1 · 10 + 2 = 12."},
        {4, "Шаг 4: Цифра 5: 3 · 10 + 5 = 35."},
        {5, "Шаг 5: 12 = 6 · 2 + 0: цифра 0."},
        {8, "Шаг 8: 1 = 0 · 2 + 1: цифра 1. Частное 0 — деление закончено; остатки снизу вверх: "
            "1100."},
        {9, "Шаг 9: 7/20 · 2 = 0 + 14/20: цифра 0, остаток 14/20."},
        {11, "Шаг 11: 8/20 · 2 = 0 + 16/20: цифра 0, остаток 16/20. Начало периода."},
        {14, "Шаг 14: 4/20 · 2 = 0 + 8/20: цифра 0, остаток 8/20. Остаток повторил остаток перед "
             "шагом 3 — дальше цифры идут по кругу."}};
    windowtest::playSteps(w.window.get(), expected, 14, windowtest::Says::Is);
}

// The macro expands to main() and needs only the class declared above, so the slots defined after
// it run as well.
QTEST_MAIN(TestExample10)
void TestExample10::fractionDigitsOutBoundTheAnswer_data()
{
    QTest::addColumn<QString>("fraction"); // after "0,"
    QTest::addColumn<QString>("period");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("exact"); // the fraction does not reduce
    // 0,1₁₀ = 0,0(0011)₂: one digit before the period, four in it.
    QTest::newRow("0,1 10 → 2") << "1" << "" << 10 << 2 << true;
    // 8/16 reduces to 1/2, whose answer has a single digit. An estimate made from the digit counts
    // alone cannot see this, so the row asks only for an upper bound.
    QTest::newRow("0,8 16 → 2") << "8" << "" << 16 << 2 << false; // 1/2
    QTest::newRow("0,F 16 → 2") << "F" << "" << 16 << 2 << true;
    QTest::newRow("0,0101 2 → 10") << "0101" << "" << 2 << 10 << true;
    // The denominator 9 is prime to 10, so no digit comes before the period, and 1/9 = 0,(1).
    QTest::newRow("0,01 3 → 10") << "01" << "" << 3 << 10 << true; // 1/9: period 1
    QTest::newRow("0,123 10 → 6") << "123" << "" << 10 << 6 << true;
    QTest::newRow("0,11 30 → 7") << "11" << "" << 30 << 7 << true;
    QTest::newRow("0,7 10 → 5") << "7" << "" << 10 << 5 << true;
    // Periods past the most written, and typed ones, whose length is not
    // known before the factoring.
    QTest::newRow("40 digits 10 → 3") << QString(39, '3') + "7" << "" << 10 << 3 << true;
    QTest::newRow("0,1(6) 10 → 10") << "1" << "6" << 10 << 10 << false;
    QTest::newRow("0,(142857) 10 → 7") << "" << "142857" << 10 << 7 << false;
}

// The digits the estimate expects of a fraction's answer: never fewer than
// it has, and as many when the fraction does not reduce.
void TestExample10::fractionDigitsOutBoundTheAnswer()
{
    QFETCH(QString, fraction);
    QFETCH(QString, period);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, exact);
    // Built by hand, without a window or parsing. Only the fraction matters here, so the integer
    // digits are left unset.
    numtheory::radix::Number n;
    n.fractionDigits = fraction.toStdString();
    n.periodDigits = period.toStdString();
    n.hasSeparator = true;
    const numtheory::radix::Conversion c = numtheory::radix::convert(n, from, to);
    // Digits before the period and in it are added, because the estimate gives one total for both.
    // It is a double on both sides, and QCOMPARE compares doubles with a small relative tolerance.
    const double actual = double(c.preperiod.size() + c.period.size());
    const double expected =
        example10::fractionDigitsOut(from, to, double(fraction.size()), double(period.size()));
    QVERIFY2(expected >= actual, qPrintable(QString("%1 < %2").arg(expected).arg(actual)));
    if (exact)
        QCOMPARE(expected, actual);
}

// The conversion itself is never run here; the rows differ only in whether an estimate appears
// while the number waits in the field.
void TestExample10::estimateOfAFraction_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("shown");
    QTest::newRow("short fraction") << "12,375" << true;
    QTest::newRow("typed period") << "0,1(6)" << true;
    QTest::newRow("long fraction") << "0," + QString(200000, '7') << true;
    // A period longer than the model knows: no estimate.
    QTest::newRow("long period") << "0,(" + QString(200, '7') + "1)" << false;
}

// The label under the inputs for a number with a fraction: said in the
// estimate's words (its number depends on the computer), or not at all.
void TestExample10::estimateOfAFraction()
{
    QFETCH(QString, text);
    QFETCH(bool, shown);
    Window w;
    auto *estimate = w.window->findChild<QLabel *>("estimateLabel");
    QVERIFY(estimate);
    w.enter(text, 10, 3);
    if (!shown) {
        // An absence cannot be polled for, so the test waits a fixed time and then checks that the
        // label is still hidden. Shorter than the pause after typing, the wait would prove
        // nothing.
        QTest::qWait(1000); // past the pause after typing
        QVERIFY2(estimate->isHidden(), qPrintable(estimate->text()));
        return;
    }
    // The estimate arrives some time after the typing, so the label is polled for up to 30
    // seconds. The ending is checked first, and only then which of the two openings it has.
    QTRY_VERIFY_WITH_TIMEOUT(estimate->text().endsWith(" на этом компьютере"), 30000);
    QVERIFY2(estimate->text().startsWith("≈ ") ||
                 estimate->text().startsWith("быстрее десятой доли секунды"),
             qPrintable(estimate->text()));
}

#include "tst_example_10.moc"
