// Tests of step-by-step playback, driven by its buttons and keys as a
// teacher would drive it in class.
#include "stepplayer.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextTable>
#include <QVBoxLayout>

using frame::StepPlayer;

namespace {

// A paragraph, then n steps "i | i²", each saying which square it found.
frame::TraceDoc squares(int n)
{
    frame::TraceDoc doc("Квадраты");
    doc.addParagraph("Квадраты чисел по порядку.");
    // Bound by reference, so the steps added below land in doc itself; a copy would leave the
    // returned document with an empty list.
    auto &steps = doc.addSteps({"i", "i²"});
    // For i = 3 the sentence is "3² = 9." and the cells are "n3" and "s9". The letters keep an
    // index from being found as a square: 4 is both a step number and 2². The largest n used here,
    // 20000, squares to 400000000, which still fits an int.
    for (int i = 1; i <= n; ++i)
        steps.addStep(QString::number(i) + "² = " + QString::number(i * i) + ".",
                      {QStringLiteral("n%1").arg(i), QStringLiteral("s%1").arg(i * i)});
    return doc;
}

// The two widgets start without a parent; the layout makes them children of window, which then
// deletes them. Each test builds its own Shown, so no position or focus carries over.
struct Shown
{
    QWidget window;
    QLineEdit *input = new QLineEdit("12345");
    StepPlayer *player = new StepPlayer;

    explicit Shown(const frame::TraceDoc &doc)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(input);
        layout->addWidget(player);
        window.resize(500, 400);
        player->setDocument(doc);
        window.show();
        // This only asks for activation. Tests that depend on the focus must still wait with
        // qWaitForWindowActive().
        window.activateWindow();
    }
    // Finds the button by object name and gives null if there is none, so the names used in the
    // tests must match those the player sets.
    QPushButton *button(const char *name) { return player->findChild<QPushButton *>(name); }
    QString viewText() const { return player->view()->toPlainText(); }
    // The row of step i is in the view (its cell text is unique).
    bool shows(int i) const { return viewText().contains(QStringLiteral("n%1\n").arg(i)); }
    // The cursor at the first cell of step i's row, or a null cursor.
    QTextCursor rowOf(int i) const
    {
        // Whole words matter: a plain search for "n1" would also stop at "n10" or "n12".
        return player->view()->document()->find(QStringLiteral("n%1").arg(i), 0,
                                                QTextDocument::FindWholeWords);
    }
};

} // namespace

class StepPlayerTest : public QObject
{
    Q_OBJECT

private slots:
    void startsWhole();
    void buttons();
    void keys_data();
    void keys();
    void keysLeaveInputsAlone();
    void currentRowHighlightedAndInView();
    void thousandsOfSteps();
    void documentWithoutSteps();
};

void StepPlayerTest::startsWhole()
{
    Shown s(squares(12));
    QCOMPARE(s.player->stepCount(), 12);
    QCOMPARE(s.player->position(), 12);
    // shows(1) looks for "n1" followed by a line break, so the rows n10 to n12 cannot pass for the
    // first one.
    QVERIFY(s.shows(1) && s.shows(12));
    QCOMPARE(s.player->sentence(), QString("Показаны все шаги (12)."));
    QVERIFY(!s.button("allButton")->isEnabled());
    QVERIFY(!s.button("forwardButton")->isEnabled());
}

void StepPlayerTest::buttons()
{
    Shown s(squares(12));
    QVERIFY(QTest::qWaitForWindowActive(&s.window));
    // The spy is attached after setDocument(), so it counts only the moves made by the clicks
    // below.
    QSignalSpy moved(s.player, &StepPlayer::positionChanged);
    QTest::mouseClick(s.button("startButton"), Qt::LeftButton);
    QCOMPARE(s.player->position(), 0);
    QVERIFY(!s.shows(1));
    QVERIFY(s.viewText().contains("Квадраты чисел по порядку."));
    QVERIFY(s.player->sentence().startsWith("Шаги ещё не показаны"));
    QVERIFY(!s.button("backButton")->isEnabled());

    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(s.button("forwardButton"), Qt::LeftButton);
    QCOMPARE(s.player->position(), 3);
    QVERIFY(s.shows(3) && !s.shows(4));
    QCOMPARE(s.player->sentence(), QString("Шаг 3: 3² = 9."));
    QCOMPARE(s.player->findChild<QLabel *>("positionLabel")->text(), QString("Шаг 3 из 12"));

    QTest::mouseClick(s.button("backButton"), Qt::LeftButton);
    QCOMPARE(s.player->position(), 2);
    QVERIFY(s.shows(2) && !s.shows(3));
    QCOMPARE(s.player->sentence(), QString("Шаг 2: 2² = 4."));

    QTest::mouseClick(s.button("allButton"), Qt::LeftButton);
    QCOMPARE(s.player->position(), 12);
    QVERIFY(s.shows(12));
    QCOMPARE(s.player->sentence(), QString("Показаны все шаги (12)."));
    // One signal for each click: one on start, three forward, one back and one on all. The
    // setPosition() call below comes after this count.
    QCOMPARE(moved.count(), 6);

    // Stepping onto the last step is a step like the others.
    s.player->setPosition(11);
    QTest::mouseClick(s.button("forwardButton"), Qt::LeftButton);
    // The position is 12, as it was after allButton, but the sentence now tells of the last step.
    // The player therefore has to distinguish arriving by a step from showing everything, and
    // allButton stays enabled to switch between them.
    QCOMPARE(s.player->sentence(), QString("Шаг 12: 12² = 144."));
    QVERIFY(s.button("allButton")->isEnabled());
    QVERIFY(!s.button("forwardButton")->isEnabled());
    // The disabled button gave its focus to the view, so the keys still work.
    QVERIFY(s.player->isAncestorOf(QApplication::focusWidget()));
}

void StepPlayerTest::keys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("Home") << int(Qt::Key_Home) << 5 << 0;
    QTest::newRow("Left") << int(Qt::Key_Left) << 5 << 4;
    QTest::newRow("PgUp") << int(Qt::Key_PageUp) << 5 << 4;
    QTest::newRow("Right") << int(Qt::Key_Right) << 5 << 6;
    QTest::newRow("PgDn") << int(Qt::Key_PageDown) << 5 << 6;
    QTest::newRow("End") << int(Qt::Key_End) << 5 << 12;
    // At either end the key leaves the position where it is: no -1 and no 13.
    QTest::newRow("Left at 0") << int(Qt::Key_Left) << 0 << 0;
    QTest::newRow("Right at the end") << int(Qt::Key_Right) << 12 << 12;
}

void StepPlayerTest::keys()
{
    QFETCH(int, key);
    QFETCH(int, from);
    QFETCH(int, to);
    Shown s(squares(12));
    QVERIFY(QTest::qWaitForWindowActive(&s.window));
    s.player->setPosition(from);
    // On the view and on a button alike.
    for (QWidget *target : {static_cast<QWidget *>(s.player->view()), static_cast<QWidget *>(s.button("startButton"))}) {
        // A disabled button cannot take the focus, so there is nothing to press the key on.
        if (!target->isEnabled())
            continue;
        // The pass on the view has already moved the player. Without this reset, Left from 5 would
        // reach 4 there and then 3 on the button.
        s.player->setPosition(from);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(s.player->position(), to);
    }
}

void StepPlayerTest::keysLeaveInputsAlone()
{
    Shown s(squares(12));
    QVERIFY(QTest::qWaitForWindowActive(&s.window));
    s.player->setPosition(5);
    s.input->setFocus();
    // Position 5 is the end of "12345". From there Home gives 0, Right 1, End 5 and Left 4, while
    // the player has to stay at its own 5.
    s.input->setCursorPosition(5);
    QTest::keyClick(s.input, Qt::Key_Home);
    QCOMPARE(s.input->cursorPosition(), 0);
    QTest::keyClick(s.input, Qt::Key_Right);
    QTest::keyClick(s.input, Qt::Key_End);
    QTest::keyClick(s.input, Qt::Key_Left);
    QCOMPARE(s.input->cursorPosition(), 4);
    QCOMPARE(s.player->position(), 5);
}

void StepPlayerTest::currentRowHighlightedAndInView()
{
    Shown s(squares(300));
    QVERIFY(QTest::qWaitForWindowExposed(&s.window));
    // The order matters: 151 is reached by one click from 150. The others are jumps, far back to
    // 20 and then down to 299, so the view has to scroll both ways.
    for (const int step : {150, 151, 20, 299}) {
        if (step == 151)
            QTest::mouseClick(s.button("forwardButton"), Qt::LeftButton);
        else
            s.player->setPosition(step);
        // Looked up after the move, because a move changes the document that the cursor points
        // into.
        const QTextCursor cell = s.rowOf(step);
        QVERIFY2(!cell.isNull(), qPrintable(QString::number(step)));
        QTextTable *table = cell.currentTable();
        QVERIFY(table);
        QCOMPARE(table->cellAt(cell).format().background().color(), QColor("#fff0b3"));
        // The previous row is not highlighted.
        const QTextCursor before = s.rowOf(step - 1);
        // For step 151 this is row 150, highlighted a moment ago, so the check shows that the old
        // highlight is removed.
        QVERIFY(!before.isNull());
        QVERIFY(table->cellAt(before).format().background().style() == Qt::NoBrush);
        // cursorRect() is in viewport coordinates, hence the comparison with the viewport's own
        // rectangle.
        const QRect rect = s.player->view()->cursorRect(cell);
        QVERIFY2(s.player->view()->viewport()->rect().contains(rect),
                 qPrintable(QStringLiteral("step %1 at y = %2").arg(step).arg(rect.y())));
    }
}

void StepPlayerTest::thousandsOfSteps()
{
    // Each move renders a bounded window of steps; earlier ones become one line.
    Shown s(squares(20000));
    QCOMPARE(s.player->stepCount(), 20000);
    // (toPlainText() turns the no-break thin space into a space; the page keeps it.)
    QVERIFY(s.player->view()->document()->toRawText().contains(QString("… 19" + QString(QChar(0x202F)) + "000 более ранних шагов не показаны")));
    QVERIFY(s.shows(20000) && s.shows(19001) && !s.shows(19000));
    s.player->setPosition(10000);
    // The rows shown are exactly kWindow, ending at the current step. With the 1000 rows seen at
    // the end (19001 to 20000), that means 9001 to 10000.
    QVERIFY(s.shows(10000) && s.shows(10000 - StepPlayer::kWindow + 1) && !s.shows(10000 - StepPlayer::kWindow));
    QVERIFY(!s.shows(10001));
    QCOMPARE(s.player->sentence(), QString("Шаг 10" + QString(QChar(0x202F)) + "000: 10000² = 100000000."));
}

void StepPlayerTest::documentWithoutSteps()
{
    frame::TraceDoc doc("Без шагов");
    doc.answer = frame::Cell("Ответ: 42");
    Shown s(doc);
    QVERIFY(s.viewText().contains("Ответ: 42"));
    // The window is already shown, so a false isVisible() means that the player itself hid the
    // controls.
    QVERIFY(!s.player->findChild<QWidget *>("controls")->isVisible());
    QVERIFY(!s.player->findChild<QLabel *>("sentenceLabel")->isVisible());
    QTest::keyClick(s.player->view(), Qt::Key_Home);
    QCOMPARE(s.player->position(), 0);
}

QTEST_MAIN(StepPlayerTest)
#include "tst_stepplayer.moc"
