// Example 9's window on the offscreen platform: the default input, the
// complete numbers behind Копировать, the smallest values and bad moduli.
#include "fibonacciwindow.h"
#include "report.h"
#include "stepplayer.h"
#include "windowtest.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>

#include <gmpxx.h>

#include <memory>

using frame::ExampleWindow;

namespace {

// Runs the example through its real widgets and compares what it prints with numbers worked out
// apart from it. A test builds a fresh Window, types where the defaults will not do, presses
// Enter, checks the returned status, then reads the result text, the clipboard, the trace document
// or the step player. fib() takes the expected Fibonacci numbers straight from GMP as decimal
// strings, so that thousands of digits need not be written out here. No window is carried over
// from one test to the next.
std::string fib(unsigned long n)
{
    mpz_class f;
    mpz_fib_ui(f.get_mpz_t(), n);
    return f.get_str();
}

// Member order matters: the window is made first, because the three field pointers are looked up
// in it by object name. They are borrowed pointers and die with the window.
struct Window
{
    std::unique_ptr<ExampleWindow> window{example9::makeWindow()};
    QLineEdit *count = window->findChild<QLineEdit *>("countEdit");
    QLineEdit *index = window->findChild<QLineEdit *>("indexEdit");
    QLineEdit *modulus = window->findChild<QLineEdit *>("modulusEdit");

    Window()
    {
        window->show();
        // show() returns before the window is on the screen, so typing and clicking wait for this.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QVERIFY(count && index && modulus);
    }

    static void type(QLineEdit *edit, int value) { windowtest::type(edit, QString::number(value)); }

    // For values an int cannot hold, such as 10^18, and for input meant to be refused, such as
    // letters or nothing.
    static void type(QLineEdit *edit, const QString &text) { windowtest::type(edit, text); }

    // Enter goes to the modulus field, whichever field was typed into last.
    ExampleWindow::Status pressEnter() { return windowtest::pressEnter(*window, modulus); }
};

} // namespace

// Qt Test does not count a slot ending in _data as a test: it calls it to fill the table, then
// runs the slot of the same name once for each row.
class TestExample9 : public QObject
{
    Q_OBJECT

private slots:
    void defaultInputShowsAllThreeAnswers();
    void copyHoldsEveryNumberWhole();
    void smallestValues();
    void badModulus_data();
    void badModulus();
    void statements_data();
    void statements();
    void doublingStepsPlayBack();
};

void TestExample9::defaultInputShowsAllThreeAnswers()
{
    Window w;
    QCOMPARE(w.window->windowTitle(), QString("Генерация последовательности Фибоначчи"));
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    const QString text = w.window->resultText();
    QVERIFY2(text.contains(QString::fromStdString(fib(1000))), qPrintable(text.left(300)));
    QVERIFY(text.contains("совпадает с F(n), вычисленным функцией mpz_fib_ui"));
    QVERIFY(text.contains("π(10) = 60"));
    // Columns are k, F(k) and its number of digits. With the next check this pins the default
    // count at 20: row 20 is there, row 21 is not.
    QVERIFY(text.contains("20\t6765\t4\n"));
    QVERIFY(!text.contains("\n21\t"));
    // The residues modulo 10 run through one period and start again.
    QVERIFY(text.contains("0, 1, 1, 2, 3, 5, 8, 3, 1, 4, 5, 9"));
}

void TestExample9::copyHoldsEveryNumberWhole()
{
    Window w;
    Window::type(w.count, 10000);
    Window::type(w.index, 1'000'000);
    // The largest modulus accepted; badModulus_data() has the refusal of one more.
    Window::type(w.modulus, "1000000000000000000");
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    QTest::mouseClick(w.window->findChild<QPushButton *>("copyButton"), Qt::LeftButton);
    const QString copied = QApplication::clipboard()->text();
    QVERIFY(copied.contains("F(1000000) = " + QString::fromStdString(fib(1'000'000))));
    // The line break and tabs around the numbers make this match a whole row, so a shortened F(k)
    // or a longer k ending in 10000 cannot pass.
    QVERIFY(copied.contains("\n10000\t" + QString::fromStdString(fib(10000)) + "\t2090\n"));
    QVERIFY(copied.contains("\n5000\t" + QString::fromStdString(fib(5000)) + "\t1045\n"));
    // The table of all 10 000 is a table of the document: its CSV and the
    // saved page hold every number whole, the screen the first 100 rows.
    const frame::TraceDoc *doc = w.window->document();
    QVERIFY(doc);
    const frame::Section *all = nullptr;
    for (const frame::Section *table : doc->tables())
        if (table->rows.size() == 10000)
            all = table;
    // The table is known by its 10 000 rows; the pointer stays null if none has that many, so it
    // is checked before use.
    QVERIFY(all);
    const QByteArray csv = frame::csv(*all, ';');
    // One line end for the header and one for each of the 10 000 rows, the last included.
    QCOMPARE(csv.count("\r\n"), 10001);
    // The file starts with the UTF-8 byte order mark. The \xBF escape ends where it should because
    // k is not a hexadecimal digit.
    QVERIFY(csv.startsWith("\xEF\xBB\xBFk;F(k);Цифр\r\n1;1;1\r\n"));
    QVERIFY(csv.endsWith("\r\n10000;" + QByteArray::fromStdString(fib(10000)) + ";2090\r\n"));
    QVERIFY(frame::toHtml(*doc).contains(QString::fromStdString(fib(10000))));
    const QString screen = frame::bodyHtml(*doc);
    QVERIFY(!screen.contains(QString::fromStdString(fib(5000))));
    // The angle brackets match a whole table cell. Row 100 is the last one drawn, which leaves the
    // 9 900 rows that the player's text must mention below.
    QVERIFY(screen.contains(">101<") == false && screen.contains(">100<"));
    // By the prime power rule π(2^18) = 3·2^17 and π(5^18) = 20·5^17; their least common multiple
    // is 15·10^17.
    QVERIFY(copied.contains("= 1500000000000000000"));
    // The doubling steps too: F(500 000), a step on the way to F(1 000 000),
    // whole in the CSV, shortened on the screen.
    const frame::Section *doubling = nullptr;
    // This table is known by its third heading; value(2) gives an empty cell for a table with
    // fewer columns instead of reading past the end.
    for (const frame::Section *table : doc->tables())
        if (table->header.value(2).text == "Переход")
            doubling = table;
    QVERIFY(doubling);
    const QByteArray steps = frame::csv(*doubling, ';');
    QVERIFY(steps.contains(";500000;" + QByteArray::fromStdString(fib(500'000)) + "\r\n"));
    // An ellipsis or a count of digits would mean a shortened number. The bytes are decoded first
    // because the ellipsis is sought as a character.
    QVERIFY(!QString::fromUtf8(steps).contains(QChar(0x2026)) && !steps.contains("цифр"));
    QVERIFY(!screen.contains(QString::fromStdString(fib(500'000))));
    // The screen shows the first rows and a shortened F(n) only, and says so.
    // The trace has steps, so the step player shows it.
    const QString shown =
        w.window->findChild<frame::StepPlayer *>("stepPlayer")->view()->toPlainText();
    // (toPlainText() turns no-break and thin spaces into plain ones.)
    QVERIFY(shown.contains("ещё 9\u202F900 строк не показаны"));
    // Works on a copy, since replace() changes the string in place and the checks below still read
    // the text as shown.
    QVERIFY(QString(shown).replace(QChar(0x202F), ' ').replace(QChar(0x00A0), ' ').contains(
        "Кнопка «Копировать» копирует все 10 000 чисел целиком"));
    QVERIFY(!shown.contains(QString::fromStdString(fib(10000))));
    // F(1 000 000) alone has 208 988 digits, so this limit also proves that it is not shown whole.
    QVERIFY(shown.size() < 100'000);
}

// Modulo 1 every residue is 0, so the period is 1. One number asked for gives a table whose first
// row follows the heading directly.
void TestExample9::smallestValues()
{
    Window w;
    Window::type(w.count, 1);
    Window::type(w.index, 0);
    Window::type(w.modulus, "1");
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    const QString text = w.window->resultText();
    QVERIFY2(text.contains("F(0) = 0;"), qPrintable(text.left(200)));
    QVERIFY(text.contains("π(1) = 1"));
    QVERIFY(text.contains("k\tF(k)\tЦифр\n1\t1\t1\n"));
}

void TestExample9::badModulus_data()
{
    QTest::addColumn<QString>("modulus");
    QTest::addColumn<QString>("message");
    QTest::newRow("zero") << "0"
                          << "от 1 до";
    QTest::newRow("negative") << "-5"
                              << "от 1 до";
    // The second character is the letter O, not a zero.
    QTest::newRow("letters") << "1O"
                             << "Модуль m";
    QTest::newRow("10^18 + 1") << "1000000000000000001"
                               << "от 1 до 1\u202f000\u202f000\u202f000\u202f000\u202f000\u202f000";
    QTest::newRow("empty") << ""
                           << "Модуль m";
}

void TestExample9::badModulus()
{
    QFETCH(QString, modulus);
    QFETCH(QString, message);
    Window w;
    windowtest::expectRejected(*w.window, w.modulus, modulus, message, true);
    // A check that fails inside the helper returns from the helper only, so the failure has to be
    // looked up here.
    if (QTest::currentTestFailed())
        return;
    // Mended, the same window computes.
    Window::type(w.modulus, "7");
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    // F(16) = 987 = 7·141 and F(17) = 1597 = 7·228 + 1, so the pair (0, 1) is back after 16 steps.
    QVERIFY(w.window->resultText().contains("π(7) = 16"));
}

void TestExample9::statements_data()
{
    // How many first numbers, n, m, and what the result must and must not say.
    QTest::addColumn<int>("count");
    // Column names and types must match the QFETCH lines in statements().
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("modulus");
    QTest::addColumn<QStringList>("must");
    QTest::addColumn<QStringList>("mustNot");
    const QString g(QChar(0x202F));
    // A repeated prime: the rule π(p^k) = p^(k-1)·π(p) is checked for this p.
    QTest::newRow("m = 25") << 20 << 1000 << "25"
                            << QStringList{"Для p = 5 проверено: F(20) mod 25 = 15 ≠ 0, поэтому "
                                           "π(5^2) ≠ π(5) и π(5^2) = 5·π(5) = 100.",
                                           "π(m) = π(5^2) = 100.", "π(p^k)\n"}
                            << QStringList{"НОК(100)", "p^k−1·π(p)", "применяют ко всем"};
    // F(3) = 2 is not divisible by 4, so the period doubles from π(2) = 3 to 6. With a single
    // prime power there is no common multiple to state.
    QTest::newRow("m = 4") << 20 << 1000 << "4"
                           << QStringList{"F(3) mod 4 = 2 ≠ 0", "π(m) = π(2^2) = 6."}
                           << QStringList{"НОК(6)"};
    QTest::newRow("m = 1000 = 2^3·5^3")
        << 20 << 1000 << "1000"
        << QStringList{"π(2^3) = 2^2·π(2) = 12.", "F(20) mod 25 = 15 ≠ 0",
                       "π(5^3) = 5^2·π(5) = 500.", "π(m) = НОК(12, 500) = 1" + g + "500."}
        << QStringList{};
    // No prime repeats in 10 = 2·5, so nothing is said of a check on a prime's square.
    QTest::newRow("m = 10") << 20 << 1000 << "10"
                            << QStringList{"π(m) = НОК(3, 20) = 60.",
                                           "пара (0, 1) вернулась через 60 шагов."}
                            << QStringList{"проверено"};
    // Russian needs another word form after 3 than after the 60 above.
    QTest::newRow("m = 2") << 20 << 1000 << "2"
                           << QStringList{"вернулась через 3 шага.", "π(m) = π(2) = 3."}
                           << QStringList{};
    QTest::newRow("m = 10^6 in the heading")
        << 20 << 1000 << "1000000"
        << QStringList{"Период Пизано π(1" + g + "000" + g + "000)"} << QStringList{};
    // A single number takes the singular heading without a range.
    QTest::newRow("one number") << 1 << 1000 << "10" << QStringList{"Число Фибоначчи F(1)\n"}
                                << QStringList{"число Фибоначчи", "Числа Фибоначчи"};
    QTest::newRow("twenty numbers")
        << 20 << 1000 << "10" << QStringList{"Числа Фибоначчи F(1) … F(20)\n"}
        << QStringList{"чисел Фибоначчи"};
    // With nothing to double, neither the doubling heading nor a timing may appear.
    QTest::newRow("F(0)") << 20 << 0 << "10"
                          << QStringList{"F(0) = 0 по определению — удваивать нечего."}
                          << QStringList{"быстрым удвоением", "Время: наше"};
    // Times below what the timer tells are not shown as zeros.
    QTest::newRow("F(1) times") << 20 << 1 << "10" << QStringList{"Время: наше удвоение — "}
                                << QStringList{"0,00", " 0 мкс", "0 нс"};
    QTest::newRow("F(10 000)") << 20 << 10000 << "10"
                               << QStringList{"F(10" + g + "000) быстрым удвоением",
                                              "Число цифр: 2" + g + "090."}
                               << QStringList{};
}

void TestExample9::statements()
{
    QFETCH(int, count);
    QFETCH(int, index);
    QFETCH(QString, modulus);
    QFETCH(QStringList, must);
    QFETCH(QStringList, mustNot);
    Window w;
    Window::type(w.count, count);
    Window::type(w.index, index);
    Window::type(w.modulus, modulus);
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    const QString text = w.window->resultText();
    // Phrases pass through cleanCopy() before they are sought in the result text; a failure prints
    // the phrase and the end of that text.
    for (const QString &phrase : must)
        QVERIFY2(text.contains(frame::cleanCopy(phrase)), qPrintable(phrase + "\n---\n" + text.right(2500)));
    for (const QString &phrase : mustNot)
        QVERIFY2(!text.contains(frame::cleanCopy(phrase)), qPrintable(phrase + "\n---\n" + text.right(2500)));
    const QString explanation = w.window->findChild<QLabel *>("explanationLabel")->text();
    QVERIFY(!explanation.contains("ведь π(p"));
    QVERIFY(explanation.contains("вопрос Уолла"));
}

void TestExample9::doublingStepsPlayBack()
{
    Window w;
    QCOMPARE(w.pressEnter(), ExampleWindow::Status::Done);
    auto *player = w.window->findChild<frame::StepPlayer *>("stepPlayer");
    QVERIFY(player && player->isVisible());
    // n = 1000 = 1111101000 in binary: a step per bit.
    QCOMPARE(player->stepCount(), 10);
    // Goes back to before the first step, so the next click on forward shows the leading bit.
    QTest::mouseClick(player->findChild<QPushButton *>("startButton"), Qt::LeftButton);
    auto *forward = player->findChild<QPushButton *>("forwardButton");
    QTest::mouseClick(forward, Qt::LeftButton);
    QVERIFY2(player->sentence().contains("Старший бит n равен 1: начинаем с k = 1"),
             qPrintable(player->sentence()));
    QTest::mouseClick(forward, Qt::LeftButton);
    QVERIFY2(player->sentence().contains("Бит n = 1: k → 2k + 1 = 3; F(3) = 2."),
             qPrintable(player->sentence()));
    // Four more bits, 1, 1, 1, 0, take k from 3 through 7, 15 and 31 to 62, the first step that
    // only doubles.
    for (int i = 0; i < 4; ++i)
        QTest::mouseClick(forward, Qt::LeftButton);
    QVERIFY2(player->sentence().contains("Бит n = 0: k → 2k = 62; F(62) = 4052739537881."),
             qPrintable(player->sentence()));
}

// The class is declared in a .cpp file, so its moc code is included below; without it the test
// would not link.
QTEST_MAIN(TestExample9)
#include "tst_example_9.moc"
