// Helpers for driving an example window in a test as a student would: find
// its widgets by name, type into a field, press Enter or a button, wait for
// the run to end, check how a bad input is reported, play the trace step by
// step. Header-only; a test adds this folder to its include path.
#pragma once

#include "examplewindow.h"
#include "readback.h"
#include "stepplayer.h"
#include "tracesaving.h"

#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <algorithm>

namespace windowtest {

// `count` decimal digits from a seeded generator, the first one not zero.
// Unlike a repeated pattern, two such numbers share no long common factor, so
// the algorithms do their full work on them.
inline QString randomDigits(int count, quint32 seed)
{
    QRandomGenerator random(seed);
    QString digits;
    digits.reserve(count);
    digits += QChar('1' + random.bounded(9));
    while (digits.size() < count)
        digits += QChar('0' + random.bounded(10));
    return digits;
}

// The window, shown and exposed (nullptr, the window deleted, if it never was).
template <class Window> Window *open(Window *window)
{
    window->show();
    if (!QTest::qWaitForWindowExposed(window)) {
        delete window;
        return nullptr;
    }
    return window;
}

// The child widget of that name; a missing one ends the test program, since
// every later step would fail for the same reason.
template <class T> T *child(const QWidget *root, const char *name)
{
    T *w = root->findChild<T *>(name);
    if (!w)
        qFatal("no widget %s", name);
    return w;
}

inline QPushButton *button(frame::ExampleWindow &window, const char *name)
{
    return window.findChild<QPushButton *>(name);
}

// Replaces the field's text by typing, as the keyboard would.
inline void type(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    const bool printable = std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
    if (text.size() > 200 || !printable) {
        edit->insert(text); // long numbers and line breaks are pasted, not typed
        return;
    }
    // keyClicks() types Latin-1 only; other letters go as key events with their text.
    for (const QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(edit, c.toLatin1());
        else
            QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Presses Enter in `where` and waits for the run to end. Returns the status,
// or Running if it did not end in time.
inline frame::ExampleWindow::Status pressEnter(frame::ExampleWindow &window, QWidget *where,
                                               int timeoutMs = 30000)
{
    QSignalSpy finished(&window, &frame::ExampleWindow::runFinished);
    QTest::keyClick(where, Qt::Key_Return);
    if (finished.isEmpty() && !finished.wait(timeoutMs))
        return frame::ExampleWindow::Status::Running;
    return window.status();
}

// Clicks Вычислить and waits until the run ends (an input error ends it at
// once). Returns the status, or Running if it did not end in time.
inline frame::ExampleWindow::Status compute(frame::ExampleWindow &window, int timeoutMs = 20000)
{
    QSignalSpy finished(&window, &frame::ExampleWindow::runFinished);
    QTest::mouseClick(button(window, "computeButton"), Qt::LeftButton);
    if (finished.isEmpty() && !finished.wait(timeoutMs))
        return frame::ExampleWindow::Status::Running;
    return window.status();
}

// Clicks Случайные and Вычислить `rounds` times: fresh values must always be
// valid input. Returns the first status other than Done, or Done.
inline frame::ExampleWindow::Status randomRounds(frame::ExampleWindow &window, int rounds = 20)
{
    for (int i = 0; i < rounds; ++i) {
        QTest::mouseClick(button(window, "randomButton"), Qt::LeftButton);
        const auto status = compute(window);
        if (status != frame::ExampleWindow::Status::Done) {
            qWarning("round %d: %s", i, qPrintable(window.errorText()));
            return status;
        }
    }
    return frame::ExampleWindow::Status::Done;
}

// Types `text` into `edit`, starts the run (Enter in `edit`, or Вычислить when
// `byEnter` is false) and checks that it failed with `message` in the error
// line and the typed text kept. The caller returns if
// QTest::currentTestFailed().
inline void expectRejected(frame::ExampleWindow &window, QLineEdit *edit, const QString &text,
                           const QString &message, bool byEnter = false)
{
    type(edit, text);
    QCOMPARE(byEnter ? pressEnter(window, edit) : compute(window),
             frame::ExampleWindow::Status::Failed);
    QVERIFY2(window.errorText().contains(message), qPrintable(window.errorText()));
    QCOMPARE(edit->text(), text);
}

// Checks that `text` holds every phrase of `present` and none of `absent`;
// a failure names the phrase and shows the start of the text.
inline void expectPhrases(const QString &text, const QStringList &present,
                          const QStringList &absent)
{
    for (const QString &phrase : present)
        QVERIFY2(text.contains(phrase), qPrintable(phrase + "\n---\n" + text.left(3000)));
    for (const QString &phrase : absent)
        QVERIFY2(!text.contains(phrase), qPrintable(phrase + "\n---\n" + text.left(3000)));
}

// How an expected step sentence is compared with the one under the trace.
enum class Says
{
    StartsWith,
    Is
};

// Plays the window's trace from «В начало» to the last step, pressing Вперёд
// as a student would: the player must be shown, and each press must move one
// step on and change the sentence under the trace. `expected` maps a step
// (from 1) to its sentence, or to the start of it; `count`, unless negative,
// is the number of steps there must be. The caller returns if
// QTest::currentTestFailed().
inline void playSteps(const QWidget *window, const QMap<int, QString> &expected, int count = -1,
                      Says says = Says::StartsWith)
{
    auto *player = child<frame::StepPlayer>(window, "stepPlayer");
    QVERIFY(player->isVisible());
    if (count >= 0)
        QCOMPARE(player->stepCount(), count);
    QVERIFY2(expected.isEmpty() || expected.lastKey() <= player->stepCount(),
             qPrintable(QString("%1 steps").arg(player->stepCount())));
    QTest::mouseClick(child<QPushButton>(player, "startButton"), Qt::LeftButton);
    QCOMPARE(player->position(), 0);
    auto *forward = child<QPushButton>(player, "forwardButton");
    QString before = player->sentence();
    for (int i = 1; i <= player->stepCount(); ++i) {
        QTest::mouseClick(forward, Qt::LeftButton);
        QCOMPARE(player->position(), i);
        const QString sentence = player->sentence();
        QVERIFY2(sentence != before, qPrintable(QString("step %1: %2").arg(i).arg(sentence)));
        before = sentence;
        if (const auto it = expected.find(i); it != expected.end())
            QVERIFY2(says == Says::Is ? sentence == *it : sentence.startsWith(*it),
                     qPrintable(QString("step %1: %2").arg(i).arg(sentence)));
    }
}

// The same for the sentences of the first steps, in order.
inline void playSteps(const QWidget *window, const QStringList &first)
{
    QMap<int, QString> expected;
    for (int i = 0; i < first.size(); ++i)
        expected.insert(i + 1, first[i]);
    playSteps(window, expected);
}

// The cells of the tables the screen shows, in order: the step player's
// view when the trace has steps, the result view otherwise; no-break and
// thin spaces as plain ones.
inline QStringList screenCells(const frame::ExampleWindow &window)
{
    const auto *player = window.findChild<frame::StepPlayer *>("stepPlayer");
    const QTextBrowser *view = player && player->isVisible()
                                   ? player->view()
                                   : child<QTextBrowser>(&window, "resultView");
    QStringList cells;
    QList<QTextFrame *> frames{view->document()->rootFrame()};
    while (!frames.isEmpty()) {
        QTextFrame *frame = frames.takeFirst();
        frames = frame->childFrames() + frames;
        const auto *table = qobject_cast<QTextTable *>(frame);
        if (!table)
            continue;
        for (int r = 0; r < table->rows(); ++r)
            for (int c = 0; c < table->columns(); ++c) {
                const QTextTableCell cell = table->cellAt(r, c);
                QTextCursor cursor = cell.firstCursorPosition();
                cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
                cells << cursor.selectedText().replace(QChar(0x202F), ' ').replace(QChar(0x00A0), ' ');
            }
    }
    return cells;
}

// Saves the window's trace as a teacher would (the text file, the HTML page,
// which the print lays out too, and the CSV of the table whose header row
// begins with `header`) and checks that each file holds `whole`, a value as
// the files write it, and the CSV the `record` around it, while the screen
// shows `shown`, its shortened form, in a table cell and no cell shows it
// whole. `header` and `record` are as frame::csv() writes them with ";"
// (the saved file has the system locale's separator). The caller returns if
// QTest::currentTestFailed().
inline void expectSavedWhole(const frame::ExampleWindow &window, const QString &header,
                             const QString &record, const QString &whole, const QString &shown)
{
    QVERIFY2(record.contains(whole), qPrintable(record.left(200)));
    const frame::TraceDoc *doc = window.document();
    QVERIFY(doc);
    qsizetype index = -1;
    const QList<const frame::Section *> tables = doc->tables();
    for (qsizetype i = 0; i < tables.size(); ++i)
        if (QString::fromUtf8(frame::csv(*tables[i], ';').mid(3)).startsWith(header))
            index = i;
    QVERIFY2(index >= 0, qPrintable("no table " + header));
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString csvPath = dir.filePath("table.csv"), textPath = dir.filePath("trace.txt"),
                  htmlPath = dir.filePath("trace.html");
    QCOMPARE(frame::saveCsv(*doc, index, csvPath), QString());
    QCOMPARE(frame::saveText(*doc, textPath), QString());
    QCOMPARE(frame::saveHtml(*doc, htmlPath), QString());
    // The record as the CSV with ";" has it (the saved file quotes a field
    // that holds its separator), and the value in the saved file.
    const QString csv = QString::fromUtf8(frame::csv(*tables[index], ';'));
    QVERIFY2(csv.contains(record), qPrintable(record.left(200) + "\n---\n" + csv.left(3000)));
    QVERIFY2(readback::text(csvPath).contains(whole), qPrintable("CSV file: " + whole.left(200)));
    QVERIFY2(readback::text(textPath).contains(whole), qPrintable("text file: " + whole.left(200)));
    QVERIFY2(readback::text(htmlPath).contains(whole.toHtmlEscaped()),
             qPrintable("HTML page: " + whole.left(200)));
    const QStringList cells = screenCells(window);
    const QString spaced = QString(shown).replace(QChar(0x202F), ' ').replace(QChar(0x00A0), ' ');
    const auto holds = [&](const QString &text) {
        return std::any_of(cells.begin(), cells.end(),
                           [&](const QString &cell) { return cell.contains(text); });
    };
    QVERIFY2(holds(spaced), qPrintable(spaced + "\n---\n" + cells.join(" | ").left(3000)));
    QVERIFY2(!holds(whole), qPrintable("whole on the screen: " + whole.left(200)));
}

// The estimate under the inputs has been written: it ends with «на этом
// компьютере» (its first one may wait for the calibration).
inline void waitForEstimate(const frame::ExampleWindow &window)
{
    auto *estimate = window.findChild<QLabel *>("estimateLabel");
    QVERIFY(estimate);
    QTRY_VERIFY_WITH_TIMEOUT(estimate->text().endsWith(" на этом компьютере"), 30000);
}

// After new inputs were typed: the label in the estimate's words (its
// number depends on the computer), or hidden when the model cannot read
// the inputs (`shown` false). The caller returns if
// QTest::currentTestFailed().
inline void expectEstimate(const frame::ExampleWindow &window, bool shown)
{
    auto *estimate = window.findChild<QLabel *>("estimateLabel");
    QVERIFY(estimate);
    if (!shown) {
        QTRY_VERIFY_WITH_TIMEOUT(estimate->isHidden(), 5000);
        return;
    }
    QTest::qWait(600); // past the pause after typing
    QTRY_VERIFY_WITH_TIMEOUT(estimate->text().endsWith(" на этом компьютере"), 30000);
    QVERIFY(estimate->isVisible());
    QVERIFY2(estimate->text().startsWith("≈ ") || estimate->text().startsWith("быстрее десятой доли секунды"),
             qPrintable(estimate->text()));
}

} // namespace windowtest
