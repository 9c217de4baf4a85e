// The program when its platform fails for good, started as a user would
// start it: with no display to connect to, and with the display going away
// while it runs. It must end with a failure status and say why on standard
// error, though it writes nothing in normal use.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/resource.h>

namespace {

// An environment for the program on X11 with `display`, or with no
// DISPLAY at all when it is empty.
QProcessEnvironment x11Environment(const QString &display, const QString &runtimeFolder)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("DISPLAY");
    if (!display.isEmpty())
        environment.insert("DISPLAY", display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert("XDG_RUNTIME_DIR", runtimeFolder);
    return environment;
}

// Accepted and listening Unix sockets of the X server of display :N.
int serverSockets(const QString &number)
{
    QFile sockets("/proc/net/unix");
    if (!sockets.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray path = "/tmp/.X11-unix/X" + number.toLatin1();
    int count = 0;
    for (const QByteArray &line : sockets.readAll().split('\n')) {
        if (line.endsWith(path))
            ++count;
    }
    return count;
}

} // namespace

class TestPlatformFailure : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void noDisplay_data();
    void noDisplay();
    void displayGoesAway();

private:
    // Starts the program in a temporary folder, without core dumps.
    void startProgram(QProcess &program, const QString &display);
    // Waits for the program's end and checks that it failed and wrote
    // something on standard error, which it puts in `errors`.
    void verifyFailed(QProcess &program, QString &errors);

    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestPlatformFailure::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

void TestPlatformFailure::startProgram(QProcess &program, const QString &display)
{
    program.setWorkingDirectory(m_dir->path());
    program.setProcessEnvironment(x11Environment(display, m_dir->path()));
    program.setChildProcessModifier([] {
        const rlimit none{0, 0};
        setrlimit(RLIMIT_CORE, &none);
    });
    program.start(DORVENAL_PATH, {});
    QVERIFY(program.waitForStarted(10000));
}

void TestPlatformFailure::verifyFailed(QProcess &program, QString &errors)
{
    QVERIFY(program.waitForFinished(30000));
    errors = QString::fromLocal8Bit(program.readAllStandardError());
    QVERIFY2(program.exitStatus() == QProcess::CrashExit || program.exitCode() != 0,
             qPrintable("ended with status 0; standard error: " + errors));
    QVERIFY2(!errors.trimmed().isEmpty(), "nothing on standard error");
}

void TestPlatformFailure::noDisplay_data()
{
    QTest::addColumn<QString>("display");
    QTest::newRow("DISPLAY not set") << QString();
    QTest::newRow("no server at DISPLAY") << QString(":9876");
}

void TestPlatformFailure::noDisplay()
{
    QFETCH(QString, display);
    QProcess program;
    startProgram(program, display);
    // The platform plugin's warning before Qt's fatal message, which alone
    // does not say that the display is the trouble.
    QString errors;
    verifyFailed(program, errors);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(errors.contains("display"), qPrintable("the cause is not told: " + errors));
}

void TestPlatformFailure::displayGoesAway()
{
    const QString xvfb = QStandardPaths::findExecutable("Xvfb");
    if (xvfb.isEmpty())
        QSKIP("Xvfb is not installed");
    QProcess server;
    server.start(xvfb, {"-displayfd", "1", "-screen", "0", "800x600x24", "-nolisten", "tcp"});
    QVERIFY(server.waitForStarted(10000));
    QString number;
    for (int i = 0; i < 100 && !number.endsWith('\n'); ++i) {
        server.waitForReadyRead(100);
        number += QString::fromLatin1(server.readAllStandardOutput());
    }
    number = number.trimmed();
    QVERIFY2(!number.isEmpty(), "Xvfb did not report its display");
    const int listening = serverSockets(number);

    // Once the program has connected, the server ends under it.
    QProcess program;
    startProgram(program, ":" + number);
    QTRY_VERIFY_WITH_TIMEOUT(serverSockets(number) > listening ||
                                 program.state() == QProcess::NotRunning,
                             30000);
    QVERIFY2(program.state() == QProcess::Running,
             qPrintable("ended before the display went away: " +
                        QString::fromLocal8Bit(program.readAllStandardError())));
    server.kill();
    QVERIFY(server.waitForFinished(10000));
    QString errors;
    verifyFailed(program, errors);
}

QTEST_GUILESS_MAIN(TestPlatformFailure)
#include "tst_platform_failure.moc"
