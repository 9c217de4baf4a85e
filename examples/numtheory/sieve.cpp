// The classic sieve for the grid, and the segmented, bit-packed, threaded
// count of primes. See sieve.h for what each function costs.
#include "numtheory/sieve.h"
#include "numtheory/primality.h"
#include "numtheory/workers.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <mutex>

namespace numtheory {
namespace {

// Byte i of the packed sieve stands for the numbers 30i + kWheel[k], bit k.
constexpr std::array<std::uint32_t, 8> kWheel = {1, 7, 11, 13, 17, 19, 23, 29};
// From kWheel[k] to the next number prime to 30.
constexpr std::array<std::uint32_t, 8> kGap = {6, 4, 2, 4, 2, 4, 6, 2};

constexpr std::array<int, 30> makeBitOf()
{
    std::array<int, 30> bit{};
    bit.fill(-1);
    for (int k = 0; k < 8; ++k)
        bit[kWheel[k]] = k;
    return bit;
}
constexpr std::array<int, 30> kBitOf = makeBitOf();

// For a prime p = 30q + kWheel[c] and a multiple p·m with m ≡ kWheel[w]
// (mod 30): mask[c][w] clears the bit of p·m, and going on to the next
// multiple p·m' with m' prime to 30 moves q·kGap[w] + extra[c][w] bytes on.
struct WheelTables
{
    std::uint8_t extra[8][8];
    std::uint8_t mask[8][8];
};

constexpr WheelTables makeWheelTables()
{
    WheelTables t{};
    for (int c = 0; c < 8; ++c) {
        const std::uint32_t r = kWheel[c];
        for (int w = 0; w < 8; ++w) {
            const std::uint32_t m = kWheel[w];
            const std::uint32_t next = m + kGap[w];
            t.extra[c][w] = std::uint8_t(r * next / 30 - r * m / 30);
            t.mask[c][w] = std::uint8_t(~(1u << kBitOf[r * m % 30]));
        }
    }
    return t;
}
constexpr WheelTables kTables = makeWheelTables();

// The pre-sieve: the multiples of the primes 7 … 83 are crossed out by
// copying and and-ing stored patterns, one for each group of primes, that
// repeat every (product of the group) bytes. That spares almost half the
// single crossings of π(10⁹). The count adds these primes and 2, 3, 5 by hand.
constexpr std::array<std::array<std::uint32_t, 5>, 7> kPreSieveGroups = {{
    {7, 11, 13, 17, 19},
    {23, 29, 31, 1, 1},
    {37, 41, 43, 1, 1},
    {47, 53, 59, 1, 1},
    {61, 67, 1, 1, 1},
    {71, 73, 1, 1, 1},
    {79, 83, 1, 1, 1},
}};
constexpr std::array<std::uint32_t, 23> kHandPrimes = {
    2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59, 61, 67, 71, 73, 79, 83};
constexpr std::uint32_t kFirstSievingPrime = 89;

std::uint64_t isqrt(std::uint64_t n)
{
    auto r = static_cast<std::uint64_t>(std::sqrt(static_cast<long double>(n)));
    while (r * r > n)
        --r;
    while ((r + 1) * (r + 1) <= n)
        ++r;
    return r;
}

// One pre-sieve pattern: the packed sieve of the numbers prime to 30 with
// the multiples of a group's primes crossed out. It repeats every `period`
// bytes and is stored one segment longer, so that any segment reads it
// without a wrap.
struct PreSievePattern
{
    std::size_t period = 1;
    std::vector<std::uint8_t> bytes;
};

const std::vector<PreSievePattern> &preSievePatterns()
{
    static const std::vector<PreSievePattern> patterns = [] {
        std::vector<PreSievePattern> all;
        for (const auto &group : kPreSieveGroups) {
            PreSievePattern pattern;
            for (std::uint32_t p : group)
                pattern.period *= p;
            pattern.bytes.assign(pattern.period + kSieveSegmentBytes, 0xFF);
            for (std::uint32_t p : group) {
                if (p == 1)
                    continue;
                for (int k = 0; k < 8; ++k) {
                    const std::uint32_t first = p * kWheel[k];
                    const auto mask = std::uint8_t(~(1u << kBitOf[first % 30]));
                    for (std::size_t i = first / 30; i < pattern.bytes.size(); i += p)
                        pattern.bytes[i] &= mask;
                }
            }
            all.push_back(std::move(pattern));
        }
        return all;
    }();
    return patterns;
}

// A sieving prime below the segment size: its multiples fall into eight
// progressions of step p bytes, one bit each.
struct SmallPrime
{
    std::uint32_t p;
    std::array<std::uint8_t, 8> mask;
    std::array<std::uint64_t, 8> next; // byte offsets from the current segment
};

// A larger prime hits a block a few times at most: one position that walks
// the wheel of multiples, packed into 8 bytes so that the list of them (which
// every block runs through) stays small.
struct LargePrime
{
    std::uint32_t next; // byte offset of the next multiple p·m from the current block
    std::uint32_t code; // (p / 30) << 6 | kBitOf[p % 30] << 3 | kBitOf[m % 30]
};

// The largest chunk a thread takes at once, so that offsets fit 32 bits.
constexpr std::uint64_t kMaxChunkBytes = std::uint64_t(1) << 30;

class SegmentSieve
{
public:
    explicit SegmentSieve(const std::vector<std::uint32_t> &primes)
        : m_primes(primes), m_block(kSieveBlockBytes + 8), m_patterns(preSievePatterns())
    {
    }

    // Counts the primes ≥ 89 and ≤ n among the packed bytes [begin, end)
    // (the smaller ones are added by the caller). onBlock(bytes) is called
    // after each block and returns false to stop.
    template <typename OnBlock>
    std::uint64_t count(std::uint64_t begin, std::uint64_t end, std::uint64_t n, OnBlock &&onBlock)
    {
        start(begin, end);
        std::uint64_t found = 0;
        for (std::uint64_t low = begin; low < end; low += kSieveBlockBytes) {
            const std::size_t length =
                std::size_t(std::min<std::uint64_t>(kSieveBlockBytes, end - low));
            std::uint8_t *block = m_block.data();
            for (std::size_t at = 0; at < length; at += kSieveSegmentBytes) {
                const std::size_t piece = std::min(kSieveSegmentBytes, length - at);
                preSieve(block + at, low + at, piece);
                crossSmall(block + at, piece);
            }
            crossLarge(block, length);
            if (low == 0)
                block[0] &= 0xFE; // 1 is not a prime
            const std::uint64_t lastByte = n / 30;
            if (lastByte >= low && lastByte < low + length) {
                std::uint8_t keep = 0;
                for (int k = 0; k < 8; ++k)
                    if (kWheel[k] <= n % 30)
                        keep |= std::uint8_t(1u << k);
                block[lastByte - low] &= keep;
            }
            found += popcount(block, length);
            if (!onBlock(length))
                break;
        }
        return found;
    }

private:
    // Sets up the sieving primes whose squares fall below the numbers of
    // byte end, at their first multiples from byte begin on.
    void start(std::uint64_t begin, std::uint64_t end)
    {
        m_small.clear();
        m_large.clear();
        const std::uint64_t top = end * 30;
        for (std::uint32_t p : m_primes) {
            if (p < kFirstSievingPrime)
                continue;
            if (std::uint64_t(p) * p >= top)
                break;
            if (p < kSieveSegmentBytes)
                m_small.push_back(startSmall(p, begin));
            else
                m_large.push_back(startLarge(p, begin));
        }
    }

    static SmallPrime startSmall(std::uint32_t p, std::uint64_t begin)
    {
        SmallPrime s{p, {}, {}};
        for (int k = 0; k < 8; ++k) {
            // The multiples p·(30j + kWheel[k]), j ≥ 0, sit at the bytes
            // c + p·j; the first one wanted is ≥ p² and at or after begin.
            const std::uint64_t c = std::uint64_t(p) * kWheel[k] / 30;
            std::uint64_t j = p > kWheel[k] ? (p - kWheel[k] + 29) / 30 : 0;
            if (begin > c)
                j = std::max(j, (begin - c + p - 1) / p);
            s.mask[k] = std::uint8_t(~(1u << kBitOf[std::uint64_t(p) * kWheel[k] % 30]));
            s.next[k] = c + std::uint64_t(p) * j - begin;
        }
        return s;
    }

    static LargePrime startLarge(std::uint32_t p, std::uint64_t begin)
    {
        std::uint64_t m = std::max<std::uint64_t>(p, (begin * 30 + p - 1) / p);
        while (kBitOf[m % 30] < 0)
            ++m;
        const auto code = std::uint32_t((p / 30) << 6 | std::uint32_t(kBitOf[p % 30]) << 3 |
                                        std::uint32_t(kBitOf[m % 30]));
        return LargePrime{std::uint32_t(std::uint64_t(p) * m / 30 - begin), code};
    }

    // The first pattern is copied, the others and-ed in, each from its place
    // in its period.
    void preSieve(std::uint8_t *seg, std::uint64_t low, std::size_t length) const
    {
        const PreSievePattern &first = m_patterns.front();
        std::memcpy(seg, first.bytes.data() + low % first.period, length);
        for (std::size_t g = 1; g < m_patterns.size(); ++g) {
            const PreSievePattern &pattern = m_patterns[g];
            andInto(seg, pattern.bytes.data() + low % pattern.period, length);
        }
    }

    // The primes below the segment size on one segment (seg has eight spare
    // bytes after length).
    void crossSmall(std::uint8_t *seg, std::size_t length)
    {
        for (SmallPrime &s : m_small) {
            // The eight progressions advance together while all of them are
            // inside the segment; then each takes what is left of it. They sit
            // in locals: stores through a byte pointer could alias the arrays.
            const std::uint64_t step = s.p;
            std::uint64_t a0 = s.next[0], a1 = s.next[1], a2 = s.next[2], a3 = s.next[3];
            std::uint64_t a4 = s.next[4], a5 = s.next[5], a6 = s.next[6], a7 = s.next[7];
            const std::uint8_t m0 = s.mask[0], m1 = s.mask[1], m2 = s.mask[2], m3 = s.mask[3];
            const std::uint8_t m4 = s.mask[4], m5 = s.mask[5], m6 = s.mask[6], m7 = s.mask[7];
            std::uint64_t last = std::max(std::max(std::max(a0, a1), std::max(a2, a3)),
                                          std::max(std::max(a4, a5), std::max(a6, a7)));
            for (; last < length; last += step) {
                seg[a0] &= m0;
                seg[a1] &= m1;
                seg[a2] &= m2;
                seg[a3] &= m3;
                seg[a4] &= m4;
                seg[a5] &= m5;
                seg[a6] &= m6;
                seg[a7] &= m7;
                a0 += step;
                a1 += step;
                a2 += step;
                a3 += step;
                a4 += step;
                a5 += step;
                a6 += step;
                a7 += step;
            }
            // Each is now less than a step from the end (they stay within one
            // step of each other), so one more hit at most, taken without a
            // branch: a miss goes to a spare byte after the segment, one for
            // each progression so that the misses do not wait on each other.
            auto finish = [&](std::uint64_t a, std::uint8_t mask, std::size_t spare) {
                const bool hit = a < length;
                seg[hit ? a : length + spare] &= mask;
                return a + (hit ? step : 0) - length;
            };
            s.next = {finish(a0, m0, 0), finish(a1, m1, 1), finish(a2, m2, 2), finish(a3, m3, 3),
                      finish(a4, m4, 4), finish(a5, m5, 5), finish(a6, m6, 6), finish(a7, m7, 7)};
        }
    }

    // The larger primes on a whole block.
    void crossLarge(std::uint8_t *block, std::size_t length)
    {
        for (LargePrime &l : m_large) {
            std::uint64_t i = l.next;
            if (i >= length) {
                l.next = std::uint32_t(i - length);
                continue;
            }
            const std::uint64_t q = l.code >> 6;
            unsigned w = l.code & 7;
            const std::uint8_t *extra = kTables.extra[(l.code >> 3) & 7];
            const std::uint8_t *mask = kTables.mask[(l.code >> 3) & 7];
            do {
                block[i] &= mask[w];
                i += q * kGap[w] + extra[w];
                w = (w + 1) & 7;
            } while (i < length);
            l.next = std::uint32_t(i - length);
            l.code = (l.code & ~7u) | w;
        }
    }

    // seg[i] &= from[i] for i < length, 32 bytes at a time; the pattern and
    // the segment never overlap.
    static void andInto(std::uint8_t *__restrict seg, const std::uint8_t *__restrict from,
                        std::size_t length)
    {
#if defined(__GNUC__)
        using Block = std::uint64_t __attribute__((vector_size(32)));
#else
        using Block = std::uint64_t;
#endif
        std::size_t i = 0;
        for (; i + sizeof(Block) <= length; i += sizeof(Block)) {
            Block a, b;
            std::memcpy(&a, seg + i, sizeof a);
            std::memcpy(&b, from + i, sizeof b);
            a &= b;
            std::memcpy(seg + i, &a, sizeof a);
        }
        for (; i < length; ++i)
            seg[i] &= from[i];
    }

    static std::uint64_t countBits(const std::uint8_t *seg, std::size_t length)
    {
        std::uint64_t total = 0;
        std::size_t i = 0;
        for (; i + 8 <= length; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, seg + i, 8);
            total += std::uint64_t(std::popcount(word));
        }
        for (; i < length; ++i)
            total += std::uint64_t(std::popcount(seg[i]));
        return total;
    }

#if defined(__x86_64__) && defined(__GNUC__)
    // The same loop built for the processor's popcnt instruction, which the
    // baseline x86-64 target lacks.
    __attribute__((target("popcnt"))) static std::uint64_t countBitsPopcnt(const std::uint8_t *seg,
                                                                           std::size_t length)
    {
        return countBits(seg, length);
    }
#endif

    static std::uint64_t popcount(const std::uint8_t *seg, std::size_t length)
    {
#if defined(__x86_64__) && defined(__GNUC__)
        static const bool hasPopcnt = __builtin_cpu_supports("popcnt");
        if (hasPopcnt)
            return countBitsPopcnt(seg, length);
#endif
        return countBits(seg, length);
    }

    const std::vector<std::uint32_t> &m_primes;
    std::vector<std::uint8_t> m_block; // eight spare bytes at the end
    const std::vector<PreSievePattern> &m_patterns;
    std::vector<SmallPrime> m_small;
    std::vector<LargePrime> m_large;
};

} // namespace

SieveGrid sieveGrid(std::uint32_t n)
{
    SieveGrid grid;
    grid.limit = n;
    grid.isPrime.assign(std::size_t(n) + 1, true);
    grid.isPrime[0] = false;
    if (n >= 1)
        grid.isPrime[1] = false;
    for (std::uint64_t p = 2; p * p <= n; ++p) {
        if (!grid.isPrime[p])
            continue;
        SievePass pass;
        pass.prime = std::uint32_t(p);
        for (std::uint64_t m = p * p; m <= n; m += p) {
            pass.crossings.push_back({std::uint32_t(m), bool(grid.isPrime[m])});
            grid.isPrime[m] = false;
        }
        grid.passes.push_back(std::move(pass));
    }
    return grid;
}

std::uint64_t primePi(std::uint64_t n, unsigned threads, const Progress &progress)
{
    std::uint64_t count = 0;
    for (std::uint32_t p : kHandPrimes)
        if (p <= n)
            ++count;
    if (n < kFirstSievingPrime)
        return count;

    const std::vector<std::uint32_t> primes = primesBelow(isqrt(n) + 1);
    const std::uint64_t totalBytes = n / 30 + 1;
    threads = threadsToUse(threads);

    // Chunks of whole blocks, taken in turn by the threads: many more chunks
    // than threads, so that the threads finish close together.
    const std::uint64_t blocks = (totalBytes + kSieveBlockBytes - 1) / kSieveBlockBytes;
    const std::uint64_t chunkBlocks = std::clamp<std::uint64_t>(
        blocks / (std::uint64_t(threads) * 32), 1, kMaxChunkBytes / kSieveBlockBytes);
    const std::uint64_t chunkBytes = chunkBlocks * kSieveBlockBytes;
    const std::uint64_t chunks = (totalBytes + chunkBytes - 1) / chunkBytes;
    threads = unsigned(std::min<std::uint64_t>(threads, chunks));

    std::atomic<std::uint64_t> nextChunk{0};
    std::atomic<std::uint64_t> bytesDone{0};
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> found{0};
    std::exception_ptr failure;
    std::mutex failureLock;

    auto work = [&] {
        try {
            SegmentSieve sieve(primes);
            std::uint64_t mine = 0;
            for (;;) {
                const std::uint64_t c = nextChunk.fetch_add(1, std::memory_order_relaxed);
                if (c >= chunks || stop.load(std::memory_order_relaxed))
                    break;
                const std::uint64_t begin = c * chunkBytes;
                const std::uint64_t end = std::min(begin + chunkBytes, totalBytes);
                mine += sieve.count(begin, end, n, [&](std::size_t bytes) {
                    const std::uint64_t done =
                        bytesDone.fetch_add(bytes, std::memory_order_relaxed) + bytes;
                    progress.report(double(done) / double(totalBytes));
                    if (progress.cancelled())
                        stop.store(true, std::memory_order_relaxed);
                    return !stop.load(std::memory_order_relaxed);
                });
            }
            found.fetch_add(mine, std::memory_order_relaxed);
        } catch (...) {
            std::lock_guard lock(failureLock);
            if (!failure)
                failure = std::current_exception();
            stop.store(true);
        }
    };

    runOnThreads(threads, work);
    if (failure)
        std::rethrow_exception(failure);
    progress.check();
    return count + found.load();
}

std::vector<std::uint64_t> primesBetween(std::uint64_t lo, std::uint64_t hi)
{
    std::vector<std::uint64_t> result;
    lo = std::max<std::uint64_t>(lo, 2);
    if (hi < lo)
        return result;
    std::vector<char> composite(std::size_t(hi - lo) + 1, 0);
    for (std::uint64_t p : primesBelow(isqrt(hi) + 1)) {
        std::uint64_t m = std::max(p * p, (lo + p - 1) / p * p);
        for (; m <= hi; m += p)
            composite[m - lo] = 1;
    }
    for (std::uint64_t i = lo; i <= hi; ++i)
        if (!composite[i - lo])
            result.push_back(i);
    return result;
}

std::vector<std::uint64_t> lastPrimes(std::uint64_t n, std::size_t count)
{
    if (count == 0)
        return {};
    // Prime gaps below 10¹² stay under a thousand, so a window of a few
    // thousand numbers per prime wanted is almost always enough at once.
    std::uint64_t width = 2048 * std::uint64_t(count);
    for (;;) {
        const std::uint64_t lo = n > width ? n - width : 0;
        std::vector<std::uint64_t> primes = primesBetween(lo, n);
        if (primes.size() >= count || lo == 0) {
            if (primes.size() > count)
                primes.erase(primes.begin(), primes.end() - std::ptrdiff_t(count));
            return primes;
        }
        width *= 4;
    }
}

double primePiSecondsEstimate(std::uint64_t n, unsigned threads)
{
    // The work grows as n times the sum of 1/p over the sieving primes,
    // about ln ln √n less the share of the pre-sieved primes, plus a part
    // for every byte (copying the pattern, counting).
    auto work = [](double x) {
        const double lnln = std::log(std::log(std::max(std::sqrt(x), 3.0)));
        return x * (std::max(lnln - 1.19, 0.0) + 0.5);
    };
    // The fastest of three short runs: a busy machine only ever slows a run.
    static const double secondsPerUnit = [&] {
        const std::uint64_t sample = 30'000'000;
        double best = 0;
        for (int run = 0; run < 3; ++run) {
            const auto t0 = std::chrono::steady_clock::now();
            primePi(sample, 1);
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - t0;
            best = run == 0 ? spent.count() : std::min(best, spent.count());
        }
        return best / work(double(sample));
    }();
    const unsigned cores = threadsToUse(0);
    const double parallel = std::min(threadsToUse(threads), cores);
    // Threads share memory bandwidth, caches and often a core's two
    // hyper-threads: measured, each counts for about half a thread alone,
    // and the large sieving primes of a big n cost a fifth more.
    const double speedup = parallel > 1 ? parallel * 0.45 : 1.0;
    return 1.2 * secondsPerUnit * work(double(n)) / speedup;
}

} // namespace numtheory
