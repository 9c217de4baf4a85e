// Helpers for driving an example window in a test as a student would: find
// its widgets by name, type into a field, press Enter or a button, wait for
// the run to end, check how a bad input is reported, play the trace step by
// step. Header-only; a test adds this folder to its include path.
#pragma once

#include "examplewindow.h"
#include "stepplayer.h"

#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStringList>
#include <QTest>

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

} // namespace windowtest
