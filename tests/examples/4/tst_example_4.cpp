// Example 4's window: the default input, bad inputs, a long input, the
// sentences of the trace that depend on the signs, the long division
// played back one step at a time, long numbers of its tables whole in the
// saved files, and the estimate under the inputs.
#include "divisionwindow.h"
#include "numerals.h"
#include "windowtest.h"

#include <QLabel>
#include <QLineEdit>

#include <gmpxx.h>

using frame::ExampleWindow;
using Status = frame::ExampleWindow::Status;

class TestExample4 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultInputAnswers();
    void badInputKeepsText_data();
    void badInputKeepsText();
    void longInputAnswersInFull();
    void traceTexts_data();
    void traceTexts();
    void playerStepsThroughLongDivision_data();
    void playerStepsThroughLongDivision();
    void tablesSavedWhole_data();
    void tablesSavedWhole();
    void checkSavedWhole();
    void estimateUnderTheInputs_data();
    void estimateUnderTheInputs();

private:
    frame::ExampleWindow *window = nullptr;
    QLineEdit *a = nullptr, *b = nullptr;
};

void TestExample4::init()
{
    window = windowtest::open(example4::makeWindow(nullptr));
    QVERIFY(window);
    a = window->findChild<QLineEdit *>("aEdit");
    b = window->findChild<QLineEdit *>("bEdit");
    QVERIFY(a && b);
}

void TestExample4::cleanup()
{
    delete window;
    window = nullptr;
}

void TestExample4::defaultInputAnswers()
{
    QCOMPARE(window->windowTitle(), QString("Разложение на частное и остаток"));
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    QVERIFY2(text.startsWith("q = -177, r = 5"), qPrintable(text));
    QVERIFY(text.contains("7 · (-177) + 5 = -1239 + 5 = -1234"));
    // The three conventions and the long division of 1234 by 7.
    QVERIFY(text.contains("-176\t-2"));
    QVERIFY(text.contains("│176"));
    QVERIFY(text.contains("1234 = 7 · 176 + 2"));
}

void TestExample4::badInputKeepsText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("letter in a") << "a"
                                 << "12x4"
                                 << "Поле «a», позиция 3: символ «x»";
    QTest::newRow("zero divisor") << "b"
                                  << "0"
                                  << "делитель равен нулю";
    QTest::newRow("empty divisor") << "b"
                                   << ""
                                   << "Поле «b»: пусто";
    QTest::newRow("fraction in b") << "b"
                                   << "1/2"
                                   << "нужно целое число";
}

void TestExample4::badInputKeepsText()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QLineEdit *edit = field == "a" ? a : b;
    windowtest::expectRejected(*window, edit, text, message);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(edit->hasFocus());
}

void TestExample4::longInputAnswersInFull()
{
    // 10 000 digits by 3 000: the answer holds q and r whole.
    const QString digits = QString("9876543210").repeated(1000);
    windowtest::type(a, digits);
    windowtest::type(b, "-" + digits.left(3000));
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const mpz_class x(digits.toStdString()), y("-" + digits.left(3000).toStdString());
    mpz_class q, r;
    // Euclidean for b < 0 rounds the quotient up.
    mpz_cdiv_qr(q.get_mpz_t(), r.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
    QString expected = "q = " + QString::fromStdString(q.get_str()) +
                       ", r = " + QString::fromStdString(r.get_str());
    QVERIFY(window->resultText().startsWith(expected));
    QVERIFY(window->resultText().contains("Делимое длиннее 40 цифр"));
}

// Phrases that must and must not be in the result: the sentence under the
// three rules, the sign of the quotient, a dividend shorter than the divisor.
void TestExample4::traceTexts_data()
{
    QTest::addColumn<QString>("dividend");
    QTest::addColumn<QString>("divisor");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    const QString differ = "Частные разных правил отличаются не больше чем на единицу";
    QTest::newRow("positive") << "17"
                              << "5"
                              << QStringList{"Здесь все три правила дают одно и то же: q = 3, "
                                             "r = 2 — делимое неотрицательно, а делитель "
                                             "положителен."}
                              << QStringList{"остатки — на |b|", differ, "Знак"};
    QTest::newRow("zero dividend") << "0"
                                   << "-5"
                                   << QStringList{"все три правила дают одно и то же: q = 0, "
                                                  "r = 0 — остаток равен нулю."}
                                   << QStringList{"Знак", "Знаки", differ};
    QTest::newRow("divides") << "-15"
                             << "5"
                             << QStringList{"q = -3, r = 0 — остаток равен нулю.",
                                            "Знаки a и b разные, поэтому частное отрицательно: "
                                            "q = -3."}
                             << QStringList{differ};
    QTest::newRow("negative dividend")
        << "-17"
        << "5"
        << QStringList{differ + ", а остатки — на 0 или на |b| = 5: на |b|, когда частные "
                                "различаются.",
                       "Знаки a и b разные, поэтому частное отрицательно: q = -4."}
        << QStringList{"все три правила дают одно и то же"};
    QTest::newRow("both negative")
        << "-17"
        << "-5" << QStringList{"Знаки a и b одинаковые, поэтому частное положительно: q = 4."}
        << QStringList{"знаки a и b разные"};
    QTest::newRow("zero quotient")
        << "3"
        << "-5" << QStringList{"3 < 5, поэтому частное модулей 0, а остаток 3."}
        << QStringList{"Знак", "Знаки", "−0", "│5"};
    QTest::newRow("small negative")
        << "-3"
        << "5"
        << QStringList{"3 < 5, поэтому частное модулей 0, а остаток 3.",
                       "остаток берём равным |b| − 3 = 2.",
                       "Знаки a и b разные, поэтому частное отрицательно: q = -1."}
        << QStringList{"│5"};
}

void TestExample4::traceTexts()
{
    QFETCH(QString, dividend);
    QFETCH(QString, divisor);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    windowtest::type(a, dividend);
    windowtest::type(b, divisor);
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    windowtest::expectPhrases(text, present, absent);
}

// «Вперёд» shows one step of the long division at a time, each with its own
// sentence; short and long dividends alike.
void TestExample4::playerStepsThroughLongDivision_data()
{
    QTest::addColumn<QString>("dividend");
    QTest::addColumn<QString>("divisor");
    QTest::addColumn<QStringList>("sentences"); // the first ones, in order
    QTest::newRow("default") << "-1234"
                             << "7"
                             << QStringList{"Шаг 1: Берём первые 2 цифры делимого: 12. 12 : 7 — "
                                            "цифра частного 1; вычитаем 1·7 = 7, остаток 5.",
                                            "Шаг 2: Сносим цифру 3: неполное делимое 53. 53 : 7 — "
                                            "цифра частного 7; вычитаем 7·7 = 49, остаток 4.",
                                            "Шаг 3: Сносим цифру 4: неполное делимое 44. 44 : 7 — "
                                            "цифра частного 6; вычитаем 6·7 = 42, остаток 2. Цифры "
                                            "делимого кончились: частное 176, остаток 2."};
    QTest::newRow("zero digit") << "7014"
                                << "7"
                                << QStringList{"Шаг 1: Берём первую цифру делимого: 7. 7 : 7 — цифра частного 1; вычитаем 1·7 = 7, остаток 0.",
                                               "Шаг 2: Сносим цифру 0: неполное делимое 0. 0 < 7, "
                                               "поэтому цифра частного 0, остаток 0."};
    QTest::newRow("long dividend")
        << "1" + QString(44, '0') << "3"
        << QStringList{"Шаг 1: Берём первые 2 цифры делимого: 10. 10 : 3 — цифра частного 3; "
                       "вычитаем 3·3 = 9, остаток 1.",
                       "Шаг 2: Сносим цифру 0: неполное делимое 10."};
}

void TestExample4::playerStepsThroughLongDivision()
{
    QFETCH(QString, dividend);
    QFETCH(QString, divisor);
    QFETCH(QStringList, sentences);
    windowtest::type(a, dividend);
    windowtest::type(b, divisor);
    QCOMPARE(windowtest::compute(*window), Status::Done);
    windowtest::playSteps(window, sentences);
}

// The three rules' q and r beyond 60 digits and the long division's numbers
// beyond 30 are shortened on the screen only: the saved files hold them
// whole, as GMP gives them.
void TestExample4::tablesSavedWhole_data()
{
    QTest::addColumn<QString>("dividend");
    QTest::addColumn<QString>("divisor");
    QTest::addColumn<QString>("table"); // the start of its CSV header
    QTest::addColumn<QString>("value"); // which value of the CSV to look for
    // Seeded digits: the same numbers every run.
    const QString a = windowtest::randomDigits(100, 41), b = windowtest::randomDigits(35, 42);
    const QString rules = QString::fromUtf8("Правило;q;r;знак r\r\n");
    const QString steps = QString::fromUtf8("Снесено цифр делимого;");
    QTest::newRow("Euclid's q") << a << b << rules << "euclid q";
    QTest::newRow("truncated q of a negative a") << "-" + a << b << rules << "truncated q";
    QTest::newRow("r of a long negative b")
        << a << "-" + windowtest::randomDigits(70, 43) << rules << "floored r";
    QTest::newRow("the first partial dividend") << a << b << steps << "first partial";
    QTest::newRow("a short dividend's") << a.left(40) << b << steps << "first partial";
}

void TestExample4::tablesSavedWhole()
{
    QFETCH(QString, dividend);
    QFETCH(QString, divisor);
    QFETCH(QString, table);
    QFETCH(QString, value);
    windowtest::type(a, dividend);
    windowtest::type(b, divisor);
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const mpz_class x(dividend.toStdString()), y(divisor.toStdString());
    mpz_class q, r;
    if (value == "euclid q" || value == "floored r")
        mpz_fdiv_qr(q.get_mpz_t(), r.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t()); // y > 0 for q
    else if (value == "truncated q")
        mpz_tdiv_q(q.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
    // The first partial dividend: the dividend's shortest head that is at
    // least the divisor.
    qsizetype taken = divisor.size();
    if (value == "first partial" && mpz_class(dividend.left(taken).toStdString()) < y)
        ++taken;
    if (value == "first partial")
        r = mpz_class(dividend.left(taken).toStdString());
    const bool quotient = value.endsWith(" q");
    const mpz_class &n = quotient ? q : r;
    const int keep = value == "first partial" ? 30 : 60;
    QVERIFY(frame::digitCount(n) > std::size_t(keep));
    const QString whole = QString::fromStdString(n.get_str());
    const QString record = value == "euclid q"      ? "по Евклиду: 0 ≤ r < |b|;" + whole + ";"
                           : value == "truncated q" ? "(/ и % в C++);" + whole + ";"
                           : value == "floored r"   ? ";" + whole + ";−\r\n"
                                                    : QString::number(taken) + ";" + whole + ";";
    windowtest::expectSavedWhole(*window, table, record, whole, frame::shortNum(n, keep));
}

// The check b·q + r = a under the answer: its long numbers shortened on the
// screen, whole in the copy and the files.
void TestExample4::checkSavedWhole()
{
    const QString dividend = windowtest::randomDigits(150, 44), divisor = windowtest::randomDigits(70, 45);
    windowtest::type(a, dividend);
    windowtest::type(b, divisor);
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const mpz_class x(dividend.toStdString()), y(divisor.toStdString());
    const mpz_class q = x / y, r = x % y, product = y * q;
    const QString line = QString::fromStdString("Проверка: b·q + r = " + y.get_str() + " · " + q.get_str() +
                                                " + " + r.get_str() + " = " + product.get_str() + " + " +
                                                r.get_str() + " = " + x.get_str() + " = a ✓, и 0 ≤ " +
                                                r.get_str() + " < |b| = " + y.get_str() + ".");
    const frame::TraceDoc *doc = window->document();
    QVERIFY(doc);
    QVERIFY2(frame::toPlainText(*doc).contains(line), qPrintable(line));
    QVERIFY(window->resultText().contains(line));
    QVERIFY(frame::toHtml(*doc).contains(QString(line).replace("<", "&lt;")));
    QVERIFY(frame::bodyHtml(*doc).contains(frame::shortNum(product)));
    QVERIFY(!frame::bodyHtml(*doc).contains(QString::fromStdString(product.get_str())));
}

void TestExample4::estimateUnderTheInputs_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<bool>("shown");
    QTest::newRow("short numbers") << "240" << "46" << true;
    QTest::newRow("long division table")
        << windowtest::randomDigits(40000, 1) << windowtest::randomDigits(20000, 2) << true;
    QTest::newRow("short divisor") << "-" + windowtest::randomDigits(100000, 3) << "-97" << true;
    QTest::newRow("dividend shorter") << "46" << windowtest::randomDigits(5000, 4) << true;
    QTest::newRow("zero divisor") << "240" << "0" << false;
    QTest::newRow("letter in b") << "240" << "4б" << false;
    QTest::newRow("empty a") << "" << "46" << false;
    QTest::newRow("too long a") << windowtest::randomDigits(100001, 5) << "46" << false;
}

// The label under the inputs, for the numbers typed: said in the
// estimate's words (its number depends on the computer), or hidden when
// there is nothing to divide, after an estimate was shown.
void TestExample4::estimateUnderTheInputs()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(bool, shown);
    windowtest::type(a, "240");
    windowtest::type(b, "46");
    windowtest::waitForEstimate(*window);
    if (QTest::currentTestFailed())
        return;
    windowtest::type(a, x);
    windowtest::type(b, y);
    windowtest::expectEstimate(*window, shown);
}

QTEST_MAIN(TestExample4)
#include "tst_example_4.moc"
