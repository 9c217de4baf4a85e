// The CSV a student saves under a Russian locale (CTest runs this test with
// LC_ALL=ru_RU.UTF-8, which tools/dev generates), read as a Russian
// spreadsheet reads it: values through «;», a UTF-8 byte order mark, times
// with the decimal comma, every record as long as the header. Python's csv
// module reads the same file as a second, independent reader.
#include "dialogtest.h"
#include "multiplywindow.h"
#include "readback.h"
#include "tracesaving.h"
#include "windowtest.h"

#include <QApplication>
#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <clocale>
#include <memory>

using frame::ExampleWindow;

class TestCsvRussian : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void savedTableOpensInARussianSpreadsheet();
};

void TestCsvRussian::initTestCase()
{
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // The C library takes the locale only where it was generated; Qt reads
    // the variable's name either way, and switches to C.UTF-8 without it.
    const bool generated = std::setlocale(LC_ALL, "ru_RU.UTF-8") != nullptr;
    if (!generated) {
        const char *why = "the locale ru_RU.UTF-8 is not generated on this machine "
                          "(tools/dev test generates it: the package locales and locale-gen)";
        if (qEnvironmentVariableIsSet("CI"))
            QFAIL(why);
        QSKIP(why);
    }
    QCOMPARE(qEnvironmentVariable("LC_ALL"), QString("ru_RU.UTF-8"));
    QCOMPARE(QLocale::system().name(), QString("ru_RU"));
    QCOMPARE(QLocale::system().decimalPoint(), QString(","));
}

// Example 2's table of times, saved with Ctrl+S through the file dialog.
void TestCsvRussian::savedTableOpensInARussianSpreadsheet()
{
    std::unique_ptr<ExampleWindow> window(windowtest::open(example2::makeWindow(nullptr)));
    QVERIFY(window);
    QCOMPARE(windowtest::pressEnter(*window, windowtest::child<QLineEdit>(window.get(), "aEdit"), 120000),
             ExampleWindow::Status::Done);
    const frame::TraceDoc *doc = window->document();
    QVERIFY(doc);
    qsizetype times = -1;
    for (qsizetype i = 0; i < doc->tables().size(); ++i)
        if (doc->tables()[i]->header.value(1).text == "Время")
            times = i;
    QVERIFY(times >= 0);
    QString filter;
    for (const frame::SaveFormat &format : frame::saveFormats(*doc, false))
        if (format.table == times)
            filter = format.filter;
    QVERIFY2(filter.contains("значения через «;»"), qPrintable(filter));

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        dialogtest::ModalAnswers answers(
            {[&](QWidget *top) { dialogtest::answerFileDialog(top, "csv", dir.filePath("times"), filter); }});
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(answers.left(), 0);
    }
    QVERIFY2(window->errorText().isEmpty(), qPrintable(window->errorText()));
    const QString path = dir.filePath("times.csv");
    const QByteArray bytes = readback::bytes(path);
    QVERIFY2(bytes.startsWith("\xEF\xBB\xBF"), "no UTF-8 byte order mark");
    QVERIFY(bytes.endsWith("\r\n"));

    const QList<QStringList> records = dialogtest::readCsv(QString::fromUtf8(bytes.mid(3)), ';');
    QVERIFY(records.size() >= 4); // the header and the three methods
    const QStringList header = records.first();
    QCOMPARE(header, (QStringList{"Метод", "Время, с", "Время / время GMP", "Совпадает с GMP"}));
    int measured = 0;
    for (const QStringList &record : records) {
        QVERIFY2(record.size() == header.size(), qPrintable(record.join(" | ")));
        if (record == header || record[1] == "не запускался")
            continue;
        // Seconds, as a Russian spreadsheet takes a number: "1,23457e-07".
        const QString seconds = record[1];
        QVERIFY2(!seconds.contains('.'), qPrintable(seconds));
        bool number = false;
        const double value = QLocale(QLocale::Russian).toDouble(QString(seconds).replace('e', 'E'), &number);
        QVERIFY2(number && value > 0, qPrintable(seconds));
        ++measured;
    }
    QCOMPARE(measured, 3);

#ifndef Q_OS_WIN
    // Python's csv module, told the separator, finds the same records.
    const QString python = QStandardPaths::findExecutable("python3");
    if (python.isEmpty())
        QFAIL("python3 is missing (tools/dev packages python3)");
    QProcess p;
    p.start(python, {"-c", "import csv, sys\n"
                           "with open(sys.argv[1], encoding='utf-8-sig', newline='') as f:\n"
                           "    for row in csv.reader(f, delimiter=';'):\n"
                           "        print('\\x1f'.join(row))\n",
                     path});
    QVERIFY(p.waitForFinished(60000));
    QVERIFY2(p.exitCode() == 0, p.readAllStandardError().constData());
    QStringList lines = QString::fromUtf8(p.readAllStandardOutput()).split('\n');
    if (lines.last().isEmpty())
        lines.removeLast();
    QCOMPARE(lines.size(), records.size());
    for (qsizetype i = 0; i < lines.size(); ++i)
        QCOMPARE(lines[i].split(QChar(0x1f)), records[i]);
#endif
}

QTEST_MAIN(TestCsvRussian)
#include "tst_csvrussian.moc"
