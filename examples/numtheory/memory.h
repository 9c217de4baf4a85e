// Memory for long numbers: what a run may still take, and what happens when
// GMP finds none.
//
// GMP cannot recover from an allocation that fails inside one of its calls:
// some of them set a number's size before they allocate its limbs, so an
// exception thrown out of the allocator leaves a number that its destructor
// frees twice. GMP's own default prints a line and aborts. Instead,
// useReservedMemoryForGmp() keeps a reserve that GMP's allocator gives up
// when the system refuses: the call that ran out completes on it, the flag
// memoryRanOut() is set, and the next Progress::check() (or the window, once
// the job returns) turns it into std::bad_alloc outside GMP, where unwinding
// is safe. Only a single allocation larger than the reserve still ends the
// process, with GMP's message; runs are bounded up front so that none asks
// for one (see availableMemory()).
//
// Cost: one malloc of the reserve at start; each allocation one more branch.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace numtheory {

// The reserve GMP's allocator falls back on: more than any one allocation
// of the examples' bounded runs below their caps.
inline constexpr std::size_t kGmpReserveBytes = std::size_t(96) << 20;

// Installs the allocator (once, before any GMP number is made) and takes the
// reserve.
void useReservedMemoryForGmp();

// True once GMP's allocator had to use the reserve, until restoreReserve().
inline bool memoryRanOut();

// Clears the flag and takes the reserve again (after the run that used it
// has freed its numbers); false when the system still refuses it.
bool restoreReserve();

// Under an address-space limit (RLIMIT_AS) on glibc: at most one allocator
// arena per 512 MB of the limit (each reserves 64 MB of address space for
// good, one for every thread that allocates at the same time as another),
// so that threads run long ago do not leave the limit used up. Without a
// limit, and on other systems, nothing changes.
void fitAllocatorToAddressLimit();

// What a new run may allocate: the least of the physical memory available
// (MemAvailable on Linux, the available physical memory on Windows) and what
// is left below an address-space limit (RLIMIT_AS) or of the virtual address
// space, less the reserve. A rough figure: other programs change it.
std::uint64_t availableMemory();

namespace detail {
inline std::atomic<bool> gmpReserveUsed{false};
}

inline bool memoryRanOut()
{
    return detail::gmpReserveUsed.load(std::memory_order_relaxed);
}

} // namespace numtheory
