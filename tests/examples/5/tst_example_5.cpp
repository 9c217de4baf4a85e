// Example 5's window: the default input, zeros, signs and grouped digits,
// the trace's sentences for a zero operand, the bound on the coefficients
// that the explanation states, checked on the algorithm, and the estimate
// under the inputs.
#include "bezoutwindow.h"
#include "numtheory/bezout.h"
#include "random_numbers.h"
#include "windowtest.h"

#include <QLabel>
#include <QLineEdit>

#include <algorithm>

using Status = frame::ExampleWindow::Status;

// Checks the Bezout window from several sides: the result text, the explanation label, the step
// player and the time estimate, plus numtheory::extendedEuclid() called directly. The window tests
// share one path: init() opens a fresh window and finds its two fields, the test types into them,
// computes, and compares Russian phrases with the text produced. Functions ending in _data supply
// rows whose column names must match the QFETCH names in the test of the same name. Only
// coefficientBound() makes no use of the window that init() opens.
class TestExample5 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultInputAnswers();
    void specialInputs_data();
    void specialInputs();
    void traceTexts_data();
    void traceTexts();
    void explanationMatchesTable();
    void coefficientBound();
    void playerStepsThroughTheTable_data();
    void playerStepsThroughTheTable();
    void estimateUnderTheInputs_data();
    void estimateUnderTheInputs();

private:
    frame::ExampleWindow *window = nullptr;
    QLineEdit *a = nullptr, *b = nullptr;
};

void TestExample5::init()
{
    window = windowtest::open(example5::makeWindow(nullptr));
    QVERIFY(window);
    a = window->findChild<QLineEdit *>("aEdit");
    b = window->findChild<QLineEdit *>("bEdit");
    // The tests use both fields without checking them again, so a renamed field has to stop the
    // run here.
    QVERIFY(a && b);
}

void TestExample5::cleanup()
{
    delete window;
    window = nullptr;
}

void TestExample5::defaultInputAnswers()
{
    QCOMPARE(window->windowTitle(), QString("Вычисление коэффициентов Безу"));
    // Nothing is typed first: the numbers the window opens with, 240 and 46, are what is tested.
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    QVERIFY2(text.startsWith("НОД(240, 46) = 2;  x = -9, y = 47"), qPrintable(text));
    QVERIFY(text.contains("240·(-9) + 46·47 = -2160 + 2162 = 2 ✓"));
    // The table's rows: i, q, r, x, y.
    QVERIFY(text.contains("\n2\t5\t10\t1\t-5\n"));
    QVERIFY(text.contains("\n5\t1\t2\t-9\t47\n"));
    // Adding k times (46/2, −240/2) = (23, −120) to a solution leaves the sum at 2, since 240·23 −
    // 46·120 = 0.
    QVERIFY(text.contains("x = -9 + 23·k,   y = 47 − 120·k"));
}

void TestExample5::specialInputs_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QString>("answer");
    // Two zeros are valid input: the test expects Status::Done and a sentence that any x and y
    // will do, not an error.
    QTest::newRow("zeros") << "0"
                           << "0"
                           << "НОД(0, 0) = 0; подходят любые x и y";
    // The gcd is positive though a is not, so x carries the sign: −12·(−1) = 12.
    QTest::newRow("one zero") << "-12"
                              << "0"
                              << "НОД(-12, 0) = 12;  x = -1, y = 0";
    QTest::newRow("negative") << "-240"
                              << "46"
                              << "НОД(-240, 46) = 2;  x = 9, y = 47";
    // Spaces and underscores may group digits, and the answer prints the numbers without them. The
    // expected text stops before the coefficients, which is enough because only the start is
    // compared.
    QTest::newRow("grouped digits") << "1 000 001"
                                    << "1_000"
                                    << "НОД(1000001, 1000) = 1;";
}

void TestExample5::specialInputs()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QString, answer);
    windowtest::type(a, x);
    windowtest::type(b, y);
    QCOMPARE(windowtest::compute(*window), Status::Done);
    QVERIFY2(window->resultText().startsWith(answer), qPrintable(window->resultText()));
}

// Phrases that must and must not be in the result.
void TestExample5::traceTexts_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    // Wordings unwanted when a coefficient starts from zero: "x = k" is expected, not "x = 0 + k".
    // The rows below add to this list the sentence that belongs to the opposite zero case.
    const QStringList noZeroTerm{"одного шага", "x = 0 +", "y = 0 −", "любое число делит нуль"};
    // With a = 0 one division still takes place, 0 = 5·0 + 0, so the gcd is r_1. As a/d = 0, y
    // stays 1 for every k, while x = 0 + 1·k.
    QTest::newRow("a zero") << "0"
                            << "5"
                            << QStringList{"Хватило одного деления: 0 = 5·0 + 0 — остаток нуль, "
                                           "и НОД = r_1 = 5.",
                                           "x = k,   y = 1,", "а наибольший из них |n|"}
                            << noZeroTerm + QStringList{"Делить не пришлось"};
    // With b = 0 the remainder in row 1 is already zero, so there is no division and the gcd is
    // r_0. Here b/d = 0 fixes x at 1, and y = 0 − 1·k is written as −k.
    QTest::newRow("b zero") << "5"
                            << "0"
                            << QStringList{"Делить не пришлось: r_1 = 0 уже в начальной строке, "
                                           "поэтому НОД = r_0 = |a| = 5.",
                                           "x = 1,   y = -k,"}
                            << noZeroTerm + QStringList{"Хватило одного деления"};
    // A negative a turns the step around: a/d = −12/12 = −1, so y = 0 − (−1)·k = k.
    QTest::newRow("negative b zero")
        << "-12"
        << "0" << QStringList{"НОД = r_0 = |a| = 12.", "x = -1,   y = k,"} << noZeroTerm;
    // The remainders 240, 46, 10, 6, 4, 2, 0 make seven rows, counting the two starting ones and
    // the final zero.
    QTest::newRow("no zero") << "240"
                             << "46" << QStringList{"всего 7 строк."}
                             << QStringList{"Одно из чисел равно нулю"};
    // The remainders are 10, 5, 0, hence three rows. The starting zero of x is dropped here too,
    // though neither operand is zero: 10·k + 5·(1 − 2·k) = 5.
    QTest::newRow("b divides a") << "10"
                                 << "5" << QStringList{"x = k,   y = 1 − 2·k,", "всего 3 строки."}
                                 << noZeroTerm;
}

void TestExample5::traceTexts()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    windowtest::type(a, x);
    windowtest::type(b, y);
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    windowtest::expectPhrases(text, present, absent);
}

// The explanation numbers the rows as the table does: row i from rows i − 2
// and i − 1, and states the bound that holds for a zero operand too.
void TestExample5::explanationMatchesTable()
{
    const QString text = windowtest::child<QLabel>(window, "explanationLabel")->text();
    QVERIFY(text.contains("<sub>i−2</sub> − <i>q</i><sub>i</sub>·<i>r</i><sub>i−1</sub>"));
    QVERIFY(text.contains("⌊<i>r</i><sub>i−2</sub> / <i>r</i><sub>i−1</sub>⌋"));
    QVERIFY(text.contains("|<i>x</i>| ≤ max(1, |<i>b</i>|/<i>d</i>)"));
    QVERIFY(text.contains("|<i>y</i>| ≤ max(1, |<i>a</i>|/<i>d</i>)"));
    // Guards against numbering the rows from i − 1 to i + 1, which would disagree with the table's
    // i column.
    QVERIFY(!text.contains("i+1"));
}

// |x| ≤ max(1, |b|/d) and |y| ≤ max(1, |a|/d) for the coefficients the table
// ends with: every pair with |a|, |b| ≤ 60, then random long ones of all signs.
void TestExample5::coefficientBound()
{
    // Here x and y are the operands a and b, while the coefficients are e.x and e.y. The lambda
    // returns a bool because QVERIFY2 leaves its function with a bare return; the callers do the
    // reporting.
    auto check = [](const mpz_class &x, const mpz_class &y) {
        const numtheory::Bezout e = numtheory::extendedEuclid(x, y);
        // The gcd is zero only for the pair (0, 0), which the first loop includes; the divisions
        // below would then divide by zero.
        if (e.gcd == 0)
            return true;
        // The floor of 1 matters for a zero operand: for a = 5, b = 0 the quotient |b|/d is 0, yet
        // x = 1. The mpz_class around the quotient turns GMP's expression object into a number,
        // since std::max needs two arguments of one type.
        const mpz_class xBound = std::max(mpz_class(1), mpz_class(abs(y) / e.gcd));
        const mpz_class yBound = std::max(mpz_class(1), mpz_class(abs(x) / e.gcd));
        // The bound alone would accept wrong small coefficients, so the identity is checked as
        // well. For −240 and 46 it is 9 ≤ 23 and 47 ≤ 120.
        return x * e.x + y * e.y == e.gcd && abs(e.x) <= xBound && abs(e.y) <= yBound;
    };
    // These 121·121 pairs cover both signs, zeros, equal numbers and exact multiples.
    for (int x = -60; x <= 60; ++x)
        for (int y = -60; y <= 60; ++y)
            QVERIFY2(check(x, y), qPrintable(QString("a = %1, b = %2").arg(x).arg(y)));
    // A fixed seed repeats the same numbers in each run, and the failure message prints it with
    // the operands. Adding, removing or reordering a draw below changes the numbers that follow.
    const unsigned long seed = 20261218;
    RandomNumbers random(seed);
    for (int round = 0; round < 200; ++round) {
        mpz_class x = random.uniform(1 + random.below(400)), y = random.runs(1 + random.below(400));
        // In such a round, for a nonzero a, d = |a| and so |a|/d = 1: y may only be −1, 0 or 1,
        // the tightest case of its bound. Independent long numbers would hardly ever give it.
        if (round % 3 == 0)
            y *= x; // b a multiple of a
        // The signs are drawn separately, after the multiplication, so all four combinations can
        // occur and b stays a multiple of a.
        if (random.below(2))
            x = -x;
        if (random.below(2))
            y = -y;
        QVERIFY2(check(x, y), qPrintable(QString("seed %1, a = %2, b = %3")
                                             .arg(seed)
                                             .arg(QString::fromStdString(x.get_str()),
                                                  QString::fromStdString(y.get_str()))));
    }
}

// «Вперёд» reveals the table one row at a time, each with its sentence.
void TestExample5::playerStepsThroughTheTable_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QStringList>("sentences"); // every step, in order
    // Step n shows row n − 1, so the seven rows need seven steps. Steps 4 and 5 are listed only by
    // the start of their sentence, without quotient, remainder or coefficients.
    QTest::newRow("default") << "240"
                             << "46"
                             << QStringList{
                                    "Шаг 1: Строка 0: r₀ = |a| = 240 = a·1 + b·0.",
                                    "Шаг 2: Строка 1: r₁ = |b| = 46 = a·0 + b·1.",
                                    "Шаг 3: Строка 2: делим 240 на 46 — частное 5, остаток 10; по "
                                    "строкам 0 и 1 x = 1 − 5·0 = 1, y = 0 − 5·1 = −5.",
                                    "Шаг 4: Строка 3: делим 46 на 10",
                                    "Шаг 5: Строка 4: делим 10 на 6",
                                    "Шаг 6: Строка 5: делим 6 на 4 — частное 1, остаток 2; по "
                                    "строкам 3 и 4 x = −4 − 1·5 = −9, y = 21 − 1·(−26) = 47. Это "
                                    "последний ненулевой остаток.",
                                    "Шаг 7: Строка 6: делим 4 на 2 — частное 2, остаток 0; по "
                                    "строкам 4 и 5 x = 5 − 2·(−9) = 23, y = −26 − 2·47 = −120. "
                                    "Остаток 0: деление закончено, НОД = r₅ = 2."};
    // The rows are built from |a|, and the sign goes into the first coefficient: 240 = −240·(−1).
    QTest::newRow("negative a") << "-240"
                                << "46"
                                << QStringList{"Шаг 1: Строка 0: r₀ = |a| = 240 = a·(−1) + b·0."};
    // Row 1 is both a starting row and the end, so its sentence also has to name the gcd.
    QTest::newRow("b zero") << "5"
                            << "0"
                            << QStringList{"Шаг 1: Строка 0: r₀ = |a| = 5 = a·1 + b·0.",
                                           "Шаг 2: Строка 1: r₁ = |b| = 0 = a·0 + b·1. Остаток 0 "
                                           "уже здесь: делить не пришлось, НОД = r₀ = 5."};
}

void TestExample5::playerStepsThroughTheTable()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(QStringList, sentences);
    windowtest::type(a, x);
    windowtest::type(b, y);
    QCOMPARE(windowtest::compute(*window), Status::Done);
    windowtest::playSteps(window, sentences);
}

void TestExample5::estimateUnderTheInputs_data()
{
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<bool>("shown");
    // The same numbers as the test types beforehand, so the estimate has to stay when the input
    // does not really change.
    QTest::newRow("short numbers") << "240"
                                   << "46" << true;
    QTest::newRow("long numbers") << windowtest::randomDigits(20000, 5)
                                  << windowtest::randomDigits(20000, 6) << true;
    // Operands of very different length, with a minus sign and grouped digits, which the estimate
    // has to read just as the calculation does.
    QTest::newRow("long and short")
        << "-" + windowtest::randomDigits(60000, 7) << "1 000 001" << true;
    QTest::newRow("a zero") << "0" << windowtest::randomDigits(3000, 8) << true;
    QTest::newRow("letter in a") << "12x4"
                                 << "46" << false;
    QTest::newRow("empty b") << "240"
                             << "" << false;
    // Only digits, but 100001 of them: the label is expected to hide because of the length, not
    // because of a wrong character.
    QTest::newRow("too long a") << windowtest::randomDigits(100001, 9) << "46" << false;
}

// The label under the inputs, for the numbers typed: said in the
// estimate's words (its number depends on the computer), or hidden when
// the numbers cannot be read, after an estimate was shown.
void TestExample5::estimateUnderTheInputs()
{
    QFETCH(QString, x);
    QFETCH(QString, y);
    QFETCH(bool, shown);
    // Starts from a readable pair so that an estimate is on show. Otherwise the rows expecting a
    // hidden label would pass even if none had ever appeared.
    windowtest::type(a, "240");
    windowtest::type(b, "46");
    windowtest::waitForEstimate(*window);
    // A failed check inside a helper returns from the helper only, so the test has to stop itself
    // before it types the row's numbers.
    if (QTest::currentTestFailed())
        return;
    windowtest::type(a, x);
    windowtest::type(b, y);
    windowtest::expectEstimate(*window, shown);
}

QTEST_MAIN(TestExample5)
#include "tst_example_5.moc"
