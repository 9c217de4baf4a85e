// Starting an example on POSIX systems, in place of WinExec: a fork()ed
// intermediate in a session of its own starts the example's process and
// ends (the contract is in launcher.h).
//
// How, and why: the program fork()s an intermediate (_Fork() where the C
// library has it, so that no atfork handler runs) with every signal blocked
// around the fork, and waits for it, retrying on EINTR. The intermediate
// calls setsid() and starts the example's process, which puts descriptors
// and signals in order and calls execve; then the intermediate _exit()s.
// After the fork only async-signal-safe calls are made, on data prepared
// before it. No process that runs after RunExample returns, and no process
// that can outlive its parent's wait, shares the program's memory: the
// intermediate has a copy; on Linux the example's process is a clone sharing
// that copy (nothing else uses it) and the intermediate waits for its execve
// as after vfork, elsewhere it is a fork of the copy. A killed intermediate,
// at any moment, leaves the program's memory untouched.
// A single posix_spawn with POSIX_SPAWN_SETSID would copy nothing, but the
// example would be our child, a zombie when it ends unless a thread, a timer
// or a SIGCHLD disposition of the program's reaped it, and a session leader
// that takes the first terminal it opens.
//
// Cost: the fork copies the program's page tables, more the more mappings
// and private memory it has, and leaves its private pages copy-on-write
// until the copy is dropped, so that each page the program writes next
// takes a page fault. Tearing the copy down costs about as much again; on
// Linux a third short-lived clone of the intermediate holds the copy until
// the intermediate has ended and drops it then, so that neither the
// program's wait nor the example's start includes that. The calling thread
// waits for the intermediate only (a setsid(), a clone, the start of the
// example's execve and an _exit), never for the example. For the main
// window on a virtual machine: about 2.2 ms from the chooser's change to the
// example's first instruction, 1.1 ms of it the fork, against 0.65 ms for a
// start that copies nothing; bench_chooser and bench_launcher measure it.
//
// Everything the children use is made before the fork, on this thread's
// stack: the path, argv, the environment's pointer, /dev/null's descriptor
// and the descriptor limit. After the fork only async-signal-safe calls are
// made (the raw close_range and getdents64 system calls, and clone, count as
// such): the program has other threads, and the children inherit their
// locks in whatever state they were. Every path of a child ends in execve or
// _exit.
#include "launcher.h"
#include "test_hooks.h"

#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstring>

#include <fcntl.h>
#include <limits.h>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#ifdef __linux__
#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif

extern char **environ;

namespace launcher {
namespace {

#ifdef PATH_MAX
constexpr std::size_t kPathMax = PATH_MAX;
#else
constexpr std::size_t kPathMax = 4096;
#endif

// What the children need, all of it made before the fork.
struct Start
{
    const char *path;
    char *const *argv;
    char *const *envp;
    int devNull;    // /dev/null, close-on-exec; -1 when it could not be opened
    int closeLimit; // the loop that closes descriptors stops below it
};

using testhooks::Point;

// The test's hook at a point (0 without the test hooks compiled in).
int hook(Point point)
{
    return testhooks::hook ? testhooks::hook(point) : 0;
}

// fork() without the atfork handlers where the C library has _Fork(): those
// are not async-signal-safe and may wait for locks of threads that the new
// process does not have.
pid_t forkProcess()
{
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    if (!testhooks::portableForks)
        return _Fork();
#endif
    return fork();
}

// The hard limit of descriptors, which no descriptor opened since it was set
// reaches; the soft one, when the hard one is unlimited; 2^20 when both are.
int descriptorLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1 << 20;
    rlim_t high = limit.rlim_max;
    if (high == RLIM_INFINITY)
        high = limit.rlim_cur != RLIM_INFINITY ? limit.rlim_cur : rlim_t(1) << 20;
    return high > rlim_t(INT_MAX) ? INT_MAX : int(high);
}

#ifdef __linux__
// Closes every descriptor from 3 up that /proc/self/fd lists, read with the
// raw getdents64 system call into a buffer on the stack; reads the folder
// again from its start after each batch that closed something, as closing
// changes it. False when /proc cannot be read.
bool closeListedFrom3()
{
#ifdef SYS_getdents64
    const int folder = open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0)
        return false;
    alignas(8) char buffer[1024];
    for (;;) {
        const long length = syscall(SYS_getdents64, folder, buffer, sizeof buffer);
        if (length <= 0) {
            (void)close(folder);
            return length == 0;
        }
        bool closed = false;
        for (long at = 0; at < length;) {
            // A struct linux_dirent64: d_ino (8 bytes), d_off (8), d_reclen
            // (2), d_type (1), then the name and its NUL.
            unsigned short recordLength;
            std::memcpy(&recordLength, buffer + at + 16, sizeof recordLength);
            const char *name = buffer + at + 19;
            at += recordLength;
            if (*name < '0' || *name > '9')
                continue; // "." and ".."
            int fd = 0;
            for (; *name >= '0' && *name <= '9'; ++name)
                fd = fd * 10 + (*name - '0');
            if (fd >= 3 && fd != folder) {
                (void)close(fd);
                closed = true;
            }
        }
        if (closed && lseek(folder, 0, SEEK_SET) != 0) {
            (void)close(folder);
            return false;
        }
    }
#else
    return false;
#endif
}
#endif

// Closes every descriptor from 3 up: close_range (Linux 5.9), else what
// /proc/self/fd lists, else one close per number below the limit.
void closeFrom3(int limit)
{
#ifdef __linux__
    using testhooks::Closing;
#ifdef SYS_close_range
    if (testhooks::closing == Closing::Auto && syscall(SYS_close_range, 3U, ~0U, 0U) == 0)
        return;
#endif
    if (testhooks::closing != Closing::Loop && closeListedFrom3())
        return;
#endif
    for (int fd = 3; fd < limit; ++fd)
        (void)close(fd);
}

// The example's process: descriptors 0-2 present, every other one closed,
// default signal dispositions and an empty mask, then execve. Signals stay
// blocked until no handler of the program's is left to run.
[[noreturn]] void execExample(const Start &start)
{
    (void)hook(Point::Example);

    // A descriptor among 0-2 that is missing, or that is close-on-exec (the
    // program's own, opened while 0-2 were free), becomes /dev/null.
    for (int fd = 0; fd <= 2; ++fd) {
        if (fd == start.devNull) {
            if (fcntl(fd, F_SETFD, 0) != 0)
                _exit(127);
            continue;
        }
        const int flags = fcntl(fd, F_GETFD);
        if (flags >= 0 && !(flags & FD_CLOEXEC))
            continue;
        if (start.devNull < 0 || dup2(start.devNull, fd) != fd)
            _exit(127);
    }
    closeFrom3(start.closeLimit);

    struct sigaction byDefault{};
    byDefault.sa_handler = SIG_DFL;
    sigemptyset(&byDefault.sa_mask);
    for (int sig = 1; sig < NSIG; ++sig) {
        if (sig != SIGKILL && sig != SIGSTOP)
            (void)sigaction(sig, &byDefault, nullptr);
    }
    sigset_t none;
    sigemptyset(&none);
    (void)sigprocmask(SIG_SETMASK, &none, nullptr);

    (void)execve(start.path, start.argv, start.envp);
    _exit(127);
}

#ifdef __linux__
int execExampleInClone(void *start)
{
    execExample(*static_cast<const Start *>(start));
}

// The holder of the intermediate's copy of the memory: killed when the
// intermediate ends (at once if it has ended already), it is the last user
// of that copy and tears it down, in a process that nobody waits for. It
// keeps none of the program's descriptors open meanwhile.
int holdCopy(void *intermediate)
{
    (void)prctl(PR_SET_PDEATHSIG, SIGKILL);
#ifdef SYS_close_range
    (void)syscall(SYS_close_range, 0U, ~0U, 0U);
#endif
    if (getppid() == *static_cast<const pid_t *>(intermediate)) {
        for (;;)
            (void)pause();
    }
    _exit(0);
}
#endif

// The intermediate: a session of its own, so that the example is in it but
// is not its leader; then the example's process, and the end.
//
// On Linux the example's process is a clone that shares the intermediate's
// memory, a copy of the program's that nothing else uses, on a stack of its
// own in it, and the intermediate waits until it has called execve (or
// ended), as after vfork: no page tables are copied a second time. Tearing
// the copy down costs about as much as making it; a third clone holds the
// copy until the intermediate has ended and tears it down then, so that
// neither the program's wait for the intermediate nor the example's execve
// includes that.
[[noreturn]] void runIntermediate(const Start &start)
{
#ifdef __linux__
    // Here for the whole life of the intermediate, which ends in _exit.
    alignas(16) char exampleStack[64 * 1024];
    alignas(16) char holderStack[16 * 1024];
    const pid_t self = getpid();
#endif
    (void)setsid();
    pid_t example = -1;
    if (hook(Point::SecondFork) == 0) {
#ifdef __linux__
        if (!testhooks::portableForks) {
            example = clone(execExampleInClone, exampleStack + sizeof exampleStack,
                            CLONE_VM | CLONE_VFORK | SIGCHLD, const_cast<Start *>(&start));
            if (example > 0)
                (void)clone(holdCopy, holderStack + sizeof holderStack, CLONE_VM | SIGCHLD,
                            const_cast<pid_t *>(&self));
        } else
#endif
        {
            example = forkProcess();
            if (example == 0)
                execExample(start);
        }
    }
    (void)hook(Point::Intermediate);
    _exit(example < 0 ? 1 : 0);
}

int openDevNull()
{
    if (hook(Point::OpenNull) < 0)
        return -1;
    int fd;
    do
        fd = open("/dev/null", O_RDWR | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

void start(const char *path)
{
    // A path that the system would not run is not worth a process: the
    // usual failure, a chooser's text that names no example, ends here.
    if (faccessat(AT_FDCWD, path, X_OK, AT_EACCESS) != 0)
        return;

    char *const argv[] = {const_cast<char *>(path), nullptr};
    const Start start{path, argv, environ, openDevNull(), descriptorLimit()};

    // No handler of the program's may run in the children: every signal is
    // blocked from before the fork until the example's execve.
    sigset_t all;
    sigset_t previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    const pid_t intermediate = hook(Point::Fork) < 0 ? -1 : forkProcess();
    if (intermediate == 0)
        runIntermediate(start);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);

    if (intermediate > 0) {
        while (waitpid(intermediate, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (start.devNull >= 0)
        (void)close(start.devNull);
}

} // namespace

void RunExample(const std::string &commandLine)
{
    const int savedErrno = errno;
    // A NUL byte would end the path early and start another program than
    // the text names; a path of PATH_MAX bytes or more the system refuses.
    if (commandLine.size() < kPathMax && commandLine.find('\0') == std::string::npos) {
        char path[kPathMax];
        for (std::size_t i = 0; i < commandLine.size(); ++i)
            path[i] = commandLine[i] == '\\' ? '/' : commandLine[i];
        path[commandLine.size()] = '\0';
        start(path);
    }
    errno = savedErrno;
}

} // namespace launcher
