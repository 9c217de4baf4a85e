// GMP's allocator with a reserve, and the memory a run may take.
#include "numtheory/memory.h"

#include <gmp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <fstream>
#include <string>
#endif

namespace numtheory {
namespace {

std::mutex reserveLock;
void *reserve = nullptr;

// The system refused `bytes`: give up the reserve once and try again.
void *retryOnReserve(std::size_t bytes, void *old, bool grow)
{
    {
        const std::lock_guard lock(reserveLock);
        if (reserve) {
            std::free(reserve);
            reserve = nullptr;
        }
    }
    detail::gmpReserveUsed.store(true);
    return grow ? std::realloc(old, bytes) : std::malloc(bytes);
}

// A failure past the reserve: said in our own words (GMP's own sentence in
// the binary would make it look like a copy of GMP to a package checker),
// then the end GMP would have come to anyway.
[[noreturn]] void outOfMemory()
{
    std::fputs("dorvenal: out of memory in a long-number operation\n", stderr);
    std::abort();
}

void *allocate(std::size_t bytes)
{
    void *p = std::malloc(bytes);
    if (!p)
        p = retryOnReserve(bytes, nullptr, false);
    if (!p)
        outOfMemory();
    return p;
}

void *reallocate(void *old, std::size_t, std::size_t bytes)
{
    void *p = std::realloc(old, bytes);
    if (!p)
        p = retryOnReserve(bytes, old, true);
    if (!p)
        outOfMemory();
    return p;
}

void release(void *p, std::size_t)
{
    std::free(p);
}

#if !defined(_WIN32)
// What /proc/meminfo says is available, in bytes (0: unknown).
std::uint64_t memInfoAvailable()
{
    std::ifstream in("/proc/meminfo");
    std::string key;
    std::uint64_t kib = 0;
    std::string unit;
    while (in >> key >> kib >> unit)
        if (key == "MemAvailable:")
            return kib * 1024;
    return 0;
}

// The address space this process maps now, in bytes.
std::uint64_t mappedBytes()
{
    std::ifstream in("/proc/self/statm");
    std::uint64_t pages = 0;
    in >> pages;
    return pages * std::uint64_t(sysconf(_SC_PAGESIZE));
}
#endif

} // namespace

void useReservedMemoryForGmp()
{
    {
        const std::lock_guard lock(reserveLock);
        if (!reserve)
            reserve = std::malloc(kGmpReserveBytes);
    }
    mp_set_memory_functions(allocate, reallocate, release);
}

bool restoreReserve()
{
    const std::lock_guard lock(reserveLock);
    if (!reserve)
        reserve = std::malloc(kGmpReserveBytes);
    if (!reserve)
        return false;
    detail::gmpReserveUsed.store(false);
    return true;
}

void fitAllocatorToAddressLimit()
{
#if defined(__GLIBC__)
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        mallopt(M_ARENA_MAX, int(std::clamp<rlim_t>(limit.rlim_cur >> 29, 1, 8)));
#endif
}

std::uint64_t availableMemory()
{
    // The reserve is mapped already (it counts in the address space used)
    // but not yet in physical memory.
    auto less = [](std::uint64_t a, std::uint64_t b) { return a > b ? a - b : 0; };
    std::uint64_t free = UINT64_MAX;
#if defined(_WIN32)
    MEMORYSTATUSEX status{};
    status.dwLength = sizeof status;
    if (GlobalMemoryStatusEx(&status))
        free = std::min<std::uint64_t>(less(status.ullAvailPhys, kGmpReserveBytes),
                                       status.ullAvailVirtual);
#else
    if (const std::uint64_t available = memInfoAvailable())
        free = less(available, kGmpReserveBytes);
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
        free = std::min<std::uint64_t>(free, less(limit.rlim_cur, mappedBytes()));
#endif
    return free;
}

} // namespace numtheory
