// Example 1's window: the default input, each operation, decimals with and
// without a period, the bad inputs of its own, and the estimate under the
// inputs.
#include "fractionwindow.h"
#include "report.h"
#include "windowtest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

using Status = frame::ExampleWindow::Status;

// Drives the fraction window through its widgets: text goes into the two operand fields, an index
// into the operation box, a computation is run, and the outcome is judged by the status and the
// text the window gives. Qt Test calls init and cleanup round each test function and each row of
// its table, so a row starts from a newly opened window and not from what another row typed. The
// table-driven tests are pairs: a slot ending in _data fills the table, and the slot of the same
// name without the ending fetches one row, finding the columns by name and type.
class TestExample1 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultInputAnswers();
    void operations_data();
    void operations();
    void traceTexts_data();
    void traceTexts();
    void badInputKeepsText_data();
    void badInputKeepsText();
    void enterInAnyFieldComputes();
    void estimateUnderTheInputs_data();
    void estimateUnderTheInputs();

private:
    // Deleted by cleanup. The pointers below lead to widgets inside this window, so they are valid
    // only while it lives.
    frame::ExampleWindow *window = nullptr;
    QLineEdit *x = nullptr, *y = nullptr;
    QComboBox *op = nullptr;
};

void TestExample1::init()
{
    window = windowtest::open(example1::makeWindow(nullptr));
    QVERIFY(window);
    x = window->findChild<QLineEdit *>("xEdit");
    y = window->findChild<QLineEdit *>("yEdit");
    op = window->findChild<QComboBox *>("opCombo");
    // findChild matches both the object name and the widget type and gives null otherwise, so a
    // renamed field stops the test here, before its pointer is used.
    QVERIFY(x && y && op);
}

void TestExample1::cleanup()
{
    // Takes x, y and op with it, as its descendants; they are not reset because the next init
    // looks them up again. Deleting null does nothing, so this also holds when no window was
    // opened.
    delete window;
    window = nullptr;
}

void TestExample1::defaultInputAnswers()
{
    QCOMPARE(window->windowTitle(), QString("Арифметические действия с дробями"));
    // Nothing is typed first, so the checks below also pin the operands and the operation the
    // window opens with.
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    // Over the common denominator 12 the sum is 10/12 + 9/12 = 19/12. The 2^2 in 12 gives the two
    // digits before the period, 58, and the factor 3 gives the period of one digit.
    QVERIFY2(text.startsWith("5/6 + 3/4 = 19/12 = 1 7/12 = 1,58(3)\n"), qPrintable(text));
    QVERIFY(text.contains("НОК(6, 4) = 6·4 / НОД(6, 4) = 24 / 2 = 12."));
    QVERIFY(text.contains("новые числители: 5·2 = 10 и 3·3 = 9"));
    QVERIFY(text.contains("\n1,58(3)\n"));
    QVERIFY2(text.contains("Знаменатель 12 = 2^2·3: до периода max(2, 0) = 2 цифры — "
                           "наибольший из показателей при 2 и 5; длина периода 1: 10 − 1 = 9 "
                           "делится на 3."),
             qPrintable(text));
}

void TestExample1::operations_data()
{
    QTest::addColumn<QString>("a");
    // An index into the operation box: by the answers below, 0 adds, 1 subtracts, 2 multiplies and
    // 3 divides. Reordering the entries of the box would change what each table here computes.
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QString>("answer");  // first line of the result
    QTest::addColumn<QString>("decimal"); // the line with the decimal
    QTest::newRow("1/7") << "1/7" << 0 << "0"
                         << "1/7 + 0 = 1/7 = 0,(142857)"
                         << "0,(142857)";
    QTest::newRow("1/6") << "1/3" << 1 << "1/6"
                         << "1/3 − 1/6 = 1/6 = 0,1(6)"
                         << "0,1(6)";
    QTest::newRow("22/7") << "22" << 2 << "1/7"
                          << "22 · 1/7 = 22/7 = 3 1/7 = 3,(142857)"
                          << "3,(142857)";
    // 3/4 · (-8/3) = -2. The negative second operand is shown in brackets, and a whole result is
    // written once, with no decimal form after it.
    QTest::newRow("divide negative") << "3/4" << 3 << "-3/8"
                                     << "3/4 : (-3/8) = -2"
                                     << "-2";
    // The minus covers the whole mixed number: -7/3 + 3/2 = -14/6 + 9/6 = -5/6. Reading it as -2 +
    // 1/3 would give -1/6.
    QTest::newRow("mixed numbers") << "-2 1/3" << 0 << "1 1/2"
                                   << "-2 1/3 + 1 1/2 = -5/6 = -0,8(3)"
                                   << "-0,8(3)";
    QTest::newRow("terminating") << "1/8" << 2 << "2/5"
                                 << "1/8 · 2/5 = 1/20 = 0,05"
                                 << "0,05";
    // Here the first line ends at the fraction, without a decimal, and the decimal column holds
    // only the opening digits of the period.
    QTest::newRow("long period") << "1/9967" << 0 << "0"
                                 << "1/9967 + 0 = 1/9967"
                                 << "0,(0001003310";
    QTest::newRow("reduces") << "2/4" << 0 << "3/6"
                             << "2/4 + 3/6 = 1"
                             << "1";
}

void TestExample1::operations()
{
    QFETCH(QString, a);
    QFETCH(int, operation);
    QFETCH(QString, b);
    QFETCH(QString, answer);
    QFETCH(QString, decimal);
    windowtest::type(x, a);
    windowtest::type(y, b);
    op->setCurrentIndex(operation);
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    // The newline makes the answer the entire first line, so an extra form after it fails the row.
    // The decimal below is matched only as a beginning, which the long period needs.
    QVERIFY2(text.startsWith(answer + "\n"), qPrintable(text));
    QVERIFY2(text.contains("Десятичная запись\n" + decimal), qPrintable(text));
}

// Phrases of the trace that must and must not be there: the reduction of a
// typed operand, brackets round negative factors, the denominator's 2^a·5^b.
void TestExample1::traceTexts_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("b");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // The first line keeps 2/4 as typed, and the reduction appears in the trace. Since 1/3 needs
    // no reduction, y must get no line of its own.
    QTest::newRow("reduced operand")
        << "2/4" << 0 << "1/3"
        << QStringList{"2/4 + 1/3 = 5/6", "x = 2/4 = 1/2: сокращаем на НОД(2, 4) = 2."}
        << QStringList{"y = 1/3", "несократимыми"};
    QTest::newRow("already lowest") << "1/2" << 0 << "1/3" << QStringList{"1/2 + 1/3 = 5/6"}
                                    << QStringList{"сокращаем на НОД(1, 2)", "x = 1/2"};
    QTest::newRow("mixed times negative")
        << "2 1/3" << 2 << "-4/5"
        << QStringList{"2 1/3 · (-4/5) = -28/15", "x = 2 1/3 = (2·3 + 1)/3 = 7/3.",
                       "7·(-4) / (3·5) = -28/15."}
        << QStringList{"7·-4", "(7·-4)"};
    QTest::newRow("negative mixed")
        << "-2 1/3" << 0 << "1" << QStringList{"x = -2 1/3 = -(2·3 + 1)/3 = -7/3."}
        << QStringList{"y = 1"};
    QTest::newRow("mixed and reduced")
        << "2 2/4" << 0 << "1/2"
        << QStringList{"x = 2 2/4 = (2·4 + 2)/4 = 10/4 = 5/2: сокращаем на НОД(10, 4) = 2."}
        << QStringList{};
    // The reciprocal of -3/4 is -4/3, with the minus moved to the numerator. The product is
    // checked before reduction, as 4/6, and a negative factor without brackets is forbidden.
    QTest::newRow("divide negatives")
        << "-1/2" << 3 << "-3/4"
        << QStringList{"Делить на -3/4 — значит умножать на обратную дробь -4/3: "
                       "(-1)·(-4) / (2·3) = 4/6."}
        << QStringList{"знак переносим", "-1·", "·-4"};
    QTest::newRow("negative numerators added")
        << "-1/2" << 0 << "1/3" << QStringList{"новые числители: (-1)·3 = -3 и 1·2 = 2"}
        << QStringList{"-1·3"};
    QTest::newRow("power of two") << "1" << 2 << "1/1125899906842624"
                                  << QStringList{"Знаменатель 1125899906842624 = 2^50: дробь "
                                                 "конечна, знаков после запятой max(50, 0) = 50 — "
                                                 "наибольший из показателей при 2 и 5."}
                                  << QStringList{"до периода"};
    QTest::newRow("four") << "1/4" << 0 << "0" << QStringList{"Знаменатель 4 = 2^2: дробь конечна"}
                          << QStringList{};
    // An exponent of 1 is not written, so the factorization would read "2 = 2"; the row demands
    // that it be left out. The row for 4 does expect its 2^2.
    QTest::newRow("two") << "1/2" << 0 << "0"
                         << QStringList{"Знаменатель 2: дробь конечна, знаков после запятой "
                                        "max(1, 0) = 1"}
                         << QStringList{"2 = 2"};
    QTest::newRow("third") << "1/3" << 0 << "0"
                           << QStringList{"Знаменатель 3: множителей 2 и 5 нет, и период "
                                          "начинается сразу после запятой; длина периода 1: "
                                          "10 − 1 = 9 делится на 3."}
                           << QStringList{"меньшие степени", "3 = 3"};
    // Powers of 10 leave the remainders 3, 2, 6, 4, 5, 1 modulo 7, so the first to leave 1 is the
    // sixth, and the period has 6 digits.
    QTest::newRow("seventh") << "1/7" << 0 << "0"
                             << QStringList{"длина периода — порядок 10 по модулю 7: 6 (10^6 − 1 "
                                            "делится на 7, а 10^j − 1 при 0 < j < 6 — нет)."}
                             << QStringList{"меньшие степени"};
    QTest::newRow("long period") << "1/9967" << 0 << "0" << QStringList{"Показаны первые 600 цифр."}
                                 << QStringList{};
}

void TestExample1::traceTexts()
{
    QFETCH(QString, a);
    QFETCH(int, operation);
    QFETCH(QString, b);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    windowtest::type(x, a);
    windowtest::type(y, b);
    op->setCurrentIndex(operation);
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    windowtest::expectPhrases(text, present, absent);
}

void TestExample1::badInputKeepsText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("message");
    // 0/5 is a readable fraction; it is bad only as the divisor, so the row depends on operation 3
    // and on the field y.
    QTest::newRow("division by zero") << "y"
                                      << "0/5" << 3 << "Поле «y»: делить на нуль нельзя";
    // The space can separate a group of digits, giving 2001/5000, or a whole part, giving (2·5000
    // + 1)/5000 = 10001/5000. The message has to name both readings.
    QTest::newRow("mixed number or groups")
        << "x"
        << "2 001/5000" << 0 << "«2001/5000», если это дробь, и «10001/5000»";
}

void TestExample1::badInputKeepsText()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(int, operation);
    QFETCH(QString, message);
    // Any name other than "x" selects y, so a misspelt field in the table would go unnoticed here.
    QLineEdit *edit = field == "x" ? x : y;
    op->setCurrentIndex(operation);
    windowtest::expectRejected(*window, edit, text, message);
}

void TestExample1::enterInAnyFieldComputes()
{
    // The casts give the list one element type, which the loop needs to deduce it from a line edit
    // and a combo box.
    for (QWidget *field :
         {static_cast<QWidget *>(x), static_cast<QWidget *>(op), static_cast<QWidget *>(y)}) {
        // Made before the key press and anew for each field, so that a run counts only for the
        // field that started it.
        QSignalSpy finished(window, &frame::ExampleWindow::runFinished);
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Return);
        // wait() counts only signals that arrive after it is called, so the run must finish from
        // the event loop and not inside the key press. Waiting also keeps the next field's Return
        // from meeting a run in progress.
        QVERIFY2(finished.wait(5000), field->objectName().toLatin1());
    }
}

void TestExample1::estimateUnderTheInputs_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("operation");
    QTest::addColumn<bool>("shown");
    // Uses two consecutive seeds, one for the numerator and one for the denominator. Callers
    // therefore step their seeds by 2: 1 and 3 use 1 to 4.
    const auto fraction = [](int digits, quint32 seed) {
        return windowtest::randomDigits(digits, seed) + "/" +
               windowtest::randomDigits(digits, seed + 1);
    };
    QTest::newRow("short sum") << "1/3"
                               << "5/7" << 0 << true;
    QTest::newRow("long sum") << fraction(20000, 1) << fraction(20000, 3) << 0 << true;
    QTest::newRow("long quotient") << fraction(20000, 5) << "-" + fraction(3000, 7) << 3 << true;
    // With the last row this marks the limit on length: a numerator of 100000 digits still gets an
    // estimate, one of 100001 does not.
    QTest::newRow("long numerator") << windowtest::randomDigits(100000, 9) + "/7"
                                    << "2 1/9" << 2 << true;
    // A denominator of 31 digits all 2s and 5s: no factoring for the period.
    QTest::newRow("power of two") << "1/1267650600228229401496703205376"
                                  << "1/5" << 1 << true;
    // Its part prime to 10 has 30 digits: split into primes in a time no
    // law of the lengths gives.
    QTest::newRow("30-digit part to split") << "1/123456789012345678901234567891"
                                            << "0" << 0 << false;
    // Both fractions can be read here; it is the operation that leaves nothing to estimate.
    QTest::newRow("division by zero") << "1/3"
                                      << "0" << 3 << false;
    QTest::newRow("zero denominator") << "1/0"
                                      << "5/7" << 0 << false;
    QTest::newRow("too long numerator") << windowtest::randomDigits(100001, 11) + "/3"
                                        << "5/7" << 0 << false;
}

// The label under the inputs, for the fractions and the operation: said
// in the estimate's words (its number depends on the computer), or hidden,
// after an estimate was shown, when the fractions cannot be read or the
// time is not for a law to say.
void TestExample1::estimateUnderTheInputs()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, operation);
    QFETCH(bool, shown);
    // A plain sum comes first so that an estimate is on show. Without it, a label that had never
    // appeared would pass the rows that expect it hidden.
    windowtest::type(x, "1/3");
    windowtest::type(y, "5/7");
    windowtest::waitForEstimate(*window);
    // A failed check inside a helper returns only from the helper, so the test has to ask and stop
    // by itself.
    if (QTest::currentTestFailed())
        return;
    op->setCurrentIndex(operation);
    windowtest::type(x, first);
    windowtest::type(y, second);
    windowtest::expectEstimate(*window, shown);
}

// Supplies main() with the application object the widgets need. The include after it brings in the
// moc code, which a Q_OBJECT class defined in a .cpp file requires.
QTEST_MAIN(TestExample1)
#include "tst_example_1.moc"
