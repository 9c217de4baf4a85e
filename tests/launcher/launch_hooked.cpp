// Starts examples\<argv[1]>.exe from the current folder with the launcher
// built with its test hooks, on one of its fallback paths, and exits:
//   launch_hooked TEXT CLOSING FORKS
// CLOSING is how the example's process closes descriptors ("auto",
// "proc-fd", "loop"); FORKS "portable" makes both processes with fork().
// Before, the descriptor limit is lowered to at most 4096 (hard) and 64
// (soft), with an inheritable descriptor open at the hard limit less one:
// above the soft limit, where only a loop up to the hard one reaches.
// Exit status: 0, or 3 when a child of ours is left (running or a zombie),
// 2 when the set-up failed.
#include "launcher.h"
#include "test_hooks.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace hooks = launcher::testhooks;

int main(int argc, char **argv)
{
    if (argc != 4)
        return 2;
    if (std::strcmp(argv[2], "proc-fd") == 0)
        hooks::closing = hooks::Closing::ProcFd;
    else if (std::strcmp(argv[2], "loop") == 0)
        hooks::closing = hooks::Closing::Loop;
    hooks::portableForks = std::strcmp(argv[3], "portable") == 0;

    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 2;
    const rlim_t hard = std::min<rlim_t>(limit.rlim_max, 4096);
    limit = {hard, hard};
    const int high = int(hard) - 1;
    const int null = open("/dev/null", O_RDONLY);
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0 || null < 0 || dup2(null, high) != high)
        return 2;
    close(null);
    limit.rlim_cur = std::min<rlim_t>(hard, 64);
    if (setrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 2;

    launcher::RunExample(launcher::BuildExampleCommand(argv[1]));
    return waitpid(-1, nullptr, WNOHANG) < 0 && errno == ECHILD ? 0 : 3;
}
