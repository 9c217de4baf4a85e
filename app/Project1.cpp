// The program's entry: the application object, the main window, then the
// hidden about box, and the event loop until the program is told to end.
#include "application.h"
#include "program.h"

#include <QCoreApplication>
#include <QMutex>
#include <QMutexLocker>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace {

// The program writes nothing in normal use: Qt's messages are dropped. Only
// when the platform fails for good is standard error told why: at a fatal
// message (no display to connect to, for one), after which Qt aborts, and
// when Qt ends the program with exit() from inside the event loop (its
// connection to the display broke). Then the last warning Qt gave, which
// names the cause, is written, followed by the fatal message if there is
// one.
QMutex lastWarningMutex;
QString lastWarning;
bool exitReportRegistered = false;

void writeToStandardError(const QString &text)
{
    std::fputs(qPrintable(text + '\n'), stderr);
    std::fflush(stderr);
}

// At exit: while the application object still exists, exit() was called
// from inside its event loop rather than after main returned.
void reportExitFromEventLoop()
{
    if (!QCoreApplication::instance())
        return;
    const QMutexLocker lock(&lastWarningMutex);
    if (!lastWarning.isEmpty())
        writeToStandardError(lastWarning);
}

void platformFailuresOnly(QtMsgType type, const QMessageLogContext &context,
                          const QString &message)
{
    if (type != QtWarningMsg && type != QtCriticalMsg && type != QtFatalMsg)
        return;
    const QString text = qFormatLogMessage(type, context, message);
    const QMutexLocker lock(&lastWarningMutex);
    if (type == QtFatalMsg) {
        if (!lastWarning.isEmpty())
            writeToStandardError(lastWarning);
        writeToStandardError(text);
        return;
    }
    if (!exitReportRegistered) {
        exitReportRegistered = true;
        std::atexit(reportExitFromEventLoop);
    }
    lastWarning = text;
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(platformFailuresOnly);
    Application application(argc, argv);
    Program program;
    program.Form1.show();
    return application.exec();
}
