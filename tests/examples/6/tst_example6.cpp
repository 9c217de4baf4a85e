// Example 6's window: the default input, bad inputs, a part out of reach,
// the random fill.
#include "factorwindow.h"
#include "windowtest.h"

#include <QComboBox>
#include <QLineEdit>

#include <gmpxx.h>

using Status = frame::ExampleWindow::Status;

namespace {

QString str(const mpz_class &n)
{
    return QString::fromStdString(n.get_str());
}

// GMP takes the base from the prefix here, so the digits must not begin with 0, which would mean
// octal. Text that is not a number throws std::invalid_argument.
mpz_class big(const QString &digits)
{
    return mpz_class(digits.toStdString());
}

} // namespace

// Runs the factoring window through its number field, depth list and random button, and reads the
// answer from the plain result text. Each test gets a new window from init(), so a depth or number
// set in one cannot reach the next. The expected numbers are built with GMP through str() and
// big(), as they do not fit the built-in integer types. Bad input must be refused with a message,
// while a composite part that is not split still counts as Status::Done.
class TestExample6 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultInputAnswers();
    void badInputKeepsText_data();
    void badInputKeepsText();
    void primeIsNamedPrime();
    void partOutOfReachIsNamedComposite();
    void randomFillFactors();

private:
    frame::ExampleWindow *window = nullptr;
    QLineEdit *number = nullptr;
    QComboBox *depth = nullptr;
};

void TestExample6::init()
{
    window = windowtest::open(example6::makeWindow(nullptr));
    QVERIFY(window);
    number = window->findChild<QLineEdit *>("numberEdit");
    depth = window->findChild<QComboBox *>("depthCombo");
    QVERIFY(number && depth);
}

void TestExample6::cleanup()
{
    delete window;
    window = nullptr;
}

void TestExample6::defaultInputAnswers()
{
    // 720 · (2^128 + 1): trial division, rho that gives up, ECM, the test.
    QCOMPARE(window->windowTitle(), QString("Простые множители"));
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    QVERIFY2(text.startsWith("n = 2^4 · 3^2 · 5 · 59649589127497217 · 5704689200685129054721"),
             qPrintable(text.left(300)));
    // The exponents 4, 2, 1, 1, 1 give 5·3·2·2·2 = 120.
    QVERIFY(text.contains("τ(n) = ∏(e_i + 1) = 120"));
    // φ(720) = 192, and p − 1 for each large prime.
    QVERIFY(text.contains("φ(n) = ∏p_i^(e_i-1)(p_i − 1) = " +
                          str(192 * big("59649589127497216") * big("5704689200685129054720"))));
    QVERIFY(text.contains("пробное деление"));
    QVERIFY(text.contains("Бюджет итераций исчерпан"));
    QVERIFY(text.contains("ECM: кривая №"));
    QVERIFY(text.contains("остаток после деления, проверен тестом на простоту"));
}

void TestExample6::badInputKeepsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // Positions are counted from 1: the letter is the third character.
    QTest::newRow("letter") << "12a4"
                            << "позиция 3: символ «a»";
    QTest::newRow("one") << "1"
                         << "не меньше 2";
    QTest::newRow("negative") << "-15"
                              << "не меньше 2";
    QTest::newRow("empty") << ""
                           << "пусто";
    QTest::newRow("fraction") << "3/4"
                              << "нужно целое число";
    // One digit over the limit of 1000. The message has a no-break space between the number and
    // its noun, so an ordinary space here would not match.
    QTest::newRow("too long") << QString("7").repeated(1001) << "в числе 1001\u00a0цифра, а допустимо не больше 1000";
}

void TestExample6::badInputKeepsText()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    windowtest::expectRejected(*window, number, text, message);
    // expectRejected() can only leave itself when a check fails; without this the focus check
    // would add a second, misleading failure.
    if (QTest::currentTestFailed())
        return;
    QVERIFY(number->hasFocus());
}

void TestExample6::primeIsNamedPrime()
{
    windowtest::type(number, "170141183460469231731687303715884105727"); // 2^127 − 1
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    QVERIFY(text.startsWith("n = 170141183460469231731687303715884105727"));
    QVERIFY(text.contains("Число n вероятно простое*"));
    // A prime has exactly two divisors, 1 and itself, so the formula gives 1 + 1 = 2.
    QVERIFY(text.contains("τ(n) = ∏(e_i + 1) = 2"));
}

void TestExample6::partOutOfReachIsNamedComposite()
{
    // 3 · p · q with two 25-digit primes, ECM searching only up to 20 digits.
    const QString p = "1000000000000000000000007", q = "1000000000000000000000049";
    windowtest::type(number, str(3 * big(p) * big(q)));
    // The first entry of the list is the 20-digit depth, short of the 25-digit primes. Reordering
    // the list would change what this test covers.
    depth->setCurrentIndex(0);
    QCOMPARE(windowtest::compute(*window, 120000), Status::Done);
    const QString text = window->resultText();
    const QString pq = str(big(p) * big(q));
    // Square brackets mark a part that is known to be composite but was not split.
    QVERIFY2(text.startsWith("n = 3 · [" + pq + "]"), qPrintable(text.left(300)));
    QVERIFY(text.contains("Разложение неполное"));
    QVERIFY(text.contains("составное"));
    // The divisor count needs the exponent of every prime, so it must not be printed for an
    // incomplete factorization.
    QVERIFY(!text.contains("τ(n) ="));
}

void TestExample6::randomFillFactors()
{
    // Taken before the click, since the window opens with a number already in the field and a
    // non-empty field would prove nothing.
    const QString before = number->text();
    QTest::mouseClick(windowtest::button(*window, "randomButton"), Qt::LeftButton);
    QVERIFY(number->text() != before);
    // 2 is the smallest number the window accepts, so the fill must not produce 0 or 1.
    QVERIFY(big(number->text()) >= 2);
    // The number differs from run to run, and so does the work, hence the longer time limit and a
    // check of only the start of the answer.
    QCOMPARE(windowtest::compute(*window, 120000), Status::Done);
    QVERIFY(window->resultText().startsWith("n = "));
}


QTEST_MAIN(TestExample6)
#include "tst_example6.moc"
