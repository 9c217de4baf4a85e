// Stress tests of the main window with real child processes. The examples
// folder of a temporary current folder holds 1.exe … 12.exe, copies of the
// probe that appends one line to "<N>.exe.log" when it runs.
//
// - A thousand launches in a row by the arrow keys (200 under
//   AddressSanitizer, see kWalkLaunches): every change started its program,
//   no child of ours is left (zombie or not), the count of open descriptors
//   is what it was, and the window still answers.
// - A megabyte pasted into the field and keys held down (auto-repeat) give
//   one change per edit and leave the window answering.
#include "Unit1.h"
#include "children.h"
#include "descriptors.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// How many times each probe ran (index 0 for 1.exe).
QList<int> probeRuns()
{
    QList<int> runs;
    for (int n = 1; n <= 12; ++n) {
        QFile log(QString("%1.exe.log").arg(n));
        runs << (log.open(QIODevice::ReadOnly) ? int(log.readAll().count('\n')) : 0);
    }
    return runs;
}

int total(const QList<int> &runs)
{
    int sum = 0;
    for (int r : runs)
        sum += r;
    return sum;
}

// Launches in the long walk. Under AddressSanitizer every fork copies the
// page tables of its shadow memory and costs tens of milliseconds: there the
// walk is shorter, long enough to run the same paths many times over.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kWalkLaunches = 200;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kWalkLaunches = 200;
#else
constexpr int kWalkLaunches = 1000;
#endif
#else
constexpr int kWalkLaunches = 1000;
#endif

} // namespace

class TestStress : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void thousandLaunchesByArrowKeys();
    void megabytePasteIsOneChange_data();
    void megabytePasteIsOneChange();
    void heldKeyGivesOneChangePerRepeat_data();
    void heldKeyGivesOneChangePerRepeat();

private:
    QComboBox *chooser() const { return m_form->findChild<QComboBox *>("ComboBox2"); }
    // Clicks "Показать все примеры" on the menu bar and focuses the chooser.
    void showChooser();
    // Presses and releases a key on the focused widget; autoRepeat as when it
    // is held down.
    void key(Qt::Key key, const QString &text = {}, bool autoRepeat = false,
             Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The window handles a timer event and keys: the field's text replaced
    // by a typed letter is one more change.
    void verifyAnswers(QSignalSpy &changes);
    // Waits until the probes have run `expected` times in all.
    void waitForRuns(int expected);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<TForm1> m_form;
    QString m_previousFolder;
};

void TestStress::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_previousFolder = QDir::currentPath();
    QVERIFY(QDir::setCurrent(m_dir->path()));
    QVERIFY(QDir().mkdir("examples"));
    for (int n = 1; n <= 12; ++n) {
        const QString target = QString("examples/%1.exe").arg(n);
        QVERIFY(QFile::copy(PROBE_PATH, target));
        QVERIFY(
            QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    m_form = std::make_unique<TForm1>();
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form.get()));
    showChooser();
}

void TestStress::cleanup()
{
    m_form.reset();
    // Let the last probes finish before their folder goes.
    QTest::qWait(50);
    QDir::setCurrent(m_previousFolder);
    m_dir.reset();
}

void TestStress::showChooser()
{
    QMenuBar *bar = m_form->menuBar();
    QAction *toggle = m_form->findChild<QAction *>("N2");
    QVERIFY(toggle);
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(toggle).center());
    QTRY_VERIFY(chooser()->isVisible());
    chooser()->setFocus();
    QTRY_VERIFY(chooser()->hasFocus());
}

void TestStress::key(Qt::Key code, const QString &text, bool autoRepeat,
                     Qt::KeyboardModifiers modifiers)
{
    QWidget *target = QApplication::focusWidget();
    QVERIFY(target);
    QKeyEvent press(QEvent::KeyPress, code, modifiers, text, autoRepeat);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, code, modifiers, text, autoRepeat);
    QApplication::sendEvent(target, &release);
}

void TestStress::verifyAnswers(QSignalSpy &changes)
{
    bool fired = false;
    QTimer::singleShot(0, this, [&fired] { fired = true; });
    QTRY_VERIFY(fired);

    // Ctrl+A selects the whole text (no change); "z" replaces it (one).
    const qsizetype before = changes.size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(changes.size(), before);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z);
    QCOMPARE(changes.size(), before + 1);
    QCOMPARE(chooser()->currentText(), QString("z"));
}

void TestStress::waitForRuns(int expected)
{
    // Each probe appends its line with one write; they all end within
    // moments of their start.
    for (int i = 0; i < 3000 && total(probeRuns()) < expected; ++i)
        QTest::qWait(10);
    QCOMPARE(total(probeRuns()), expected);
}

void TestStress::thousandLaunchesByArrowKeys()
{
    QComboBox *box = chooser();
    QSignalSpy changes(box, SIGNAL(change()));

    // The first Down selects the first caption; warm up with it and one more,
    // then take the program's descriptors as they are in use.
    key(Qt::Key_Down);
    QCOMPARE(box->currentIndex(), 0);
    key(Qt::Key_Down);
    key(Qt::Key_Up);
    QCOMPARE(box->currentIndex(), 0);
    waitForRuns(3);
    const QStringList descriptors = openDescriptors();

    // Down to the last caption and Up to the first, again and again: a
    // thousand changes, each one a start of the caption's program.
    QList<int> expected = probeRuns();
    int index = 0;
    int step = 1;
    for (int i = 0; i < kWalkLaunches; ++i) {
        if (index + step < 0 || index + step > 11)
            step = -step;
        index += step;
        key(step > 0 ? Qt::Key_Down : Qt::Key_Up);
        if (box->currentIndex() != index)
            QFAIL(qPrintable(QString("press %1: caption %2 selected, %3 expected")
                                 .arg(i)
                                 .arg(box->currentIndex())
                                 .arg(index)));
        ++expected[index];
    }
    QCOMPARE(changes.size(), kWalkLaunches + 3);
    waitForRuns(total(expected));
    QCOMPARE(probeRuns(), expected);

    QCOMPARE(childrenOfThisProcess(), QStringList());
    QCOMPARE(openDescriptors(), descriptors);
    verifyAnswers(changes);
}

void TestStress::megabytePasteIsOneChange_data()
{
    QTest::addColumn<QString>("pasted");
    const qsizetype mega = 1 << 20;
    QTest::newRow("words ending in 7") << QString("а ").repeated(mega / 2 - 1) + "7";
    QTest::newRow("one word") << QString(mega, QChar('9'));
    QTest::newRow("ends with a space") << QString("12 ").repeated(mega / 3);
}

void TestStress::megabytePasteIsOneChange()
{
    QFETCH(QString, pasted);
    QGuiApplication::clipboard()->setText(pasted);
    QSignalSpy changes(chooser(), SIGNAL(change()));

    key(Qt::Key_V, {}, false, Qt::ControlModifier);
    QCOMPARE(changes.size(), 1);
    const QString text = chooser()->currentText();
    QCOMPARE(text.size(), pasted.size());
    QVERIFY(pasted.startsWith(text));

    // The one change started the program the field's last word names, if
    // the examples folder holds it.
    QList<int> expected(12, 0);
    bool isNumber = false;
    const int example = text.mid(text.lastIndexOf(' ') + 1).toInt(&isNumber);
    if (isNumber && example >= 1 && example <= 12)
        expected[example - 1] = 1;
    waitForRuns(total(expected));
    QTest::qWait(100); // and nothing more
    QCOMPARE(probeRuns(), expected);
    verifyAnswers(changes);
    QCOMPARE(childrenOfThisProcess(), QStringList());
}

void TestStress::heldKeyGivesOneChangePerRepeat_data()
{
    QTest::addColumn<QString>("initial"); // the field's text before the key
    QTest::addColumn<int>("cursor");      // where the cursor is put then
    QTest::addColumn<int>("keyCode");
    QTest::addColumn<QString>("keyText");
    QTest::addColumn<int>("repeats");
    QTest::addColumn<int>("changes"); // changes raised by the held key
    QTest::addColumn<QString>("final");

    const QString letters = QString("x").repeated(60);
    QTest::newRow("a letter that completes nothing")
        << QString() << 0 << int(Qt::Key_X) << "x" << 150 << 150 << QString("x").repeated(150);
    QTest::newRow("Backspace past the start")
        << letters << 60 << int(Qt::Key_Backspace) << QString() << 100 << 60 << QString();
    QTest::newRow("Delete past the end")
        << letters << 0 << int(Qt::Key_Delete) << QString() << 100 << 60 << QString();
    QTest::newRow("Down past the last caption")
        << QString() << 0 << int(Qt::Key_Down) << QString() << 40 << 12
        << QString("Поиск множителей методом Ферма 12");
    QTest::newRow("a space, which starts no caption")
        << QString() << 0 << int(Qt::Key_Space) << " " << 50 << 50 << QString(50, ' ');
}

void TestStress::heldKeyGivesOneChangePerRepeat()
{
    QFETCH(QString, initial);
    QFETCH(int, cursor);
    QFETCH(int, keyCode);
    QFETCH(QString, keyText);
    QFETCH(int, repeats);
    QFETCH(int, changes);
    QFETCH(QString, final);

    // The field as the row starts it, with nothing selected.
    QLineEdit *field = chooser()->lineEdit();
    field->setText(initial);
    field->setCursorPosition(cursor);
    QSignalSpy spy(chooser(), SIGNAL(change()));
    const QList<int> before = probeRuns();

    // Held down: the first press, then auto-repeated ones.
    for (int i = 0; i < repeats; ++i)
        key(Qt::Key(keyCode), keyText, i > 0);
    QCOMPARE(spy.size(), changes);
    QCOMPARE(field->text(), final);

    if (keyCode == Qt::Key_Down) {
        // Every caption passed on the way was started once.
        waitForRuns(total(before) + 12);
        QList<int> expected = before;
        for (int &runs : expected)
            ++runs;
        QCOMPARE(probeRuns(), expected);
    }
    verifyAnswers(spy);
    QCOMPARE(childrenOfThisProcess(), QStringList());
}

QTEST_MAIN(TestStress)
#include "tst_stress.moc"
