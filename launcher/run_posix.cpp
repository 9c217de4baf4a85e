// Starting an example on POSIX systems, in place of WinExec.
//
// The program is started by a double fork: the first child starts a new
// session and forks the program, then exits at once and is reaped here; the
// program itself is reparented to init (or to a subreaper), so it never stays
// a zombie of ours and keeps running when we exit. Everything the children
// need is prepared before the first fork; after it only async-signal-safe
// calls are made, and every child path ends in execve or _exit.
#include "launcher.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace launcher {
namespace {

// Highest descriptor number that might be open, known before the fork.
int descriptorLimit()
{
    struct rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
    return 1 << 16;
}

// Closes every descriptor from 3 up. close_range where the kernel has it,
// otherwise one close per possible descriptor.
void closeDescriptorsFrom3(int limit)
{
#ifdef SYS_close_range
    if (syscall(SYS_close_range, 3U, ~0U, 0U) == 0)
        return;
#endif
    for (int fd = 3; fd < limit; ++fd)
        (void)close(fd);
}

[[noreturn]] void startProgram(const char *path, char *const argv[], int limit)
{
    // Signals ignored or blocked by this program would stay so in the new
    // one: give it the defaults.
    sigset_t none;
    sigemptyset(&none);
    (void)sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sig != SIGKILL && sig != SIGSTOP)
            (void)signal(sig, SIG_DFL);
    }
    closeDescriptorsFrom3(limit);
    (void)execve(path, argv, environ);
    _exit(127);
}

} // namespace

void RunExample(const std::string &commandLine)
{
    if (commandLine.find('\0') != std::string::npos)
        return;

    std::string path = commandLine;
    std::replace(path.begin(), path.end(), '\\', '/');
    std::vector<char *> argv{path.data(), nullptr};
    const int limit = descriptorLimit();

    const pid_t intermediate = fork();
    if (intermediate < 0)
        return;
    if (intermediate == 0) {
        (void)setsid();
        const pid_t program = fork();
        if (program == 0)
            startProgram(path.c_str(), argv.data(), limit);
        _exit(program < 0 ? 1 : 0);
    }

    // The intermediate child exits right after its fork; reap it, and only it.
    while (waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
    }
}

} // namespace launcher
