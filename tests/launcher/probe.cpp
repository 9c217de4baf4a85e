// A stand-in for a course example. It appends one line to "<name>.log" in the
// current folder, <name> being the last path part of argv[0]:
//   pid=<pid> sid=<session id> ppid=<parent> argc=<n> fds=<open descriptors>
// With PROBE_SLEEP_MS set it first sleeps that long.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <dirent.h>
#include <fcntl.h>
#include <time.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    if (const char *ms = std::getenv("PROBE_SLEEP_MS")) {
        const long value = std::strtol(ms, nullptr, 10);
        timespec delay{value / 1000, (value % 1000) * 1000000L};
        nanosleep(&delay, nullptr);
    }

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

    const char *slash = std::strrchr(argv[0], '/');
    const std::string name = std::string(slash ? slash + 1 : argv[0]) + ".log";
    char line[512];
    const int length = std::snprintf(line, sizeof line, "pid=%d sid=%d ppid=%d argc=%d fds=%s\n",
                                     static_cast<int>(getpid()), static_cast<int>(getsid(0)),
                                     static_cast<int>(getppid()), argc, fds.c_str());
    const int out = open(name.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (out < 0)
        return 1;
    const bool ok = write(out, line, static_cast<size_t>(length)) == length;
    close(out);
    return ok ? 0 : 1;
}
