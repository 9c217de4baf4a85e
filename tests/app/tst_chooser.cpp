// The examples chooser driven as a user drives it, on the real main window:
// every change of its text starts exactly one example, as a real child
// process in a temporary folder; what is no change starts nothing.
#include "Unit1.h"
#include "starts.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QWheelEvent>

#include <algorithm>
#include <memory>

namespace {

QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end());
    return list;
}

// Types the text key by key, as a keyboard with that layout would: the key
// code of a letter is its upper-case code point, the event's text the letter.
void type(QWidget *widget, const QString &text)
{
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(c.toUpper().unicode()), QString(c),
                            Qt::NoModifier);
}

QStringList numbers(int from, int to)
{
    QStringList list;
    for (int n = from; n <= to; ++n)
        list << QString::number(n);
    return list;
}

} // namespace

class TestChooser : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void toggleShowsAndHidesAndStartsNothing();
    void pickByMouseStartsOnePerPick();
    void downArrowWithListClosedWalksTheList();
    void wheelOverClosedListStartsPerStep();
    void arrowsWithListOpenStartAsTheyMove();
    void enterInOpenListStartsOnlyAnotherCaption();
    void typingCompletesAndStartsOnlyOnAnotherCaption();
    void backspaceInsideCompletionAndTypingOn();
    void ordinaryEdits_data();
    void ordinaryEdits();
    void typedNumberStartsThatExample();
    void editingFinishedDoesNotPick();

private:
    QComboBox *chooser() const { return m_form->findChild<QComboBox *>("ComboBox2"); }
    QAction *toggle() const { return m_form->findChild<QAction *>("N2"); }
    void showChooser();
    void openList();
    void clickRow(int row);

    std::unique_ptr<StartRecorder> m_starts;
    std::unique_ptr<TForm1> m_form;
};

void TestChooser::init()
{
    m_starts = std::make_unique<StartRecorder>();
    QVERIFY(m_starts->isValid());
    m_form = std::make_unique<TForm1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    QVERIFY(chooser());
}

void TestChooser::cleanup()
{
    m_form.reset();
    m_starts.reset();
}

void TestChooser::showChooser()
{
    toggle()->trigger();
    QVERIFY(chooser()->isVisible());
    // Where the desktop activates windows itself (Wayland), it does so a
    // moment after the window is shown.
    m_form->activateWindow();
    QTRY_VERIFY(m_form->isActiveWindow());
    chooser()->setFocus();
    QVERIFY(chooser()->hasFocus());
}

void TestChooser::openList()
{
    QTest::keyClick(chooser(), Qt::Key_F4);
    QTRY_VERIFY(chooser()->view()->isVisible());
}

void TestChooser::clickRow(int row)
{
    QAbstractItemView *list = chooser()->view();
    list->scrollTo(list->model()->index(row, 0)); // the wheel, as the user turns it
    const QRect item = list->visualRect(list->model()->index(row, 0));
    QVERIFY2(item.isValid(), "the row is not in view");
    QTest::mouseMove(list->viewport(), item.center());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
    QTRY_VERIFY(!list->isVisible());
}

void TestChooser::toggleShowsAndHidesAndStartsNothing()
{
    QAction *n2 = toggle();
    QCOMPARE(n2->text(), QString("Показать все примеры"));
    QVERIFY(!chooser()->isVisible());

    n2->trigger();
    QVERIFY(chooser()->isVisible());
    QCOMPARE(n2->text(), QString("Скрыть все примеры"));

    // Hiding keeps the text and the selected caption; showing shows them again.
    QTest::keyClick(chooser(), Qt::Key_Down);
    QCOMPARE(m_starts->starts(1), QStringList{"1"});
    m_starts->clear();
    n2->trigger();
    QVERIFY(!chooser()->isVisible());
    QCOMPARE(n2->text(), QString("Показать все примеры"));
    n2->trigger();
    QVERIFY(chooser()->isVisible());
    QCOMPARE(chooser()->currentText(), QString("Арифметические действия с дробями 1"));
    QCOMPARE(chooser()->currentIndex(), 0);
    n2->trigger();
    QCOMPARE(m_starts->starts(0), QStringList());
}

void TestChooser::pickByMouseStartsOnePerPick()
{
    showChooser();
    openList();
    clickRow(6);
    QCOMPARE(chooser()->currentText(), QString("Решето Эратосфена 7"));
    QCOMPARE(m_starts->starts(1), QStringList{"7"});

    // The same caption again starts it again; another one starts that one.
    openList();
    clickRow(6);
    QCOMPARE(m_starts->starts(2), QStringList({"7", "7"}));
    openList();
    clickRow(1);
    QCOMPARE(chooser()->currentText(), QString("Умножение длинных чисел 2"));
    QCOMPARE(m_starts->starts(3), QStringList({"2", "7", "7"}));
}

void TestChooser::downArrowWithListClosedWalksTheList()
{
    showChooser();
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(chooser(), Qt::Key_Down);
        QCOMPARE(chooser()->currentIndex(), i);
    }
    QCOMPARE(m_starts->starts(12), sorted(numbers(1, 12)));
    m_starts->clear();

    // At the end of the list Down changes nothing and starts nothing; Up
    // goes back one.
    QTest::keyClick(chooser(), Qt::Key_Down);
    QCOMPARE(chooser()->currentText(), QString("Поиск множителей методом Ферма 12"));
    QCOMPARE(m_starts->starts(0), QStringList());
    QTest::keyClick(chooser(), Qt::Key_Up);
    QCOMPARE(chooser()->currentText(), QString("Модулярная арифметика 11"));
    QCOMPARE(m_starts->starts(1), QStringList{"11"});
}

void TestChooser::wheelOverClosedListStartsPerStep()
{
    showChooser();
    auto turn = [this](int steps) {
        const QPointF at(chooser()->rect().center());
        QWheelEvent wheel(at, chooser()->mapToGlobal(at), QPoint(), QPoint(0, -120 * steps),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(chooser(), &wheel);
    };
    turn(1);
    turn(1);
    QCOMPARE(chooser()->currentIndex(), 1);
    QCOMPARE(m_starts->starts(2), QStringList({"1", "2"}));
    m_starts->clear();
    turn(-1);
    turn(-1); // already at the first caption: no change
    QCOMPARE(chooser()->currentIndex(), 0);
    QCOMPARE(m_starts->starts(1), QStringList{"1"});
}

void TestChooser::arrowsWithListOpenStartAsTheyMove()
{
    showChooser();
    openList();
    QAbstractItemView *list = chooser()->view();
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(chooser()->currentText(), QString("Арифметические действия с дробями 1"));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(chooser()->currentText(),
             QString("Сравнение быстродействия алгоритмов нахождения НОД 3"));
    QTest::keyClick(list, Qt::Key_Up);
    QCOMPARE(list->currentIndex().row(), 1);
    QCOMPARE(m_starts->starts(4), QStringList({"1", "2", "2", "3"}));
    m_starts->clear();

    // End goes to the last caption, Home to the first; Home again is no move.
    QTest::keyClick(list, Qt::Key_End);
    QCOMPARE(chooser()->currentIndex(), 11);
    QTest::keyClick(list, Qt::Key_Home);
    QTest::keyClick(list, Qt::Key_Home);
    QCOMPARE(chooser()->currentIndex(), 0);
    QCOMPARE(m_starts->starts(2), QStringList({"1", "12"}));
    QVERIFY(list->isVisible());
}

void TestChooser::enterInOpenListStartsOnlyAnotherCaption()
{
    showChooser();
    openList();
    QAbstractItemView *list = chooser()->view();
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(m_starts->starts(1), QStringList{"1"});
    m_starts->clear();
    // Enter takes the caption already taken by the move: no second start.
    QTest::keyClick(list, Qt::Key_Return);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(m_starts->starts(0), QStringList());

    // The highlight moved by the mouse to another caption, Enter takes it.
    openList();
    QTest::mouseMove(list->viewport(), list->visualRect(list->model()->index(4, 0)).center());
    list->setCurrentIndex(list->model()->index(4, 0)); // the hover, as the list tracks it
    QTest::keyClick(list, Qt::Key_Enter);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(chooser()->currentText(), QString("Вычисление коэффициентов Безу 5"));
    QCOMPARE(m_starts->starts(1), QStringList{"5"});
    m_starts->clear();

    // Escape closes the list and starts nothing.
    openList();
    QTest::keyClick(list, Qt::Key_Escape);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(m_starts->starts(0), QStringList());
}

void TestChooser::typingCompletesAndStartsOnlyOnAnotherCaption()
{
    showChooser();
    QLineEdit *edit = chooser()->lineEdit();
    // "р" completes the first caption beginning with Р, "е" the sieve; the
    // rest of "решето" goes along the sieve's caption and starts nothing more.
    type(chooser(), "р");
    QCOMPARE(edit->text(), QString("разложение на частное и остаток 4"));
    QCOMPARE(edit->selectedText(), QString("азложение на частное и остаток 4"));
    QCOMPARE(m_starts->starts(1), QStringList{"4"});
    type(chooser(), "ешЕТО");
    QCOMPARE(edit->text(), QString("решЕТО Эратосфена 7"));
    QCOMPARE(edit->selectionStart(), 6);
    QCOMPARE(edit->selectedText(), QString(" Эратосфена 7"));
    QCOMPARE(chooser()->currentIndex(), 6);
    QCOMPARE(m_starts->starts(2), QStringList({"4", "7"}));
}

void TestChooser::backspaceInsideCompletionAndTypingOn()
{
    showChooser();
    QLineEdit *edit = chooser()->lineEdit();
    type(chooser(), "Реш");
    QCOMPARE(edit->text(), QString("Решето Эратосфена 7"));
    QCOMPARE(m_starts->starts(2), QStringList({"4", "7"}));
    m_starts->clear();

    // Backspace removes the completed rest: one change, with the text "Реш",
    // whose command names no example.
    QTest::keyClick(chooser(), Qt::Key_Backspace);
    QCOMPARE(edit->text(), QString("Реш"));
    QCOMPARE(chooser()->currentIndex(), -1);
    QVERIFY(!QFile::exists("starts.log"));
    // No caption is selected now, so completing the sieve again starts it.
    type(chooser(), "е");
    QCOMPARE(edit->text(), QString("Решето Эратосфена 7"));
    QCOMPARE(m_starts->starts(1), QStringList{"7"});
}

void TestChooser::ordinaryEdits_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("starts");
    QTest::newRow("character that completes nothing") << "x"
                                                      << "Системы счисления 10x" << QStringList();
    QTest::newRow("Backspace at the end") << "backspace"
                                          << "Системы счисления 1" << QStringList{"1"};
    QTest::newRow("Backspace at the start is no change") << "home backspace"
                                                         << "Системы счисления 10" << QStringList();
    QTest::newRow("Delete before the number") << "left delete"
                                              << "Системы счисления 1" << QStringList{"1"};
    QTest::newRow("Delete at the end is no change") << "delete"
                                                    << "Системы счисления 10" << QStringList();
    QTest::newRow("paste over everything") << "paste"
                                           << "Решето Эратосфена 7" << QStringList{"7"};
    QTest::newRow("cut everything") << "cut"
                                    << "" << QStringList{"(empty)"};
    QTest::newRow("clearing with Delete") << "clear"
                                          << "" << QStringList{"(empty)"};
}

void TestChooser::ordinaryEdits()
{
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QStringList, starts);

    showChooser();
    openList();
    clickRow(9);
    QCOMPARE(m_starts->starts(1), QStringList{"10"});
    m_starts->clear();
    chooser()->lineEdit()->deselect();
    chooser()->lineEdit()->end(false);

    QApplication::clipboard()->setText("Решето Эратосфена 7");
    QComboBox *c = chooser();
    if (edit == "x")
        QTest::keyClick(c, Qt::Key_X, {}, 'x');
    else if (edit == "backspace")
        QTest::keyClick(c, Qt::Key_Backspace);
    else if (edit == "home backspace") {
        QTest::keyClick(c, Qt::Key_Home);
        QTest::keyClick(c, Qt::Key_Backspace);
    } else if (edit == "left delete") {
        QTest::keyClick(c, Qt::Key_Left);
        QTest::keyClick(c, Qt::Key_Delete);
    } else if (edit == "delete")
        QTest::keyClick(c, Qt::Key_Delete);
    else if (edit == "paste") {
        QTest::keySequence(c, QKeySequence::SelectAll);
        QTest::keySequence(c, QKeySequence::Paste);
    } else if (edit == "cut") {
        QTest::keySequence(c, QKeySequence::SelectAll);
        QTest::keySequence(c, QKeySequence::Cut);
    } else if (edit == "clear") {
        QTest::keySequence(c, QKeySequence::SelectAll);
        QTest::keyClick(c, Qt::Key_Delete);
    }
    QCOMPARE(c->currentText(), text);
    // A change started exactly one program; "x" started examples\10x.exe,
    // which does not exist.
    QCOMPARE(m_starts->starts(starts.size()), starts);
    if (text != "Системы счисления 10")
        QCOMPARE(c->currentIndex(), -1);
}

void TestChooser::typedNumberStartsThatExample()
{
    // Digits start no caption, so each is an ordinary edit whose last word
    // is the typed number.
    showChooser();
    type(chooser(), "1");
    QCOMPARE(m_starts->starts(1), QStringList{"1"});
    type(chooser(), "2");
    QCOMPARE(chooser()->currentText(), QString("12"));
    QCOMPARE(m_starts->starts(2), QStringList({"1", "12"}));
}

void TestChooser::editingFinishedDoesNotPick()
{
    // When editing ends (Enter, or the focus moving away) nothing is picked
    // and nothing more starts: not for a text typed on along a completion in
    // the user's letter case, nor for a caption pasted whole.
    showChooser();
    type(chooser(), "решето эратосфена 7");
    QCOMPARE(m_starts->starts(2), QStringList({"4", "7"}));
    m_starts->clear();
    QTest::keyClick(chooser(), Qt::Key_Return);
    chooser()->clearFocus();
    QCOMPARE(chooser()->currentText(), QString("решето эратосфена 7"));
    QCOMPARE(m_starts->starts(0), QStringList());

    chooser()->setFocus();
    QApplication::clipboard()->setText("Системы счисления 10");
    QTest::keySequence(chooser(), QKeySequence::SelectAll);
    QTest::keySequence(chooser(), QKeySequence::Paste);
    QCOMPARE(m_starts->starts(1), QStringList{"10"});
    m_starts->clear();
    QTest::keyClick(chooser(), Qt::Key_Return);
    chooser()->clearFocus();
    QCOMPARE(chooser()->currentText(), QString("Системы счисления 10"));
    QCOMPARE(chooser()->currentIndex(), -1);
    QCOMPARE(chooser()->count(), 12);
    QCOMPARE(m_starts->starts(0), QStringList());
}

QTEST_MAIN(TestChooser)
#include "tst_chooser.moc"
