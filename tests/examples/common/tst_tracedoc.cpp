// Tests of the trace document: its renderers against expected text for a
// small fixture, the files written from it (complete or absent), the PDF's
// text read back by pdftotext, and Russian counts through the translation.
#include "numerals.h"
#include "readback.h"
#include "tracedoc.h"
#include "tracesaving.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QPdfWriter>
#include <QPrinter>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

using frame::Cell;
using frame::TraceDoc;

namespace {

// The narrow no-break space between groups of three digits. It looks like an ordinary space in an
// editor, so expected texts spell it out by this name.
const QString kThin(QChar(0x202F));

// Two inputs, an answer with a rich form, a table whose cells need quoting in
// CSV, and a step list with a run of steps left out after the second.
TraceDoc fixture()
{
    // The angle brackets make the title need escaping in HTML, while plain text has to keep them
    // as they are.
    TraceDoc doc("Деление с остатком <тест>");
    doc.addInput("a", "17");
    doc.addInput("b", "5, 3");
    // A fixed date keeps the rendered text the same on every run. The single-digit hour and minute
    // check the padding: 9 and 5 become "09:05".
    doc.date = QDateTime(QDate(2025, 3, 7), QTime(9, 5));
    // The first form goes to plain text and CSV, the second is put into HTML as markup. A cell
    // given only one form is escaped there instead.
    doc.answer = Cell("q = 3, r = 2", "q = <b>3</b>, r = <b>2</b>");
    doc.addHeading("Таблица");
    auto &table = doc.addTable({"x", Cell("x^2", "x<sup>2</sup>")}, "Квадраты");
    table.addRow({"1,5", "он сказал \"да\""});
    table.addRow({"a\nb", Cell("2^3", "2<sup>3</sup>")});
    auto &steps = doc.addSteps({"i", "r"}, "Шаги");
    steps.addStep("Первый шаг.", {"1", "12"});
    steps.addStep("Второй шаг.", {"2", "7"});
    // The run stands for steps 3 to 7, so the next step carries i = 8. It is one line in the
    // output and does not add to stepCount().
    steps.addOmitted(5);
    steps.addStep("Последний шаг.", {"8", "2"});
    doc.addParagraph(Cell("Проверка: 5·3 + 2 = 17.", "Проверка: 5·3 + 2 = <b>17</b>."));
    return doc;
}

// A layout shaped as the column multiplication of two n-digit factors: the
// factors, n rows of n + 1 digits each shifted a place further left with a
// note at its right, a rule, the 2n-digit product; digits two characters
// apart. Each note names its row («ряд7») so that a row cut off, or a word
// split between two bands, shows in the printout's words.
QString columnShaped(int n)
{
    const int width = 2 * (2 * n + 2);
    auto digits = [](int count, int seed, int shift) {
        QString line;
        for (int j = 0; j < count; ++j)
            line += QString(" %1").arg((seed * 7 + j * 3) % 10);
        return line + QString(2 * shift, ' ');
    };
    QStringList lines;
    lines << digits(n, 1, 0).rightJustified(width) << "×" + digits(n, 2, 0).rightJustified(width - 1);
    lines << QString(2 * n + 2, QChar(0x2500)).rightJustified(width);
    for (int k = 0; k < n; ++k)
        lines << ("+" + digits(n + 1, k + 3, k)).rightJustified(width) +
                     QString("    × %1: ряд%2 переносы").arg(k % 10).arg(k + 1) + digits(n, k, 0);
    lines << QString(width, QChar(0x2500));
    lines << digits(2 * n, 5, 0).rightJustified(width);
    return lines.join('\n');
}

} // namespace

class TraceDocTest : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this before the other tests. Without the translator count() would return its
    // source text for every number, as it does for the untranslated words in countsThroughQt().
    void initTestCase() { QVERIFY(frame::installTranslator(*qApp)); }

    void counts_data();
    void counts();
    void countsThroughQt();
    void thousands();

    void html();
    void plainText();
    void csvFiles();
    void stepView();

    void saveWritesWhatRenders();
    void suffixChoosesTheWriter_data();
    void suffixChoosesTheWriter();
    void oneWriterForEverySave();
    void failedSaveLeavesNoFile();
    void pdfHoldsTitle();
    void pdfPagesKeepMarginsAndHeaders();
    void headingStaysWithWhatFollows_data();
    void headingStaysWithWhatFollows();
    void layoutStaysWhole();
    void wideLayoutPrintsReadably_data();
    void wideLayoutPrintsReadably();
    void filesHoldShortenedValuesWhole();
    void chartFiles();
};

void TraceDocTest::counts_data()
{
    QTest::addColumn<qlonglong>("n");
    QTest::addColumn<QString>("text");
    // The rows cover the Russian plural rule: a last digit of 1 takes «цифра», 2 to 4 take
    // «цифры», the rest «цифр», but 11 to 14 always take «цифр». So 21 goes with 1, while 111 goes
    // with 11.
    QTest::newRow("1") << 1LL << "1 цифра";
    QTest::newRow("2") << 2LL << "2 цифры";
    QTest::newRow("4") << 4LL << "4 цифры";
    QTest::newRow("5") << 5LL << "5 цифр";
    QTest::newRow("0") << 0LL << "0 цифр";
    QTest::newRow("11") << 11LL << "11 цифр";
    QTest::newRow("12") << 12LL << "12 цифр";
    QTest::newRow("14") << 14LL << "14 цифр";
    QTest::newRow("21") << 21LL << "21 цифра";
    QTest::newRow("22") << 22LL << "22 цифры";
    QTest::newRow("25") << 25LL << "25 цифр";
    QTest::newRow("104") << 104LL << "104 цифры";
    QTest::newRow("111") << 111LL << "111 цифр";
    QTest::newRow("1001") << 1001LL << QString("1" + kThin + "001 цифра");
    // The value does not fit an int, so it must not be narrowed on the way to the plural choice.
    // Its last two digits, 01, give «цифра»; the 12 in the next row gives «цифр».
    QTest::newRow("beyond int") << 1000000000001LL
                                << QString("1" + kThin + "000" + kThin + "000" + kThin + "000" + kThin +
                                           "001 цифра");
    QTest::newRow("beyond int, 12") << 5000000000012LL
                                    << QString("5" + kThin + "000" + kThin + "000" + kThin + "000" +
                                               kThin + "012 цифр");
    // The form follows the absolute value, and the sign is U+2212, not the ASCII hyphen.
    QTest::newRow("negative") << -2LL << QString(QChar(0x2212) + QString("2 цифры"));
}

void TraceDocTest::counts()
{
    QFETCH(qlonglong, n);
    QFETCH(QString, text);
    QCOMPARE(frame::count("%n цифр", n), text);
    // digitsText() has to agree with count() on every row, so the two cannot drift apart.
    QCOMPARE(frame::digitsText(n), text);
}

void TraceDocTest::countsThroughQt()
{
    // The installed translator serves tr() too, and a text without forms
    // comes back as written.
    QCOMPARE(QCoreApplication::translate("frame", "ещё %n строк не показаны", nullptr, 1),
             QString("ещё 1 строка не показана"));
    QCOMPARE(QCoreApplication::translate("frame", "ещё %n шагов не показаны", nullptr, 3),
             QString("ещё 3 шага не показаны"));
    QCOMPARE(frame::count("%n новых слов", 1), QString("1 новых слов"));
}

void TraceDocTest::thousands()
{
    QCOMPARE(frame::thousands(0), QString("0"));
    QCOMPARE(frame::thousands(999), QString("999"));
    QCOMPARE(frame::thousands(1000), QString("1" + kThin + "000"));
    QCOMPARE(frame::thousands(-1234567), QString(QString(QChar(0x2212)) + "1" + kThin + "234" + kThin + "567"));
    // The magnitude of LLONG_MIN is one more than LLONG_MAX, so simply negating it would overflow.
    // The expected text is typed with plain spaces and converted, which keeps it readable.
    QCOMPARE(frame::thousands(LLONG_MIN),
             QString(QChar(0x2212) + QString("9 223 372 036 854 775 808").replace(' ', kThin)));
}

void TraceDocTest::html()
{
    // A grouped number keeps its no-break thin spaces through a QTextDocument.
    const QString grouped = frame::keepDigitGroups("π(" + frame::thousands(1000000) + ") и 12");
    QCOMPARE(grouped, "π(<span style=\"white-space:pre\">" + frame::thousands(1000000) + "</span>) и 12");
    QTextDocument page;
    page.setHtml(grouped);
    QVERIFY(page.toRawText().contains(frame::thousands(1000000)));
    // A number of a million digits without groups beside a grouped one is
    // left as it is, in one pass.
    const QString digits(1'000'000, '7');
    QCOMPARE(frame::keepDigitGroups(digits + " и " + frame::thousands(1000) + " 1"),
             digits + " и <span style=\"white-space:pre\">" + frame::thousands(1000) + "</span> 1");

    const QString html = frame::toHtml(fixture());
    QVERIFY(html.startsWith("<!DOCTYPE html>"));
    QVERIFY(html.contains("<meta charset=\"utf-8\">"));
    QVERIFY(html.contains("<title>Деление с остатком &lt;тест&gt;</title>"));
    QVERIFY(html.contains("<h2>Деление с остатком &lt;тест&gt;</h2>"));
    QVERIFY(html.contains("a: <b>17</b>"));
    QVERIFY(html.contains("b: <b>5, 3</b>"));
    QVERIFY(html.contains("Дата: 7 марта 2025, 09:05"));
    QVERIFY(html.contains("q = <b>3</b>, r = <b>2</b>"));
    QVERIFY(html.contains("<th style=\"background:#eef\">x<sup>2</sup></th>"));
    QVERIFY(html.contains("он сказал &quot;да&quot;"));
    QVERIFY(html.contains("2<sup>3</sup>"));
    QVERIFY(html.contains("… ещё 5 шагов не показаны"));
    QVERIFY(html.contains("Проверка: 5·3 + 2 = <b>17</b>."));
    QVERIFY(html.trimmed().endsWith("</html>"));
    // The title block comes before the answer, the answer before the trace.
    QVERIFY(html.indexOf("Дата:") < html.indexOf("q = <b>3"));
    QVERIFY(html.indexOf("q = <b>3") < html.indexOf("Квадраты"));
    // Steps stay in order around the omitted run.
    QVERIFY(html.indexOf(">7<") < html.indexOf("ещё 5 шагов"));
    QVERIFY(html.indexOf("ещё 5 шагов") < html.indexOf(">8<"));
    // The whole page shows no step as current.
    QVERIFY(!html.contains("name=\"current\""));
}

void TraceDocTest::plainText()
{
    // The whole text is compared, so blank lines count too. Cells are joined by tabs and use their
    // plain forms, a line break inside a cell is kept (the "a\nb" row takes two lines), and the
    // steps' sentences do not appear.
    const QString expected = "Деление с остатком <тест>\n"
                             "a: 17\n"
                             "b: 5, 3\n"
                             "Дата: 7 марта 2025, 09:05\n"
                             "\n"
                             "q = 3, r = 2\n"
                             "\n"
                             "Таблица\n"
                             "Квадраты\n"
                             "x\tx^2\n"
                             "1,5\tон сказал \"да\"\n"
                             "a\nb\t2^3\n"
                             "Шаги\n"
                             "i\tr\n"
                             "1\t12\n"
                             "2\t7\n"
                             "… ещё 5 шагов не показаны\n"
                             "8\t2\n"
                             "Проверка: 5·3 + 2 = 17.\n";
    QCOMPARE(frame::toPlainText(fixture()), expected);
}

void TraceDocTest::csvFiles()
{
    const TraceDoc doc = fixture();
    const QList<const frame::Section *> tables = doc.tables();
    QCOMPARE(tables.size(), 2);
    QCOMPARE(frame::csv(*tables[0], ','), QByteArray("\xEF\xBB\xBF"
                                                 "x,x^2\r\n"
                                                 "\"1,5\",\"он сказал \"\"да\"\"\"\r\n"
                                                 "\"a\nb\",2^3\r\n"));
    // With ";" a decimal comma needs no quotes.
    QCOMPARE(frame::csv(*tables[0], ';'), QByteArray("\xEF\xBB\xBF"
                                                      "x;x^2\r\n"
                                                      "1,5;\"он сказал \"\"да\"\"\"\r\n"
                                                      "\"a\nb\";2^3\r\n"));
    // A time: its seconds as a number, the unit in the header; the page and
    // the text keep the words.
    frame::Section times;
    times.kind = frame::Section::Kind::Table;
    times.header = {"Метод", "Время"};
    frame::Cell fast("3,2 мс (3,1 – 3,4 мс)");
    fast.seconds = 0.0032;
    frame::Cell slow("1,25 с");
    slow.seconds = 1.25;
    times.addRow({"наш", fast});
    times.addRow({"GMP", slow});
    times.addRow({"вычитание", "сдалось"});
    QCOMPARE(frame::csv(times, ';'), QByteArray("\xEF\xBB\xBF"
                                                "Метод;Время, с\r\n"
                                                "наш;0,0032\r\n"
                                                "GMP;1,25\r\n"
                                                "вычитание;сдалось\r\n"));
    QCOMPARE(frame::csv(times, ','), QByteArray("\xEF\xBB\xBF"
                                                "Метод,\"Время, с\"\r\n"
                                                "наш,0.0032\r\n"
                                                "GMP,1.25\r\n"
                                                "вычитание,сдалось\r\n"));
    QCOMPARE(frame::csvSeparator(QLocale(QLocale::Russian, QLocale::Russia)), QChar(';'));
    QCOMPARE(frame::csvSeparator(QLocale(QLocale::German, QLocale::Germany)), QChar(';'));
    QCOMPARE(frame::csvSeparator(QLocale(QLocale::English, QLocale::UnitedStates)), QChar(','));
    QCOMPARE(frame::csv(*tables[1], ','), QByteArray("\xEF\xBB\xBF"
                                                 "i,r\r\n"
                                                 "1,12\r\n"
                                                 "2,7\r\n"
                                                 "… ещё 5 шагов не показаны\r\n"
                                                 "8,2\r\n"));
}

void TraceDocTest::stepView()
{
    const TraceDoc doc = fixture();
    // Three, not eight: the omitted run is not counted. step() counts from zero, so step(2) is the
    // last one.
    QCOMPARE(doc.stepCount(), 3);
    QCOMPARE(doc.step(2).says, QString("Последний шаг."));
    // Two steps shown, the second current: the third and the omitted run hidden.
    const QString two = frame::bodyHtml(doc, {2, 0, true});
    // 12 is the remainder in the first step's row, so this shows that the list starts from the
    // beginning. The 8 sought below belongs to the third step.
    QVERIFY(two.contains(">12<"));
    QVERIFY(two.contains("bgcolor=\"#fff0b3\"><td align=\"right\"><a name=\"current\">2</a></td>"));
    QVERIFY(!two.contains("ещё 5 шагов"));
    QVERIFY(!two.contains(">8<"));
    // From the second on: the first is summed up in one line.
    const QString late = frame::bodyHtml(doc, {3, 1, false});
    // The second number, 1, is how many steps to leave out at the front. The summary line uses the
    // singular form for it, and the first row's 12 is gone.
    QVERIFY(late.contains("… 1 более ранний шаг не показан"));
    QVERIFY(!late.contains(">12<"));
    QVERIFY(late.contains("ещё 5 шагов") && late.contains(">8<"));
    // No step: the step list is gone, the other sections stay.
    const QString none = frame::bodyHtml(doc, {0, 0, true});
    QVERIFY(!none.contains("Шаги"));
    QVERIFY(none.contains("Квадраты") && none.contains("Проверка"));
}

void TraceDocTest::saveWritesWhatRenders()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TraceDoc doc = fixture();
    // The save functions return an empty string on success and a message otherwise, so each
    // comparison with QString() also prints the reason when it fails.
    QCOMPARE(frame::saveHtml(doc, dir.filePath("r.html")), QString());
    QCOMPARE(readback::bytes(dir.filePath("r.html")), frame::toHtml(doc).toUtf8());
    QCOMPARE(frame::saveText(doc, dir.filePath("r.txt")), QString());
    QCOMPARE(readback::bytes(dir.filePath("r.txt")), frame::toPlainText(doc).toUtf8());
    QCOMPARE(frame::saveCsv(doc, 1, dir.filePath("r.csv")), QString());
    QCOMPARE(readback::bytes(dir.filePath("r.csv")), frame::csv(*doc.tables()[1]));
    // The index counts from zero but the message counts from one: index 2 is reported as table №3.
    // Nothing is created for it.
    const QString missing = frame::saveCsv(doc, 2, dir.filePath("none.csv"));
    QVERIFY2(missing.contains("нет таблицы №3"), qPrintable(missing));
    QVERIFY(!QFile::exists(dir.filePath("none.csv")));
}

void TraceDocTest::suffixChoosesTheWriter_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("selected"); // the suffix of the filter
    QTest::addColumn<bool>("chart");
    QTest::addColumn<QString>("path");
    QTest::newRow("typed suffix wins") << "t.txt" << "html" << false << "t.txt";
    QTest::newRow("letter case ignored") << "t.CSV" << "pdf" << false << "t.CSV";
    QTest::newRow("no suffix") << "t" << "pdf" << false << "t.pdf";
    QTest::newRow("unknown suffix") << "t.v2" << "csv" << false << "t.v2.csv";
    QTest::newRow("a chart suffix without a chart") << "t.png" << "html" << false << "t.png.html";
    QTest::newRow("a chart suffix with one") << "t.png" << "html" << true << "t.png";
    QTest::newRow("a dot in the folder") << "/a.b/t" << "txt" << false << "/a.b/t.txt";
}

void TraceDocTest::suffixChoosesTheWriter()
{
    QFETCH(QString, typed);
    QFETCH(QString, selected);
    QFETCH(bool, chart);
    QFETCH(QString, path);
    QCOMPARE(frame::chosenPath(typed, {selected, {}}, chart), path);
}

void TraceDocTest::oneWriterForEverySave()
{
    // The one writer goes by the suffix too.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TraceDoc doc = fixture();
    QCOMPARE(frame::saveAs(doc, dir.filePath("r.TXT")), QString());
    QCOMPARE(readback::bytes(dir.filePath("r.TXT")), frame::toPlainText(doc).toUtf8());
    QCOMPARE(frame::saveAs(doc, dir.filePath("r-2.csv")), QString());
    QCOMPARE(readback::bytes(dir.filePath("r-2.csv")), frame::csv(*doc.tables()[1]));
    QCOMPARE(frame::saveAs(doc, dir.filePath("s.csv"), nullptr, 1), QString());
    QCOMPARE(readback::bytes(dir.filePath("s.csv")), frame::csv(*doc.tables()[1]));
    const QString unknown = frame::saveAs(doc, dir.filePath("r.doc"));
    QVERIFY2(unknown.contains("не сохранён") && unknown.contains(".pdf"), qPrintable(unknown));
    QVERIFY(!QFile::exists(dir.filePath("r.doc")));

    // The dialog offers every format, and CSV says its separator.
    QStringList offered;
    for (const frame::SaveFormat &f : frame::saveFormats(doc, false))
        offered << f.suffix;
    QCOMPARE(offered, (QStringList{"html", "txt", "pdf", "csv", "csv"}));
    QVERIFY(frame::saveFormats(doc, false)[3].filter.contains(QStringLiteral("через «%1»").arg(frame::csvSeparator())));
    QCOMPARE(frame::saveFormats(doc, false)[4].table, 1);
}

void TraceDocTest::failedSaveLeavesNoFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TraceDoc doc = fixture();

    // A folder that does not exist.
    const QString nowhere = dir.filePath("нет/r.html");
    const QString message = frame::saveHtml(doc, nowhere);
    QVERIFY2(message.startsWith("Файл «" + QDir::toNativeSeparators(nowhere) + "» не сохранён: "),
             qPrintable(message));
    // The reason is in Russian, whatever the system's language.
    const auto russianReason = [](const QString &m) {
        const QString reason = m.mid(m.indexOf("» не сохранён: "));
        return !reason.contains(QRegularExpression("[A-Za-z]")) && reason.endsWith('.');
    };
    QVERIFY2(russianReason(message), qPrintable(message));

    // A target that is a folder: the rename fails and the written bytes go.
    QVERIFY(QDir(dir.path()).mkdir("r.html"));
    QVERIFY(!frame::saveHtml(doc, dir.filePath("r.html")).isEmpty());
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries), QStringList{"r.html"});

#ifdef Q_OS_UNIX
    // A write that stops half-way (the file size limit, which binds root too):
    // the old file stays as it was and no partial file is left beside it.
    QVERIFY(frame::writeFile(dir.filePath("old.txt"), "old") == QString());
    TraceDoc big = fixture();
    auto &table = big.addTable({"n"});
    for (int i = 0; i < 20000; ++i)
        table.addRow({QString::number(i)});
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString full = frame::saveText(big, dir.filePath("old.txt"));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    QVERIFY2(full.contains("old.txt") && full.contains("на диске нет места"), qPrintable(full));
    QVERIFY2(russianReason(full), qPrintable(full));
    QCOMPARE(readback::bytes(dir.filePath("old.txt")), QByteArray("old"));
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             (QStringList{"old.txt", "r.html"}));
#endif
}

void TraceDocTest::pdfHoldsTitle()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const TraceDoc doc = fixture();
    const QString path = dir.filePath("r.pdf");
    QCOMPARE(frame::savePdf(doc, path), QString());
    QVERIFY(readback::bytes(path).startsWith("%PDF-"));
    // pdfText() may give nothing, and then the text checks are skipped; the "%PDF-" header above
    // is checked in either case.
    if (const std::optional<QString> text = readback::pdfText(path)) {
        QVERIFY2(text->contains("Деление с остатком <тест>"), qPrintable(*text));
        QVERIFY(text->contains("Дата: 7 марта 2025, 09:05"));
        QVERIFY(text->contains("Проверка"));
    }

    // The print dialog's «в файл PDF» goes through the same atomic writer.
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath("printed.pdf"));
    QCOMPARE(frame::printTo(doc, &printer), QString());
    const std::optional<QString> printed = readback::pdfText(dir.filePath("printed.pdf"));
    QVERIFY(!printed || printed->contains("Деление с остатком"));
    // The same printer is used again with only its file name changed, so the missing folder is the
    // one thing that can make the difference.
    printer.setOutputFileName(dir.filePath("нет/printed.pdf"));
    QVERIFY(frame::printTo(doc, &printer).contains("не сохранён"));
}

void TraceDocTest::pdfPagesKeepMarginsAndHeaders()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    TraceDoc doc("Длинная таблица");
    doc.addParagraph(QString("слово ").repeated(400));
    auto &table = doc.addTable({"номер", "квадрат"});
    for (int i = 1; i <= 150; ++i)
        table.addRow({QString::number(i), QString::number(i * i)});
    const QString path = dir.filePath("long.pdf");
    QCOMPARE(frame::savePdf(doc, path), QString());
    const std::optional<QImage> first = readback::pdfPage(path, 1);
    if (!first)
        QSKIP("no pdftoppm to draw the pages");
    QVERIFY(!first->isNull());
    // A4 at 72 dpi: 595 × 842 points; 15 mm is 42.5 points. The text starts
    // at the left margin and the full-width paragraph ends near the right one.
    int left = first->width(), right = 0;
    for (int y = 0; y < first->height(); ++y)
        for (int x = 0; x < first->width(); ++x)
            if (qGray(first->pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    const double mm = 25.4 / 72;
    QVERIFY2(std::abs(left * mm - 15) < 2, qPrintable(QString::number(left * mm) + " mm on the left"));
    QVERIFY2(std::abs((first->width() - 1 - right) * mm - 15) < 6,
             qPrintable(QString::number((first->width() - 1 - right) * mm) + " mm on the right"));
    // The table runs onto a second page, and its header row with it.
    const std::optional<QString> second = readback::pdfText(path, 2, 2);
    QVERIFY(second && !second->isEmpty());
    QVERIFY2(second->simplified().startsWith("номер квадрат"), qPrintable(second->left(200)));
}

void TraceDocTest::headingStaysWithWhatFollows_data()
{
    QTest::addColumn<bool>("table");
    QTest::newRow("heading over a paragraph") << false;
    QTest::newRow("heading over a table") << true;
}

// Lines of filler push the heading down a line at a time across the foot of
// the first page: wherever it lands, no page ends with it.
void TraceDocTest::headingStaysWithWhatFollows()
{
    QFETCH(bool, table);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    int moved = 0;
    for (int lines = 30; lines <= 60; ++lines) {
        TraceDoc doc("Заголовок у края страницы");
        for (int i = 1; i <= lines; ++i)
            doc.addParagraph("строка " + QString::number(i));
        doc.addHeading("Функция Эйлера");
        if (table) {
            auto &t = doc.addTable({"k", "φ(k)"});
            for (int k = 1; k <= 20; ++k)
                t.addRow({QString::number(k), QString::number(k + 100)});
        } else {
            doc.addParagraph("Первая строка после заголовка.");
        }
        const QString path = dir.filePath(QString("h%1.pdf").arg(lines));
        QCOMPARE(frame::savePdf(doc, path), QString());
        const std::optional<QString> first = readback::pdfText(path, 1, 1);
        if (!first)
            QSKIP("no pdftotext to read the pages");
        const QString page = first->trimmed();
        QVERIFY2(!page.endsWith("Функция Эйлера"), qPrintable(QString::number(lines) + " lines"));
        if (!page.contains("Функция Эйлера"))
            ++moved;
    }
    // The sweep did reach the page's foot.
    QVERIFY(moved > 0);
}

// A layout kept as laid out (a column multiplication) is neither cut at the
// page's right edge nor split over two pages where it fits on one.
void TraceDocTest::layoutStaysWhole()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QStringList lines;
    for (int i = 1; i <= 12; ++i)
        lines << QString("0 ").repeated(90 + i) + QString("ряд%1").arg(i);
    int split = 0;
    for (int before = 30; before <= 60; before += 2) {
        TraceDoc doc("Запись столбиком");
        for (int i = 1; i <= before; ++i)
            doc.addParagraph("строка " + QString::number(i));
        doc.addPreformatted(lines.join('\n'));
        const QString path = dir.filePath(QString("c%1.pdf").arg(before));
        QCOMPARE(frame::savePdf(doc, path), QString());
        const std::optional<QString> first = readback::pdfText(path, 1, 1);
        const std::optional<QString> all = readback::pdfText(path);
        if (!first || !all)
            QSKIP("no pdftotext to read the pages");
        int onFirst = 0;
        for (int i = 1; i <= 12; ++i) {
            const QString row = QString("ряд%1").arg(i);
            QVERIFY2(all->contains(row), qPrintable(row + " cut off"));
            onFirst += first->contains(row);
        }
        QVERIFY2(onFirst == 0 || onFirst == 12, qPrintable(QString::number(before) + " lines before"));
        split += onFirst == 0;
    }
    // The sweep did reach the page's foot.
    QVERIFY(split > 0);
}

void TraceDocTest::wideLayoutPrintsReadably_data()
{
    QTest::addColumn<int>("digits"); // of each factor
    QTest::addColumn<bool>("bands");
    QTest::newRow("12 × 12: one layout") << 12 << false;
    QTest::newRow("40 × 40") << 40 << true;
    QTest::newRow("100 × 100") << 100 << true;
    QTest::newRow("300 × 300") << 300 << true;
}

// A layout too wide for the page prints no smaller than 7 pt: where it would
// have to, in bands of columns one under another, each headed by the
// characters it holds; the bands cover every line from its first character
// to its last, and no word is split between two of them.
void TraceDocTest::wideLayoutPrintsReadably()
{
    QFETCH(int, digits);
    QFETCH(bool, bands);
    TraceDoc doc("Умножение столбиком");
    doc.addParagraph("Вся запись:");
    const QString layout = columnShaped(digits);
    doc.addPreformatted(layout);
    doc.addParagraph("Конец записи.");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("layout.pdf");
    QCOMPARE(frame::savePdf(doc, path), QString());
    const std::optional<QString> text = readback::pdfText(path);
    const std::optional<QList<readback::Word>> words = readback::pdfWords(path);
    if (!text || !words)
        QSKIP("no pdftotext to read the pages");
    QVERIFY(!words->isEmpty());

    // 7 pt in Liberation Mono makes a box 7.93 pt tall; the page's own
    // text is larger.
    qreal least = 1000;
    QSet<QString> seen;
    for (const readback::Word &w : *words) {
        least = std::min(least, w.box.height());
        seen << w.text;
    }
    QVERIFY2(least >= 7.9, qPrintable(QString("a word %1 pt tall").arg(least)));
    for (int k = 1; k <= digits; ++k)
        QVERIFY2(seen.contains(QString("ряд%1").arg(k)), qPrintable(QString("ряд%1 is not a word").arg(k)));
    QVERIFY(text->contains("Конец записи."));

    qsizetype longest = 0;
    const QStringList lines = layout.split('\n');
    for (const QString &line : lines)
        longest = std::max(longest, line.size());
    static const QRegularExpression label("Часть (\\d+) из (\\d+): знаки (\\d+)–(\\d+) из (\\d+)");
    QList<QRegularExpressionMatch> labels;
    for (auto it = label.globalMatch(*text); it.hasNext();)
        labels << it.next();
    const int pages = int(text->count('\f'));
    QPdfWriter writer(dir.filePath("count.pdf"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
    QCOMPARE(frame::pageCount(doc, &writer), pages);
    if (!bands) {
        QVERIFY2(labels.isEmpty(), qPrintable(labels.value(0).captured()));
        QCOMPARE(pages, 1);
        return;
    }
    QVERIFY(text->contains("Запись шире страницы"));
    QVERIFY(labels.size() >= 2);
    // 180 mm of text width hold 121 characters of 7 pt (0.6 em each).
    QVERIFY2(labels.size() >= (longest + 120) / 121, qPrintable(QString::number(labels.size())));
    qsizetype next = 1;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        const QRegularExpressionMatch &m = labels[i];
        QCOMPARE(m.captured(1).toLongLong(), i + 1);
        QCOMPARE(m.captured(2).toLongLong(), labels.size());
        QCOMPARE(m.captured(3).toLongLong(), next);
        QCOMPARE(m.captured(5).toLongLong(), longest);
        const qsizetype last = m.captured(4).toLongLong();
        QVERIFY2(last >= next && last - next < 121, qPrintable(m.captured()));
        next = last + 1;
    }
    QCOMPARE(next, longest + 1);
    // The bands take the pages their lines fill (a 7 pt line is 7.93 pt
    // apart, the page 267 mm high), and at most one more each for a band
    // that starts on a new page.
    const double filled = labels.size() * (lines.size() + 3) * 7.93 / (267 / 25.4 * 72);
    QVERIFY2(pages <= std::ceil(filled) + labels.size() + 1,
             qPrintable(QString("%1 pages for %2 bands").arg(pages).arg(labels.size())));
}

void TraceDocTest::filesHoldShortenedValuesWhole()
{
    QString digits;
    for (int i = 0; i < 3000; ++i)
        digits += QChar('0' + (i * 7 + i / 10) % 10);
    TraceDoc doc("Длинное число");
    auto &table = doc.addTable({"k", "F(k)"});
    frame::Cell value(digits, digits.left(10) + "…");
    value.shortened = true;
    table.addRow({"1", value});
    // A heading and a paragraph with the number in a sentence: the same.
    frame::Cell sentence("F(k) = " + digits + ".", "<i>F</i>(<i>k</i>) = " + digits.left(10) + "….");
    sentence.shortened = true;
    doc.addHeading(sentence);
    doc.addParagraph(sentence);
    QVERIFY(!frame::bodyHtml(doc).contains(digits));
    QCOMPARE(frame::bodyHtml(doc).count("<i>F</i>(<i>k</i>) = " + digits.left(10) + "…"), 2);
    QCOMPARE(frame::toHtml(doc).count(digits), 3);
    QCOMPARE(frame::toPlainText(doc).count(digits), 3);
    QVERIFY(frame::csv(doc.sections.first(), ';').contains(digits.toLatin1()));

    // In the PDF the number wraps inside the page's margins, every digit kept.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("long.pdf");
    QCOMPARE(frame::savePdf(doc, path), QString());
    const std::optional<QString> text = readback::pdfText(path);
    if (!text)
        return;
    QVERIFY(QString(*text).remove(QRegularExpression("\\s")).contains(digits));
    const std::optional<QImage> page = readback::pdfPage(path, 1);
    if (!page)
        QSKIP("no pdftoppm to draw the pages");
    int right = 0;
    for (int y = 0; y < page->height(); ++y)
        for (int x = 0; x < page->width(); ++x)
            if (qGray(page->pixel(x, y)) < 128)
                right = std::max(right, x);
    QVERIFY2((page->width() - 1 - right) * 25.4 / 72 > 13,
             qPrintable(QString::number((page->width() - 1 - right) * 25.4 / 72) + " mm on the right"));
}

void TraceDocTest::chartFiles()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QLabel chart("График");
    chart.setStyleSheet("background: white; color: black");
    chart.resize(200, 100);
    QCOMPARE(frame::savePng(&chart, dir.filePath("c.png")), QString());
    const QImage image(dir.filePath("c.png"));
    QCOMPARE(image.size(), QSize(200, 100) * chart.devicePixelRatioF());
    QCOMPARE(image.pixelColor(1, 1), QColor(Qt::white));
    QVERIFY(!frame::savePng(&chart, dir.filePath("нет/c.png")).isEmpty());
    // Saved by name beside a document with a figure, the PNG is the figure
    // drawn at its page size and twice its resolution, not the widget's shape.
    TraceDoc doc("Рисунок");
    doc.addFigure(frame::Figure{[](QPainter &painter, const QRectF &rect) { painter.fillRect(rect, Qt::red); },
                                {640, 400}},
                  "Красный");
    QCOMPARE(frame::saveAs(doc, dir.filePath("f.png"), &chart), QString());
    const QImage figure(dir.filePath("f.png"));
    QCOMPARE(figure.size(), QSize(1280, 800));
    QCOMPARE(figure.pixelColor(640, 400), QColor(Qt::red));
    if (!frame::savesSvg) {
        QVERIFY(!frame::saveSvg(&chart, dir.filePath("c.svg"), "t").isEmpty());
        QVERIFY(!QFile::exists(dir.filePath("c.svg")));
        QSKIP("built without Qt Svg (DORVENAL_SVG=OFF)");
    }
    QCOMPARE(frame::saveSvg(&chart, dir.filePath("c.svg"), "Время & размер"), QString());
    const QByteArray svg = readback::bytes(dir.filePath("c.svg"));
    QVERIFY(svg.contains("<svg"));
    QVERIFY(svg.contains("<title>Время &amp; размер</title>"));
    QVERIFY(svg.contains("viewBox=\"0 0 200 100\""));
}

QTEST_MAIN(TraceDocTest)
#include "tst_tracedoc.moc"
