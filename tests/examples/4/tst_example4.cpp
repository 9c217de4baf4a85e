// Example 4's window: the default input, bad inputs, a long input.
#include "divisionwindow.h"
#include "windowtest.h"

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

private:
    // Owned by the test: init opens it and cleanup deletes it, so no state passes from one row to
    // the next.
    frame::ExampleWindow *window = nullptr;
    // Children of the window, found again by every init; they are valid only until cleanup deletes
    // their parent.
    QLineEdit *a = nullptr, *b = nullptr;
};

void TestExample4::init()
{
    window = windowtest::open(example4::makeWindow(nullptr));
    QVERIFY(window);
    a = window->findChild<QLineEdit *>("aEdit");
    b = window->findChild<QLineEdit *>("bEdit");
    // A field whose object name has changed stops the case here, before a null pointer is used.
    QVERIFY(a && b);
}

void TestExample4::cleanup()
{
    delete window;
    window = nullptr;
}

// Nothing is typed, so the expectations depend on the window's initial a = -1234 and b = 7.
void TestExample4::defaultInputAnswers()
{
    QCOMPARE(window->windowTitle(), QString("Разложение на частное и остаток"));
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    // The remainder may not be negative: 7 · (-176) leaves -2, so the quotient goes one lower to
    // -177 and the remainder becomes 7 − 2 = 5.
    QVERIFY2(text.startsWith("q = -177, r = 5"), qPrintable(text));
    QVERIFY(text.contains("7 · (-177) + 5 = -1239 + 5 = -1234"));
    // The three conventions and the long division of 1234 by 7.
    QVERIFY(text.contains("-176\t-2"));
    // The long division works on absolute values, hence 176 with remainder 2 here and not the -177
    // and 5 of the answer.
    QVERIFY(text.contains("│176"));
    QVERIFY(text.contains("1234 = 7 · 176 + 2"));
}

void TestExample4::badInputKeepsText_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Positions in the message count from 1: in 12x4 the letter x is the third character.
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
    // Only the named field is changed; the other keeps its valid default, so the message can
    // concern this field alone.
    QLineEdit *edit = field == "a" ? a : b;
    windowtest::expectRejected(*window, edit, text, message);
    // A check that fails inside a helper leaves only the helper, so the failure has to be asked
    // for here to end the test as well.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(edit->hasFocus());
}

void TestExample4::longInputAnswersInFull()
{
    // 10 000 digits by 3 000: the answer holds q and r whole.
    const QString digits = QString("9876543210").repeated(1000);
    windowtest::type(a, digits);
    // The divisor repeats the dividend's own first 3000 digits, negated. As the digits have period
    // 10, |q| is 10^7000 + 10^4000 + 10^1000 and r is the last 1000 digits, so both numbers are
    // long and r is not zero.
    windowtest::type(b, "-" + digits.left(3000));
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const mpz_class x(digits.toStdString()), y("-" + digits.left(3000).toStdString());
    mpz_class q, r;
    // Euclidean for b < 0 rounds the quotient up.
    mpz_cdiv_qr(q.get_mpz_t(), r.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
    // The expected line comes from GMP. Rounding up gives a remainder whose sign is opposite to
    // the divisor's, so it is nonnegative for this negative b, as in 17 = (-5) · (-3) + 2.
    QString expected = "q = " + QString::fromStdString(q.get_str()) +
                       ", r = " + QString::fromStdString(r.get_str());
    QVERIFY(window->resultText().startsWith(expected));
    QVERIFY(window->resultText().contains("Делимое длиннее 40 цифр"));
}



QTEST_MAIN(TestExample4)
#include "tst_example4.moc"
