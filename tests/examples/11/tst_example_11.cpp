// Example 11's window: both tabs with their default input, a residue without
// an inverse, a contradictory system, bad inputs and random systems, the
// trace's phrases (brackets, k = 0, the inverse from (m, r)), and φ(m) of
// numbers that example 6 factors, the estimate under the inputs, and long
// numbers of the tables whole in the saved files.
#include "modularwindow.h"
#include "numerals.h"
#include "windowtest.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <gmpxx.h>

#include <string>

using Status = frame::ExampleWindow::Status;

class TestExample11 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultOperations();
    void noInverse();
    void negativeExponent();
    void defaultSystem();
    void systems_data();
    void systems();
    void badInputKeepsText_data();
    void badInputKeepsText();
    void randomInputsAreValid();
    void operationTexts_data();
    void operationTexts();
    void systemTexts_data();
    void systemTexts();
    void explanationSaysIff();
    void playerStepsThroughPowerAndInverse();
    void playerStepsThroughTheSystem();
    void estimateBeforeTheRun_data();
    void estimateBeforeTheRun();
    void tablesSavedWhole_data();
    void tablesSavedWhole();

private:
    QLineEdit *edit(const QString &name) { return window->findChild<QLineEdit *>(name); }
    void showSystemTab() { window->findChild<QTabWidget *>("modeTabs")->setCurrentIndex(1); }
    frame::ExampleWindow *window = nullptr;
};

void TestExample11::init()
{
    window = windowtest::open(example11::makeWindow(nullptr));
    QVERIFY(window);
}

void TestExample11::cleanup()
{
    delete window;
    window = nullptr;
}

void TestExample11::defaultOperations()
{
    QCOMPARE(window->windowTitle(), QString("Модулярная арифметика"));
    // m = 20, a = 7, b = 15, k = 13.
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    QVERIFY2(text.startsWith("Результаты по модулю m = 20\n"), qPrintable(text));
    for (const char *row :
         {"a + b\t2\n", "a − b\t12\n", "a·b\t5\n", "a^k, k = 13\t7\n", "a^-1\t3\n", "φ(m)\t8\n"})
        QVERIFY2(text.contains(QString::fromUtf8(row)), row);
    // 13 = 1101₂: squares 7, 9, 1, 1 and the running products 7, 7, 7, 7.
    QVERIFY(text.contains("\n2\t1\t1\t7\n"));
    QVERIFY2(text.contains("20·(-1) + 7·3 = 1, поэтому 7·3 ≡ 1 (mod 20)"), qPrintable(text));
    // The inverse's table starts from (m, r): no first step with q = 0.
    QVERIFY(text.contains("\n0\t—\t20\t0\n1\t—\t7\t1\n2\t2\t6\t-2\n3\t1\t1\t3\n"));
    QVERIFY(text.contains("m = 2^2·5, φ(m) = m·(1 − 1/2)·(1 − 1/5) = 8."));
    QVERIFY(text.contains("Таблица умножения по модулю 20"));
}

void TestExample11::noInverse()
{
    windowtest::type(edit("aEdit"), "-12");
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    QVERIFY2(text.contains("a^-1\tне существует: НОД(a, m) = 4\n"), qPrintable(text));
    QVERIFY(text.contains("Обратного к -12 по модулю 20 нет: НОД(8, 20) = 4 > 1."));
}

void TestExample11::negativeExponent()
{
    // 7^-2 = 3^2 = 9 (mod 20); without an inverse there is no power.
    windowtest::type(edit("kEdit"), "-2");
    QCOMPARE(windowtest::compute(*window), Status::Done);
    QVERIFY(window->resultText().contains("a^k, k = -2\t9\n"));
    windowtest::type(edit("aEdit"), "6");
    QCOMPARE(windowtest::compute(*window), Status::Done);
    QVERIFY(window->resultText().contains("a^k, k = -2\tне определено"));
}

void TestExample11::defaultSystem()
{
    showSystemTab();
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    QVERIFY2(text.startsWith("x ≡ 23 (mod 105), то есть x = 23 + 105·k, k ∈ ℤ\n"),
             qPrintable(text));
    QVERIFY(text.contains("Проверка: 23 mod 3 = 2, 23 mod 5 = 3, 23 mod 7 = 2."));
}

void TestExample11::systems_data()
{
    QTest::addColumn<QStringList>("rows"); // a0, m0, a1, m1, ... for the five rows
    QTest::addColumn<QString>("answer");
    QTest::newRow("shared factor")
        << QStringList{"2", "4", "4", "6", "", "", "", "", "", ""} << "x ≡ 10 (mod 12)";
    QTest::newRow("contradiction")
        << QStringList{"1", "4", "2", "6", "", "", "", "", "", ""}
        << "Система не имеет решений: сравнение 2 противоречит предыдущим";
    QTest::newRow("gap rows") << QStringList{"", "", "3", "8", "", "", "-1", "5", "", ""}
                              << "x ≡ 19 (mod 40)";
}

void TestExample11::systems()
{
    QFETCH(QStringList, rows);
    QFETCH(QString, answer);
    showSystemTab();
    for (int i = 0; i < 5; ++i) {
        windowtest::type(edit(QString("crtA%1").arg(i)), rows[2 * i]);
        windowtest::type(edit(QString("crtM%1").arg(i)), rows[2 * i + 1]);
    }
    QCOMPARE(windowtest::compute(*window), Status::Done);
    QVERIFY2(window->resultText().startsWith(answer), qPrintable(window->resultText()));
    if (answer.startsWith("Система не"))
        QVERIFY(window->resultText().contains("НОД(4, 6) = 2 не делит 2 − 1 = 1."));
}

void TestExample11::badInputKeepsText_data()
{
    QTest::addColumn<bool>("system");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("modulus 1") << false << "mEdit"
                               << "1"
                               << "Поле «m»: нужно число не меньше 2, а введено 1.";
    QTest::newRow("letter") << false << "kEdit"
                            << "1O"
                            << "Поле «k», позиция 2: символ «O»";
    QTest::newRow("system modulus 0") << true << "crtM1"
                                      << "0"
                                      << "Поле «модуль 2»: нужно число не меньше 1";
    QTest::newRow("half a row") << true << "crtM2"
                                << ""
                                << "Поле «модуль 3»: пусто";
}

void TestExample11::badInputKeepsText()
{
    QFETCH(bool, system);
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(QString, message);
    if (system)
        showSystemTab();
    windowtest::expectRejected(*window, edit(field), text, message);
}

void TestExample11::randomInputsAreValid()
{
    QCOMPARE(windowtest::randomRounds(*window), Status::Done);
    showSystemTab();
    // Random systems may be contradictory, but are always valid input.
    QCOMPARE(windowtest::randomRounds(*window), Status::Done);
}

// Phrases of the operations tab that must and must not be there; the fields
// left empty keep the default (m = 20, a = 7, b = 15, k = 13).
void TestExample11::operationTexts_data()
{
    QTest::addColumn<QString>("m");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("k");
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("negative base")
        << "20"
        << "-3"
        << "2" << QStringList{"Итог: (-3)^2 ≡ 9 (mod 20)."} << QStringList{"-3^2", "Итог: -3"};
    QTest::newRow("long exponent")
        << "1000003"
        << "2"
        << "170141183460469231731687303715884105727"
        << QStringList{"k = 170141183460469231731687303715884105727; в двоичной записи k — 127 "
                       "цифр: 11111111…11111111_2.",
                       "Всего 126 возведений в квадрат и 127 умножений."}
        << QStringList{"число_2", "битное"};
    QTest::newRow("exponent zero")
        << "20"
        << "7"
        << "0"
        << QStringList{"a^0 = 1: пустое произведение, возводить нечего.", "Итог: 7^0 ≡ 1 (mod 20)."}
        << QStringList{"Всего 0", "по соглашению", "бит k_i"};
    QTest::newRow("zero to the zero")
        << "20"
        << "0"
        << "0" << QStringList{"возводить нечего (0^0 = 1 по соглашению)."} << QStringList{};
    QTest::newRow("no inverse")
        << "20"
        << "0"
        << "1"
        << QStringList{"Любое число вида 0·x + 20·y делится на НОД(0, 20) = 20 и потому не "
                       "равно 1."}
        << QStringList{"произведение 0·x", "− 20·y"};
    QTest::newRow("Euler") << "20"
                           << "7"
                           << "13"
                           << QStringList{"для каждого такого x: x^(φ(m)) ≡ 1 (mod m) — теорема "
                                          "Эйлера."}
                           << QStringList{"каждого из них"};
    // Primes and semiprimes that example 6 factors at once: φ is found.
    QTest::newRow("45-digit prime")
        << "100000000000000000000000000000000000000000031"
        << "7"
        << "13"
        << QStringList{"φ(m)\t100000000000000000000000000000000000000000030\n",
                       "Результаты по модулю m = 100000000000000000…000000000000000031 "
                       "(45 цифр)\n",
                       "\nm = 100000000000000000000000000000000000000000031\n"}
        << QStringList{"не найдена"};
    QTest::newRow("30-digit semiprime") << "74207955247322779487861829077"
                                        << "7"
                                        << "13"
                                        << QStringList{"φ(m)\t74207955247322098679128787040\n",
                                                       "m = 136278970013741·544529763028297"}
                                        << QStringList{"не найдена"};
    QTest::newRow("40-digit semiprime")
        << "1809767942246451149872331003653678467869"
        << "7"
        << "13"
        << QStringList{"φ(m)\t1809767942246451149786998009467671005596\n",
                       "m = 39401220390969937207·45931773795037525067"}
        << QStringList{"не найдена"};
    // A part longer than example 6 takes is named, and not called composite.
    QTest::newRow("part too long")
        << "1" + QString(149, '0') + "3"
        << "7"
        << "13"
        << QStringList{"φ(m)\tне найдена: m не удалось разложить до конца\n",
                       "длиннее 100 цифр: такие части здесь не раскладывают и не проверяют "
                       "на простоту.",
                       "без всех простых делителей m φ(m) не найти."}
        << QStringList{"составной"};
}

void TestExample11::operationTexts()
{
    QFETCH(QString, m);
    QFETCH(QString, a);
    QFETCH(QString, k);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    windowtest::type(edit("mEdit"), m);
    windowtest::type(edit("aEdit"), a);
    windowtest::type(edit("kEdit"), k);
    // φ of the semiprimes takes under a second: 5 s is room for a busy machine.
    QCOMPARE(windowtest::compute(*window, 5000), Status::Done);
    const QString text = window->resultText();
    windowtest::expectPhrases(text, present, absent);
}

void TestExample11::systemTexts_data()
{
    QTest::addColumn<QStringList>("rows"); // a0, m0, a1, m1, ... for the five rows
    QTest::addColumn<QStringList>("present");
    QTest::addColumn<QStringList>("absent");
    QTest::newRow("one congruence, reduced")
        << QStringList{"-1", "4", "", "", "", "", "", "", "", ""}
        << QStringList{"x ≡ 3 (mod 4), то есть", "Приводим остатки: -1 ≡ 3 (mod 4).",
                       "Сравнение одно, объединять нечего."}
        << QStringList{"совместны", "Объединение сравнений"};
    QTest::newRow("two congruences")
        << QStringList{"2", "3", "10", "5", "", "", "", "", "", ""}
        << QStringList{"Приводим остатки: 10 ≡ 0 (mod 5).",
                       "совместны тогда и только тогда, когда g = НОД(m, m_i) делит a_i − a."}
        << QStringList{"только если", "Сравнение одно"};
    QTest::newRow("nothing to reduce")
        << QStringList{"2", "3", "3", "5", "", "", "", "", "", ""} << QStringList{"x ≡ 8 (mod 15)"}
        << QStringList{"Приводим остатки"};
}

void TestExample11::systemTexts()
{
    QFETCH(QStringList, rows);
    QFETCH(QStringList, present);
    QFETCH(QStringList, absent);
    showSystemTab();
    for (int i = 0; i < 5; ++i) {
        windowtest::type(edit(QString("crtA%1").arg(i)), rows[2 * i]);
        windowtest::type(edit(QString("crtM%1").arg(i)), rows[2 * i + 1]);
    }
    QCOMPARE(windowtest::compute(*window), Status::Done);
    const QString text = window->resultText();
    windowtest::expectPhrases(text, present, absent);
}

void TestExample11::explanationSaysIff()
{
    const QString text = windowtest::child<QLabel>(window, "explanationLabel")->text();
    QCOMPARE(text.count("тогда и только тогда, когда"), 2);
    QVERIFY(!text.contains("только когда") && !text.contains("только если"));
    QVERIFY(!text.contains("2^"));
}

void TestExample11::playerStepsThroughPowerAndInverse()
{
    // m = 20, a = 7, k = 13: four bits, then the five rows of Euclid on (20, 7).
    QCOMPARE(windowtest::compute(*window), Status::Done);
    windowtest::playSteps(
        window,
        {{1, "Шаг 1: Бит k₀ = 1: a ≡ 7; умножаем: произведение 7 (mod 20)."},
         {2, "Шаг 2: Бит k₁ = 0: a в степени 2¹ — квадрат предыдущего: 9; произведение "
             "не меняется: 7 (mod 20)."},
         {5, "Шаг 5: Строка 0: r₀ = m = 20, y₀ = 0."},
         {6, "Шаг 6: Строка 1: r₁ = 7 — вычет a, y₁ = 1."},
         {7, "Шаг 7: Строка 2: делим 20 на 7 — частное 2, остаток 6; y₂ = 0 − 2·1 = −2."},
         {9, "Шаг 9: Строка 4: делим 6 на 1 — частное 6, остаток 0; y₄ = −2 − 6·3 = −20. "
             "Остаток 0: НОД = r₃ = 1, и a⁻¹ ≡ y₃ ≡ 3 (mod 20)."}},
        9);
    // A negative exponent raises the inverse.
    windowtest::type(edit("kEdit"), "-2");
    QCOMPARE(windowtest::compute(*window), Status::Done);
    windowtest::playSteps(window, {{1, "Шаг 1: Бит k₀ = 0: a⁻¹ ≡ 3; произведение не меняется: 1"}},
                          7);
}

void TestExample11::playerStepsThroughTheSystem()
{
    showSystemTab();
    // x ≡ 2 (mod 3), x ≡ 3 (mod 5), x ≡ 2 (mod 7).
    QCOMPARE(windowtest::compute(*window), Status::Done);
    windowtest::playSteps(
        window,
        {{1, "Шаг 1: Присоединяем x ≡ 3 (mod 5) к x ≡ 2 (mod 3): g = НОД(3, 5) = 1 делит "
             "3 − 2;"},
         {2, "Шаг 2: Присоединяем x ≡ 2 (mod 7) к x ≡ 8 (mod 15): g = НОД(15, 7) = 1 "
             "делит 2 − 8;"}},
        2);
    windowtest::type(edit("crtA1"), "2");
    windowtest::type(edit("crtM1"), "6");
    windowtest::type(edit("crtA0"), "1");
    windowtest::type(edit("crtM0"), "4");
    QCOMPARE(windowtest::compute(*window), Status::Done);
    windowtest::playSteps(
        window,
        {{1, "Шаг 1: Присоединяем x ≡ 2 (mod 6) к x ≡ 1 (mod 4): g = НОД(4, 6) = 2 не "
             "делит 2 − 1 = 1: решений нет."}},
        1);
}


namespace {
// The product of the primes next to 10^(d-1) and 3·10^(d-1): two primes of d digits.
QString twoPrimes(int digits)
{
    mpz_class p("1" + std::string(digits - 1, '0')), q("3" + std::string(digits - 1, '0'));
    mpz_nextprime(p.get_mpz_t(), p.get_mpz_t());
    mpz_nextprime(q.get_mpz_t(), q.get_mpz_t());
    return QString::fromStdString(mpz_class(p * q).get_str());
}
} // namespace

void TestExample11::estimateBeforeTheRun_data()
{
    QTest::addColumn<QString>("m");
    QTest::addColumn<QString>("k");
    QTest::addColumn<bool>("bound");
    // φ(m) of a part the sieve takes: only the worst case is known.
    QTest::newRow("60-digit p·q") << twoPrimes(30) << "13" << true;
    // A part over 100 digits is left unsplit, so its cost is known, unlike
    // in example 6; so is the cost of a long power.
    QTest::newRow("120-digit p·q unsplit") << twoPrimes(60) << "13" << false;
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 2, 4000);
    QTest::newRow("2^4000, 1000-digit k")
        << QString::fromStdString(power.get_str()) << "7" + QString(999, '3') << false;
}

void TestExample11::estimateBeforeTheRun()
{
    QFETCH(QString, m);
    QFETCH(QString, k);
    QFETCH(bool, bound);
    auto *estimate = window->findChild<QLabel *>("estimateLabel");
    QVERIFY(estimate);
    windowtest::type(edit("mEdit"), m);
    windowtest::type(edit("kEdit"), k);
    QTRY_VERIFY_WITH_TIMEOUT(estimate->text().contains("на этом компьютере"), 10000);
    QTRY_COMPARE(estimate->text().startsWith("до ≈"), bound);
    QCOMPARE(estimate->text().contains("(худший случай — два простых множителя одной длины)"),
             bound);
    // The system of congruences has no estimate: the label empties with the tab.
    showSystemTab();
    QTRY_VERIFY(estimate->text().isEmpty());
}

// The summary's a and k beyond 60 digits, the power's and the inverse's
// numbers beyond 40 and 30, the system's congruences beyond 30 are
// shortened on the screen only: the saved files hold them whole, as GMP
// gives them.
void TestExample11::tablesSavedWhole_data()
{
    QTest::addColumn<QStringList>("inputs"); // m, a, b, k; or a₁, m₁, a₂, m₂ of a system
    QTest::addColumn<QString>("table");      // the start of its CSV header
    QTest::addColumn<QString>("record");     // part of its CSV, ";" the separator
    QTest::addColumn<QString>("whole");
    QTest::addColumn<QString>("shown");
    const auto str = [](const mpz_class &n) { return QString::fromStdString(n.get_str()); };
    const auto prime = [](unsigned long digits) {
        mpz_class p;
        mpz_ui_pow_ui(p.get_mpz_t(), 10, digits);
        mpz_nextprime(p.get_mpz_t(), p.get_mpz_t());
        return p;
    };
    // Seeded digits: the same numbers every run.
    const mpz_class m = prime(45), a(windowtest::randomDigits(70, 51).toStdString()),
                    k(windowtest::randomDigits(65, 52).toStdString());
    const QStringList operations{str(m), str(a), "1", str(k)};
    const QString summary = "Выражение;Значение по модулю m\r\n";
    QTest::newRow("summary's a")
        << operations << summary << "\r\na = " + str(a) + ";" + str(mpz_class(a % m)) + "\r\n"
        << "a = " + str(a) << "a = " + frame::shortNum(a, 60);
    QTest::newRow("summary's k") << operations << summary << "\r\na^k, k = " + str(k) + ";"
                                 << "k = " + str(k) << "k = " + frame::shortNum(k, 60);
    // Row 1 of the powers: bit k₁, a² mod m.
    const mpz_class square = a * a % m;
    QTest::newRow("a² mod m") << operations << "i;бит k_i;"
                              << "\r\n1;" + QString::number(mpz_tstbit(k.get_mpz_t(), 1)) + ";" +
                                     str(square) + ";"
                              << str(square) << frame::shortNum(square, 40);
    // Row 2 of the inverse's table: m divided by r = a mod m; y₂ = 0 − q₂·1.
    const mpz_class r = a % m, q2 = m / r, r2 = m % r;
    QTest::newRow("inverse's r₂") << operations << "i;q_i;r_i;y_i\r\n"
                                  << "\r\n2;" + str(q2) + ";" + str(r2) + ";-" + str(q2) + "\r\n"
                                  << str(r2) << frame::shortNum(r2, 30);
    // x ≡ a₁ (mod m₁), x ≡ a₂ (mod m₂) with coprime moduli: x = a₁ + m₁·t,
    // t ≡ (a₂ − a₁)·m₁⁻¹ (mod m₂).
    const mpz_class m1 = prime(35), m2 = prime(36);
    const mpz_class a1(windowtest::randomDigits(33, 53).toStdString()),
        a2(windowtest::randomDigits(34, 54).toStdString());
    mpz_class inverse, t;
    mpz_invert(inverse.get_mpz_t(), m1.get_mpz_t(), m2.get_mpz_t());
    mpz_class difference = (a2 - a1) * inverse;
    mpz_mod(t.get_mpz_t(), difference.get_mpz_t(), m2.get_mpz_t());
    const mpz_class x = a1 + m1 * t, lcm = m1 * m2;
    const QStringList system{str(a1), str(m1), str(a2), str(m2)};
    const QString steps = "Шаг;Было;Присоединяем;g;u;t;Стало\r\n";
    QTest::newRow("the system's x") << system << steps
                                    << ";x ≡ " + str(x) + " (mod " + str(lcm) + ")\r\n"
                                    << "x ≡ " + str(x) << "x ≡ " + frame::shortNum(x, 30);
    QTest::newRow("a congruence joined")
        << system << steps << "\r\n1;x ≡ " + str(a1) + " (mod " + str(m1) + ");x ≡ " + str(a2)
        << str(m1) + ")" << frame::shortNum(m1, 30) + ")";
}

void TestExample11::tablesSavedWhole()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, table);
    QFETCH(QString, record);
    QFETCH(QString, whole);
    QFETCH(QString, shown);
    if (table.startsWith("Шаг")) {
        showSystemTab();
        for (int i = 0; i < 5; ++i) {
            windowtest::type(edit(QString("crtA%1").arg(i)), inputs.value(2 * i));
            windowtest::type(edit(QString("crtM%1").arg(i)), inputs.value(2 * i + 1));
        }
    } else {
        for (int i = 0; i < 4; ++i)
            windowtest::type(edit(QStringList{"mEdit", "aEdit", "bEdit", "kEdit"}[i]), inputs[i]);
    }
    QCOMPARE(windowtest::compute(*window, 60000), Status::Done);
    windowtest::expectSavedWhole(*window, table, record, whole, shown);
}

QTEST_MAIN(TestExample11)
#include "tst_example_11.moc"
