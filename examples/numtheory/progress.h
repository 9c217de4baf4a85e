// Progress and cancellation for long computations.
//
// An algorithm takes a `const Progress &`, calls report() now and then with
// the share of its work done, and check() at points where it may stop. The
// window's worker thread owns the two atomics; both calls are a relaxed
// atomic access, cheap enough for every few thousand steps of an inner loop.
// A default Progress reports nowhere and is never cancelled. check() also
// throws std::bad_alloc once GMP had to draw on its reserve (memory.h), so
// that a run out of memory stops where unwinding is safe.
#pragma once

#include <algorithm>
#include <atomic>
#include <exception>
#include <new>

#include "numtheory/memory.h"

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
        if (memoryRanOut()) [[unlikely]]
            throw std::bad_alloc();
    }

    // done is the share of the work done, from 0 to 1.
    void report(double done) const
    {
        if (m_permille)
            m_permille->store(
                static_cast<int>((m_from + m_span * std::clamp(done, 0.0, 1.0)) * 1000.0),
                std::memory_order_relaxed);
    }

    // The same cancellation, reporting into the share [from, to] of this
    // progress: for one stage of a computation made of several, so that the
    // bar goes once from start to end instead of once per stage.
    Progress part(double from, double to) const
    {
        Progress stage(m_cancel, m_permille);
        stage.m_from = m_from + m_span * std::clamp(from, 0.0, 1.0);
        stage.m_span = m_span * (std::clamp(to, 0.0, 1.0) - std::clamp(from, 0.0, 1.0));
        return stage;
    }

    // Reports and checks in one call.
    void step(double done) const
    {
        report(done);
        check();
    }

private:
    const std::atomic<bool> *m_cancel = nullptr;
    std::atomic<int> *m_permille = nullptr;
    double m_from = 0.0;
    double m_span = 1.0;
};

} // namespace numtheory
