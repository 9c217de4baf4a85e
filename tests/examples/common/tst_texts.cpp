// No text of the examples states a time as a fact: every string of a form
// (.ui) and every string literal of the sources is scanned for a number with
// a unit of time. A time the program computes goes in through a placeholder
// («%1 с»), which the scan allows; a time measured on some computer and
// written into a text is what it finds.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// The string literals of C++ source text, comments left out.
QStringList literals(const QString &source)
{
    QStringList out;
    enum { Code, Line, Block, String, Char } state = Code;
    QString current;
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        const QChar next = i + 1 < source.size() ? source[i + 1] : QChar();
        switch (state) {
        case Code:
            if (c == '/' && next == '/')
                state = Line;
            else if (c == '/' && next == '*')
                state = Block;
            else if (c == '"')
                state = String, current.clear();
            else if (c == '\'' && !(i > 0 && source[i - 1].isLetterOrNumber()))
                state = Char; // not a digit separator such as 1'000
            break;
        case Line:
            if (c == '\n')
                state = Code;
            break;
        case Block:
            if (c == '*' && next == '/')
                state = Code, ++i;
            break;
        case String:
            if (c == '\\')
                current += c, current += next, ++i;
            else if (c == '"')
                state = Code, out << current;
            else
                current += c;
            break;
        case Char:
            if (c == '\\')
                ++i;
            else if (c == '\'')
                state = Code;
            break;
        }
    }
    return out;
}

// The texts of a form: what its <string> elements hold.
QStringList formStrings(const QString &ui)
{
    QStringList out;
    static const QRegularExpression string(QStringLiteral("<string[^>]*>([^<]*)</string>"));
    for (const QRegularExpressionMatch &m : string.globalMatch(ui))
        out << m.captured(1);
    return out;
}

// A written number (not a placeholder's) followed by a unit of time.
const QRegularExpression &timeWithUnit()
{
    static const QRegularExpression re(QStringLiteral(
        "(?<![%\\d])\\d[\\d ,.]*(?:[–-]\\d[\\d ,.]*)?\\s*"
        "(?:секунд[аы]?|минут[аы]?|час(?:а|ов)?|с|мс|мкс|нс|мин|ч|seconds?|ms|s)(?![\\p{L}\\d])"
        // A time told without a figure is a measurement too.
        "|(?:несколько|нескольких|пару|пары)\\s+(?:секунд|минут|часов)"));
    return re;
}

} // namespace

class TestTexts : public QObject
{
    Q_OBJECT

private slots:
    void scannerFindsTimes_data();
    void scannerFindsTimes();
    void noMeasuredTimeInExamples();
};

void TestTexts::scannerFindsTimes_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("found");
    QTest::newRow("seconds") << "f(\"около 1,6 с.\");" << true;
    QTest::newRow("range") << "f(\"за 12–34 с\");" << true;
    QTest::newRow("minutes") << "f(\"около 3 мин\")" << true;
    QTest::newRow("micro") << "f(\"менее 1 мкс\")" << true;
    QTest::newRow("placeholder") << "f(\"короче %3 с\")" << false;
    QTest::newRow("preposition") << "f(\"с шагом %1\")" << false;
    QTest::newRow("word") << "f(\"10 сегментов\")" << false;
    QTest::newRow("comment") << "// около 0,3 с\nf(\"x\");" << false;
    QTest::newRow("block comment") << "/* 5 с */ f(\"x\");" << false;
    QTest::newRow("separator") << "int n = 1'000; f(\"5 с\");" << true;
    QTest::newRow("words") << "f(\"уже 20–30 секунд\")" << true;
    QTest::newRow("no figure") << "f(\"занимает несколько секунд\")" << true;
    QTest::newRow("a count") << "f(\"5 часовых поясов\")" << false;
}

void TestTexts::scannerFindsTimes()
{
    QFETCH(QString, source);
    QFETCH(bool, found);
    bool any = false;
    for (const QString &text : literals(source))
        any = any || timeWithUnit().match(text).hasMatch();
    QCOMPARE(any, found);
}

void TestTexts::noMeasuredTimeInExamples()
{
    QStringList found;
    int files = 0;
    QDirIterator it(QStringLiteral(SOURCE_DIR "/examples"), {"*.ui", "*.cpp", "*.h"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        ++files;
        const QStringList strings = path.endsWith(".ui") ? formStrings(text) : literals(text);
        for (const QString &s : strings)
            if (const QRegularExpressionMatch m = timeWithUnit().match(s); m.hasMatch())
                found << path.mid(qsizetype(sizeof(SOURCE_DIR))) + ": «" + m.captured(0) + "» in «" +
                             s.left(120) + "»";
    }
    QVERIFY(files > 50);
    QVERIFY2(found.isEmpty(), qPrintable(found.join('\n')));
}

QTEST_MAIN(TestTexts)
#include "tst_texts.moc"
