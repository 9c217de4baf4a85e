// Progress and cancellation for long computations.
//
// An algorithm takes a `const Progress &`, calls report() now and then with
// the share of its work done, and check() at points where it may stop. The
// window's worker thread owns the two atomics; both calls are a relaxed
// atomic access, cheap enough for every few thousand steps of an inner loop.
// A default Progress reports nowhere and is never cancelled.
#pragma once

#include <algorithm>
#include <atomic>
#include <exception>

namespace numtheory {

// Thrown by Progress::check() once cancellation was asked for.
struct Cancelled : std::exception
{
    const char *what() const noexcept override { return "cancelled"; }
};

class Progress
{
public:
    Progress() = default;
    // permille receives the work done in thousandths (0..1000).
    Progress(const std::atomic<bool> *cancel, std::atomic<int> *permille)
        : m_cancel(cancel), m_permille(permille)
    {
    }

    bool cancelled() const { return m_cancel && m_cancel->load(std::memory_order_relaxed); }

    void check() const
    {
        if (cancelled())
            throw Cancelled{};
    }

    // done is the share of the work done, from 0 to 1.
    void report(double done) const
    {
        if (m_permille)
            m_permille->store(static_cast<int>(std::clamp(done, 0.0, 1.0) * 1000.0),
                              std::memory_order_relaxed);
    }

    // The same cancellation without the reporting: for a helper whose own
    // shares would not match the caller's progress bar.
    Progress cancelOnly() const { return Progress(m_cancel, nullptr); }

    // Reports and checks in one call.
    void step(double done) const
    {
        report(done);
        check();
    }

private:
    const std::atomic<bool> *m_cancel = nullptr;
    std::atomic<int> *m_permille = nullptr;
};

} // namespace numtheory
