// The chooser's completion rule, without any window: a table of cases, then
// the rule's predicate over every prefix of every caption.
#include "catalogue.h"
#include "completion.h"

#include <QTest>

#include <optional>

namespace {

QString describe(const std::optional<completion::Result> &r)
{
    if (!r)
        return "none";
    return QString("\"%1\" sel %2 index %3 raise %4")
        .arg(r->text)
        .arg(r->selectionStart)
        .arg(r->index)
        .arg(r->raiseChange);
}

} // namespace

class TestCompletion : public QObject
{
    Q_OBJECT

private slots:
    void rule_data();
    void rule();
    void predicateOnEveryPrefix();
    void outOfRangeSelectionIsClipped();
};

void TestCompletion::rule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("currentIndex");
    // Expected: found = false means no completion (an ordinary edit).
    QTest::addColumn<bool>("found");
    QTest::addColumn<QString>("newText");
    QTest::addColumn<int>("newSelectionStart");
    QTest::addColumn<int>("newIndex");
    QTest::addColumn<bool>("raise");

    // "Р" starts "Разложение…", "Решето…" and "Простые…"? no: only the first two; the
    // first in list order wins.
    QTest::newRow("shared prefix, first in list order")
        << "" << 0 << 0 << "Р" << -1 << true << "Разложение на частное и остаток 4" << 1 << 3
        << true;
    QTest::newRow("shared prefix narrowed to a later caption")
        << "Разложение на частное и остаток 4" << 1 << 32 << "е" << 3 << true
        << "Решето Эратосфена 7" << 2 << 6 << true;
    QTest::newRow("Cyrillic lower case keeps the user's case")
        << "" << 0 << 0 << "р" << -1 << true << "разложение на частное и остаток 4" << 1 << 3
        << true;
    QTest::newRow("mixed case along a caption")
        << "реШ" << 3 << 0 << "Е" << -1 << true << "реШЕто Эратосфена 7" << 4 << 6 << true;
    QTest::newRow("typing on along the selected caption raises nothing")
        << "Решето Эратосфена 7" << 3 << 16 << "е" << 6 << true << "Решето Эратосфена 7" << 4 << 6
        << false;
    QTest::newRow("last character completes the whole caption")
        << "Решето Эратосфена 7" << 18 << 1 << "7" << 6 << true << "Решето Эратосфена 7" << 19 << 6
        << false;
    QTest::newRow("НОД: Сравнение before Системы")
        << "" << 0 << 0 << "С" << -1 << true
        << "Сравнение быстродействия алгоритмов нахождения НОД 3" << 1 << 2 << true;
    QTest::newRow("С then и goes to Системы")
        << "Сравнение быстродействия алгоритмов нахождения НОД 3" << 1 << 51 << "и" << 2 << true
        << "Системы счисления 10" << 2 << 9 << true;
    QTest::newRow("Н: Нахождение, through the space and digits")
        << "Нахождение НОД по каноническому разложению" << 42 << 0 << " " << -1 << true
        << "Нахождение НОД по каноническому разложению 8" << 43 << 7 << true;
    QTest::newRow("Ё and е are different letters")
        << "" << 0 << 0 << "Ё" << -1 << false << QString() << 0 << 0 << false;
    QTest::newRow("a character that matches nothing")
        << "Решето Эратосфена 7" << 6 << 13 << "x" << 6 << false << QString() << 0 << 0 << false;
    QTest::newRow("a digit alone matches nothing")
        << "" << 0 << 0 << "7" << -1 << false << QString() << 0 << 0 << false;
    QTest::newRow("Latin look-alike is not Cyrillic")
        << "" << 0 << 0 << "P" << -1 << false << QString() << 0 << 0 << false;
    // Without a selection the whole text is the prefix, wherever the cursor is.
    QTest::newRow("no selection: whole text plus character") << "Реш" << 1 << 0 << "е" << -1 << true
                                                             << "Реше"
                                                                "то Эратосфена 7"
                                                             << 4 << 6 << true;
    QTest::newRow("no selection, whole text plus character matches nothing")
        << "Ре" << 1 << 0 << "р" << -1 << false << QString() << 0 << 0 << false;
    // With a selection in the middle the text after it is dropped.
    QTest::newRow("selection in the middle")
        << "Пxxx" << 1 << 2 << "р" << -1 << true << "Простые множители 6" << 2 << 5 << true;
    // Backspace inside a completion is an ordinary edit (it deletes the
    // selected rest); typing on afterwards completes again and, with no caption
    // selected any more, raises.
    QTest::newRow("Backspace inside a completion")
        << "Решето Эратосфена 7" << 4 << 15 << "\b" << 6 << false << QString() << 0 << 0 << false;
    QTest::newRow("typing on after Backspace") << "Реше" << 4 << 0 << "т" << -1 << true
                                               << "Решет"
                                                  "о Эратосфена 7"
                                               << 5 << 6 << true;
    QTest::newRow("Escape is no character")
        << "" << 0 << 0 << "\x1b" << -1 << false << QString() << 0 << 0 << false;
    QTest::newRow("past the end of every caption")
        << "Системы счисления 10" << 20 << 0 << "0" << 9 << false << QString() << 0 << 0 << false;
    QTest::newRow("caption 10 found while caption 1 selected")
        << "Системы счисления 1" << 19 << 0 << "0" << 0 << true << "Системы счисления 10" << 20 << 9
        << true;
}

void TestCompletion::rule()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, typed);
    QFETCH(int, currentIndex);
    QFETCH(bool, found);

    const auto result = completion::complete(kCaptions, text, selectionStart, selectionLength,
                                             typed.at(0), currentIndex);
    QVERIFY2(result.has_value() == found, qPrintable(describe(result)));
    if (!found)
        return;
    QFETCH(QString, newText);
    QFETCH(int, newSelectionStart);
    QFETCH(int, newIndex);
    QFETCH(bool, raise);
    QCOMPARE(result->text, newText);
    QCOMPARE(result->selectionStart, newSelectionStart);
    QCOMPARE(result->index, newIndex);
    QCOMPARE(result->raiseChange, raise);
}

void TestCompletion::predicateOnEveryPrefix()
{
    // Every prefix of every caption, in its own case, upper and lower case,
    // followed by every character that occurs in a caption (either case) and a
    // few that never do; selected both with the rest of the caption after it
    // and as the whole text. What must hold:
    //   - a result exactly when some caption starts with the looked-up text,
    //     letter case ignored, and then the first such caption;
    //   - the new text is the looked-up text, as typed, then the caption's rest;
    //   - the rest is what is selected; raise exactly when the index changes.
    QString alphabet = "x!\u00A0";
    for (const QString &caption : kCaptions)
        for (QChar c : caption)
            if (!alphabet.contains(c))
                alphabet += QString(c) + c.toUpper() + c.toLower();

    int checked = 0;
    for (const QString &caption : kCaptions) {
        for (qsizetype length = 0; length <= caption.size(); ++length) {
            const QString prefix = caption.left(length);
            for (const QString &typedPrefix : {prefix, prefix.toUpper(), prefix.toLower()}) {
                for (QChar typed : alphabet) {
                    const QString lookedUp = typedPrefix + typed;
                    int first = -1;
                    for (int i = 0; i < kCaptions.size() && first < 0; ++i)
                        if (kCaptions[i].startsWith(lookedUp, Qt::CaseInsensitive))
                            first = i;
                    const int current = checked % 13 - 1; // -1 … 11 in turn
                    const QString field = typedPrefix + caption.mid(length);
                    const auto r =
                        completion::complete(kCaptions, field, int(length),
                                             int(caption.size() - length), typed, current);
                    const QString where = QString("\"%1\" + '%2', current %3: %4")
                                              .arg(typedPrefix, QString(typed))
                                              .arg(current)
                                              .arg(describe(r));
                    QVERIFY2(r.has_value() == (first >= 0), qPrintable(where));
                    ++checked;
                    if (!r)
                        continue;
                    QVERIFY2(r->index == first, qPrintable(where));
                    QVERIFY2(r->text == lookedUp + kCaptions[first].mid(lookedUp.size()),
                             qPrintable(where));
                    QVERIFY2(r->selectionStart == lookedUp.size(), qPrintable(where));
                    QVERIFY2(r->raiseChange == (first != current), qPrintable(where));
                }
            }
        }
    }
    QVERIFY(checked > 10000);
}

void TestCompletion::outOfRangeSelectionIsClipped()
{
    // Positions beyond the text behave as the text's end; nothing crashes.
    const auto far = completion::complete(kCaptions, "Ре", 99, 5, QChar(u'ш'), -1);
    QVERIFY(far.has_value());
    QCOMPARE(far->text, QString("Решето Эратосфена 7"));
    const auto negative = completion::complete(kCaptions, "Ре", -4, 2, QChar(u'Р'), -1);
    QVERIFY(negative.has_value());
    QCOMPARE(negative->text, QString("Разложение на частное и остаток 4"));
    QVERIFY(!completion::complete({}, "", 0, 0, QChar(u'Р'), -1).has_value());
}

QTEST_GUILESS_MAIN(TestCompletion)
#include "tst_completion.moc"
