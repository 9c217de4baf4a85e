// Example 8's window on the offscreen platform: the default numbers, zeros
// and negative numbers, the statements of the trace, long numbers in the
// answer and in the exponent table's columns, Euclid's table, and bad lists.
#include "canonicalwindow.h"
#include "numerals.h"
#include "stepplayer.h"
#include "windowtest.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

#include <gmpxx.h>

#include <memory>

using frame::ExampleWindow;

namespace {

const QString kMinus(QChar(0x2212));

// Holds one window for one test run. A data-driven test builds a new one per row, so text typed
// for one row cannot leak into the next.
struct Window
{
    // Must stay the first member: initializers run in declaration order, and the field below is
    // looked up through this pointer. The window owns the field, so the raw pointer is valid just
    // as long as the window lives.
    std::unique_ptr<ExampleWindow> window{example8::makeWindow()};
    QLineEdit *numbers = window->findChild<QLineEdit *>("numbersEdit");

    // Shows the window and waits for it to be exposed before a test sends keys to it. The field is
    // checked as well, because findChild returns null when no child has that name and type.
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

// Qt Test runs the private slots as tests. A slot ending in _data fills the table for its
// namesake, which then runs once per row and reads the columns by name with QFETCH.
class TestExample8 : public QObject
{
    Q_OBJECT

private slots:
    void defaultNumbers();
    void statements_data();
    void statements();
    void longNumbersShortenedInAnswer();
    void exponentColumnsOfLongNumbers_data();
    void exponentColumnsOfLongNumbers();
    void playerStepsThroughEuclid();
    void badList_data();
    void badList();
};

// Nothing is typed here, so the test also pins the numbers the field starts with: 360, 84, 126.
// The minimum exponents give 2 · 3 = 6, the maximum ones 2^3 · 3^2 · 5 · 7 = 2520.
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
    // Cells are joined by tabs. The exponents of 2 in 360, 84 and 126 are 3, 2 and 1, so the row
    // closes with minimum 1 and maximum 3.
    QVERIFY(text.contains("2\t3\t2\t1\t1\t3"));
    // A prime missing from one number still gets a row, with exponent 0: 7 does not divide 360, so
    // the minimum is 0 and 7 drops out of the GCD.
    QVERIFY(text.contains("7\t0\t1\t1\t0\t1"));
    // Euclid's check: a table of divisions per pair of the chain.
    QVERIFY(text.contains("№\tДелимое\tДелитель\tЧастное\tОстаток\n"
                          "1\t360\t84\t4\t24\n2\t84\t24\t3\t12\n3\t24\t12\t2\t0\n"));
    QVERIFY(text.contains("НОД(360, 84) = 12, последний делитель (3 деления)"));
    // The second pair takes the GCD found so far, 12, as the divisor of 126: 126 = 12 · 10 + 6,
    // then 12 = 6 · 2 + 0. With the three divisions of the first pair that makes the five counted
    // below.
    QVERIFY(text.contains("1\t126\t12\t10\t6\n2\t12\t6\t2\t0\n"));
    QVERIFY(text.contains("НОД(НОД(a₁, a₂), a₃)"));
    QVERIFY(text.contains("НОД = 6 за 5 делений — совпадает"));
    QVERIFY(text.contains("теореме Ламе"));
}

// Rows: what is typed, phrases the result must hold, phrases it must not.
void TestExample8::statements_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("must");
    QTest::addColumn<QStringList>("mustNot");
    QTest::newRow("default: factoring is slow, but not for years")
        << "360, 84, 126" << QStringList{"за часы", "каждые десять цифр"} << QStringList{"за годы"};
    // With a zero there is nothing to divide, so the text has to give the reason instead of a
    // count of zero divisions. A prime is also not to be expanded as itself, 5 = 5.
    QTest::newRow("zero and a prime")
        << "0, 5" << QStringList{"НОД = 5.", "НОД(5, 0) = 5: 0 делится на любое число"}
        << QStringList{"5 = 5", "за 0 делений"};
    // The line break inside the phrases pins that the answer line stops after the value, with no
    // expansion repeating it. 7 = 7 · 1 + 0 is a single division, which also tests the singular
    // form of the word.
    QTest::newRow("equal primes") << "7, 7"
                                  << QStringList{"НОД = 7.\n", "НОК = 7.\n",
                                                 "1\t7\t7\t1\t0", "(1 деление)"}
                                  << QStringList{"7 = 7."};
    // The number 1 has no prime factors, so the exponent table would have no rows, and the
    // explanation must not point to its min column.
    QTest::newRow("ones: no table, no column to mention")
        << "1, 1" << QStringList{"НОД = 1: у чисел нет общих простых множителей — они взаимно просты"}
        << QStringList{"столбце min", "Показатели степеней"};
    // The larger number is divided first although 8 is typed first. Starting with 8 would add the
    // idle row 8 = 13 · 0 + 8, which the last list forbids. From 13 the remainders run 5, 3, 2, 1,
    // 0: five divisions.
    QTest::newRow("coprime with a table")
        << "8, 13"
        << QStringList{"в столбце min все показатели равны 0",
                       "1\t13\t8\t1\t5\n2\t8\t5\t1\t3\n3\t5\t3\t1\t2\n4\t3\t2\t1\t1\n"
                       "5\t2\t1\t2\t0\n",
                       "за 5 делений"}
        << QStringList{"\t8\t13\t0\t8"};
    // The sign is kept in the expansion, but primality is stated of 7, not of -7.
    QTest::newRow("negative prime")
        << "-7, 14" << QStringList{"-7 = -7, где 7 — простое число", "по модулю"}
        << QStringList{"7; 7"};
    QTest::newRow("zeros") << "0, 0" << QStringList{"НОД(0, 0) = 0 по соглашению, делить нечего"}
                           << QStringList{"за 0 делений"};
    QTest::newRow("zero") << "0, 84"
                          << QStringList{"НОД(0, 84) = 84", "НОК(0, 84) = 0", "Ноль делится"}
                          << QStringList{};
    // The semicolon separates numbers just as the comma does in the other rows.
    QTest::newRow("all zero") << "0; 0" << QStringList{"НОД(0, 0) = 0", "все числа равны нулю"}
                              << QStringList{};
    // The GCD and LCM come out positive whatever the signs. The minus stands outside the brackets,
    // since 2^2 · 3 is the expansion of 12.
    QTest::newRow("negative") << "-12, 18"
                              << QStringList{"НОД(-12, 18) = 6", "НОК(-12, 18) = 36",
                                             "-12 = -(2^2 · 3)",
                                             "Знак на делимость не влияет"}
                              << QStringList{};
    QTest::newRow("one and a prime")
        << "1, 97" << QStringList{"НОД(1, 97) = 1", "пустое произведение"} << QStringList{};
    // The second number is 3 · 67280421310721, so the shared prime is the GCD. The first number is
    // longer than 64 bits can hold, so the row also covers factoring beyond machine integers.
    QTest::newRow("F6 and a multiple of its factor")
        << "18446744073709551617, 201841263932163"
        << QStringList{"= 67280421310721", "18446744073709551617 = 274177 · 67280421310721"}
        << QStringList{};
    // 18 = 12 · 1 + 6 and 12 = 6 · 2 + 0 give two divisions. A single pair needs no chained
    // formula, so a₃ must not appear.
    QTest::newRow("two numbers: no chain") << "12, 18" << QStringList{"НОД = 6 за 2 деления"}
                                           << QStringList{"a₃"};
}

void TestExample8::statements()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, must);
    QFETCH(QStringList, mustNot);
    Window w;
    w.type(typed);
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    const QString text = w.window->resultText();
    for (const QString &part : must)
        QVERIFY2(text.contains(part), qPrintable(part + " not in: " + text));
    for (const QString &part : mustNot)
        QVERIFY2(!text.contains(part), qPrintable(part + " in: " + text));
}

void TestExample8::longNumbersShortenedInAnswer()
{
    // Two 40-digit numbers with a 79-digit LCM: the answer line names
    // neither the list nor the LCM in full; the whole GCD and LCM follow it.
    const mpz_class a("1000000000000000000000000000000000000008");
    // This is twice the first number minus 10, so a common divisor must divide 10. The first
    // number ends in 8, which leaves a GCD of 2, and half the product is the 79-digit LCM.
    const mpz_class b("2000000000000000000000000000000000000006");
    mpz_class gcd, lcm;
    // GMP computes the expected values here, apart from the window's own factoring.
    mpz_gcd(gcd.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    mpz_lcm(lcm.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    Window w;
    w.type(QString::fromStdString(a.get_str() + ", " + b.get_str()));
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    const QString text = w.window->resultText();
    // The answer is the first line of the result; the whole numbers are looked for in the full
    // text further down.
    const QString answer = text.section('\n', 0, 0);
    QVERIFY2(answer.size() < 200, qPrintable(answer));
    const QString g = QString::fromStdString(gcd.get_str());
    QVERIFY2(answer.startsWith("НОД = " + g + ",   НОК = "), qPrintable(answer));
    QVERIFY(answer.contains(QChar(0x2026))); // the LCM shortened
    QVERIFY(text.contains("Целиком: НОД = " + g + ",\nНОК = " + QString::fromStdString(lcm.get_str())));
}

// A number of up to 24 digits heads its column of exponents; with a longer
// one the columns are named a₁, a₂ … and a row holds the numbers, their GCD
// and LCM: whole in the saved files, shortened on the screen.
void TestExample8::exponentColumnsOfLongNumbers_data()
{
    QTest::addColumn<QString>("numbers");
    QTest::addColumn<QString>("csv");      // the table's CSV starts so, ";" the separator
    QTest::addColumn<QString>("sentence"); // what the trace says of the names; empty: none
    QTest::addColumn<QString>("whole");    // a long number in the row, whole in the files
    const auto str = [](const mpz_class &n) { return QString::fromStdString(n.get_str()); };
    const mpz_class a("1000000000000000000000000000000000000008");
    const mpz_class b("2000000000000000000000000000000000000006");
    mpz_class gcd, lcm, gcd12;
    mpz_gcd(gcd.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    mpz_lcm(lcm.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    // The first number ends in 08, so 4 divides it, and its digits add up to 9, so 3 does too: its
    // GCD with 12 is 12.
    mpz_gcd_ui(gcd12.get_mpz_t(), a.get_mpz_t(), 12);
    // %1 takes the column names and %2 the words for the numbers in the row; both change when the
    // list has a zero.
    const QString names = "Числа названы %1 по порядку ввода: число длиннее 24 цифр не помещается "
                          "в заголовок столбца. %2, их НОД и НОК стоят в первой строке таблицы "
                          "показателей.";
    QTest::newRow("short numbers") << "12, 18"
                                   << "p;12;18;min → НОД;max → НОК\r\n2;2;1;1;2\r\n3;1;2;1;2\r\n"
                                   << QString() << QString();
    // A 2 and 23 zeros make exactly 24 digits, the longest number that still heads its own column.
    // The expected text stops after the first prime because just the start of the CSV is compared.
    QTest::newRow("24 digits") << "2" + QString(23, '0') + ", 10"
                               << "p;2" + QString(23, '0') + ";10;min → НОД;max → НОК\r\n2;"
                               << QString() << QString();
    QTest::newRow("two of 40 digits")
        << str(a) + ", " + str(b)
        << "p;a₁;a₂;min → НОД;max → НОК\r\nчисло;" + str(a) + ";" + str(b) + ";" + str(gcd) + ";" +
               str(lcm) + "\r\n"
        << names.arg("a₁ и a₂", "Сами числа") << str(lcm);
    // Zero has no exponents and gets no column, yet the others keep their places in the input, so
    // the columns start at a₂. The number keeps its minus in the row, and the zero makes the LCM
    // 0.
    QTest::newRow("a zero among three")
        << "0, -" + str(a) + ", 12"
        << "p;a₂;a₃;min → НОД;max → НОК\r\nчисло;-" + str(a) + ";12;" + str(gcd12) + ";0\r\n"
        << names.arg("a₁ … a₃", "Ненулевые числа") << "-" + str(a);
}

void TestExample8::exponentColumnsOfLongNumbers()
{
    QFETCH(QString, numbers);
    QFETCH(QString, csv);
    QFETCH(QString, sentence);
    QFETCH(QString, whole);
    Window w;
    w.type(numbers);
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    const frame::TraceDoc *doc = w.window->document();
    QVERIFY(doc);
    QString saved;
    // The exponent table is recognised by its first header cell, p. The CSV opens with a
    // three-byte UTF-8 mark, which mid(3) cuts off before decoding. If no table matches, the
    // string stays empty and the next check fails.
    for (const frame::Section *table : doc->tables())
        if (QString::fromUtf8(frame::csv(*table, ';')).startsWith("\xEF\xBB\xBFp;"))
            saved = QString::fromUtf8(frame::csv(*table, ';').mid(3));
    QVERIFY2(saved.startsWith(csv), qPrintable(saved.left(600)));
    const QString text = w.window->resultText();
    // An empty sentence marks a row whose numbers all fit in the headers. Both the explanation and
    // the row of numbers must then be absent, and there is no long number left to look for.
    if (sentence.isEmpty()) {
        QVERIFY2(!text.contains("Числа названы") && !saved.contains("\r\nчисло;"), qPrintable(text));
        return;
    }
    QVERIFY2(text.contains(sentence), qPrintable(text.left(1500)));
    mpz_class n(whole.toStdString());
    windowtest::expectSavedWhole(*w.window, "p;", whole, whole,
                                 QString(frame::shortNum(n, 24)));
}

void TestExample8::playerStepsThroughEuclid()
{
    // 360, 84, 126: three divisions for НОД(360, 84), two for НОД(126, 12).
    Window w;
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    auto *player = windowtest::child<frame::StepPlayer>(w.window.get(), "stepPlayer");
    QVERIFY(player->isVisible());
    QCOMPARE(player->stepCount(), 5);
    QTest::mouseClick(windowtest::child<QPushButton>(player, "startButton"), Qt::LeftButton);
    QCOMPARE(player->position(), 0);
    auto *forward = windowtest::child<QPushButton>(player, "forwardButton");
    // Step 4 picks up the 12 that step 3 ended with, so the steps of both pairs form one sequence.
    // A step with remainder 0 names the GCD instead of passing on to another pair.
    const QStringList said{
        "Шаг 1: 360 = 84·4 + 24, поэтому НОД(360, 84) = НОД(84, 24).",
        "Шаг 2: 84 = 24·3 + 12, поэтому НОД(84, 24) = НОД(24, 12).",
        "Шаг 3: 24 = 12·2 + 0: остаток 0, значит, НОД(24, 12) = 12.",
        "Шаг 4: 126 = 12·10 + 6, поэтому НОД(126, 12) = НОД(12, 6).",
        "Шаг 5: 12 = 6·2 + 0: остаток 0, значит, НОД(12, 6) = 6.",
    };
    // Playback starts from position 0, so after the n-th click the player shows entry n − 1 of the
    // list.
    for (const QString &sentence : said) {
        QTest::mouseClick(forward, Qt::LeftButton);
        QCOMPARE(player->sentence(), sentence);
    }
    QVERIFY(!forward->isEnabled());
    // ← goes back one step while the focus is in the player.
    QTest::keyClick(player->view(), Qt::Key_Left);
    // The list counts from 0, so position 4 matches said[3], the first division of the second
    // pair.
    QCOMPARE(player->position(), 4);
    QCOMPARE(player->sentence(), said[3]);
}

void TestExample8::badList_data()
{
    QTest::addColumn<QString>("typed");
    // Holds a fragment of the expected message, not its full wording.
    QTest::addColumn<QString>("message");
    QTest::newRow("one number") << "12"
                                << "хотя бы два";
    QTest::newRow("empty") << ""
                           << "пусто";
    QTest::newRow("empty between commas") << "12,,18"
                                          << "число 2 пусто";
    QTest::newRow("letters") << "12, x"
                             << "число 2";
    // A 1 and 40 zeros make 41 digits, one over the limit of 40 that the message has to name.
    QTest::newRow("41 digits") << "12, 1" + QString(40, '0') << "40";
    QTest::newRow("eleven numbers") << "1,2,3,4,5,6,7,8,9,10,11"
                                    << "не больше 10";
    // A space inside a number is accepted as a separator of three-digit groups. In «12 18» the
    // last group has two digits, so the text is neither one number nor two.
    QTest::newRow("space between two numbers")
        << "12 18, 30" << "число 1: в «12 18» пробел не делит число на группы по три цифры";
    QTest::newRow("space in the second number")
        << "30, 12 18" << "разделяйте запятой или точкой с запятой: «12, 18»";
    // The spaces after the comma are not counted: x is the second character of «1x», though the
    // seventh of the whole field.
    QTest::newRow("position counted in the number") << "30,  1x" << "позиция 2";
}

void TestExample8::badList()
{
    QFETCH(QString, typed);
    QFETCH(QString, message);
    Window w;
    windowtest::expectRejected(*w.window, w.numbers, typed, message, true);
    // A failed check inside a helper returns from the helper alone, so the test has to ask whether
    // it failed before going on.
    if (QTest::currentTestFailed())
        return;
    // After the rejection the same window must accept a good list and compute as usual.
    w.type("12, 18");
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    QVERIFY(w.window->resultText().contains("НОД(12, 18) = 6"));
}


QTEST_MAIN(TestExample8)
#include "tst_example_8.moc"
