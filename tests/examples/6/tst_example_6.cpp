// Example 6's window: the default input and its steps played back, the
// quadratic sieve's trace, primes below the trial-division bound, bad inputs,
// a part out of reach, the random fill, long numbers of the tables whole in
// the saved files.
#include "factorwindow.h"
#include "numerals.h"
#include "report.h"
#include "stepplayer.h"
#include "windowtest.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextBrowser>

#include <gmpxx.h>

using Status = frame::ExampleWindow::Status;

namespace {

QString str(const mpz_class &n)
{
    return QString::fromStdString(n.get_str());
}

mpz_class big(const QString &digits)
{
    return mpz_class(digits.toStdString());
}

// The plain result and, after it, the sentence of every step, as the player
// shows them one at a time.
QString traceText(const frame::ExampleWindow &window)
{
    QString text = window.resultText();
    if (const frame::TraceDoc *doc = window.document())
        for (qsizetype i = 0; i < doc->stepCount(); ++i)
            text += "\n" + frame::plainFromHtml(doc->step(i).says);
    return text;
}

} // namespace

class TestExample6 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultInputAnswers();
    void stepsPlayBack();
    void ecmTrace();
    void pretestTrace();
    void sieveTrace();
    void primeBelowTrialBound_data();
    void primeBelowTrialBound();
    void longFactorShortenedInAnswer();
    void hintsStateMeasuredLimits();
    void estimateBeyondTheSieve_data();
    void estimateBeyondTheSieve();
    void badInputKeepsText_data();
    void badInputKeepsText();
    void primeIsNamedPrime();
    void primePowerIsNamedPower_data();
    void primePowerIsNamedPower();
    void partOutOfReachIsNamedComposite();
    void randomFillFactors();
    void tablesSavedWhole_data();
    void tablesSavedWhole();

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
    const QString text = traceText(*window);
    QVERIFY2(text.startsWith("n = 2^4 · 3^2 · 5 · 59649589127497217 · 5704689200685129054721"),
             qPrintable(text.left(300)));
    QVERIFY(text.contains("τ(n) = ∏(e_i + 1) = 120"));
    // φ(720) = 192, and p − 1 for each large prime.
    // Exponents longer than one letter are bracketed in the copy.
    QVERIFY(text.contains("σ(n) = ∏(p_i^(e_i+1) − 1)/(p_i − 1)"));
    QVERIFY(text.contains("φ(n) = ∏p_i^(e_i-1)(p_i − 1) = " +
                          str(192 * big("59649589127497216") * big("5704689200685129054720"))));
    QVERIFY(text.contains("пробное деление"));
    QVERIFY(text.contains("2 делит m 4 раза: m = 2450033041"));
    QVERIFY(text.contains(" / 2^4 = 1531270651"));
    QVERIFY(text.contains("5 делит m 1 раз"));
    QVERIFY(text.contains("Все простые меньше 65536 испробованы"));
    QVERIFY(text.contains("Бюджет итераций исчерпан, делитель не найден: вероятно"));
    QVERIFY(text.contains("x_(i-1)^2 + 1 mod m"));
    QVERIFY(text.contains("x_3 = x_2^2 + 1 mod m = "));
    // 2^128 + 1 has 39 digits: the sieve splits it.
    QVERIFY(text.contains("квадратичное решето: k = "));
    for (const char *wrong : {"видимо", "Малых простых делителей нет", "пока p^2 ≤ n"})
        QVERIFY2(!text.contains(QString::fromUtf8(wrong)), wrong);

    // The trial division's m, 41 digits, is shortened on the screen only:
    // the copy and the table's CSV hold it whole.
    const mpz_class n = 720 * (mpz_class(1) << 128) + 720;
    const QString m = str(n / 16);
    QVERIFY2(window->resultText().contains("\n2\t4\t" + m + "\n"), qPrintable(window->resultText().left(600)));
    const frame::TraceDoc *doc = window->document();
    QVERIFY(doc);
    QByteArray csv;
    for (const frame::Section *table : doc->tables())
        if (frame::csv(*table, ';').startsWith("\xEF\xBB\xBFp;e;m\r\n"))
            csv = frame::csv(*table, ';');
    QVERIFY2(csv.contains("\r\n2;4;" + m.toLatin1() + "\r\n"), csv.constData());
    QVERIFY(!csv.contains("\xE2\x80\xA6")); // no "…"
}

void TestExample6::stepsPlayBack()
{
    QCOMPARE(windowtest::compute(*window), Status::Done);
    auto *player = windowtest::child<frame::StepPlayer>(window, "stepPlayer");
    QVERIFY(player->isVisible());
    QVERIFY(player->stepCount() > 4);
    QTest::mouseClick(windowtest::child<QPushButton>(player, "startButton"), Qt::LeftButton);
    QCOMPARE(player->position(), 0);
    auto *forward = windowtest::child<QPushButton>(player, "forwardButton");
    const QStringList expected{"2 делит m 4 раза", "3 делит m 2 раза", "5 делит m 1 раз",
                               "Все простые меньше"};
    for (int i = 0; i < expected.size(); ++i) {
        QTest::mouseClick(forward, Qt::LeftButton);
        QCOMPARE(player->position(), i + 1);
        QVERIFY2(player->sentence().contains(expected[i]), qPrintable(player->sentence()));
    }
    // Then the rho run, one iteration a step.
    QTest::mouseClick(forward, Qt::LeftButton);
    QVERIFY2(frame::plainFromHtml(player->sentence()).contains("x_1 = x_0^2 + 1 mod m = 5"),
             qPrintable(player->sentence()));
    QTest::mouseClick(windowtest::child<QPushButton>(player, "backButton"), Qt::LeftButton);
    QVERIFY(player->sentence().contains("Все простые меньше"));
    // Further on, in a later table, only the current step is marked: the
    // trial division's last row no longer is.
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(forward, Qt::LeftButton);
    QCOMPARE(player->position(), 7);
    QCOMPARE(player->view()->toHtml().count("name=\"current\""), 1);
}

void TestExample6::ecmTrace()
{
    // Two 14-digit primes: 28 digits, below the sieve; rho's budget is too
    // small for them and ECM finds one on its first curves.
    windowtest::type(number, "5578290666446883336947479249");
    QCOMPARE(windowtest::compute(*window, 60000), Status::Done);
    const QString text = traceText(*window);
    QVERIFY2(text.startsWith("n = 61444598007773 · 90785697153413"), qPrintable(text.left(300)));
    // GMP-ECM's find: the curve, its σ, both bounds and the stage.
    QVERIFY(text.contains(QRegularExpression(
        "ECM \\(GMP-ECM\\): кривая № \\d+ \\(σ = \\d+\\), стадия [12], B1 = [\\d\u202F]+, "
        "B2 = [\\d\u202F]+")));
    QVERIFY(text.contains("ECM для m = 5578290666446883336947479249: множители до "));
    QVERIFY(text.contains(QRegularExpression("Кривая № \\d+, σ = \\d+: на стадии [12] найден "
                                             "делитель (61444598007773|90785697153413)\\.")));
    QVERIFY(text.contains(QRegularExpression("Испытан[аоы] \\d+ крив(ая|ые|ых) из \\d+")));
    // Below the sieve's sizes there is no pretest.
    QVERIFY(!text.contains("Поиск ECM перед решетом"));
    QVERIFY(!text.contains("Квадратичное решето"));
}

void TestExample6::pretestTrace()
{
    // A 20-digit prime times a 50-digit one: 69 digits, a size for the
    // sieve, but the pretest's 20-digit level splits it first.
    mpz_class p, q;
    const mpz_class from20("31415926535897932384"),
        from50("17320508075688772935274463415058723669428052538103");
    mpz_nextprime(p.get_mpz_t(), from20.get_mpz_t());
    mpz_nextprime(q.get_mpz_t(), from50.get_mpz_t());
    windowtest::type(number, str(p * q));
    QCOMPARE(windowtest::compute(*window, 60000), Status::Done);
    const QString text = traceText(*window);
    QVERIFY2(text.startsWith("n = " + str(p) + " · "), qPrintable(text.left(300)));
    QVERIFY(text.contains("Поиск ECM перед решетом, m = "));
    QVERIFY(text.contains("не длиннее трети цифр m (23 цифры)"));
    QVERIFY(text.contains(QRegularExpression("Глубина поиска: множители до 20 цифр \\([\\d,]+ % "
                                             "времени решета\\); следующий уровень, 25 цифр, "
                                             "длиннее трети цифр m\\.")));
    QVERIFY(text.contains("ECM для m = "));
    QVERIFY(text.contains(QRegularExpression(str(p) + "\\sECM \\(GMP-ECM\\): кривая № \\d+ "
                                             "\\(σ = \\d+\\), стадия [12], B1 = 11\\D?000, B2 = \\d")));
    QVERIFY(!text.contains("Квадратичное решето для m"));
}

void TestExample6::sieveTrace()
{
    // Two 20-digit primes: rho gives up at once and the sieve splits n in
    // well under a second.
    const QString p = "30293800859558506241", q = "54498087047832868157";
    windowtest::type(number, str(big(p) * big(q)));
    QCOMPARE(windowtest::compute(*window, 60000), Status::Done);
    const QString text = traceText(*window);
    QVERIFY2(text.startsWith("n = " + p + " · " + q), qPrintable(text.left(300)));
    QVERIFY(text.contains("τ(n) = ∏(e_i + 1) = 4"));
    for (const char *phrase :
         {"квадратичное решето: k = ", "Квадратичное решето для m = ", "Множитель k = ",
          "База множителей: ", "наибольшее простое базы", "каждый просеян на -M ≤ x < M, M = ",
          "Соотношений найдено: полных (Q(x) разложилось над базой целиком) — ",
          "из пар неполных с общим большим простым меньше ", "Матрица показателей по модулю 2: ",
          "x^2 ≡ y^2 (mod m) при x = ", "НОД(x − y, m) = "}) {
        QVERIFY2(text.contains(QString::fromUtf8(phrase)), phrase);
    }
    // The divisor the gcd gave is one of the two primes.
    QVERIFY(text.contains("НОД(x − y, m) = " + p) || text.contains("НОД(x − y, m) = " + q));
    QVERIFY(!text.contains("ECM для m"));
}

void TestExample6::primeBelowTrialBound_data()
{
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("sentence");
    QTest::newRow("2") << "2"
                       << "Простых p с p^2 ≤ 2 нет: уже 2^2 = 4 > 2, поэтому m = 2 — простое.";
    QTest::newRow("3") << "3"
                       << "Простых p с p^2 ≤ 3 нет: уже 2^2 = 4 > 3, поэтому m = 3 — простое.";
    QTest::newRow("12") << "12"
                        << "Испробовано 1 простое число, все меньше 3; следующее простое 3 уже "
                           "больше √m ≈ 1,7 (3^2 = 9 > 3), поэтому m = 3 — простое.";
    QTest::newRow("65521") << "65521"
                           << "Испробовано 54 простых числа, все меньше 257; следующее простое "
                              "257 уже больше √m ≈ 256,0 (257^2 = 66049 > 65521), поэтому "
                              "m = 65521 — простое.";
    QTest::newRow("65537") << "65537"
                           << "следующее простое 257 уже больше √m ≈ 256,0 (257^2 = 66049 > "
                              "65537), поэтому m = 65537 — простое.";
    QTest::newRow("2^32 + 1") << "4294967297"
                              << "(2591^2 = 6713281 > 6700417), поэтому m = 6700417 — простое.";
}

void TestExample6::primeBelowTrialBound()
{
    QFETCH(QString, n);
    QFETCH(QString, sentence);
    windowtest::type(number, n);
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = traceText(*window);
    QVERIFY2(text.contains(sentence), qPrintable(text));
    QVERIFY(text.contains("пробное деление: m < p^2, остаток простой"));
    QVERIFY(!text.contains("Малых простых делителей нет"));
    QVERIFY(!text.contains("Остаётся m"));
}

void TestExample6::longFactorShortenedInAnswer()
{
    // 3 · (a 60-digit prime): the answer names it shortened, the line below in full.
    const QString p = "872161783969795287126144197928297503282775396401228653070321";
    windowtest::type(number, str(3 * big(p)));
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    const QString answer = text.section('\n', 0, 0);
    QVERIFY2(answer.size() < 80, qPrintable(answer));
    QVERIFY2(answer.contains("(60 цифр)"), qPrintable(answer));
    QVERIFY(text.contains("Множители целиком: 3 · " + p + "."));
}

void TestExample6::hintsStateMeasuredLimits()
{
    // The hints say how the time grows; the time itself is the estimate
    // under the inputs, made on this computer.
    const QString hint = window->findChild<QLabel *>("numberHint")->text();
    const QString depth = window->findChild<QLabel *>("depthHint")->text();
    QVERIFY(hint.contains("вдесятеро дольше"));
    QVERIFY(depth.contains("вдесятеро дольше"));
    auto *estimate = window->findChild<QLabel *>("estimateLabel");
    QVERIFY(estimate);
    // A 60-digit product of two primes: a bound, with its condition.
    mpz_class p("1" + std::string(29, '0')), q("3" + std::string(29, '0'));
    mpz_nextprime(p.get_mpz_t(), p.get_mpz_t());
    mpz_nextprime(q.get_mpz_t(), q.get_mpz_t());
    window->findChild<QLineEdit *>("numberEdit")->setText(QString::fromStdString(mpz_class(p * q).get_str()));
    QTRY_VERIFY_WITH_TIMEOUT(estimate->text().startsWith("до ≈"), 10000);
    QVERIFY2(estimate->text().contains("на этом компьютере (худший случай — два простых"),
             qPrintable(estimate->text()));
    // A prime: a proof of primality and no more, so no bound and no worst
    // case (how long the proof takes depends on the computer and the build).
    window->findChild<QLineEdit *>("numberEdit")->setText(QString::fromStdString(q.get_str()));
    QTRY_VERIFY2(!estimate->text().startsWith("до ") && estimate->text().endsWith("на этом компьютере"),
                 qPrintable(estimate->text()));
    QVERIFY(!estimate->text().contains("худший случай"));
}

// A product of two primes of `digits` digits each.
mpz_class twoPrimes(int digits)
{
    mpz_class p, q;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, unsigned(digits - 1));
    q = 7 * p;
    mpz_nextprime(p.get_mpz_t(), p.get_mpz_t());
    mpz_nextprime(q.get_mpz_t(), q.get_mpz_t());
    return p * q;
}

void TestExample6::estimateBeyondTheSieve_data()
{
    QTest::addColumn<QString>("n");
    QTest::addColumn<int>("depthIndex");
    QTest::addColumn<QString>("condition"); // empty: no estimate at all
    // A part past the sieve: the bound of every curve of ECM's schedule,
    // up to the depth chosen.
    const QString curves = "(столько идут все кривые ECM для множителей до %1 цифр; найденный "
                           "делитель прервёт их раньше, и части разложатся отдельно)";
    QTest::newRow("120 digits, depth 25") << str(twoPrimes(60)) << 1 << curves.arg(25);
    QTest::newRow("300 digits, depth 20") << str(twoPrimes(150)) << 0 << curves.arg(20);
    QTest::newRow("400 digits, depth 40") << str(twoPrimes(200)) << 4 << curves.arg(40);
    // Trial division takes 3001 off first: the sieve gets the 100 digits left.
    QTest::newRow("3001 · 100 digits") << str(3001 * twoPrimes(50)) << 1
                                       << "(худший случай — два простых множителя одной длины)";
    // A square is split before any curve: no law speaks for it.
    mpz_class p("1" + std::string(59, '0'));
    mpz_nextprime(p.get_mpz_t(), p.get_mpz_t());
    QTest::newRow("square of a 60-digit prime") << str(p * p) << 1 << QString();
}

// The label under the inputs for a long composite: its form and condition
// (never its number, which depends on the computer and the build).
void TestExample6::estimateBeyondTheSieve()
{
    QFETCH(QString, n);
    QFETCH(int, depthIndex);
    QFETCH(QString, condition);
    auto *estimate = window->findChild<QLabel *>("estimateLabel");
    QVERIFY(estimate);
    depth->setCurrentIndex(depthIndex);
    windowtest::type(number, n);
    if (condition.isEmpty()) {
        QTest::qWait(1000); // past the pause after typing
        QVERIFY2(estimate->text().isEmpty() && estimate->isHidden(), qPrintable(estimate->text()));
        return;
    }
    QTRY_VERIFY_WITH_TIMEOUT(estimate->text().startsWith("до ≈"), 30000);
    QVERIFY2(estimate->text().endsWith(" на этом компьютере " + condition),
             qPrintable(estimate->text()));
}

void TestExample6::primePowerIsNamedPower_data()
{
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("row");
    QTest::newRow("2^64") << "18446744073709551616" << "2^64\tпробное деление\tстепень простого 2";
    QTest::newRow("3^20") << "3486784401" << "3^20\tпробное деление\tстепень простого 3";
    QTest::newRow("2^3 · 5") << "40" << "2^3\tпробное деление\tстепень простого 2\n5\t";
}

// The row of p^e says what p^e is: a power of the prime p, not a prime.
void TestExample6::primePowerIsNamedPower()
{
    QFETCH(QString, n);
    QFETCH(QString, row);
    windowtest::type(number, n);
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    QVERIFY2(text.contains(row), qPrintable(text));
    QVERIFY(!text.contains("^64\tпробное деление\tпростое"));
}

void TestExample6::badInputKeepsText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("letter") << "12a4"
                            << "позиция 3: символ «a»";
    QTest::newRow("negative") << "-15"
                              << "не меньше 2";
    QTest::newRow("empty") << ""
                           << "пусто";
    QTest::newRow("fraction") << "3/4"
                              << "нужно целое число";
}

void TestExample6::badInputKeepsText()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    windowtest::expectRejected(*window, number, text, message);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(number->hasFocus());
    // n ≥ 2: no negative sample.
    QVERIFY2(!window->errorText().contains("−17"), qPrintable(window->errorText()));
}

void TestExample6::primeIsNamedPrime()
{
    windowtest::type(number, "170141183460469231731687303715884105727"); // 2^127 − 1
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    QVERIFY(text.startsWith("n = 170141183460469231731687303715884105727"));
    QVERIFY(text.contains("Число n вероятно простое*"));
    QVERIFY(text.contains("τ(n) = ∏(e_i + 1) = 2"));
}

void TestExample6::partOutOfReachIsNamedComposite()
{
    // 3 · p · q with a 50- and a 51-digit prime: the 101-digit part is too long
    // for the sieve, and ECM searching up to 20 digits does not split it.
    const QString pq = "4809788315825376065711120033502782551554105857730"
                       "2104463340441132647747530087802052424755208949642759";
    windowtest::type(number, str(3 * big(pq)));
    depth->setCurrentIndex(0);
    QCOMPARE(windowtest::compute(*window, 240000), Status::Done);
    const QString text = traceText(*window);
    const QString answer = text.section('\n', 0, 0);
    QVERIFY2(answer.startsWith("n = 3 · [4809"), qPrintable(answer));
    QVERIFY2(answer.contains("(101 цифра)]") && answer.size() < 80, qPrintable(answer));
    QVERIFY(text.contains("Множители целиком: 3 · [" + pq + "]."));
    QVERIFY(text.contains("Разложение неполное"));
    QVERIFY(text.contains("квадратичное решето берёт части не длиннее 100 цифр"));
    QVERIFY(text.contains("все его простые множители длиннее 20 цифр (ECM вероятностный)"));
    QVERIFY(!text.contains("τ(n) ="));
}

void TestExample6::randomFillFactors()
{
    const QString before = number->text();
    QTest::mouseClick(windowtest::button(*window, "randomButton"), Qt::LeftButton);
    QVERIFY(number->text() != before);
    QVERIFY(big(number->text()) >= 2);
    QCOMPARE(windowtest::compute(*window, 120000), Status::Done);
    QVERIFY(window->resultText().startsWith("n = "));
}


// The ρ table's x and y beyond 40 digits, a factor, its status and the
// perfect power beyond 60 and 40 are shortened on the screen only: the saved
// files hold them whole. (A prime beyond 2^64 is a probable prime here.)
void TestExample6::tablesSavedWhole_data()
{
    QTest::addColumn<QString>("n");
    QTest::addColumn<QString>("table");  // the start of its CSV header
    QTest::addColumn<QString>("record"); // part of its CSV, ";" the separator
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("shown");
    mpz_class q, p;
    mpz_class ten;
    mpz_ui_pow_ui(ten.get_mpz_t(), 10, 50);
    mpz_nextprime(q.get_mpz_t(), ten.get_mpz_t());
    // ρ on m = 1000000007 · q, c = 1: x₀ = 2, x_i = x_{i−1}² + 1 mod m; x₇
    // is the first with more than 40 digits.
    const mpz_class m = 1000000007 * q;
    mpz_class x = 2;
    for (int i = 1; i <= 7; ++i)
        x = (x * x + 1) % m;
    QVERIFY(frame::digitCount(x) > 40);
    QTest::newRow("ρ's x₇") << str(m) << "i;x_i;y;" << "\r\n7;" + str(x) + ";" << str(x)
                           << frame::shortNum(x, 40);
    mpz_ui_pow_ui(ten.get_mpz_t(), 10, 61);
    mpz_nextprime(p.get_mpz_t(), ten.get_mpz_t());
    const mpz_class square = p * p;
    QTest::newRow("a square of a 62-digit prime")
        << str(square) << "Множитель;Как найден;Что это"
        << str(p) + "^2;точная степень: " + str(square) + " = " + str(p) + "^2;степень вероятно простого* " +
               str(p) + "\r\n"
        << str(square) << frame::shortNum(square, 40);
}

void TestExample6::tablesSavedWhole()
{
    QFETCH(QString, n);
    QFETCH(QString, table);
    QFETCH(QString, record);
    QFETCH(QString, whole);
    QFETCH(QString, shown);
    windowtest::type(number, n);
    QCOMPARE(windowtest::compute(*window, 60000), Status::Done);
    windowtest::expectSavedWhole(*window, table, record, whole, shown);
}

QTEST_MAIN(TestExample6)
#include "tst_example_6.moc"
