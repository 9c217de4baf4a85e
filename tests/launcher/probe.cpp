// A stand-in for a course example. It appends one line to "<name>.log" in the
// current folder, <name> being the last path part of argv[0]:
//   pid=<pid> sid=<session> pgid=<process group> ppid=<parent> argc=<n>
//   fds=<open descriptors> std=<0-2> blocked=<signals> ignored=<signals>
//   tty=<controlling terminal>
// std has one letter for each of 0-2: 'n' /dev/null, 'o' something else, '-'
// closed. blocked and ignored list the blocked signals and those set to
// SIG_IGN. tty is "none" when /dev/tty cannot be opened for want of a
// controlling terminal (ENXIO), "yes" when it can, else errno's number;
// with PROBE_OPEN_TTY set, that terminal is first opened without O_NOCTTY,
// as a program that wants one would. With PROBE_SLEEP_MS set it first sleeps
// that long.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

std::string openDescriptors()
{
    std::string fds;
    if (DIR *dir = opendir("/proc/self/fd")) {
        const int own = dirfd(dir);
        while (dirent *entry = readdir(dir)) {
            if (entry->d_name[0] == '.' || std::atoi(entry->d_name) == own)
                continue;
            fds += fds.empty() ? "" : ",";
            fds += entry->d_name;
        }
        closedir(dir);
    }
    return fds;
}

std::string standardDescriptors()
{
    struct stat null {};
    const bool haveNull = stat("/dev/null", &null) == 0;
    std::string letters;
    for (int fd = 0; fd <= 2; ++fd) {
        struct stat s {};
        if (fstat(fd, &s) != 0)
            letters += '-';
        else if (haveNull && S_ISCHR(s.st_mode) && s.st_rdev == null.st_rdev)
            letters += 'n';
        else
            letters += 'o';
    }
    return letters;
}

// The signals for which `has` holds, as "1,13".
template <typename Has> std::string signals(Has has)
{
    std::string list;
    for (int sig = 1; sig < NSIG; ++sig) {
        if (has(sig)) {
            list += list.empty() ? "" : ",";
            list += std::to_string(sig);
        }
    }
    return list;
}

std::string controllingTerminal()
{
    int opened = -1;
    if (const char *terminal = std::getenv("PROBE_OPEN_TTY"))
        opened = open(terminal, O_RDWR);
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY);
    const int error = errno;
    if (tty >= 0)
        close(tty);
    if (opened >= 0)
        close(opened);
    if (tty >= 0)
        return "yes";
    return error == ENXIO ? "none" : std::to_string(error);
}

} // namespace

int main(int argc, char **argv)
{
    if (const char *ms = std::getenv("PROBE_SLEEP_MS")) {
        const long value = std::strtol(ms, nullptr, 10);
        timespec delay{value / 1000, (value % 1000) * 1000000L};
        nanosleep(&delay, nullptr);
    }

    const std::string fds = openDescriptors();
    const std::string standard = standardDescriptors();
    sigset_t mask;
    sigprocmask(SIG_SETMASK, nullptr, &mask);
    const std::string blocked = signals([&](int sig) { return sigismember(&mask, sig) == 1; });
    const std::string ignored = signals([](int sig) {
        struct sigaction action {};
        return sigaction(sig, nullptr, &action) == 0 && action.sa_handler == SIG_IGN;
    });
    const std::string tty = controllingTerminal();

    const char *slash = std::strrchr(argv[0], '/');
    const std::string name = std::string(slash ? slash + 1 : argv[0]) + ".log";
    char line[1024];
    const int length = std::snprintf(
        line, sizeof line,
        "pid=%d sid=%d pgid=%d ppid=%d argc=%d fds=%s std=%s blocked=%s ignored=%s tty=%s\n",
        static_cast<int>(getpid()), static_cast<int>(getsid(0)), static_cast<int>(getpgrp()),
        static_cast<int>(getppid()), argc, fds.c_str(), standard.c_str(), blocked.c_str(),
        ignored.c_str(), tty.c_str());
    const int out = open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (out < 0)
        return 1;
    const bool ok = write(out, line, static_cast<size_t>(length)) == length;
    close(out);
    return ok ? 0 : 1;
}
