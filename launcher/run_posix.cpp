// Starting an example on POSIX systems, in place of WinExec.
//
// The program is started through a short-lived intermediate process: the
// intermediate starts the program and exits at once, and is reaped here; the
// program is reparented to init (or to a subreaper), so it never stays a
// zombie of ours and keeps running when we exit. It runs in a session of its
// own, with default signals, descriptors 0-2 only, the inherited environment
// and argv[0] alone. No shell is involved.
//
// On Linux with glibc the intermediate is a clone sharing our memory and
// suspending the caller (as vfork), and it starts the program with
// posix_spawn, which also avoids copying the page tables: two forks of a
// large GUI process cost milliseconds, this costs well under one. Elsewhere
// a classic double fork does the same.
//
// Everything the children need is prepared before the first clone or fork;
// after it only async-signal-safe calls are made, and every child path ends
// in execve or _exit.
#include "launcher.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <memory>
#include <string>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__linux__) && defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 34)
#define LAUNCHER_SPAWN_IN_CLONE 1
#include <sched.h>
#include <spawn.h>
#else
#include <sys/resource.h>
#include <sys/syscall.h>
#endif

extern char **environ;

namespace launcher {
namespace {

void reap(pid_t intermediate)
{
    while (waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
    }
}

#ifdef LAUNCHER_SPAWN_IN_CLONE

struct Spawn
{
    const char *path;
    char *const *argv;
    const posix_spawn_file_actions_t *actions;
    const posix_spawnattr_t *attributes;
};

// The intermediate: runs on its own stack in our address space while the
// calling thread waits; its result is not looked at.
int startFromIntermediate(void *argument)
{
    const auto *spawn = static_cast<const Spawn *>(argument);
    pid_t program;
    (void)posix_spawn(&program, spawn->path, spawn->actions, spawn->attributes, spawn->argv,
                      environ);
    return 0;
}

void start(const char *path, char *const argv[])
{
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);

    posix_spawnattr_t attributes;
    if (posix_spawnattr_init(&attributes) != 0)
        return;
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETSID);
    posix_spawn_file_actions_t actions;
    if (posix_spawn_file_actions_init(&actions) != 0) {
        posix_spawnattr_destroy(&attributes);
        return;
    }
    // Without the closing action the program would inherit our descriptors:
    // then it is better not started at all.
    if (posix_spawn_file_actions_addclosefrom_np(&actions, 3) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        return;
    }

    constexpr std::size_t kStackSize = 64 * 1024;
    const std::unique_ptr<char[]> stack(new char[kStackSize]);
    // The stack grows down from its 16-byte aligned top.
    char *top = stack.get() + kStackSize;
    top -= reinterpret_cast<std::uintptr_t>(top) % 16;
    Spawn spawn{path, argv, &actions, &attributes};

    // No signal handler of ours may run in the intermediate, which shares
    // our memory: block every signal around the clone.
    sigset_t previous;
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    const pid_t intermediate =
        clone(startFromIntermediate, top, CLONE_VM | CLONE_VFORK | SIGCHLD, &spawn);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    if (intermediate > 0)
        reap(intermediate);

    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
}

#else

// Highest descriptor number that might be open, known before the fork.
int descriptorLimit()
{
    struct rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        return static_cast<int>(std::min<rlim_t>(limit.rlim_cur, 1 << 20));
    return 1 << 16;
}

// Closes every descriptor from 3 up: close_range where the kernel has it,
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

void start(const char *path, char *const argv[])
{
    const int limit = descriptorLimit();
    const pid_t intermediate = fork();
    if (intermediate < 0)
        return;
    if (intermediate == 0) {
        (void)setsid();
        const pid_t program = fork();
        if (program == 0)
            startProgram(path, argv, limit);
        _exit(program < 0 ? 1 : 0);
    }
    reap(intermediate);
}

#endif

} // namespace

void RunExample(const std::string &commandLine)
{
    // A NUL byte would end the path early and start another program than
    // the text names.
    if (commandLine.find('\0') != std::string::npos)
        return;

    std::string path = commandLine;
    std::replace(path.begin(), path.end(), '\\', '/');
    char *argv[] = {path.data(), nullptr};
    start(path.c_str(), argv);
}

} // namespace launcher
