/*
 * Builds the temporary folder the launch benchmarks work in and hands back the start times that
 * probes write into its pipe. The constructor enters the folder, each nextStart takes one time
 * from the pipe, and the destructor returns to the previous folder.
 */
#include "launch_timing.h"

#include <filesystem>
#include <stdexcept>

#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace launchtiming {

ProbeFolder::ProbeFolder(const std::string &probePath, const std::vector<std::string> &names)
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "dorvenal-bench-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real path.
    if (!mkdtemp(pattern.data()))
        throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
    fs::create_directory(fs::path(m_path) / "examples");
    for (const std::string &name : names)
        fs::copy_file(probePath, fs::path(m_path) / "examples" / name);
    // The probe opens this name relative to its current folder, so both must agree.
    const std::string fifo = m_path + "/start.fifo";
    if (mkfifo(fifo.c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo failed");
    // Read and write: the pipe keeps a writer, so it never reports an end.
    m_fifo = open(fifo.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (m_fifo < 0)
        throw std::runtime_error("cannot open the pipe");
    m_previous = fs::current_path().string();
    fs::current_path(m_path);
}

ProbeFolder::~ProbeFolder()
{
    close(m_fifo);
    std::error_code ignored;
    // Leave the folder before deleting it; the error_code overloads report failures without
    // throwing from the destructor.
    std::filesystem::current_path(m_previous, ignored);
    std::filesystem::remove_all(m_path, ignored);
}

Clock::time_point ProbeFolder::nextStart()
{
    std::int64_t ns = 0;
    pollfd p{m_fifo, POLLIN, 0};
    if (poll(&p, 1, 5000) != 1 || read(m_fifo, &ns, sizeof ns) != sizeof ns)
        return {};
    // steady_clock is CLOCK_MONOTONIC, the probe's clock.
    return Clock::time_point(std::chrono::nanoseconds(ns));
}

} // namespace launchtiming
