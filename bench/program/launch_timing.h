// Shared by the launch benchmarks: a temporary folder holding examples/N.exe
// copies of the start probe and the pipe they report their start through.
// Costs one mkdtemp, a few file copies and a mkfifo when made.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace launchtiming {

using Clock = std::chrono::steady_clock;

class ProbeFolder
{
public:
    // Makes the folder with examples/<name> for each name, copies of the
    // probe, and makes it the current folder. Throws on failure.
    ProbeFolder(const std::string &probePath, const std::vector<std::string> &names);
    ~ProbeFolder();
    ProbeFolder(const ProbeFolder &) = delete;
    ProbeFolder &operator=(const ProbeFolder &) = delete;

    // Waits (up to 5 s) for the next probe's start and returns the time of
    // that start; Clock::time_point{} on a timeout.
    Clock::time_point nextStart();

private:
    std::string m_path;
    std::string m_previous;
    int m_fifo = -1;
};

} // namespace launchtiming
