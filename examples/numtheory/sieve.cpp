// The classic sieve for the grid, and the segmented, bit-packed, threaded
// count of primes. See sieve.h for what each function costs.
#include "numtheory/sieve.h"
#include "numtheory/primality.h"
#include "numtheory/workers.h"

#include <gmpxx.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <utility>

namespace numtheory {
namespace {

#if defined(__GNUC__)
#define SIEVE_INLINE [[gnu::always_inline]] inline
#else
#define SIEVE_INLINE inline
#endif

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
    // The root of a 64-bit number is below 2^32, where r·r cannot wrap.
    constexpr std::uint64_t kMaxRoot = 0xFFFF'FFFFu;
    auto r = std::min(kMaxRoot, static_cast<std::uint64_t>(std::sqrt(static_cast<long double>(n))));
    while (r * r > n)
        --r;
    while (r < kMaxRoot && (r + 1) * (r + 1) <= n)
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

// A sieving prime p = 30q + kWheel[c] at its next multiple p·m: the byte of
// that multiple from the start of the current segment, and q. Which c and
// which m mod 30 it is at are told by the list that holds it (WheelLists).
// Eight bytes, so that the lists every segment runs through stay small.
struct WheelPrime
{
    std::uint32_t index;
    std::uint32_t q;
};

// The multiples of p = 30q + kWheel[C] prime to 30 in the order of their m:
// in a cycle m = 30j + kWheel[k], k = 0 … 7, the k-th lies
// q·(kWheel[k] − 1) + extra[k] bytes after the first and clears the bit
// mask[k]; the next cycle starts p bytes on. Every constant except q is
// known when the loops below are compiled, so that a crossing is one
// and-instruction with an immediate mask.
template <int C> struct WheelClass
{
    static constexpr std::uint32_t r = kWheel[C];
    static constexpr std::array<std::uint32_t, 8> extra = [] {
        std::array<std::uint32_t, 8> e{};
        for (int k = 0; k < 8; ++k)
            e[k] = r * kWheel[k] / 30;
        return e;
    }();
    static constexpr std::array<std::uint8_t, 8> mask = [] {
        std::array<std::uint8_t, 8> m{};
        for (int k = 0; k < 8; ++k)
            m[k] = std::uint8_t(~(1u << kBitOf[r * kWheel[k] % 30]));
        return m;
    }();
    // From the k-th multiple of a cycle to the next one: q·kGap[k] + gapExtra[k].
    static constexpr std::array<std::uint32_t, 8> gapExtra = [] {
        std::array<std::uint32_t, 8> g{};
        for (int k = 0; k < 8; ++k)
            g[k] = (k < 7 ? extra[k + 1] : r) - extra[k];
        return g;
    }();
};

// Crosses the multiples of a prime of class C from seg[i] (the w-th of its
// cycle) to the end of seg; returns the index of the next one, past length,
// and leaves its place in the cycle in w. With Cycles, whole cycles that fit
// go without a check, eight and-instructions each, and the multiples on
// either side step by step; without, all step by step, for a prime of which
// few cycles fit seg. seg needs no spare bytes: nothing is written at or
// after length.
template <int C, bool Cycles>
SIEVE_INLINE std::size_t crossWheel(std::uint8_t *seg, std::size_t length, std::size_t q,
                                    std::size_t i, unsigned &w)
{
    using K = WheelClass<C>;
    // The offsets of a cycle's multiples from its first, and from one cycle
    // to the next.
    const std::size_t o1 = q * 6 + K::extra[1];
    const std::size_t o2 = q * 10 + K::extra[2];
    const std::size_t o3 = q * 12 + K::extra[3];
    const std::size_t o4 = q * 16 + K::extra[4];
    const std::size_t o5 = q * 18 + K::extra[5];
    const std::size_t o6 = q * 22 + K::extra[6];
    const std::size_t o7 = q * 28 + K::extra[7];
    const std::size_t step = q * 30 + K::r;
    const std::size_t fast = length > o7 ? length - o7 : 0;
    switch (w) {
    default:
        for (;;) {
            for (; Cycles && i < fast; i += step) {
                std::uint8_t *at = seg + i;
                at[0] &= K::mask[0];
                at[o1] &= K::mask[1];
                at[o2] &= K::mask[2];
                at[o3] &= K::mask[3];
                at[o4] &= K::mask[4];
                at[o5] &= K::mask[5];
                at[o6] &= K::mask[6];
                at[o7] &= K::mask[7];
            }
            if (i >= length) {
                w = 0;
                return i;
            }
            seg[i] &= K::mask[0];
            i += q * kGap[0] + K::gapExtra[0];
            [[fallthrough]];
        case 1:
            if (i >= length) {
                w = 1;
                return i;
            }
            seg[i] &= K::mask[1];
            i += q * kGap[1] + K::gapExtra[1];
            [[fallthrough]];
        case 2:
            if (i >= length) {
                w = 2;
                return i;
            }
            seg[i] &= K::mask[2];
            i += q * kGap[2] + K::gapExtra[2];
            [[fallthrough]];
        case 3:
            if (i >= length) {
                w = 3;
                return i;
            }
            seg[i] &= K::mask[3];
            i += q * kGap[3] + K::gapExtra[3];
            [[fallthrough]];
        case 4:
            if (i >= length) {
                w = 4;
                return i;
            }
            seg[i] &= K::mask[4];
            i += q * kGap[4] + K::gapExtra[4];
            [[fallthrough]];
        case 5:
            if (i >= length) {
                w = 5;
                return i;
            }
            seg[i] &= K::mask[5];
            i += q * kGap[5] + K::gapExtra[5];
            [[fallthrough]];
        case 6:
            if (i >= length) {
                w = 6;
                return i;
            }
            seg[i] &= K::mask[6];
            i += q * kGap[6] + K::gapExtra[6];
            [[fallthrough]];
        case 7:
            if (i >= length) {
                w = 7;
                return i;
            }
            seg[i] &= K::mask[7];
            i += q * kGap[7] + K::gapExtra[7];
        }
    }
}

// The sieving primes of one kind, in 64 lists by p mod 30 and m mod 30, so
// that each list runs through one fixed entry of the crossing loop: a jump
// chosen anew for every prime would be mispredicted most of the time. Each
// prime moves on to the list of the multiple where it stopped.
template <bool Cycles> class WheelLists
{
public:
    void clear()
    {
        for (auto &list : m_lists)
            list.clear();
    }

    void add(int c, int w, WheelPrime prime) { m_lists[std::size_t(c * 8 + w)].push(prime); }

    // Crosses every prime's multiples in seg and moves its index on to the
    // next segment.
    void cross(std::uint8_t *seg, std::size_t length)
    {
        crossAll(seg, length, std::make_integer_sequence<int, 64>{});
        std::swap(m_lists, m_next);
    }

private:
    template <int... K>
    void crossAll(std::uint8_t *seg, std::size_t length, std::integer_sequence<int, K...>)
    {
        (crossList<K / 8, K % 8>(seg, length), ...);
    }

    template <int C, int W> void crossList(std::uint8_t *seg, std::size_t length)
    {
        List &list = m_lists[C * 8 + W];
        for (const WheelPrime &s : list) {
            unsigned w = W;
            const std::size_t i = crossWheel<C, Cycles>(seg, length, s.q, s.index, w);
            m_next[C * 8 + w].push({std::uint32_t(i - length), s.q});
        }
        list.clear();
    }

    // A vector whose push is a check and a store, inlined.
    class List
    {
    public:
        void push(WheelPrime prime)
        {
            if (m_size == m_items.size()) [[unlikely]]
                m_items.resize(std::max<std::size_t>(64, 2 * m_size));
            m_items[m_size++] = prime;
        }
        void clear() { m_size = 0; }
        const WheelPrime *begin() const { return m_items.data(); }
        const WheelPrime *end() const { return m_items.data() + m_size; }

    private:
        std::vector<WheelPrime> m_items;
        std::size_t m_size = 0;
    };

    std::array<List, 64> m_lists;
    std::array<List, 64> m_next; // empty between calls
};

// The largest chunk a thread takes at once, so that offsets fit 32 bits.
constexpr std::uint64_t kMaxChunkBytes = std::uint64_t(1) << 30;

// The sieving primes in three tiers: below kSmallPrimeLimit they cross
// segment by segment in whole cycles (at least four fit a segment); below
// kMediumPrimeLimit in whole cycles a block at a time; the larger ones, of
// which fewer than four cycles fit a block, step by step a block at a time.
constexpr std::uint32_t kSmallPrimeLimit = kSieveSegmentBytes / 4;
constexpr std::uint32_t kMediumPrimeLimit = kSieveBlockBytes / 4;

class SegmentSieve
{
public:
    explicit SegmentSieve(const std::vector<std::uint32_t> &primes)
        : m_primes(primes), m_block(newBlock()), m_patterns(preSievePatterns())
    {
    }

    // Counts the primes ≥ 89 among the numbers lo … hi that the packed bytes
    // [begin, end) stand for (the smaller ones are added by the caller).
    // onBlock(bytes) is called after each block and returns false to stop.
    template <typename OnBlock>
    std::uint64_t count(std::uint64_t begin, std::uint64_t end, std::uint64_t lo, std::uint64_t hi,
                        OnBlock &&onBlock)
    {
        start(begin, end);
        std::uint64_t found = 0;
        for (std::uint64_t low = begin; low < end; low += kSieveBlockBytes) {
            const std::size_t length =
                std::size_t(std::min<std::uint64_t>(kSieveBlockBytes, end - low));
            std::uint8_t *block = m_block.get();
            for (std::size_t at = 0; at < length; at += kSieveSegmentBytes) {
                const std::size_t piece = std::min(kSieveSegmentBytes, length - at);
                preSieve(block + at, low + at, piece);
                m_small.cross(block + at, piece);
            }
            m_medium.cross(block, length);
            m_large.cross(block, length);
            if (low == 0)
                block[0] &= 0xFE; // 1 is not a prime
            const std::uint64_t firstByte = lo / 30, lastByte = hi / 30;
            if (firstByte >= low && firstByte < low + length)
                block[firstByte - low] &= bitsFrom(lo % 30);
            if (lastByte >= low && lastByte < low + length)
                block[lastByte - low] &= std::uint8_t(~bitsFrom(hi % 30 + 1));
            found += popcount(block, length);
            if (!onBlock(length))
                break;
        }
        return found;
    }

private:
    // Each thread's block starts a span of 2 MiB of its own. Measured on
    // π(10¹¹) with four threads: blocks from fresh mappings that lay side by
    // side (what the allocator gives a process's first large requests, before
    // its heaps have grown) made the first call cost 1.1–1.3× the CPU time of
    // later ones, all of it in the crossing loops; with the blocks apart the
    // first call costs what the later ones do. The span is only reserved:
    // just the block's own pages are ever touched. The pre-sieve writes
    // every byte of a segment before it is read, so the block needs no
    // clearing.
    static constexpr std::align_val_t kBlockAlignment{std::size_t(2) << 20};
    struct BlockDelete
    {
        void operator()(std::uint8_t *block) const { ::operator delete[](block, kBlockAlignment); }
    };
    using Block = std::unique_ptr<std::uint8_t[], BlockDelete>;
    static Block newBlock()
    {
        return Block(
            static_cast<std::uint8_t *>(::operator new[](kSieveBlockBytes, kBlockAlignment)));
    }

    // The bits of a byte that stand for the numbers ≥ 30i + from.
    static std::uint8_t bitsFrom(std::uint64_t from)
    {
        std::uint8_t bits = 0;
        for (int k = 0; k < 8; ++k)
            if (kWheel[k] >= from)
                bits |= std::uint8_t(1u << k);
        return bits;
    }

    // Sets up the sieving primes whose squares fall below the numbers of
    // byte end, at their first multiples from byte begin on: one division
    // for each.
    void start(std::uint64_t begin, std::uint64_t end)
    {
        m_small.clear();
        m_medium.clear();
        m_large.clear();
        // The last byte below 2^64 stands for numbers up to 2^64 + 13: the
        // top and the multiples are reckoned in 128 bits there.
        __extension__ typedef unsigned __int128 Wide;
        const Wide top = Wide(end) * 30;
        const std::uint64_t from = begin * 30;
        for (std::uint32_t p : m_primes) {
            if (p < kFirstSievingPrime)
                continue;
            if (Wide(p) * p >= top)
                break;
            std::uint64_t m = std::max<std::uint64_t>(p, from / p + (from % p != 0));
            while (kBitOf[m % 30] < 0)
                ++m;
            const WheelPrime s{std::uint32_t(std::uint64_t(Wide(p) * m / 30) - begin), p / 30};
            if (p < kSmallPrimeLimit)
                m_small.add(kBitOf[p % 30], kBitOf[m % 30], s);
            else if (p < kMediumPrimeLimit)
                m_medium.add(kBitOf[p % 30], kBitOf[m % 30], s);
            else
                m_large.add(kBitOf[p % 30], kBitOf[m % 30], s);
        }
    }

    // The patterns and-ed together, each from its place in its period, in
    // one pass over the segment.
    void preSieve(std::uint8_t *seg, std::uint64_t low, std::size_t length) const
    {
        Sources from{};
        for (std::size_t g = 0; g < from.size(); ++g)
            from[g] = m_patterns[g].bytes.data() + low % m_patterns[g].period;
#if defined(__x86_64__) && defined(__GNUC__)
        static const bool hasAvx2 = __builtin_cpu_supports("avx2");
        if (hasAvx2)
            return combineAvx2(seg, from, length);
#endif
        combine<Vector16>(seg, from, length);
    }

    using Sources = std::array<const std::uint8_t *, kPreSieveGroups.size()>;
#if defined(__GNUC__)
    using Vector16 = std::uint64_t __attribute__((vector_size(16)));
    using Vector32 = std::uint64_t __attribute__((vector_size(32)));
#else
    using Vector16 = std::uint64_t;
    using Vector32 = std::uint64_t;
#endif

    // seg[i] = the and of from[g][i] over the patterns g, for i < length,
    // a Word at a time.
    template <typename Word>
    SIEVE_INLINE static void combine(std::uint8_t *__restrict seg, const Sources &from,
                                     std::size_t length)
    {
        static_assert(std::tuple_size_v<Sources> == 7);
        const std::uint8_t *__restrict f0 = from[0], *__restrict f1 = from[1];
        const std::uint8_t *__restrict f2 = from[2], *__restrict f3 = from[3];
        const std::uint8_t *__restrict f4 = from[4], *__restrict f5 = from[5];
        const std::uint8_t *__restrict f6 = from[6];
        std::size_t i = 0;
        for (; i + sizeof(Word) <= length; i += sizeof(Word)) {
            Word all, next;
            std::memcpy(&all, f0 + i, sizeof all);
            std::memcpy(&next, f1 + i, sizeof next);
            all &= next;
            std::memcpy(&next, f2 + i, sizeof next);
            all &= next;
            std::memcpy(&next, f3 + i, sizeof next);
            all &= next;
            std::memcpy(&next, f4 + i, sizeof next);
            all &= next;
            std::memcpy(&next, f5 + i, sizeof next);
            all &= next;
            std::memcpy(&next, f6 + i, sizeof next);
            all &= next;
            std::memcpy(seg + i, &all, sizeof all);
        }
        for (; i < length; ++i)
            seg[i] = f0[i] & f1[i] & f2[i] & f3[i] & f4[i] & f5[i] & f6[i];
    }

#if defined(__x86_64__) && defined(__GNUC__)
    // The same loop built for the processor's 32-byte vectors.
    __attribute__((target("avx2"))) static void combineAvx2(std::uint8_t *seg, const Sources &from,
                                                            std::size_t length)
    {
        combine<Vector32>(seg, from, length);
    }
#endif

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
    Block m_block;
    const std::vector<PreSievePattern> &m_patterns;
    // The three tiers of sieving primes.
    WheelLists<true> m_small;
    WheelLists<true> m_medium;
    WheelLists<false> m_large;
};

// A range much shorter than the root of its end: testing each number
// prime to 30 (a few microseconds each near 2^64) costs less than the
// sieving primes up to √hi (near 2^64, 203 million of them, 800 MB).
bool testsEachNumber(std::uint64_t lo, std::uint64_t hi)
{
    return hi >= lo && hi - lo < isqrt(hi) / 256;
}

// n is prime, certainly (the test is exact below 2^64).
bool isPrime64(std::uint64_t n)
{
    if (n < 30)
        return n == 2 || n == 3 || n == 5 || (n > 1 && kBitOf[n] >= 0);
    if (kBitOf[n % 30] < 0)
        return false;
    mpz_class z;
    mpz_import(z.get_mpz_t(), 1, 1, sizeof n, 0, 0, &n);
    return primality(z) != Primality::NotPrime;
}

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
    return primeCount(0, n, threads, progress);
}

std::uint64_t primeCount(std::uint64_t lo, std::uint64_t hi, unsigned threads,
                         const Progress &progress)
{
    if (testsEachNumber(lo, hi)) {
        progress.check();
        return primesBetween(lo, hi).size();
    }
    std::uint64_t count = 0;
    for (std::uint32_t p : kHandPrimes)
        if (p >= lo && p <= hi)
            ++count;
    if (hi < kFirstSievingPrime || hi < lo)
        return count;

    const std::vector<std::uint32_t> primes = primesBelow(isqrt(hi) + 1);
    const std::uint64_t firstByte = lo / 30;
    const std::uint64_t totalBytes = hi / 30 + 1 - firstByte;
    threads = unsigned(std::min<std::uint64_t>(
        threadsToUse(threads), (totalBytes + kSieveBlockBytes - 1) / kSieveBlockBytes));

    // The threads take chunks of whole blocks in ascending order, each a
    // share of what is left: large ones first, so that setting up the
    // sieving primes for a chunk (a division each) costs little, then ever
    // smaller ones, so that the threads finish close together.
    const std::uint64_t minChunk = 4 * kSieveBlockBytes;
    std::atomic<std::uint64_t> nextByte{0};
    auto takeChunk = [&](std::uint64_t &begin, std::uint64_t &end) {
        std::uint64_t at = nextByte.load(std::memory_order_relaxed);
        for (;;) {
            if (at >= totalBytes)
                return false;
            const std::uint64_t left = totalBytes - at;
            std::uint64_t size = std::clamp<std::uint64_t>(left / (4 * std::uint64_t(threads)),
                                                           minChunk, kMaxChunkBytes);
            size =
                std::min((size + kSieveBlockBytes - 1) / kSieveBlockBytes * kSieveBlockBytes, left);
            if (nextByte.compare_exchange_weak(at, at + size, std::memory_order_relaxed)) {
                begin = firstByte + at;
                end = firstByte + at + size;
                return true;
            }
        }
    };

    std::atomic<std::uint64_t> bytesDone{0};
    std::atomic<bool> stop{false};
    std::atomic<std::uint64_t> found{0};
    std::exception_ptr failure;
    std::mutex failureLock;

    auto work = [&] {
        try {
            SegmentSieve sieve(primes);
            std::uint64_t mine = 0;
            std::uint64_t begin = 0, end = 0;
            while (!stop.load(std::memory_order_relaxed) && takeChunk(begin, end)) {
                mine += sieve.count(begin, end, lo, hi, [&](std::size_t bytes) {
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
    if (testsEachNumber(lo, hi)) {
        for (std::uint64_t i = 0; i <= hi - lo; ++i)
            if (isPrime64(lo + i))
                result.push_back(lo + i);
        return result;
    }
    // Every step is taken so that no sum passes hi, which may be 2^64 − 1.
    std::vector<char> composite(std::size_t(hi - lo) + 1, 0);
    for (std::uint64_t p : primesBelow(isqrt(hi) + 1)) {
        const std::uint64_t past = lo % p == 0 ? 0 : p - lo % p;
        if (past > hi - lo)
            continue;
        std::uint64_t m = std::max(p * p, lo + past);
        if (m > hi)
            continue;
        for (;;) {
            composite[m - lo] = 1;
            if (hi - m < p)
                break;
            m += p;
        }
    }
    for (std::uint64_t i = 0; i <= hi - lo; ++i)
        if (!composite[i])
            result.push_back(lo + i);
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

double primePiWork(std::uint64_t n)
{
    const double x = double(n);
    const double lnln = std::log(std::log(std::max(std::sqrt(x), 3.0)));
    return x * (std::max(lnln - 1.19, 0.0) + 0.5);
}

} // namespace numtheory
