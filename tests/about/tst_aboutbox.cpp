// The about box as laid out, and shown and hidden through the main window's
// menu command as a user does it.
#include "faces.h"
#include "placement.h"
#include "program.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <memory>

// Builds a whole program for every test function and data row, then checks its about box through
// the widget tree: geometry, flags, fonts, texts and the logo. The window tests open the box by
// triggering the main form's menu action, so the link between the two windows is tested along with
// the box. Exposure, activation and hiding by a key or click are waited for, since they finish in
// the event loop. Nothing carries over between tests, because the program that owns both windows
// is destroyed after each.
class TestAboutBox : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowAsLaidOut();
    void opensCentredOnScreen();
    void labels_data();
    void labels();
    void contentIsNeutral();
    void logo();
    void oneInstanceBroughtToFront();
    void enterHidesAndShowsAgainUnchanged();
    void closeBoxHides();
    void mainWindowStaysUsable();

private:
    // Searches at any depth, so labels inside Panel1 are found from the box itself. Gives null
    // when no label has that object name.
    QLabel *label(const QString &name) const { return m_about->findChild<QLabel *>(name); }
    // trigger() runs the connected slots before it returns, so isVisible() can be checked at once;
    // only exposure on screen needs a wait.
    void showByMenu() { m_form->findChild<QAction *>("N3")->trigger(); }

    // Owns both windows: the two pointers below refer to members of this object and must never be
    // deleted or used after it is reset.
    std::unique_ptr<Program> m_program;
    TForm1 *m_form = nullptr;
    TAboutBox *m_about = nullptr;
};

void TestAboutBox::init()
{
    m_program = std::make_unique<Program>();
    m_form = &m_program->Form1;
    m_about = &m_program->AboutBox;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void TestAboutBox::cleanup()
{
    m_program.reset();
    m_form = nullptr;
    m_about = nullptr;
}

void TestAboutBox::windowAsLaidOut()
{
    // Created hidden; a secondary window of the main one.
    QVERIFY(!m_about->isVisible());
    QCOMPARE(m_about->objectName(), QString("AboutBox"));
    QCOMPARE(m_about->windowTitle(), QString("О программе"));
    QCOMPARE(m_about->parentWidget(), m_form);
    QVERIFY(!m_about->isModal());

    showByMenu();
    QVERIFY(QTest::qWaitForWindowExposed(m_about));
    QCOMPARE(m_about->size(), QSize(298, 362));
    QCOMPARE(m_about->minimumSize(), QSize(298, 362));
    QCOMPARE(m_about->maximumSize(), QSize(298, 362));
    // The native window exists only once the box has been shown, hence the check after
    // showByMenu(). It confirms that the fixed size reached the window system's window and not
    // just the widget.
    QCOMPARE(m_about->windowHandle()->minimumSize(), QSize(298, 362));
    QCOMPARE(m_about->windowHandle()->maximumSize(), QSize(298, 362));
    const Qt::WindowFlags flags = m_about->windowFlags();
    // The mask strips the hint bits, leaving the window type to compare alone; the hints are
    // checked separately below.
    QCOMPARE(flags & Qt::WindowType_Mask, Qt::Dialog);
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint |
                       Qt::WindowContextHelpButtonHint)));
    QVERIFY2(kSansFaces.contains(drawnFace(m_about->font())),
             qPrintable(drawnFace(m_about->font())));
    // pixelSize() gives -1 for a font sized in points, so this also proves that the size was set
    // in pixels.
    QCOMPARE(m_about->font().pixelSize(), 11);
    QCOMPARE(m_about->backgroundRole(), QPalette::Button);

    // The frame panel: a lowered outer and a raised inner bevel, one pixel each.
    auto *panel = m_about->findChild<QFrame *>("Panel1");
    QVERIFY(panel);
    QCOMPARE(panel->geometry(), QRect(8, 8, 281, 313));
    QCOMPARE(panel->frameShape(), QFrame::Box);
    QCOMPARE(panel->frameShadow(), QFrame::Sunken);
    // A shaded Box is twice its line width plus its mid-line width: 2 * 1 + 0 = 2.
    QCOMPARE(panel->frameWidth(), 2);

    auto *ok = m_about->findChild<QPushButton *>("OKButton");
    QVERIFY(ok);
    QCOMPARE(ok->parentWidget(), m_about);
    QCOMPARE(ok->geometry(), QRect(111, 332, 75, 25));
    QCOMPARE(ok->text(), QString("OK"));
    QVERIFY(ok->isDefault());
}

void TestAboutBox::opensCentredOnScreen()
{
    SKIP_WHERE_COMPOSITOR_PLACES_WINDOWS();
    showByMenu();
    QVERIFY(QTest::qWaitForWindowExposed(m_about));
    // The frame includes the title bar, and the available area leaves out space reserved by the
    // desktop, such as a task bar.
    const QRect frame = m_about->frameGeometry();
    const QRect screen = m_about->screen()->availableGeometry();
    // QRect::center() rounds to whole pixels, so a small error is allowed over both axes together:
    // one pixel off in x and one in y passes, three in either fails.
    QVERIFY2((frame.center() - screen.center()).manhattanLength() <= 2,
             qPrintable(QString("centre %1,%2").arg(frame.center().x()).arg(frame.center().y())));
}

void TestAboutBox::labels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("place");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<int>("wrapWidth"); // 0: sized to its text on one line
    QTest::addColumn<int>("maxHeight"); // the design height its lines must fit
    QTest::addColumn<QString>("text");  // empty: checked in contentIsNeutral
    QTest::newRow("ProductName") << "ProductName" << QPoint(88, 16) << true << 0 << 13
                                 << "Product Name";
    QTest::newRow("Label1") << "Label1" << QPoint(88, 32) << false << 185 << 33
                            << "Электронная поддержка курса \"Дорвенал\"";
    QTest::newRow("Version") << "Version" << QPoint(88, 64) << true << 0 << 13 << "Version";
    QTest::newRow("Label2") << "Label2" << QPoint(136, 64) << false << 0 << 13 << "3.0";
    QTest::newRow("Copyright") << "Copyright" << QPoint(8, 96) << true << 0 << 13 << "Copyright";
    QTest::newRow("Label3") << "Label3" << QPoint(8, 112) << false << 0 << 13 << QString();
    QTest::newRow("Label7") << "Label7" << QPoint(8, 128) << false << 0 << 13 << QString();
    QTest::newRow("Label8") << "Label8" << QPoint(8, 144) << false << 0 << 13 << QString();
    QTest::newRow("Label4") << "Label4" << QPoint(240, 152) << false << 0 << 13 << QString();
    QTest::newRow("Comments") << "Comments" << QPoint(8, 160) << true << 0 << 13 << "Comments";
    // Wrapped rows give the height of several lines: 52 is four times the 13 of a one-line row,
    // and 65 below is five times.
    QTest::newRow("Label5") << "Label5" << QPoint(8, 176) << false << 263 << 52 << QString();
    QTest::newRow("Label6") << "Label6" << QPoint(8, 240) << false << 261 << 65 << QString();
}

void TestAboutBox::labels()
{
    QFETCH(QString, name);
    QFETCH(QPoint, place);
    QFETCH(bool, bold);
    QFETCH(int, wrapWidth);
    QFETCH(int, maxHeight);
    QFETCH(QString, text);

    showByMenu();
    QLabel *l = label(name);
    QVERIFY(l);
    auto *panel = m_about->findChild<QFrame *>("Panel1");
    QCOMPARE(l->parentWidget(), panel);
    // Positions are relative to the panel, which stands at (8, 8) in the box, so ProductName at
    // (88, 16) appears at (96, 24) there.
    QCOMPARE(l->pos(), place);
    QCOMPARE(l->font().bold(), bold);
    QCOMPARE(l->font().pixelSize(), 11);
    QVERIFY2(kSansFaces.contains(drawnFace(l->font())), qPrintable(drawnFace(l->font())));
    if (!text.isEmpty())
        QCOMPARE(l->text(), text);
    if (wrapWidth > 0) {
        QVERIFY(l->wordWrap());
        QCOMPARE(l->width(), wrapWidth);
        // A wrapped label is as high as its text needs at this width in the font actually drawn;
        // the design height is only an upper limit, checked below.
        QCOMPARE(l->height(), l->heightForWidth(wrapWidth));
    } else if (name != "Comments") {
        QCOMPARE(l->size(), l->sizeHint());
    }
    // The text fits its design height and stays inside the panel.
    QVERIFY2(l->height() <= maxHeight, qPrintable(QString("height %1").arg(l->height())));
    // Both rectangles are in panel coordinates. With a frame of 2 the contents span x from 2 to
    // 278; Label1, 185 wide from 88, ends at 272 and fits.
    QVERIFY2(panel->contentsRect().contains(l->geometry()),
             qPrintable(QString("right edge %1").arg(l->geometry().right())));
}

void TestAboutBox::contentIsNeutral()
{
    const QRegularExpression author("^\\S+ \\S+ \\S+ \\(\\S+@example\\.org\\)$");
    QVERIFY2(author.match(label("Label3")->text()).hasMatch(), qPrintable(label("Label3")->text()));
    QVERIFY(!label("Label7")->text().isEmpty());
    QVERIFY(
        QRegularExpression("^\\(\\S+@example\\.org\\)$").match(label("Label8")->text()).hasMatch());
    QVERIFY(QRegularExpression("^\\d{4}$").match(label("Label4")->text()).hasMatch());
    QVERIFY(label("Label5")->text().startsWith("Эта работа выполнена при финансовой поддержке "));
    QVERIFY(label("Label6")->text().startsWith(
        "Основным источником теоретического материала являются научные разработки "));
    // Covers labels with no check of their own above as well; a text without an @ passes at once.
    for (QLabel *l : m_about->findChildren<QLabel *>())
        QVERIFY2(!l->text().contains('@') || l->text().contains("@example.org"),
                 qPrintable(l->text()));
}

void TestAboutBox::logo()
{
    showByMenu();
    QLabel *icon = label("ProgramIcon");
    QVERIFY(icon);
    QCOMPARE(icon->geometry(), QRect(8, 8, 73, 73));
    QVERIFY(icon->hasScaledContents());
    QCOMPARE(icon->pixmap().size(), QSize(128, 126));
    // The resource is loaded again as a QImage because a pixmap need not keep the file's indexed
    // format. A missing resource gives a null image and fails the size check.
    const QImage bitmap(":/logo.bmp");
    QCOMPARE(bitmap.size(), QSize(128, 126));
    QCOMPARE(bitmap.format(), QImage::Format_Indexed8);
    QCOMPARE(bitmap.colorCount(), 256);
}

void TestAboutBox::oneInstanceBroughtToFront()
{
    showByMenu();
    QVERIFY(QTest::qWaitForWindowExposed(m_about));
    const QPoint place = m_about->pos();
    showByMenu();
    QVERIFY(m_about->isVisible());
    QCOMPARE(m_about->pos(), place);
    QCOMPARE(m_form->findChildren<TAboutBox *>().size(), 1);
    // Activation is granted by the window system some time after the request, so this is retried.
    QTRY_COMPARE(QApplication::activeWindow(), m_about);
}

void TestAboutBox::enterHidesAndShowsAgainUnchanged()
{
    showByMenu();
    QVERIFY(QTest::qWaitForWindowExposed(m_about));
    QStringList before;
    for (QLabel *l : m_about->findChildren<QLabel *>())
        before << l->objectName() + "=" + l->text();
    const QRect geometry = m_about->geometry();

    QTest::keyClick(m_about, Qt::Key_Return);
    QTRY_VERIFY(!m_about->isVisible());

    showByMenu();
    QVERIFY(QTest::qWaitForWindowExposed(m_about));
    QStringList after;
    for (QLabel *l : m_about->findChildren<QLabel *>())
        after << l->objectName() + "=" + l->text();
    QCOMPARE(after, before);
    // The size must survive hiding on every platform, the position only where the program places
    // its own windows.
    QCOMPARE(m_about->size(), geometry.size());
    if (clientPlacesWindows())
        QCOMPARE(m_about->geometry().topLeft(), geometry.topLeft());

    // The OK button by mouse hides it too.
    QTest::mouseClick(m_about->findChild<QPushButton *>("OKButton"), Qt::LeftButton);
    QTRY_VERIFY(!m_about->isVisible());
}

void TestAboutBox::closeBoxHides()
{
    showByMenu();
    QVERIFY(QTest::qWaitForWindowExposed(m_about));
    // close() returns true when the close event was accepted. The box must be hidden by it, not
    // deleted, since the same object is shown again below.
    QVERIFY(m_about->close()); // what the close box does
    QVERIFY(!m_about->isVisible());
    QVERIFY(m_form->isVisible());
    showByMenu();
    QVERIFY(m_about->isVisible());
}

void TestAboutBox::mainWindowStaysUsable()
{
    showByMenu();
    QVERIFY(QTest::qWaitForWindowExposed(m_about));
    // Checked directly because trigger() on an action works even while a modal window blocks user
    // input, so the toggle below could not reveal a modal box.
    QVERIFY(!QApplication::activeModalWidget());
    QAction *toggle = m_form->findChild<QAction *>("N2");
    toggle->trigger();
    QCOMPARE(toggle->text(), QString("Скрыть все примеры"));
    QVERIFY(m_about->isVisible());
}

// Supplies main() with a QApplication and runs the private slots. The moc include after it is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestAboutBox)
#include "tst_aboutbox.moc"
