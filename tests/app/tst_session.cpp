// One session of the program as its user has it, from its start to its end,
// on whatever platform Qt is given (offscreen under CTest; the Wayland stage,
// tools/test.d/35-wayland.sh, runs it with -platform wayland): the program's
// own start-up sequence (the application object, Program, the main window
// shown, as in Project1.cpp), "Показать все примеры" clicked on the menu bar,
// the chooser's list dropped down by its arrow and "Решето Эратосфена 7"
// clicked, which starts examples/7.exe (a copy of the probe of
// tests/launcher, or of tests/windows on Windows, in a temporary current
// folder) as a process of its own,
// and "Выход" answered Yes, which ends the event loop.
#include "application.h"
#include "dialogs.h"
#include "program.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenuBar>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

class TestSession : public QObject
{
    Q_OBJECT

private slots:
    void pickAnExampleAndExit();
};

void TestSession::pickAnExampleAndExit()
{
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    QVERIFY(QDir(folder.path()).mkpath("examples"));
    QVERIFY(QFile::copy(PROBE_PATH, folder.filePath("examples/7.exe")));
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    const auto back = qScopeGuard([&] { QDir::setCurrent(previous); });

    Program program;
    TForm1 &window = program.Form1;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QMenuBar *bar = window.menuBar();
    auto *chooser = window.findChild<QComboBox *>("ComboBox2");
    QAction *toggle = window.findChild<QAction *>("N2");
    QVERIFY(chooser && toggle);
    QVERIFY(!chooser->isVisible());

    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(toggle).center());
    QTRY_VERIFY(chooser->isVisible());
    QCOMPARE(toggle->text(), QString("Скрыть все примеры"));

    QTest::mouseClick(chooser, Qt::LeftButton, {},
                      QPoint(chooser->width() - 8, chooser->height() / 2));
    QAbstractItemView *list = chooser->view();
    QTRY_VERIFY(list->isVisible());
    // The pick comes a moment later, as a hand makes it: a click within the
    // double-click time of the press that opened the list is taken by the
    // list for the end of a press-and-drag, and ignored.
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    const QModelIndex sieve = list->model()->index(6, 0);
    list->scrollTo(sieve);
    const QPoint caption = list->visualRect(sieve).center();
    QTest::mouseMove(list->viewport(), caption);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, caption);
    QTRY_VERIFY(!list->isVisible());
    QCOMPARE(chooser->currentText(), QString("Решето Эратосфена 7"));
    QTRY_VERIFY2(QFile::exists(PROBE_LOG), "examples/7.exe did not run");
    QVERIFY(window.isVisible());

    QString asked;
    whenMessageBoxShown(&window, [&](QMessageBox *box) {
        asked = box->text();
        QTest::keyClick(box, Qt::Key_Return); // Yes, the default button
    });
    QAction *exit = window.findChild<QAction *>("N4");
    QTimer::singleShot(0, bar, [bar, exit] {
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(exit).center());
    });
    QVERIFY(loopEnds(5000));
    QCOMPARE(asked, QString("Вы точно хотите выйти из программы"));
}

int main(int argc, char **argv)
{
    Application application(argc, argv);
    TestSession test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_session.moc"
