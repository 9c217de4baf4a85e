// Tests of the long multiplication example: its window with the default
// factors, random factors of a chosen length, and the column layout's text.
#include "multiplywindow.h"
#include "report.h"
#include "stepplayer.h"
#include "tracesaving.h"
#include "readback.h"
#include "windowtest.h"

#include <gmpxx.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QRegularExpression>

#include <memory>

using frame::ExampleWindow;

class TestExample2 : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void defaultInputShowsLayoutAndTimes();
    void randomFactorsOfTheChosenLength();
    void columnLayoutText();
    void timesAndRatiosInWords_data();
    void timesAndRatiosInWords();
    void columnRowsPlayBack();
    void statementsFollowTheMeasurements_data();
    void statementsFollowTheMeasurements();
    void longFactorsPrintReadably_data();
    void longFactorsPrintReadably();

private:
    template <class T> T *child(const char *name);
    ExampleWindow::Status runWithEnter(QWidget *where);

    // Sole owner of the window: filled by init(), emptied by cleanup(). Widget pointers from
    // child() are borrowed and must not outlive the test function.
    std::unique_ptr<ExampleWindow> m_window;
};

void TestExample2::init()
{
    // The window is made without a parent, so no Qt parent deletes it and the unique_ptr may own
    // it.
    m_window.reset(windowtest::open(example2::makeWindow(nullptr)));
    QVERIFY(m_window);
}

void TestExample2::cleanup()
{
    m_window.reset();
}

// T cannot be deduced from the name, so callers spell it out, as in child<QLineEdit>("aEdit"). The
// search starts at the window; widgets inside the player are looked up with windowtest::child and
// the player itself.
template <class T> T *TestExample2::child(const char *name)
{
    return windowtest::child<T>(m_window.get(), name);
}

// Returns the status instead of checking it, so that a failed QCOMPARE ends the calling test and
// not just this helper.
ExampleWindow::Status TestExample2::runWithEnter(QWidget *where)
{
    return windowtest::pressEnter(*m_window, where, 120000);
}

void TestExample2::defaultInputShowsLayoutAndTimes()
{
    QCOMPARE(m_window->windowTitle(), QString("Умножение длинных чисел"));
    QCOMPARE(runWithEnter(child<QLineEdit>("aEdit")), ExampleWindow::Status::Done);
    const QString text = m_window->resultText();
    // 31415926535 · 2718281828, checked by hand with GMP.
    QVERIFY2(text.contains("a · b = 85397342209873505980"), qPrintable(text));
    QVERIFY(text.contains("произведения школьного метода, метода Карацубы и GMP совпадают"));
    QVERIFY(text.contains("Школьный (наш)"));
    QVERIFY(text.contains("Карацуба (наш)"));
    QVERIFY(text.contains("GMP, mpz_mul"));
    QVERIFY(text.contains("Умножение столбиком"));
    QVERIFY(text.contains("8 5 3 9 7 3 4 2 2 0 9 8 7 3 5 0 5 9 8 0"));
    // The typed factors head the saved trace, not the lengths of random ones.
    QVERIFY(m_window->document());
    QStringList labels;
    for (const auto &[label, value] : m_window->document()->inputs)
        labels << label;
    QVERIFY2(labels.contains("a") && !labels.contains("цифр в a"), qPrintable(labels.join(", ")));
    QApplication::clipboard()->clear();
    QTest::mouseClick(child<QPushButton>("copyButton"), Qt::LeftButton);
    QCOMPARE(QApplication::clipboard()->text(), text);
}



void TestExample2::randomFactorsOfTheChosenLength()
{
    windowtest::type(child<QLineEdit>("aDigitsEdit"), "20");
    windowtest::type(child<QLineEdit>("bDigitsEdit"), "25");
    QTest::mouseClick(child<QPushButton>("randomButton"), Qt::LeftButton);
    const QString a = child<QLineEdit>("aEdit")->text(), b = child<QLineEdit>("bEdit")->text();
    QCOMPARE(a.size(), 20);
    QCOMPARE(b.size(), 25);
    QVERIFY(a[0] != '0' && b[0] != '0');
    QTest::mouseClick(child<QPushButton>("randomButton"), Qt::LeftButton);
    QVERIFY(child<QLineEdit>("aEdit")->text() != a);

    // Too long to type: the factors are made at the run instead.
    windowtest::type(child<QLineEdit>("aDigitsEdit"), "50 000");
    QTest::mouseClick(child<QPushButton>("randomButton"), Qt::LeftButton);
    QVERIFY(child<QRadioButton>("generatedRadio")->isChecked());
    QVERIFY(!child<QLineEdit>("aEdit")->isEnabled());
    QCOMPARE(runWithEnter(child<QLineEdit>("aDigitsEdit")), ExampleWindow::Status::Done);
    const QString sizes = "В множителе a 50000 цифр, в b — 25 цифр";
    QVERIFY2(m_window->resultText().contains(sizes), qPrintable(m_window->resultText().left(400)));
    const frame::TraceDoc *doc = m_window->document();
    QVERIFY(doc);
    QStringList labels;
    for (const auto &[label, value] : doc->inputs)
        labels << label;
    QVERIFY2(labels.contains("цифр в a") && !labels.contains("a"), qPrintable(labels.join(", ")));

    // The times table as a spreadsheet reads it: seconds, the unit on top.
    QByteArray times;
    for (const frame::Section *table : doc->tables())
        if (frame::csv(*table, ';').contains("Время, с"))
            times = frame::csv(*table, ';');
    const QList<QByteArray> lines = times.split('\n');
    QVERIFY2(lines.size() >= 4 && lines[0].contains(";Время, с;"), times.constData());
    for (const QByteArray &line : lines.mid(1))
        if (line.startsWith("Карацуба") || line.startsWith("GMP")) {
            bool number = false;
            const double seconds = QString::fromUtf8(line.split(';').value(1)).replace(',', '.').toDouble(&number);
            QVERIFY2(number && seconds > 0 && seconds < 10, line.constData());
        }
}


// Works the layout of −58 · 76 through. For the digit 6: 8·6 = 48 writes 8 and carries 4, then 5·6
// + 4 = 34 writes 4 and carries 3, hence "4 3", listed from right to left. In the sum the tens
// give 4 + 6 = 10, so the carry 1 stands over the hundreds.
void TestExample2::columnLayoutText()
{
    const auto layout = numtheory::columnLayout(-58, 76);
    QVERIFY(layout);
    const QStringList lines = example2::columnLayoutText(*layout).split('\n');
    // The digits stand in columns two characters wide, units at the right.
    const QString expected[] = {
        "         5 8",
        "       × 7 6",
        "      ──────",
        "       3 4 8    × 6: переносы 4 3",
        "   + 4 0 6      × 7: переносы 5 4",
        "  ──────────",
        "       1        переносы при сложении столбцов",
        "   − 4 4 0 8    знаки множителей разные: произведение отрицательно",
    };
    // value() yields an empty string past the end, so a layout with too few lines fails the
    // comparison instead of indexing out of range. Lines after the expected ones are not compared.
    for (std::size_t i = 0; i < std::size(expected); ++i)
        QCOMPARE(lines.value(int(i)), expected[i]);
}

void TestExample2::timesAndRatiosInWords_data()
{
    // What the table of timings shows: the frame's duration() and timesText().
    QTest::addColumn<double>("value");
    QTest::addColumn<bool>("isRatio");
    QTest::addColumn<QString>("text");
    const QChar nb(0x00A0);
    QTest::newRow("62 ns") << 62e-9 << false << QString("62,0") + nb + "нс";
    // Three significant digits would turn 999.96 into 1000, so the text moves to the next unit and
    // reads 1,00.
    QTest::newRow("999.96 ns rounds up a unit")
        << 999.96e-9 << false << QString("1,00") + nb + "мкс";
    QTest::newRow("12.34 µs") << 12.34e-6 << false << QString("12,3") + nb + "мкс";
    QTest::newRow("417 µs") << 417e-6 << false << QString("417") + nb + "мкс";
    QTest::newRow("4.55 s") << 4.554 << false << QString("4,55") + nb + "с";
    QTest::newRow("×1.2") << 1.2 << true << QString("1,2") + nb + "раза";
    QTest::newRow("×2.0") << 2.01 << true << QString("2") + nb + "раза";
    // The noun follows the number as shown: 4.98 is written as 5 and takes "раз", while a fraction
    // such as 1,2 takes "раза".
    QTest::newRow("×5.0") << 4.98 << true << QString("5") + nb + "раз";
    QTest::newRow("×15") << 15.3 << true << QString("15") + nb + "раз";
    QTest::newRow("×22") << 22.0 << true << QString("22") + nb + "раза";
}

void TestExample2::timesAndRatiosInWords()
{
    QFETCH(double, value);
    QFETCH(bool, isRatio);
    QFETCH(QString, text);
    QCOMPARE(isRatio ? frame::timesText(value) : frame::duration(value), text);
}

void TestExample2::columnRowsPlayBack()
{
    windowtest::type(child<QLineEdit>("aEdit"), "58");
    windowtest::type(child<QLineEdit>("bEdit"), "76");
    QCOMPARE(runWithEnter(child<QLineEdit>("aEdit")), ExampleWindow::Status::Done);
    auto *player = child<frame::StepPlayer>("stepPlayer");
    QVERIFY(player->isVisible());
    QCOMPARE(player->stepCount(), 3); // two rows and the sum
    // Going to the start puts the player before the first step, so the first click on forward
    // shows row one.
    QTest::mouseClick(windowtest::child<QPushButton>(player, "startButton"), Qt::LeftButton);
    auto *forward = windowtest::child<QPushButton>(player, "forwardButton");
    QTest::mouseClick(forward, Qt::LeftButton);
    QVERIFY2(player->sentence().contains("Умножаем 58 на цифру 6 (разряд 0): 348, переносы справа "
                                         "налево 4 3."),
             qPrintable(player->sentence()));
    QTest::mouseClick(forward, Qt::LeftButton);
    // The row is named by its own value, 406, without the shift of its place. With the shift the
    // sum is 348 + 4060 = 4408, as the last step says.
    QVERIFY(player->sentence().contains("Умножаем 58 на цифру 7 (разряд 1): 406"));
    QTest::mouseClick(forward, Qt::LeftButton);
    QVERIFY(player->sentence().contains("Складываем частичные произведения по столбцам: 4408."));
}

void TestExample2::statementsFollowTheMeasurements_data()
{
    // Factors typed ("a", "b") or made at the run (digit counts), how many
    // runs, and what every run's text must and must not say.
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("runs");
    QTest::addColumn<QStringList>("must");
    QTest::addColumn<QStringList>("mustNot");
    // One-word factors: both methods run the same loop, so no speed-up is
    // claimed, however the timings fall.
    QTest::newRow("9 digits, no claim")
        << true << "123456789" << "987654321" << 5
        << QStringList{"один и тот же школьный цикл", "Время / время GMP",
}
        << QStringList{"Карацуба быстрее", "Карацуба медленнее", "Дольше, чем GMP", "раза",
                       "1 раз", "Тоома"};
    // The schoolbook cost is n·m: a million digits by ten is 51 907 word products.
    QTest::newRow("1 000 000 by 10 runs schoolbook")
        << false << "1000000" << "10" << 1
        << QStringList{"Школьный (наш)\t", "произведения школьного метода, метода Карацубы и GMP "
                                            "совпадают"}
        << QStringList{"не запускался"};
    // Karatsuba splits these (520 words): a claim, or "не различить" when a
    // loaded machine blurs the timings, but never the one-loop remark. (On
    // this machine it is about 2,3 times faster.)
    QTest::newRow("10 000 by 10 000: Karatsuba splits")
        << false << "10000" << "10000" << 1 << QStringList{"в машинных словах — 520 и 520."}
        << QStringList{"один и тот же школьный цикл"};
    // 700 000 digits each: 36 334² ≈ 1,3·10⁹ word products, above the limit.
    QTest::newRow("700 000 by 700 000 skips schoolbook")
        << false << "700000" << "700000" << 1
        << QStringList{"Школьный метод не запускался: ему нужно n·m = 36334·36334 ≈ "
                       "1,3·10^9 умножений машинных слов", "вчетверо дольше"}
        << QStringList{"слишком долго", "300 000"};
    QTest::newRow("signs of 7 by -8")
        << true << "7" << "-8" << 1
        << QStringList{"Перемножаем модули 7 и 8; знаки множителей разные, поэтому произведение "
                       "будет отрицательным."}
        << QStringList{};
}

void TestExample2::statementsFollowTheMeasurements()
{
    QFETCH(bool, typed);
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, runs);
    QFETCH(QStringList, must);
    QFETCH(QStringList, mustNot);
    child<QRadioButton>(typed ? "typedRadio" : "generatedRadio")->setChecked(true);
    QLineEdit *aEdit = child<QLineEdit>(typed ? "aEdit" : "aDigitsEdit");
    windowtest::type(aEdit, a);
    windowtest::type(child<QLineEdit>(typed ? "bEdit" : "bDigitsEdit"), b);
    for (int run = 0; run < runs; ++run) {
        QCOMPARE(runWithEnter(aEdit), ExampleWindow::Status::Done);
        const QString text = m_window->resultText();
        for (const QString &phrase : must)
            QVERIFY2(text.contains(frame::cleanCopy(phrase)),
                     qPrintable(phrase + "\n---\n" + text.left(1500)));
        for (const QString &phrase : mustNot)
            QVERIFY2(!text.contains(frame::cleanCopy(phrase)), qPrintable(phrase + "\n---\n" + text.left(1500)));
    }
}

void TestExample2::longFactorsPrintReadably_data()
{
    QTest::addColumn<int>("digits"); // of each factor
    QTest::addColumn<bool>("bands");
    QTest::newRow("12 × 12: one layout") << 12 << false;
    QTest::newRow("20 × 20") << 20 << true;
    QTest::newRow("30 × 30, the longest laid out") << int(numtheory::kColumnLayoutMaxDigits) << true;
}

// The column layout in the PDF: no text smaller than 7 pt, a layout too wide
// for that in bands, and its product line, read band after band, the
// product's digits in order.
void TestExample2::longFactorsPrintReadably()
{
    QFETCH(int, digits);
    QFETCH(bool, bands);
    const quint32 seed = quint32(qEnvironmentVariableIntValue("LAYOUT_SEED")) + quint32(digits);
    qInfo("factors of seed %u and %u (LAYOUT_SEED adds to them)", seed, seed + 1000);
    const QString a = windowtest::randomDigits(digits, seed), b = windowtest::randomDigits(digits, seed + 1000);
    windowtest::type(child<QLineEdit>("aEdit"), a);
    windowtest::type(child<QLineEdit>("bEdit"), b);
    QCOMPARE(runWithEnter(child<QLineEdit>("aEdit")), ExampleWindow::Status::Done);
    const QString product = QString::fromStdString(
        mpz_class(mpz_class(a.toStdString()) * mpz_class(b.toStdString())).get_str());
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("2.pdf");
    QCOMPARE(frame::savePdf(*m_window->document(), path), QString());
    const std::optional<QString> text = readback::pdfLayoutText(path);
    const std::optional<QList<readback::Word>> words = readback::pdfWords(path);
    if (!text || !words)
        QSKIP("no pdftotext to read the pages");

    // 7 pt in Liberation Mono makes a word's box 7.93 pt tall.
    qreal least = 1000;
    for (const readback::Word &w : *words)
        least = std::min(least, w.box.height());
    QVERIFY2(least >= 7.9, qPrintable(QString("a word %1 pt tall").arg(least)));
    QVERIFY2(QString(*text).remove(QRegularExpression("\\s")).contains(product), "the product is not whole");

    // The layout, after the paragraph that introduces it, in its bands.
    const qsizetype start = text->indexOf("к старшему.");
    QVERIFY(start > 0);
    static const QRegularExpression label("Часть \\d+ из \\d+: знаки \\d+–\\d+ из \\d+");
    const QStringList parts = text->mid(start).split(label);
    QCOMPARE(parts.size() > 1, bands);
    // The product is the last line of digits alone in each band (the
    // column sums' carries come before it; a band of the notes has none).
    static const QRegularExpression digitsOnly("^[0-9 ]*[0-9][0-9 ]*$");
    QString read;
    for (const QString &part : parts.mid(bands ? 1 : 0)) {
        QString last;
        for (const QString &line : part.split('\n'))
            if (digitsOnly.match(line).hasMatch())
                last = line;
        read += last.remove(' ');
    }
    QCOMPARE(read, product);
    QPdfWriter writer(dir.filePath("count.pdf"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    QCOMPARE(frame::pageCount(*m_window->document(), &writer), int(text->count('\f')));
}

QTEST_MAIN(TestExample2)
#include "tst_example_2.moc"
