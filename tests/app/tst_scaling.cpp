// The windows on a scaled screen, at the scale QT_SCALE_FACTOR or the option
// --scale gives (CTest runs this at 1, 1.5 and 2), or at the screen's own scale where
// DORVENAL_SCREEN_SCALE says which (the Wayland stage runs it on a compositor
// whose output is scaled 2): the layout stays in logical pixels, so every
// size and place is that of 100 %, while what is drawn has the scale's
// resolution: the windows' pictures are their logical sizes times the scale,
// the chooser appears where its logical place times the scale says, and the
// logo and the window icon come from sources large enough for the scale.
#include "application.h"
#include "program.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenuBar>
#include <QTest>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

// The bounding box of the pixels that differ between two pictures of one
// size, from row `top` down.
QRect changedPixels(const QImage &before, const QImage &after, int top)
{
    QRect box;
    for (int y = top; y < before.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(before.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(after.constScanLine(y));
        for (int x = 0; x < before.width(); ++x) {
            if (a[x] != b[x])
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

QImage picture(QWidget *widget)
{
    return widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// A logical size times the scale, in device pixels, within the rounding.
bool scaledBy(QSize device, QSize logical, qreal scale)
{
    return std::abs(device.width() - logical.width() * scale) < 1.0 &&
           std::abs(device.height() - logical.height() * scale) < 1.0;
}

QString sizes(QSize device, QSize logical)
{
    return QString("%1x%2 for %3x%4")
        .arg(device.width())
        .arg(device.height())
        .arg(logical.width())
        .arg(logical.height());
}

} // namespace

class TestScaling : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void mainWindowKeepsItsLogicalLayout();
    void chooserAppearsAtItsScaledPlace();
    void aboutBoxKeepsItsLogicalLayout();
    void logoFromALargeEnoughSource();
    void windowIconLargeEnough();

private:
    std::unique_ptr<Program> m_program;
    TForm1 *m_form = nullptr;
    TAboutBox *m_about = nullptr;
    qreal m_scale = 1;
};

void TestScaling::initTestCase()
{
    const char *variable = qEnvironmentVariableIsSet("DORVENAL_SCREEN_SCALE")
                               ? "DORVENAL_SCREEN_SCALE"
                               : "QT_SCALE_FACTOR";
    bool ok = false;
    m_scale = qEnvironmentVariable(variable, "1").toDouble(&ok);
    QVERIFY2(ok && m_scale > 0, qPrintable(QString("%1 is not a number").arg(variable)));
    qInfo("scale %g", m_scale);
    QCOMPARE(qApp->devicePixelRatio(), m_scale);
}

void TestScaling::init()
{
    m_program = std::make_unique<Program>();
    m_form = &m_program->Form1;
    m_about = &m_program->AboutBox;
    m_form->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_form));
}

void TestScaling::cleanup()
{
    m_program.reset();
}

void TestScaling::mainWindowKeepsItsLogicalLayout()
{
    QCOMPARE(m_form->devicePixelRatio(), m_scale);
    const QWidget *client = m_form->centralWidget();
    QCOMPARE(client->size(), QSize(802, 515));
    QCOMPARE(m_form->size(), QSize(802, 515 + m_form->menuBar()->height()));
    auto *panel = m_form->findChild<QFrame *>("Panel1");
    QCOMPARE(panel->geometry(), QRect(16, 24, 769, 457));
    QCOMPARE(panel->frameWidth(), 2);
    QCOMPARE(m_form->findChild<QLabel *>("Label3")->pos() - panel->contentsRect().topLeft(),
             QPoint(160, 248));
    QCOMPARE(m_form->font().pixelSize(), 11);

    const QPixmap drawn = m_form->grab();
    QCOMPARE(drawn.devicePixelRatio(), m_scale);
    QVERIFY2(scaledBy(drawn.size(), m_form->size(), m_scale),
             qPrintable(sizes(drawn.size(), m_form->size())));
}

void TestScaling::chooserAppearsAtItsScaledPlace()
{
    const QImage hidden = picture(m_form);
    QAction *toggle = m_form->findChild<QAction *>("N2");
    toggle->trigger();
    auto *chooser = m_form->findChild<QComboBox *>("ComboBox2");
    QVERIFY(chooser->isVisible());
    QCOMPARE(chooser->geometry(), QRect(16, 0, 257, 21));
    const QImage shown = picture(m_form);

    // What changed on the window's picture below the menu bar (where the
    // toggle's caption changed) is the chooser, where its logical place in
    // the window times the scale is.
    const QRect logical(chooser->mapTo(m_form, QPoint(0, 0)), chooser->size());
    const int barBottom = int(std::ceil(m_form->menuBar()->height() * m_scale));
    const QRect below = changedPixels(hidden, shown, barBottom);
    const QRectF expected(logical.x() * m_scale, logical.y() * m_scale, logical.width() * m_scale,
                          logical.height() * m_scale);
    const auto near = [](qreal a, qreal b) { return std::abs(a - b) <= 1.0; };
    QVERIFY2(near(below.left(), expected.left()) && near(below.top(), expected.top()) &&
                 near(below.right() + 1, expected.right()) &&
                 near(below.bottom() + 1, expected.bottom()),
             qPrintable(QString("drawn at %1,%2 %3x%4, expected %5,%6 %7x%8")
                            .arg(below.x())
                            .arg(below.y())
                            .arg(below.width())
                            .arg(below.height())
                            .arg(expected.x())
                            .arg(expected.y())
                            .arg(expected.width())
                            .arg(expected.height())));
}

void TestScaling::aboutBoxKeepsItsLogicalLayout()
{
    m_form->findChild<QAction *>("N3")->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(m_about));
    QCOMPARE(m_about->size(), QSize(298, 362));
    QCOMPARE(m_about->devicePixelRatio(), m_scale);
    QCOMPARE(m_about->findChild<QFrame *>("Panel1")->geometry(), QRect(8, 8, 281, 313));
    QCOMPARE(m_about->findChild<QLabel *>("Label6")->pos(), QPoint(8, 240));
    QCOMPARE(m_about->findChild<QLabel *>("Version")->font().pixelSize(), 11);
    const QPixmap drawn = m_about->grab();
    QVERIFY2(scaledBy(drawn.size(), m_about->size(), m_scale),
             qPrintable(sizes(drawn.size(), m_about->size())));
}

void TestScaling::logoFromALargeEnoughSource()
{
    m_form->findChild<QAction *>("N3")->trigger();
    QVERIFY(QTest::qWaitForWindowExposed(m_about));
    const QLabel *icon = m_about->findChild<QLabel *>("ProgramIcon");
    QCOMPARE(icon->geometry(), QRect(8, 8, 73, 73));
    const QPixmap logo = icon->pixmap();
    // The same picture in logical pixels at every scale; at 100 % the bitmap
    // itself, above it a rendering with at least the scale's resolution.
    QCOMPARE(logo.deviceIndependentSize(), QSizeF(128, 126));
    if (m_scale <= 1) {
        QCOMPARE(logo.size(), QSize(128, 126));
    } else {
        QVERIFY2(logo.devicePixelRatio() >= m_scale,
                 qPrintable(QString("logo at %1").arg(logo.devicePixelRatio())));
    }
    QVERIFY(logo.width() >= icon->width() * m_scale);
}

void TestScaling::windowIconLargeEnough()
{
    // The largest size a desktop asks for is 64 logical pixels.
    int largest = 0;
    for (const QSize &size : qApp->windowIcon().availableSizes())
        largest = std::max(largest, size.width());
    QVERIFY2(largest >= std::min(256.0, 64 * m_scale), qPrintable(QString::number(largest)));
    const QPixmap caption = qApp->windowIcon().pixmap(QSize(16, 16), m_scale);
    QCOMPARE(caption.devicePixelRatio(), m_scale);
}

int main(int argc, char **argv)
{
    // --scale F is QT_SCALE_FACTOR=F, for where no such variable reaches
    // the program (Wine passes no QT_* variable on); Qt Test must not see it.
    std::vector<char *> arguments;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc)
            qputenv("QT_SCALE_FACTOR", argv[++i]);
        else
            arguments.push_back(argv[i]);
    }
    int count = int(arguments.size());
    arguments.push_back(nullptr);
    Application application(count, arguments.data());
    TestScaling test;
    return QTest::qExec(&test, count, arguments.data());
}

#include "tst_scaling.moc"
