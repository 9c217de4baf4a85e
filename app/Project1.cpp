// The program's entry: the application object, the main window, then the
// hidden about box, and the event loop until the program is told to end.
#include "application.h"
#include "program.h"

namespace {

// The program writes nothing in normal use: Qt's own messages are dropped.
void dropMessage(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(dropMessage);
    Application application(argc, argv);
    Program program;
    program.Form1.show();
    return application.exec();
}
