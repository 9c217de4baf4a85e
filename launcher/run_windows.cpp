// Starting an example on Windows: WinExec with SW_RESTORE, whose result is
// not looked at.
#include "launcher.h"

#include <windows.h>

namespace launcher {

void RunExample(const std::string &commandLine)
{
    // WinExec would stop at an embedded NUL and start another program than
    // the text names.
    if (commandLine.find('\0') != std::string::npos)
        return;
    (void)WinExec(commandLine.c_str(), SW_RESTORE);
}

} // namespace launcher
