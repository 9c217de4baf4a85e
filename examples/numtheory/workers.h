// Running one piece of work on several threads at once: the calling thread
// and threads − 1 more, all joined before the call returns. The work shares
// its state by reference and takes its next task itself (an atomic counter),
// so the split needs no queue. Costs one thread start per extra thread.
#pragma once

#include <algorithm>
#include <thread>
#include <vector>

namespace numtheory {

// `requested`, or the machine's hardware threads for 0 (at least one).
inline unsigned threadsToUse(unsigned requested)
{
    return requested != 0 ? requested : std::max(1u, std::thread::hardware_concurrency());
}

// Calls work() on `threads` threads, this one among them, and waits for all.
// work must not throw on the extra threads (catch and keep the exception).
template <class Work> void runOnThreads(unsigned threads, const Work &work)
{
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(work);
    work();
    for (std::thread &t : pool)
        t.join();
}

} // namespace numtheory
