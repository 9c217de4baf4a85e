// Running one piece of work on several threads at once: the calling thread
// and threads − 1 more, all joined before the call returns. The work shares
// its state by reference and takes its next task itself (an atomic counter),
// so the split needs no queue. Costs one thread start per extra thread.
//
// Failure: a thread that cannot be started (the system is out of threads or
// of address space for a stack) is not an error: the work runs on the
// threads that did start, at least on the calling one, since the tasks are
// taken by whoever is free. The result is the same, only slower. No thread
// is started that would leave less than kThreadHeadroom bytes available
// (memory.h), at kThreadBytes for each: a thread takes its stack and an
// allocator arena of address space, and the rest of the program (a window's
// painting threads) needs room to start its own.
#pragma once

#include "numtheory/memory.h"

#include <algorithm>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace numtheory {

// `requested`, or the machine's hardware threads for 0 (at least one).
inline unsigned threadsToUse(unsigned requested)
{
    return requested != 0 ? requested : std::max(1u, std::thread::hardware_concurrency());
}

inline constexpr std::uint64_t kThreadHeadroom = std::uint64_t(160) << 20;
// What one more thread may take of address space: its stack (8 MB) and the
// allocator's arena it gets on its first allocation (64 MB on 64-bit Linux).
inline constexpr std::uint64_t kThreadBytes = std::uint64_t(72) << 20;

// Calls work() on up to `threads` threads, this one among them, and waits
// for all; returns how many ran it. work must not throw on the extra threads
// (catch and keep the exception).
template <class Work> unsigned runOnThreads(unsigned threads, const Work &work)
{
    // Joined on every way out, so that a throw from work() on this thread
    // never destroys a joinable thread (which would end the process).
    struct Pool
    {
        std::vector<std::thread> threads;
        ~Pool()
        {
            for (std::thread &t : threads)
                t.join();
        }
    } started;
    std::vector<std::thread> &pool = started.threads;
    try {
        pool.reserve(threads > 0 ? threads - 1 : 0);
        const std::uint64_t free = availableMemory();
        const std::uint64_t room = free > kThreadHeadroom ? (free - kThreadHeadroom) / kThreadBytes : 0;
        for (unsigned t = 1; t < threads && t <= room; ++t)
            pool.emplace_back(work);
    } catch (const std::system_error &) {
        // No more threads: those started and this one share the work.
    } catch (const std::bad_alloc &) {
    }
    work();
    return unsigned(pool.size()) + 1;
}

} // namespace numtheory
