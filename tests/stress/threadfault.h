// Thread starts that fail on request (threadfault.cpp): while
// threadStartsLeft is −1 threads start as usual; from n ≥ 0 on, n more
// start and every later one fails with EAGAIN. While failWorkerThreadStarts
// is set, every thread start from a thread other than the main one fails:
// the library's threads, started from the window's worker, but not Qt's
// painting pool, which the GUI thread starts (and which waits for good
// on a thread that did not start).
#pragma once

#include <atomic>

extern std::atomic<int> threadStartsLeft;
extern std::atomic<bool> failWorkerThreadStarts;
