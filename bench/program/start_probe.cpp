// A stand-in for a course example in the launch benchmarks: the first thing
// it does is read the monotonic clock; it writes that time (nanoseconds, one
// int64) into the named pipe "start.fifo" of the current folder and exits.
// Linked statically where possible, so that its own loading costs little.
#include <cstdint>
#include <ctime>

#include <fcntl.h>
#include <unistd.h>

int main()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t ns = std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
    const int out = open("start.fifo", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (out < 0)
        return 1;
    const bool ok = write(out, &ns, sizeof ns) == sizeof ns;
    close(out);
    return ok ? 0 : 1;
}
