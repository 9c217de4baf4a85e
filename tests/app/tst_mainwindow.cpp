// The main window as laid out, its window flags, the exit command with its
// confirmation, the end of the program, and the handler of escaped faults.
#include "application.h"
#include "catalogue.h"
#include "dialogs.h"
#include "faces.h"
#include "placement.h"
#include "program.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QImageReader>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

struct Thrower : QObject
{
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("Сбой в обработчике");
        return QObject::event(e);
    }
};

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowAsLaidOut();
    void opensCentredOnScreen();
    void childrenAsLaidOut_data();
    void childrenAsLaidOut();
    void menuBarHoldsThreeCommands();
    void chooserAtStart();
    void confirmationDialog();
    void confirmationDialogCentred();
    void answersOtherThanYesChangeNothing_data();
    void answersOtherThanYesChangeNothing();
    void yesEndsTheLoop();
    void exitAsksAndEndsWhileAboutBoxIsShown();
    void closingMainWindowEndsAtOnce();
    void faultInHandlerIsShownAndLoopGoesOn();
    void iconIsSixteenColoursAtThirtyTwo();

private:
    QAction *action(const char *name) const { return m_form->findChild<QAction *>(name); }
    QComboBox *chooser() const { return m_form->findChild<QComboBox *>("ComboBox2"); }

    std::unique_ptr<Program> m_program;
    TForm1 *m_form = nullptr;
    TAboutBox *m_about = nullptr;
    std::unique_ptr<QObject> m_context; // what a test leaves waiting ends with it
};

void TestMainWindow::init()
{
    m_context = std::make_unique<QObject>();
    m_program = std::make_unique<Program>();
    m_form = &m_program->Form1;
    m_about = &m_program->AboutBox;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void TestMainWindow::cleanup()
{
    m_context.reset();
    m_program.reset();
    m_form = nullptr;
    m_about = nullptr;
}

void TestMainWindow::windowAsLaidOut()
{
    QCOMPARE(m_form->objectName(), QString("Form1"));
    QCOMPARE(m_form->windowTitle(), QString("Дорвенал"));

    // Client area 802 x 515 below the menu bar, which is inside the window.
    QMenuBar *bar = m_form->menuBar();
    QCOMPARE(bar->objectName(), QString("MainMenu1"));
    QVERIFY(!bar->isNativeMenuBar());
    QCOMPARE(m_form->centralWidget()->size(), QSize(802, 515));
    QCOMPARE(m_form->centralWidget()->y(), bar->height());
    QCOMPARE(m_form->size(), QSize(802, 515 + bar->height()));

    // Fixed size, close box only, a taskbar entry of its own. The fixed size
    // reaches the desktop as equal minimum and maximum sizes of the native
    // window (size hints on X11; on Wayland a request the compositor may
    // disregard, so the size the window gets there is not checked).
    QCOMPARE(m_form->minimumSize(), m_form->size());
    QCOMPARE(m_form->maximumSize(), m_form->size());
    QCOMPARE(m_form->windowHandle()->minimumSize(), m_form->size());
    QCOMPARE(m_form->windowHandle()->maximumSize(), m_form->size());
    const Qt::WindowFlags flags = m_form->windowFlags();
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Window);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(flags & Qt::WindowTitleHint);
    QVERIFY(!(flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(!(flags & Qt::WindowContextHelpButtonHint));
    QVERIFY(!(flags & Qt::Tool & ~Qt::Window));

    // The window's font and the 3-D face colour.
    QVERIFY2(kSansFaces.contains(drawnFace(m_form->font())), qPrintable(drawnFace(m_form->font())));
    QCOMPARE(m_form->font().pixelSize(), 11);
    QVERIFY(!m_form->font().bold());
    QCOMPARE(m_form->backgroundRole(), QPalette::Button);
}

void TestMainWindow::opensCentredOnScreen()
{
    SKIP_WHERE_COMPOSITOR_PLACES_WINDOWS();
    const QRect screen = m_form->screen()->availableGeometry();
    // (Where the window is wider than the test platform's screen, the platform
    // keeps its left edge on the screen: then it must cover the width.)
    const QRect frame = m_form->frameGeometry();
    const bool horizontal = frame.width() <= screen.width()
                                ? std::abs(frame.center().x() - screen.center().x()) <= 1
                                : frame.left() <= screen.left() && frame.right() >= screen.right();
    QVERIFY2(horizontal && std::abs(frame.center().y() - screen.center().y()) <= 1,
             qPrintable(QString("window %1,%2 %3x%4, screen %5,%6 %7x%8")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())
                            .arg(screen.x())
                            .arg(screen.y())
                            .arg(screen.width())
                            .arg(screen.height())));
}

void TestMainWindow::childrenAsLaidOut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixels");
    QTest::newRow("Label2") << "Label2" << QPoint(208, 192) << "Электронная поддержка курса" << 27;
    QTest::newRow("Label3") << "Label3" << QPoint(160, 248) << "Дорвенал" << 33;
}

void TestMainWindow::childrenAsLaidOut()
{
    QFETCH(QString, name);
    QFETCH(QPoint, place);
    QFETCH(QString, text);
    QFETCH(int, pixels);

    auto *panel = m_form->findChild<QFrame *>("Panel1");
    QVERIFY(panel);
    QCOMPARE(panel->geometry(), QRect(16, 24, 769, 457));
    QCOMPARE(panel->parentWidget(), m_form->centralWidget());
    // A sunken edge two pixels wide, and the 3-D shadow colour inside it.
    QCOMPARE(panel->frameWidth(), 2);
    QCOMPARE(panel->frameShadow(), QFrame::Sunken);
    QCOMPARE(panel->backgroundRole(), QPalette::Dark);

    auto *label = panel->findChild<QLabel *>(name);
    QVERIFY(label);
    QCOMPARE(label->parentWidget(), panel);
    QCOMPARE(label->pos() - panel->contentsRect().topLeft(), place);
    QCOMPARE(label->text(), text);
    QVERIFY2(kSerifFaces.contains(drawnFace(label->font())), qPrintable(drawnFace(label->font())));
    QCOMPARE(label->font().pixelSize(), pixels);
    QVERIFY(!label->font().bold());
    // Sized to its text, dark text on the panel.
    QCOMPARE(label->size(), label->sizeHint());
    QCOMPARE(label->foregroundRole(), QPalette::WindowText);
    QVERIFY(panel->contentsRect().contains(label->geometry()));
}

void TestMainWindow::menuBarHoldsThreeCommands()
{
    const QList<QAction *> actions = m_form->menuBar()->actions();
    QCOMPARE(actions.size(), 3);
    const QStringList names = {"N2", "N4", "N3"};
    const QStringList texts = {"Показать все примеры", "Выход", "О программе"};
    int previousRight = -1;
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(actions[i]->objectName(), names[i]);
        QCOMPARE(actions[i]->text(), texts[i]);
        QVERIFY2(!actions[i]->text().contains('&'), "no mnemonics");
        QVERIFY(!actions[i]->menu()); // a command on the bar itself
        // Left to right in this order.
        const QRect place = m_form->menuBar()->actionGeometry(actions[i]);
        QVERIFY(place.left() > previousRight);
        previousRight = place.right();
    }
}

void TestMainWindow::chooserAtStart()
{
    QComboBox *c = chooser();
    QVERIFY(c);
    QCOMPARE(c->parentWidget(), m_form->centralWidget());
    QCOMPARE(c->geometry(), QRect(16, 0, 257, 21));
    QVERIFY(!c->isVisible());
    QVERIFY(c->isEditable());
    QVERIFY(!c->completer());
    QCOMPARE(c->insertPolicy(), QComboBox::NoInsert);
    QCOMPARE(c->maxVisibleItems(), 8);
    QCOMPARE(c->currentText(), QString());
    QCOMPARE(c->currentIndex(), -1);
    QStringList items;
    for (int i = 0; i < c->count(); ++i)
        items << c->itemText(i);
    QCOMPARE(items, kCaptions);
    QCOMPARE(c->font(), m_form->font());
}

void TestMainWindow::confirmationDialog()
{
    bool checked = false;
    whenMessageBoxShown(m_context.get(), [&](QMessageBox *box) {
        checked = true;
        QCOMPARE(box->windowTitle(), QString("Confirm"));
        QCOMPARE(box->text(), QString("Вы точно хотите выйти из программы"));
        QCOMPARE(box->icon(), QMessageBox::Question);
        QVERIFY(box->isModal());
        QAbstractButton *yes = buttonWithText(box, "&Yes");
        QAbstractButton *no = buttonWithText(box, "&No");
        QVERIFY(yes && no);
        QCOMPARE(box->buttons().size(), 2);
        QVERIFY2(yes->x() < no->x(), "Yes stands left of No");
        QCOMPARE(box->defaultButton(), yes);
        QCOMPARE(box->escapeButton(), no);
        no->click();
    });
    action("N4")->trigger();
    QVERIFY(checked);
}

void TestMainWindow::confirmationDialogCentred()
{
    SKIP_WHERE_COMPOSITOR_PLACES_WINDOWS();
    QPoint offset(1000, 1000);
    whenMessageBoxShown(m_context.get(), [&](QMessageBox *box) {
        offset = box->frameGeometry().center() - box->screen()->availableGeometry().center();
        box->reject();
    });
    action("N4")->trigger();
    QVERIFY2(offset.manhattanLength() <= 2,
             qPrintable(QString("%1,%2 from the centre").arg(offset.x()).arg(offset.y())));
}

void TestMainWindow::answersOtherThanYesChangeNothing_data()
{
    QTest::addColumn<QString>("answer");
    QTest::newRow("No") << "No";
    QTest::newRow("Esc") << "Esc";
    QTest::newRow("close box") << "close";
    QTest::newRow("Alt+N") << "Alt+N";
}

void TestMainWindow::answersOtherThanYesChangeNothing()
{
    QFETCH(QString, answer);
    // The chooser shown with a text of the user's own.
    action("N2")->trigger();
    chooser()->lineEdit()->setText("Решето 7");

    whenMessageBoxShown(m_context.get(), [&](QMessageBox *box) {
        if (answer == "No")
            QTest::mouseClick(buttonWithText(box, "&No"), Qt::LeftButton);
        else if (answer == "Esc")
            QTest::keyClick(box, Qt::Key_Escape);
        else if (answer == "Alt+N")
            QTest::keyClick(box, Qt::Key_N, Qt::AltModifier);
        else
            box->close(); // what the dialog's close box does
    });
    // The loop would end at once if the answer had been taken for Yes.
    QTimer::singleShot(0, action("N4"), &QAction::trigger);
    QVERIFY(!loopEnds(500));
    QVERIFY(m_form->isVisible());
    QVERIFY(chooser()->isVisible());
    QCOMPARE(chooser()->currentText(), QString("Решето 7"));
    QCOMPARE(action("N2")->text(), QString("Скрыть все примеры"));
}

void TestMainWindow::yesEndsTheLoop()
{
    whenMessageBoxShown(m_context.get(),
                        [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); });
    QTimer::singleShot(0, action("N4"), &QAction::trigger);
    QVERIFY(loopEnds(5000));
}

void TestMainWindow::exitAsksAndEndsWhileAboutBoxIsShown()
{
    action("N3")->trigger();
    QVERIFY(m_about->isVisible());
    bool asked = false;
    whenMessageBoxShown(m_context.get(), [&](QMessageBox *box) {
        asked = true;
        buttonWithText(box, "&Yes")->click();
    });
    // The main window's menu is usable while the about box is shown.
    QTimer::singleShot(0, action("N4"), &QAction::trigger);
    QVERIFY(loopEnds(5000));
    QVERIFY(asked);
}

void TestMainWindow::closingMainWindowEndsAtOnce()
{
    action("N3")->trigger();
    QVERIFY(m_about->isVisible());
    bool asked = false;
    whenMessageBoxShown(m_context.get(), [&](QMessageBox *box) {
        asked = true;
        box->close();
    });
    QTimer::singleShot(0, m_form, &QWidget::close);
    QVERIFY(loopEnds(5000));
    QVERIFY(!asked);
    QVERIFY(!m_about->isVisible());
}

void TestMainWindow::faultInHandlerIsShownAndLoopGoesOn()
{
    Thrower thrower;
    QString shown;
    whenMessageBoxShown(m_context.get(), [&](QMessageBox *box) {
        shown = box->text();
        QCOMPARE(box->icon(), QMessageBox::Critical);
        QTest::keyClick(box, Qt::Key_Return);
    });
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    // After the message the loop goes on running timers and events.
    bool afterwards = false;
    QTimer::singleShot(300, [&] { afterwards = true; });
    QTRY_VERIFY(afterwards);
    QCOMPARE(shown, QString("Сбой в обработчике"));
    QVERIFY(m_form->isVisible());
}

void TestMainWindow::iconIsSixteenColoursAtThirtyTwo()
{
    QFile ico(":/dorvenal.ico");
    QVERIFY(ico.open(QIODevice::ReadOnly));
    const QByteArray data = ico.readAll();
    QVERIFY(data.size() > 22 + 40);
    // The directory: an icon (type 1) with one image of 32 x 32 pixels in 16
    // colours, and the image's own header: 4 bits per pixel.
    QCOMPARE(quint8(data[2]), quint8(1));
    QCOMPARE(quint8(data[4]), quint8(1));
    QCOMPARE(quint8(data[6]), quint8(32));
    QCOMPARE(quint8(data[7]), quint8(32));
    QCOMPARE(quint8(data[8]), quint8(16));
    QCOMPARE(quint8(data[22 + 14]), quint8(4));
    // Decoded too where Qt has its ICO reader (the Windows build's Qt has
    // none: there the icon is the executable's resource, read by Windows).
    if (QImageReader::supportedImageFormats().contains("ico"))
        QCOMPARE(QImage::fromData(data, "ICO").size(), QSize(32, 32));
    for (int size : {16, 32, 48, 64, 128, 256})
        QCOMPARE(QImage(QString(":/icons/dorvenal-%1.png").arg(size)).size(), QSize(size, size));
    QVERIFY(!qApp->windowIcon().isNull());
    // Where the desktop takes the icon from the menu entry (Wayland), the
    // program names the entry that the package installs.
    QVERIFY2(
        QFile::exists(
            QString(SOURCE_DIR "/packaging/%1.desktop").arg(QGuiApplication::desktopFileName())),
        qPrintable(QGuiApplication::desktopFileName()));
}

int main(int argc, char **argv)
{
    Application application(argc, argv);
    TestMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
