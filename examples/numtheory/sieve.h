// The sieve of Eratosthenes: the passes of the classic sieve, for the
// teaching grid, and a fast count of the primes up to n.
//
// sieveGrid(n) costs O(n log log n) time and keeps every crossing, so it is
// meant for the grid's few thousand numbers. primePi(n) sieves by segments
// sized to the level-1 cache with one bit for each number prime to 30 (8 bits
// cover 30 numbers, a 32 KiB segment almost a million), the primes 7 to 83
// pre-sieved from stored patterns. Each sieving prime walks the wheel of its
// multiples in loops unrolled for its residue mod 30; the small ones cross
// segment by segment, the larger ones a block of segments at a time. The
// threads take chunks of blocks in ascending order, large ones first and
// smaller ones towards the end. Its time is O(n log log n) divided by the
// threads, its memory O(√n) for the sieving primes plus one block per thread.
//
// Range: every count and list takes bounds up to 2^64 − 1. A range much
// shorter than the root of its upper end (hi − lo < √hi / 256) is not sieved:
// each number prime to 30 gets the probable-prime test (exact below 2^64), a
// few microseconds each, since the sieving primes up to √hi would cost more
// (near 2^64, 203 million of them in 800 MB). A longer range near 2^64 does
// need those 800 MB.
#pragma once

#include "numtheory/progress.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace numtheory {

// One number crossed out in a pass; `first` when no smaller prime had
// crossed it out before.
struct SieveCrossing
{
    std::uint32_t number = 0;
    bool first = false;
};

// The pass of one prime p: its multiples p², p² + p, … up to the limit.
struct SievePass
{
    std::uint32_t prime = 0;
    std::vector<SieveCrossing> crossings;
};

struct SieveGrid
{
    std::uint32_t limit = 0;
    std::vector<SievePass> passes; // one for each prime p with p² ≤ limit
    std::vector<bool> isPrime;     // indices 0 … limit, after the last pass
};

// The classic sieve on 2 … n, pass by pass.
SieveGrid sieveGrid(std::uint32_t n);

// The number of primes ≤ n. threads = 0 uses every core. Throws Cancelled
// when progress is cancelled; every thread checks after each block of
// segments (a few milliseconds of work).
std::uint64_t primePi(std::uint64_t n, unsigned threads = 0, const Progress &progress = {});

// The number of primes in [lo, hi], by the same sieve as primePi; its time
// grows with hi − lo plus √hi.
std::uint64_t primeCount(std::uint64_t lo, std::uint64_t hi, unsigned threads = 0,
                         const Progress &progress = {});

// The primes in [lo, hi], ascending; for short ranges (costs hi − lo + √hi).
std::vector<std::uint64_t> primesBetween(std::uint64_t lo, std::uint64_t hi);

// The `count` largest primes ≤ n (fewer when there are fewer), ascending.
std::vector<std::uint64_t> lastPrimes(std::uint64_t n, std::size_t count);

// The work of primePi(n) in the unit of its growth law: n times the sum of
// 1/p over the sieving primes (about ln ln √n, less the share of the
// pre-sieved primes), plus a part for every byte. Its seconds on a computer
// are a constant times this, for a given number of threads.
double primePiWork(std::uint64_t n);

// primePi's sizes: the primes below a segment's bytes sieve segment by
// segment (for the level-1 cache), the larger ones a block at a time (for the
// level-2 cache), so that the long list of them is run through less often.
inline constexpr std::size_t kSieveSegmentBytes = 32 * 1024;
inline constexpr std::size_t kSieveBlockBytes = 256 * 1024;

} // namespace numtheory
