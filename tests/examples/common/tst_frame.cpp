// Tests of the shared example window, driven as a student would drive it, and
// of the number parsing and result formatting every example relies on.
#include "examplewindow.h"
#include "numtheory/memory.h"
#include "numerals.h"
#include "parse.h"
#include "report.h"
#include "resultview.h"
#include "windowtest.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>

#include <atomic>
#include <chrono>
#include <thread>

// Checks the example window end to end and the text helpers under it: reading of integers and
// fractions, digit grouping, shortening, tables and plain copies. The helper checks are mostly
// tables of rows, where a _data slot fills columns and its partner fetches them by the same names.
// The window checks build a DoublingWindow, put text in its field, press Enter and look at the
// status, error line, result text, focus and clipboard. The typed text also picks the failure to
// provoke, so one fixture serves successful, failing and cancelled runs. Expected strings are the
// exact Russian messages, so a change of wording must be made here too.
Q_DECLARE_METATYPE(mpz_class)
Q_DECLARE_METATYPE(mpq_class)

using frame::ExampleWindow;

namespace {

// A window whose job doubles the integer typed in its one field, or, for
// "spin", loops until cancelled, checking the flag as algorithms do.
struct DoublingWindow
{
    // Declared before the other members, so it is built first and destroyed last; the constructor
    // then fills it with the field.
    ExampleWindow window{"Удвоение", "<p>Удваивает число.</p>"};
    // Starts with 21, so a run without any typing gives 2·21 = 42. The pointer has no delete here:
    // addWidget in the constructor makes the inputs widget its parent.
    QLineEdit *edit = new QLineEdit("21");
    // Shared rather than a plain member because the spinning job runs on another thread and holds
    // its own copy, so the flag lives as long as either side needs it.
    std::shared_ptr<std::atomic<bool>> spinning = std::make_shared<std::atomic<bool>>(false);

    DoublingWindow()
    {
        auto *inputs = new QWidget;
        auto *layout = new QVBoxLayout(inputs);
        layout->addWidget(edit);
        window.setInputs(inputs);
        // Runs when Enter is pressed and turns the field's text into a job. The widget is read
        // only here; each job captures plain values, so it never touches the field from its own
        // thread. Capturing this means a DoublingWindow must stay where it was built, as the local
        // variables in the tests do.
        window.setPrepare([this] {
            if (edit->text() == "prepare")
                throw 7; // not even an exception class
            if (edit->text() == "prepare oom")
                throw std::bad_alloc();
            if (edit->text() == "oom" || edit->text() == "reserve") {
                const bool reserve = edit->text() == "reserve";
                // The return type is spelled out because one path throws and the job must still be
                // callable as one that yields a Result.
                return frame::Job([reserve](const numtheory::Progress &) -> frame::Result {
                    if (!reserve)
                        throw std::bad_alloc();
                    // As GMP's allocator does when the system refused it.
                    numtheory::detail::gmpReserveUsed.store(true);
                    // An ordinary result is returned on purpose: nothing is thrown, so the run can
                    // fail only if the window looks at the reserve flag after the job. The run
                    // with 4 that follows in anyExceptionBecomesTheMessage must succeed, so the
                    // flag may not outlive its run.
                    return frame::Result{"<p>?</p>", "?", {}, {}};
                });
            }
            if (edit->text() == "throw" || edit->text() == "std") {
                const bool standard = edit->text() == "std";
                return frame::Job([standard](const numtheory::Progress &) -> frame::Result {
                    if (standard)
                        throw std::logic_error("logic");
                    // An int has no what(), so the window can show only its text for an unknown
                    // exception.
                    throw 42;
                });
            }
            if (edit->text() == "spin") {
                // The spy on the run's start is the captured flag; the loop has no exit of its own
                // and ends only when a call on progress throws.
                return frame::Job([spin = spinning](const numtheory::Progress &progress) {
                    spin->store(true);
                    for (long i = 0;; ++i) {
                        // The remainder keeps the reported share between 0 and 0.999 however long
                        // the loop runs: i = 2500 gives 0.5.
                        progress.report(double(i % 1000) / 1000);
                        progress.check();
                        std::this_thread::sleep_for(std::chrono::milliseconds(1));
                    }
                    // Not reached, but the lambda's return type is deduced from this line; without
                    // it the type would be void and would not fit frame::Job.
                    return frame::Result{};
                });
            }
            // Bad text throws InputError here, before any job exists; badInputKeepsText relies on
            // that path.
            const mpz_class n = frame::readInteger(edit, "n");
            return frame::Job([n](const numtheory::Progress &) {
                // The same exception class as for bad input, but thrown from inside the job, so
                // jobErrorShowsInErrorLine can check that it crosses to the window with its
                // message intact.
                if (n == 13)
                    throw frame::InputError("Число 13 не удваиваем.");
                frame::Report report;
                report.answer("2·n = " + frame::num(mpz_class(2 * n)));
                frame::TraceTable table({"шаг", "n" + frame::sup("2"), "−n"});
                // The square is multiplied in machine integers, unlike the doubled value, so runs
                // must use small numbers; the largest one here, 12345, gives 152399025. The
                // grouped square and the typographic minus are there so that the copy tests have
                // something to clean.
                table.addRow({"1", frame::thousands(n.get_si() * n.get_si()), frame::num(mpz_class(-n))});
                report.table(table);
                return report.result();
            });
        });
        window.show();
        // By default a failed check only returns from the constructor: the test is marked as
        // failed, yet its body goes on with this window.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    // Presses Enter in the field and waits for the run to end, handing back the window's status. A
    // run that does not finish in ten seconds gives Idle, which no test expects, so the caller's
    // comparison fails instead of hanging.
    ExampleWindow::Status runWithEnter()
    {
        // Must exist before the key press: a run refused while its inputs are read can finish
        // inside keyClick.
        QSignalSpy finished(&window, &ExampleWindow::runFinished);
        QTest::keyClick(edit, Qt::Key_Return);
        // wait() sees only signals that come after it starts, so a signal already recorded has to
        // be checked first or a finished run would cost the full timeout.
        if (finished.isEmpty() && !finished.wait(10000))
            return ExampleWindow::Status::Idle;
        return window.status();
    }
};

} // namespace

// Qt Test calls the private slots in the order declared here, not in the order of the bodies
// below, and pairs a slot with the one of the same name plus _data. A new test must be declared
// here to run at all.
class TestFrame : public QObject
{
    Q_OBJECT

private slots:
    void copiedTableHasNoGroupSpaces();
    void parsesIntegers_data();
    void parsesIntegers();
    void rejectsIntegers_data();
    void rejectsIntegers();
    void emptyFieldSampleFollowsRange();
    void parsesFractions_data();
    void parsesFractions();
    void rejectsFractions_data();
    void rejectsFractions();
    void parsesLongInteger();

    void shortensLongNumbers();
    void numbersCellIsWholeInItsText_data();
    void numbersCellIsWholeInItsText();
    void groupsDigits_data();
    void groupsDigits();
    void tableShowsOmittedSteps();
    void plainCopyOfScripts_data();
    void plainCopyOfScripts();
    void scriptDigits();

    void ungroupsByThrees_data();
    void ungroupsByThrees();
    void viewShortensLongNumbers();

    void enterComputesAndCopies();
    void selectionCopiesTabSeparatedRows();
    void badInputKeepsText();
    void jobErrorShowsInErrorLine();
    void anyExceptionBecomesTheMessage_data();
    void anyExceptionBecomesTheMessage();
    void memoryModelRefusesBeforeTheRun();
    void longPasteIsRefusedWhole();
    void cancelStopsLongRun();
};

void TestFrame::parsesIntegers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "42"
                           << "42";
    QTest::newRow("zero") << "0"
                          << "0";
    QTest::newRow("minus") << "-17"
                           << "-17";
    // The typographic minus U+2212, which the program itself prints, must read back as a sign; the
    // expected value has the ASCII one because it comes from GMP.
    QTest::newRow("true minus") << QString::fromUtf8("−17") << "-17";
    QTest::newRow("plus") << "+5"
                          << "5";
    QTest::newRow("sign and space") << "- 5"
                                    << "-5";
    QTest::newRow("groups by space") << "1 000 000"
                                     << "1000000";
    QTest::newRow("groups by underscore") << "1_000_000"
                                          << "1000000";
    QTest::newRow("groups by no-break space") << "12\u00a0345"
                                              << "12345";
    QTest::newRow("groups by thin spaces") << "1\u2009000\u202f000"
                                           << "1000000";
    QTest::newRow("surrounding spaces") << "  12  "
                                        << "12";
    QTest::newRow("leading zeros") << "007"
                                   << "7";
}

// Compares decimal text rather than numbers, so a failure prints both values readably.
void TestFrame::parsesIntegers()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    QCOMPARE(QString::fromStdString(frame::parseInteger(text, "a").get_str()), value);
}

// Positions in the messages count from 1 and point at the offending character as typed, spaces
// included: in \"12x4\" the x is at 3, in \"12 x\" at 4.
void TestFrame::rejectsIntegers_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("where"); // a piece the message must hold
    QTest::newRow("empty") << ""
                           << "пусто";
    QTest::newRow("spaces only") << "   "
                                 << "пусто";
    QTest::newRow("letter") << "12x4"
                            << "позиция 3: символ «x»";
    QTest::newRow("sign alone") << "-"
                                << "после знака нет цифр";
    QTest::newRow("two signs") << "--3"
                               << "позиция 2";
    QTest::newRow("fraction") << "3/4"
                              << "позиция 2: здесь нужно целое число";
    QTest::newRow("decimal point") << "3.5"
                                   << "«.» начинает дробь";
    QTest::newRow("double underscore") << "1__0"
                                       << "позиция 2: знак «_»";
    QTest::newRow("trailing underscore") << "10_"
                                         << "позиция 3: знак «_»";
    // The letter is blamed, not the space before it, though \"12 \" would also be a bad grouping.
    QTest::newRow("space then letter") << "12 x"
                                       << "позиция 4: символ «x»";
    // Here the separator itself is at fault: 18 is not a group of three, so the position is that
    // of the space.
    QTest::newRow("two numbers") << "12 18"
                                 << "позиция 3: пробел делит число только на группы по три";
    QTest::newRow("groups of two") << "1_00_000"
                                   << "позиция 2: знак «_» делит число только на группы";
    // The groups after the first must have three digits and the first at most three, so 1234
    // before a separator is refused although 567 is a proper group.
    QTest::newRow("long first group") << "1234 567"
                                      << "позиция 5: пробел";
}

// The message must also name the field, here «a», so that a window with several fields tells the
// student which one to mend.
void TestFrame::rejectsIntegers()
{
    QFETCH(QString, text);
    QFETCH(QString, where);
    try {
        frame::parseInteger(text, "a");
        QFAIL("accepted");
    } catch (const frame::InputError &e) {
        QVERIFY2(e.message().contains(where), qPrintable(e.message()));
        QVERIFY2(e.message().contains("«a»"), qPrintable(e.message()));
    }
}

void TestFrame::emptyFieldSampleFollowsRange()
{
    const auto message = [](const frame::IntegerRange &range) {
        try {
            frame::parseInteger("", "n", range);
        } catch (const frame::InputError &e) {
            return e.message();
        }
        // Reached only if the empty text was accepted; the empty string then fails the contains
        // checks below.
        return QString();
    };
    QVERIFY(message({}).contains("например 42 или −17."));
    frame::IntegerRange fromTwo;
    fromTwo.least = 2;
    // The full stop right after 42 matters: it shows that the negative sample was left out, since
    // −17 would be below the least value 2.
    QVERIFY(message(fromTwo).contains("например 42."));
    frame::IntegerRange fromMinusOne;
    fromMinusOne.least = -1;
    QVERIFY(message(fromMinusOne).contains("−17"));
}

void TestFrame::parsesFractions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::newRow("fraction") << "3/4"
                              << "3/4";
    QTest::newRow("reduced") << "6/8"
                             << "3/4";
    QTest::newRow("integer") << "-5"
                             << "-5";
    QTest::newRow("mixed") << "2 1/3"
                           << "7/3";
    // The sign covers the whole mixed number: −(2 + 1/3) = −7/3, not −2 + 1/3 = −5/3.
    QTest::newRow("negative mixed") << "-2 1/3"
                                    << "-7/3";
    QTest::newRow("spaces round bar") << "3 / 4"
                                      << "3/4";
    QTest::newRow("groups") << "1_000/3"
                            << "1000/3";
    QTest::newRow("zero numerator") << "0/5"
                                    << "0";
    // A space before three digits could mean a group or a mixed number. 500/3 is improper, so the
    // mixed reading falls away and 1500/3 = 500 remains.
    QTest::newRow("grouped numerator, mixed improper") << "1 500/3"
                                                       << "500";
    // 18 has two digits and cannot be a group, so this is 12 + 18/30 = 378/30 = 63/5.
    QTest::newRow("mixed, two-digit numerator") << "12 18/30"
                                                << "63/5";
    QTest::newRow("grouped denominator") << "1/1 000"
                                         << "1/1000";
}

void TestFrame::parsesFractions()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    QCOMPARE(QString::fromStdString(frame::parseFraction(text, "x").get_str()), value);
}

void TestFrame::rejectsFractions_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("where");
    QTest::newRow("zero denominator") << "3/0"
                                      << "позиция 3: знаменатель равен нулю";
    QTest::newRow("mixed zero denominator") << "1 2/0"
                                            << "знаменатель равен нулю";
    QTest::newRow("no denominator") << "3/"
                                    << "после черты «/» нет знаменателя";
    QTest::newRow("no numerator") << "/3"
                                  << "позиция 1: перед чертой «/» нет числителя";
    // Both readings hold: 1000/3, or 1 and 0/3, since 000 is three digits and less than 3. The
    // parser must refuse rather than pick one.
    QTest::newRow("mixed or groups") << "1 000/3"
                                     << "«1 000/3» читается двояко";
    // The message offers both unambiguous writings: 2001/5000 as a fraction, and 2 + 1/5000 =
    // 10001/5000 as a mixed number.
    QTest::newRow("mixed or groups, both writings")
        << "2 001/5000"
        << "Напишите «2001/5000», если это дробь, и «10001/5000», если смешанное число.";
    QTest::newRow("decimal") << "0,5"
                             << "позиция 2: символ «,» здесь недопустим";
    QTest::newRow("two bars") << "1/2/3"
                              << "позиция 4: в дроби может быть только одна черта";
    // 5 is no group of three, so only the mixed reading is left, and there the numerator must be
    // less than the denominator.
    QTest::newRow("improper mixed") << "1 5/3"
                                    << "позиция 3: в смешанном числе";
    QTest::newRow("mixed without bar") << "1 2"
                                       << "группы по три цифры";
    QTest::newRow("letter") << "1/a"
                            << "позиция 3: символ «a»";
    QTest::newRow("empty") << ""
                           << "пусто";
}

void TestFrame::rejectsFractions()
{
    QFETCH(QString, text);
    QFETCH(QString, where);
    try {
        frame::parseFraction(text, "x");
        QFAIL("accepted");
    } catch (const frame::InputError &e) {
        QVERIFY2(e.message().contains(where), qPrintable(e.message()));
    }
}

// Far longer than any machine integer, so the digits have to go through GMP as text. The sign is
// not counted as a digit, and GMP's remainder takes the sign of the dividend, hence −7.
void TestFrame::parsesLongInteger()
{
    QString text(20000, '7');
    text.prepend('-');
    const mpz_class z = frame::parseInteger(text, "a");
    QCOMPARE(frame::digitCount(z), std::size_t(20000));
    QCOMPARE(z % 10, mpz_class(-7));
}

void TestFrame::shortensLongNumbers()
{
    QCOMPARE(frame::shortNum(mpz_class(-123)), QString::fromUtf8("−123"));
    mpz_class big;
    mpz_ui_pow_ui(big.get_mpz_t(), 10, 9999); // 10 000 digits
    const QString s = frame::shortNum(big, 20);
    QVERIFY2(s.startsWith("10000000") && s.contains(QChar(0x2026)), qPrintable(s));
    QVERIFY2(s.contains("10\u202f000 цифр"), qPrintable(s));
    QCOMPARE(frame::digitCount(big), std::size_t(10000));
    // One less than a power of ten, 9999 nines, is where a count estimated from the number's size
    // in bits comes out one too high. Zero, next, counts as one digit.
    QCOMPARE(frame::digitCount(mpz_class(big - 1)), std::size_t(9999));
    QCOMPARE(frame::digitCount(mpz_class(0)), std::size_t(1));
}

// A cell of text around numbers: the plain value holds them whole as a copy
// gives them (ASCII sign, tags dropped), the rich form shortens each long one.
void TestFrame::numbersCellIsWholeInItsText_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second"); // empty: one number only
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("html");
    QTest::addColumn<bool>("shortened");
    const QString ten40 = "1" + QString(40, '0'); // 41 digits
    // What is shown of the 41 digits: head, ellipsis, tail and the count, with the Russian noun
    // agreeing with 41.
    const QString shown = QString::fromUtf8("1000000000000…0000000000000 (41 цифра)");
    QTest::newRow("short numbers") << "x ≡ %1 (mod %2)" << "5" << "7" << "x ≡ 5 (mod 7)"
                                   << "x ≡ 5 (mod 7)" << false;
    QTest::newRow("rich text, negative") << "<i>a</i> = %1" << "-123" << QString() << "a = -123"
                                         << QString::fromUtf8("<i>a</i> = −123") << false;
    QTest::newRow("one long of two") << "x ≡ %1 (mod %2)" << "7" << ten40
                                     << "x ≡ 7 (mod " + ten40 + ")" << "x ≡ 7 (mod " + shown + ")"
                                     << true;
    QTest::newRow("negative long, exponent")
        << "[%1]<sup>2</sup>" << "-" + ten40 << QString() << "[-" + ten40 + "]^2"
        << QString::fromUtf8("[−") + shown + "]<sup>2</sup>" << true;
    // Thirty digits at a limit of 30 stay whole: only numbers longer than the limit are shortened.
    QTest::newRow("just at the limit") << "%1" << ten40.left(30) << QString() << ten40.left(30)
                                       << ten40.left(30) << false;
}

void TestFrame::numbersCellIsWholeInItsText()
{
    QFETCH(QString, form);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, text);
    QFETCH(QString, html);
    QFETCH(bool, shortened);
    const mpz_class a(first.toStdString());
    // An empty second column means that the form has only %1, so one number is passed. The limit
    // of 30 is the one the rows are written for.
    const frame::Cell cell = second.isEmpty()
                                 ? frame::numbersCell(form, {a}, 30)
                                 : frame::numbersCell(form, {a, mpz_class(second.toStdString())}, 30);
    QCOMPARE(cell.text, text);
    QCOMPARE(cell.html, html);
    QCOMPARE(cell.shortened, shortened);
}

void TestFrame::groupsDigits_data()
{
    QTest::addColumn<qlonglong>("n");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0LL << "0";
    QTest::newRow("three digits stay whole") << 999LL << "999";
    QTest::newRow("four") << 1234LL << "1\u202f234";
    QTest::newRow("six") << 999999LL << "999\u202f999";
    QTest::newRow("seven") << 1000000LL << "1\u202f000\u202f000";
    // U+2212 followed by 12: the sign takes no part in the grouping, so no space comes after it.
    QTest::newRow("negative") << -12345LL << "\u221212\u202f345";
    QTest::newRow("largest") << 9223372036854775807LL
                             << "9\u202f223\u202f372\u202f036\u202f854\u202f775\u202f807";
}

// Besides the text, checks the round trip through the parser, which therefore must accept U+202F
// and the typographic minus. The expected number is built from a string because mpz_class has no
// constructor from long long.
void TestFrame::groupsDigits()
{
    QFETCH(qlonglong, n);
    QFETCH(QString, text);
    QCOMPARE(frame::thousands(n), text);
    // The parser reads the groups back.
    QCOMPARE(frame::parseInteger(frame::thousands(n), "n"), mpz_class(std::to_string(n)));
}

// A script that is one number, signed or not, or one letter is copied bare after ^ or _. A sum, a
// difference, a decimal or a nested script gets brackets, since a^2^i or x_i-1 could be read
// otherwise.
void TestFrame::plainCopyOfScripts_data()
{
    QTest::addColumn<QString>("html");
    QTest::addColumn<QString>("plain");
    QTest::newRow("one digit") << "x<sup>2</sup>"
                               << "x^2";
    QTest::newRow("a number") << "2<sup>10</sup> · r<sub>12</sub>"
                              << "2^10 · r_12";
    QTest::newRow("a negative number") << "a<sup>−1</sup>"
                                       << "a^-1";
    QTest::newRow("a letter in italics") << "x<sup><i>k</i></sup>"
                                         << "x^k";
    QTest::newRow("sum in the exponent")
        << "p<sub>i</sub><sup>e<sub>i</sub>+1</sup> − 1" << "p_i^(e_i+1) − 1";
    // (The copy writes a minus before a digit as "-".)
    QTest::newRow("difference in the index") << "x<sub>i−1</sub><sup>2</sup>"
                                             << "x_(i-1)^2";
    QTest::newRow("decimal exponent") << "n<sup>1,585</sup>"
                                      << "n^(1,585)";
    QTest::newRow("power of a power") << "a<sup>2<sup>i</sup></sup>"
                                      << "a^(2^i)";
}

void TestFrame::plainCopyOfScripts()
{
    QFETCH(QString, html);
    QFETCH(QString, plain);
    QCOMPARE(frame::plainFromHtml(html), plain);
}

// Every digit in the plain-text scripts of a sentence; ¹, ² and ³ stand apart
// from the other superscript digits in Unicode.
void TestFrame::scriptDigits()
{
    // Holds each of the ten digits once and still fits a 32-bit int.
    QCOMPARE(frame::superscript(1234567890),
             QString::fromUtf16(u"\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079\u2070"));
    QCOMPARE(frame::subscript(1234567890),
             QString::fromUtf16(u"\u2081\u2082\u2083\u2084\u2085\u2086\u2087\u2088\u2089\u2080"));
    // Zero needs its own check: a loop that takes digits off until nothing is left would give an
    // empty string.
    QCOMPARE(frame::superscript(0), QString::fromUtf16(u"\u2070"));
    QCOMPARE("r" + frame::subscript(12), QString::fromUtf16(u"r\u2081\u2082"));
}

// Steps(3, 2) keeps the first three and the last two of what is added. Of ten steps, 4 to 8 are
// dropped, and the table must put a row saying so between 3 and 9.
void TestFrame::tableShowsOmittedSteps()
{
    numtheory::Steps<int> steps(3, 2);
    for (int i = 1; i <= 10; ++i)
        steps.add(i);
    frame::TraceTable table({"i"});
    table.addSteps(steps, [](int i) { return QStringList{QString::number(i)}; });
    frame::Report report;
    report.table(table);
    QCOMPARE(report.result().plain, QString("i\n1\n2\n3\n\u2026 ещё 5 строк не показаны\n9\n10\n"));
}

void TestFrame::ungroupsByThrees_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("ungrouped"); // empty: refused
    QTest::newRow("plain") << "-1A,3F"
                           << "-1A,3F";
    // Groups are counted outwards from the comma: 123 is full and the final 4 may be short, while
    // before the comma only the first group may be.
    QTest::newRow("groups") << "1 000_FFF,123 4"
                            << "1000FFF,1234";
    QTest::newRow("space after the sign stays") << "- 12"
                                                << "- 12";
    QTest::newRow("two digits after the first group") << "1 00" << QString();
    QTest::newRow("fraction's last group is short") << "0,123 45"
                                                    << "0,12345";
    // The group next to the comma has two digits, which only the last group of a fraction may
    // have.
    QTest::newRow("fraction's first group is short") << "0,12 345" << QString();
}

// Letters count as digits here, as in bases above ten. For \"1 000_FFF\" the second kept character
// is the first 0, typed at index 2, so its position entry must be 2; error messages can then point
// into the typed text.
void TestFrame::ungroupsByThrees()
{
    QFETCH(QString, text);
    QFETCH(QString, ungrouped);
    const auto digit = [](QChar c) { return c.isLetterOrNumber(); };
    try {
        const frame::Ungrouped u = frame::ungroup(text, "Число", digit);
        // A row meant to be refused has an empty expected text, so it fails here if the call
        // returns after all.
        QCOMPARE(u.text, ungrouped);
        // Every character kept knows where it was typed.
        for (qsizetype i = 0; i < u.text.size(); ++i)
            QCOMPARE(text[u.position[std::size_t(i)]], u.text[i]);
    } catch (const frame::InputError &e) {
        QVERIFY2(ungrouped.isEmpty(), qPrintable(e.message()));
        QVERIFY(e.message().contains("группы по три цифры"));
    }
}

// The plain text keeps all 5000 digits while the HTML has only the first and last 38 with the
// count and a hint about copying. The rest checks the cleaning of a copy.
void TestFrame::viewShortensLongNumbers()
{
    const QString digits = windowtest::randomDigits(5000, 3);
    frame::Report report;
    report.paragraph("n = " + digits);
    const frame::Result result = report.result();
    QVERIFY(result.plain.contains(digits));
    QVERIFY(!result.html.contains(digits));
    QVERIFY(result.html.contains(digits.left(38) + QChar(0x2026) + digits.right(38)));
    QVERIFY(result.html.contains("(5\u202f000 цифр)"));
    QVERIFY(result.html.contains("«Копировать» копирует их целиком"));
    // A minus written tight against what follows is a sign and becomes ASCII; one with a space
    // after it is a subtraction and stays typographic.
    QCOMPARE(frame::cleanCopy(QString::fromUtf8("−17 − 5, a − b")), QString::fromUtf8("-17 − 5, a − b"));
    QCOMPARE(frame::cleanCopy(QString::fromUtf8("−FF₁₆ = −(2·3 + 1)/3")), QString::fromUtf8("-FF₁₆ = -(2·3 + 1)/3"));
    // A narrow or thin space goes only when it stands between digits; the one between 12 and the
    // word stays.
    QCOMPARE(frame::cleanCopy(QString::fromUtf8("π(1\u202F000\u202F000) = 78\u2009498, 12\u202Fшагов")),
             QString::fromUtf8("π(1000000) = 78498, 12\u202Fшагов"));
}

void TestFrame::enterComputesAndCopies()
{
    DoublingWindow w;
    QCOMPARE(w.runWithEnter(), ExampleWindow::Status::Done);
    QVERIFY2(w.window.resultText().startsWith(QString::fromUtf8("2·n = 42")),
             qPrintable(w.window.resultText()));
    QVERIFY(w.window.resultText().contains("n^2\t-n\n1\t441\t-21\n"));
    QVERIFY(w.window.resultText().contains("Время вычисления"));
    auto *copy = w.window.findChild<QPushButton *>("copyButton");
    QVERIFY(copy && copy->isEnabled());
    QTest::mouseClick(copy, Qt::LeftButton);
    // The button copies the same plain text that resultText() gives, tabs between cells included,
    // with no rewriting on the way.
    QCOMPARE(QApplication::clipboard()->text(), w.window.resultText());
    QVERIFY(w.window.findChild<QTextBrowser *>("resultView")->toHtml().contains("441"));
}

// Copies from the view with Ctrl+C instead of the button. The header comes out as n2, not n^2,
// because a selection carries the characters without the superscript markup.
void TestFrame::selectionCopiesTabSeparatedRows()
{
    DoublingWindow w;
    w.edit->setText("12345");
    QCOMPARE(w.runWithEnter(), ExampleWindow::Status::Done);
    auto *view = w.window.findChild<QTextBrowser *>("resultView");
    view->setFocus();
    view->selectAll();
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    const QString copied = QApplication::clipboard()->text();
    // 12345² = 152 399 025: one value per cell, its digit groups dropped.
    QVERIFY2(copied.contains("шаг\tn2\t-n\n1\t152399025\t-12345\n"), qPrintable(copied));
    QVERIFY(copied.startsWith("2·n = 24690\n"));
    // Focus went back to the field after the run, and stays in the view now.
    QVERIFY(view->hasFocus());
}

void TestFrame::badInputKeepsText()
{
    DoublingWindow w;
    w.edit->clear();
    QTest::keyClicks(w.edit, "12a");
    QCOMPARE(w.runWithEnter(), ExampleWindow::Status::Failed);
    QVERIFY2(w.window.errorText().contains("позиция 3"), qPrintable(w.window.errorText()));
    QCOMPARE(w.edit->text(), QString("12a"));
    // Focus must be back in the field after a failure, with the cursor still at the end and
    // nothing selected: the Backspace below has to take off only the a, leaving 12.
    QVERIFY(w.edit->hasFocus());
    // A good value clears the error line.
    QTest::keyClick(w.edit, Qt::Key_Backspace);
    QCOMPARE(w.runWithEnter(), ExampleWindow::Status::Done);
    QVERIFY(w.window.errorText().isEmpty());
}

void TestFrame::jobErrorShowsInErrorLine()
{
    DoublingWindow w;
    w.edit->setText("13");
    QCOMPARE(w.runWithEnter(), ExampleWindow::Status::Failed);
    // Compared whole: an InputError from a job is shown as it is, without the prefix that a
    // std::logic_error gets.
    QCOMPARE(w.window.errorText(), QString("Число 13 не удваиваем."));
    QCOMPARE(w.edit->text(), QString("13"));
}

// Covers both places where something can be thrown, reading the inputs and the job itself, with an
// int, a standard exception and lack of memory in turn.
void TestFrame::anyExceptionBecomesTheMessage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("in the job, not an exception class") << "throw"
                                                        << "неизвестное исключение";
    QTest::newRow("in the job, std::logic_error") << "std"
                                                  << "Внутренняя ошибка: logic";
    QTest::newRow("while reading the inputs") << "prepare"
                                              << "неизвестное исключение";
    QTest::newRow("in the job, out of memory") << "oom"
                                               << "Не хватило памяти.";
    QTest::newRow("in the job, GMP on its reserve") << "reserve"
                                                    << "Не хватило памяти.";
    QTest::newRow("while reading the inputs, out of memory") << "prepare oom"
                                                             << "Не хватило памяти.";
}

// A run whose model needs more than is free is refused before it starts,
// with both figures and what would fit; the model's name of the run goes
// into the message of a run that ran out all the same.
void TestFrame::memoryModelRefusesBeforeTheRun()
{
    DoublingWindow w;
    double bytes = 1e18;
    // Captured by reference, so the assignment to bytes further down changes what the model
    // answers at the next run, without setting the model again.
    w.window.setMemoryModel([&bytes] {
        frame::MemoryNeed need;
        need.bytes = bytes;
        need.what = QStringLiteral("удвоение");
        need.fitting = [](double) { return QStringLiteral("числа до 5 цифр"); };
        return need;
    });
    QCOMPARE(w.runWithEnter(), ExampleWindow::Status::Failed);
    const QString error = w.window.errorText().remove(QChar(0x202F)); // digit groups
    // A megabyte is 2^20 bytes and the figure is rounded up: 10^18 / 1048576 = 953674316406.25,
    // shown as 953674316407. The free amount differs between machines, so the check stops before
    // it.
    QVERIFY2(error.startsWith("Не хватит памяти: на удвоение нужно около 953674316407 МБ, а свободно"),
             qPrintable(error));
    QVERIFY2(error.endsWith("Уместятся числа до 5 цифр."), qPrintable(error));
    QVERIFY(w.window.resultText().isEmpty());

    // Small enough to pass the check before the run; rounded up, it is the 1 МБ in the message
    // below.
    bytes = 1024;
    QCOMPARE(w.runWithEnter(), ExampleWindow::Status::Done);
    w.edit->setText("oom");
    QCOMPARE(w.runWithEnter(), ExampleWindow::Status::Failed);
    QVERIFY2(w.window.errorText().startsWith("Не хватило памяти на удвоение (нужно около 1 МБ). "
                                             "Сейчас уместятся числа до 5 цифр."),
             qPrintable(w.window.errorText()));
}

void TestFrame::anyExceptionBecomesTheMessage()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    DoublingWindow w;
    // A successful run first, so that there is an answer for the failed one to clear.
    QCOMPARE(w.runWithEnter(), ExampleWindow::Status::Done);
    w.edit->setText(text);
    QCOMPARE(w.runWithEnter(), ExampleWindow::Status::Failed);
    QVERIFY2(w.window.errorText().contains(message), qPrintable(w.window.errorText()));
    // The old answer is gone, the window usable.
    QVERIFY(w.window.resultText().isEmpty());
    QVERIFY(w.edit->isEnabled() && w.edit->hasFocus());
    w.edit->setText("4");
    QCOMPARE(w.runWithEnter(), ExampleWindow::Status::Done);
    QVERIFY(w.window.resultText().startsWith("2·n = 8"));
}

void TestFrame::longPasteIsRefusedWhole()
{
    DoublingWindow w;
    QCOMPARE(w.runWithEnter(), ExampleWindow::Status::Done);
    w.edit->selectAll();
    // With everything selected, an insert replaces the text as a paste does. Five characters over
    // the limit must be refused whole, leaving the old 21 in place and not a truncated number.
    w.edit->insert(QString(frame::kFieldChars + 5, '1'));
    QTRY_VERIFY(!w.window.errorText().isEmpty());
    QCOMPARE(w.edit->text(), QString("21"));
    QVERIFY2(w.window.errorText().contains(
                 frame::thousands(frame::kFieldChars + 5) + " знаков"),
             qPrintable(w.window.errorText()));
    QVERIFY(w.window.resultText().isEmpty());
    // A long text within the limit goes in whole: no cut at 32 767.
    w.edit->selectAll();
    // Only the text is checked and no run follows, because the job squares its number in machine
    // integers.
    w.edit->insert(QString(40000, '1'));
    QCOMPARE(w.edit->text().size(), 40000);
}

void TestFrame::cancelStopsLongRun()
{
    DoublingWindow w;
    w.edit->setText("spin");
    // Not runWithEnter(), which would block until the run ends; here the test must act while the
    // job is still looping.
    QSignalSpy finished(&w.window, &ExampleWindow::runFinished);
    QTest::keyClick(w.edit, Qt::Key_Return);
    QVERIFY(w.window.isRunning());
    // Waits until the job's own code has started, so that the cancel reaches a running loop and
    // not a job still waiting for its turn.
    QTRY_VERIFY(w.spinning->load());
    // Locked while it runs; the progress bar shows up.
    QVERIFY(!w.edit->isEnabled());
    QTRY_VERIFY(w.window.findChild<QProgressBar *>("progressBar")->isVisible());
    auto *cancel = w.window.findChild<QPushButton *>("cancelButton");
    QVERIFY(cancel->isEnabled());
    QTest::mouseClick(cancel, Qt::LeftButton);
    // The job notices the flag at its next check; the bound is generous so that
    // a loaded machine does not fail it.
    QVERIFY(finished.wait(5000));
    QCOMPARE(w.window.status(), ExampleWindow::Status::Cancelled);
    QVERIFY(w.window.resultText().contains("отменено"));
    QVERIFY(w.edit->isEnabled());
    QCOMPARE(w.edit->text(), QString("spin"));
}

// A selection of a table copied: a number in a cell is one value without
// its group spaces, while the row that counts the rows left out keeps them.
void TestFrame::copiedTableHasNoGroupSpaces()
{
    frame::TraceTable table({"n", "F(n)"});
    table.addRow({"1", frame::thousands(1234567)});
    // Stands for rows 2 to 193503, which is 193502 rows, between the first row and the last.
    table.addOmitted(193502);
    table.addRow({"193504", "5"});
    frame::Report report;
    report.table(table);
    // Goes through the real view, since the cleaning checked here happens in its selectedText(),
    // after the HTML has been laid out as a table.
    frame::ResultView view;
    view.setHtml(report.result().html);
    view.selectAll();
    const QString copied = view.selectedText();
    // A copy pastes back: every number in it, a cell's or a sentence's,
    // without the screen's group spaces.
    QVERIFY2(copied.contains("1\t1234567\n"), qPrintable(copied));
    QVERIFY2(copied.contains("ещё 193502 строки не показаны"), qPrintable(copied));
    QVERIFY2(!copied.contains(QChar(0x202F)) && !copied.contains(QChar(0x00A0)), qPrintable(copied));
}

// Makes the main() that creates the application object the widgets need. The include after it
// brings in the moc code, needed here because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(TestFrame)
#include "tst_frame.moc"
