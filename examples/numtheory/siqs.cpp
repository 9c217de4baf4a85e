// The self-initialising quadratic sieve. The parts, in the order they run:
// the parameters by the size of n, the multiplier, the factor base, the
// A values and the Gray-code walk through their B values, the sieve of one
// polynomial (blocks of the first-level cache, buckets for the primes above
// a block), the division of the candidates, the relations and their large
// primes, the elimination over GF(2) and the square roots.
//
// Word sizes: every prime of the base, every large prime, the multiplier
// and every x are below 2^31, so they go to GMP's _ui and _si functions as
// (unsigned) long even where that type has 32 bits; no 64-bit value does.
#include "numtheory/siqs.h"

#include "numtheory/bignum.h"
#include "numtheory/primality.h"
#include "numtheory/workers.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <exception>
#include <mutex>
#include <numeric>
#include <random>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace numtheory {

namespace {

// A block of the sieve fits the first-level data cache; bucket entries hold
// a position in the block (15 bits) and an index into the factor base (17).
constexpr unsigned kBlockBits = 15;
constexpr std::uint32_t kBlockSize = 1u << kBlockBits;
constexpr std::uint32_t kBlockMask = kBlockSize - 1;
constexpr std::uint32_t kMaxPrimes = 1u << (32 - kBlockBits);

// Primes from this size on are sieved through buckets, in chunks; a
// chunk's primes hit one block at most kChunkHits times in all.
constexpr std::uint32_t kBucketPrimes = kBlockSize;
constexpr std::size_t kChunk = 256;
constexpr std::uint32_t kChunkHits = 2 * kChunk * (kBlockSize / kBucketPrimes + 1);

// The primes below this are not sieved, only divided (small-prime variation).
constexpr std::uint32_t kSmallestSieved = 100;

// From this many digits of k·n on, partials with two large primes are kept.
constexpr double kDoubleLargeDigits = 68;

// Relations beyond the number of columns, so that the elimination leaves
// several dependencies to try.
constexpr std::size_t kExtraRelations = 96;

// Arithmetic modulo a prime p < 2^31.

std::uint32_t mulMod(std::uint32_t a, std::uint32_t b, std::uint32_t p)
{
    return std::uint32_t(std::uint64_t(a) * b % p);
}

std::uint32_t powMod(std::uint32_t a, std::uint32_t e, std::uint32_t p)
{
    std::uint32_t r = 1 % p;
    for (; e != 0; e >>= 1, a = mulMod(a, a, p))
        if (e & 1)
            r = mulMod(r, a, p);
    return r;
}

// a^(−1) mod p for a ≢ 0, by the extended Euclidean algorithm.
std::uint32_t inverseMod(std::uint32_t a, std::uint32_t p)
{
    std::int64_t r0 = p, r1 = a % p, s0 = 0, s1 = 1;
    while (r1 != 0) {
        const std::int64_t q = r0 / r1;
        std::tie(r0, r1) = std::make_pair(r1, r0 - q * r1);
        std::tie(s0, s1) = std::make_pair(s1, s0 - q * s1);
    }
    return std::uint32_t(s0 < 0 ? s0 + p : s0);
}

// A square root of the quadratic residue a modulo the odd prime p
// (Tonelli–Shanks).
std::uint32_t sqrtMod(std::uint32_t a, std::uint32_t p)
{
    a %= p;
    if (a == 0)
        return 0;
    if (p % 4 == 3)
        return powMod(a, (p + 1) / 4, p);
    std::uint32_t q = p - 1, s = 0;
    while (q % 2 == 0) {
        q /= 2;
        ++s;
    }
    std::uint32_t z = 2;
    while (powMod(z, (p - 1) / 2, p) != p - 1)
        ++z;
    std::uint32_t m = s, c = powMod(z, q, p), t = powMod(a, q, p), r = powMod(a, (q + 1) / 2, p);
    while (t != 1) {
        std::uint32_t i = 0, t2 = t;
        while (t2 != 1) {
            t2 = mulMod(t2, t2, p);
            ++i;
        }
        std::uint32_t b = c;
        for (std::uint32_t j = 0; j + 1 < m - i; ++j)
            b = mulMod(b, b, p);
        m = i;
        c = mulMod(b, b, p);
        t = mulMod(t, c, p);
        r = mulMod(r, b, p);
    }
    return r;
}

std::uint32_t mod(const mpz_class &a, std::uint32_t p)
{
    return std::uint32_t(mpz_fdiv_ui(a.get_mpz_t(), p));
}

__extension__ typedef unsigned __int128 Wide;

// A proper divisor of the odd composite n < 2^64 that is not a prime
// power, by Pollard's rho in Brent's form, the differences multiplied up
// 64 at a time before a gcd; 0 when none came out within the budget. The
// cofactors it splits are products of two primes below 2^31, so some
// thousand steps usually do.
std::uint64_t rhoDivisor(std::uint64_t n)
{
    const auto step = [n](std::uint64_t x, std::uint64_t c) {
        return std::uint64_t((Wide(x) * x + c) % n);
    };
    for (std::uint64_t c = 1; c < 20; ++c) {
        std::uint64_t y = 2, x = 2, saved = 2, product = 1, g = 1;
        for (std::uint64_t r = 1; g == 1 && r <= (1u << 17); r *= 2) {
            x = y;
            for (std::uint64_t i = 0; i < r; ++i)
                y = step(y, c);
            for (std::uint64_t k = 0; k < r && g == 1; k += 64) {
                saved = y;
                for (std::uint64_t i = 0; i < std::min<std::uint64_t>(64, r - k); ++i) {
                    y = step(y, c);
                    product = std::uint64_t(Wide(product) * (x > y ? x - y : y - x) % n);
                }
                g = std::gcd(product, n);
            }
        }
        if (g == n) { // the batch overshot: again one step at a time
            y = saved;
            do {
                y = step(y, c);
                g = std::gcd(x > y ? x - y : y - x, n);
            } while (g == 1);
        }
        if (g != 1 && g != n)
            return g;
    }
    return 0;
}

// The parameters by the number of digits of k·n: the size of the factor
// base, the sieve interval 2M in blocks, the large-prime bound as a
// multiple of the largest prime, and the smallest prime that is sieved.
struct Parameters
{
    double digits;
    double primes;
    double blocks;
    double largeMultiplier;
};

constexpr Parameters kTable[] = {
    {8, 40, 0.25, 10},      {15, 70, 0.5, 20},    {20, 110, 0.5, 30},    {25, 170, 1, 30},
    {30, 250, 1, 40},       {35, 380, 1, 40},     {40, 600, 2, 50},      {45, 1000, 3, 50},
    {50, 1600, 4, 60},      {55, 2800, 4, 70},    {60, 4500, 5, 80},     {65, 6500, 7, 90},
    {70, 9500, 10, 100},    {75, 14000, 12, 110}, {80, 22000, 14, 120},  {85, 34000, 16, 120},
    {90, 50000, 18, 130},   {95, 70000, 20, 130}, {100, 90000, 22, 140}, {105, 110000, 24, 140},
    {110, 130000, 26, 150},
};

Parameters parametersFor(double digits)
{
    const std::size_t last = std::size(kTable) - 1;
    if (digits <= kTable[0].digits)
        return kTable[0];
    if (digits >= kTable[last].digits)
        return kTable[last];
    std::size_t i = 1;
    while (kTable[i].digits < digits)
        ++i;
    const Parameters &a = kTable[i - 1], &b = kTable[i];
    const double t = (digits - a.digits) / (b.digits - a.digits);
    const auto mix = [t](double x, double y) { return x + t * (y - x); };
    return {digits, mix(a.primes, b.primes), mix(a.blocks, b.blocks),
            mix(a.largeMultiplier, b.largeMultiplier)};
}

// Knuth–Schroeppel: the k that maximises the expected contribution of the
// small primes to the logarithm of a sieve value, less ½·log k.
unsigned chooseMultiplier(const mpz_class &n, const std::vector<std::uint32_t> &primes)
{
    static constexpr unsigned kCandidates[] = {
        1,  2,  3,  5,  6,  7,  10, 11, 13, 14, 15, 17, 19, 21, 22, 23, 26, 29, 30, 31, 33, 34, 35,
        37, 38, 39, 41, 42, 43, 46, 47, 51, 53, 55, 57, 58, 59, 61, 62, 65, 66, 67, 69, 70, 71, 73};
    unsigned best = 1;
    double bestScore = -1e300;
    const unsigned n8 = unsigned(mpz_fdiv_ui(n.get_mpz_t(), 8));
    for (unsigned k : kCandidates) {
        double score = -0.5 * std::log(double(k));
        const unsigned kn8 = (k * n8) % 8;
        if (kn8 == 1)
            score += 2 * std::log(2.0);
        else if (kn8 == 5)
            score += std::log(2.0);
        else if (kn8 == 3 || kn8 == 7)
            score += 0.5 * std::log(2.0);
        for (std::uint32_t p : primes) {
            if (p == 2)
                continue;
            if (p > 1000)
                break;
            const std::uint32_t kn = mulMod(k % p, mod(n, p), p);
            if (kn == 0)
                score += std::log(double(p)) / double(p);
            else if (powMod(kn, (p - 1) / 2, p) == 1)
                score += 2 * std::log(double(p)) / double(p - 1);
        }
        if (score > bestScore) {
            bestScore = score;
            best = k;
        }
    }
    return best;
}

// The factor base of k·n, shared read-only by the threads. Index 0 is 2,
// which is never sieved; the primes of k have the single root 0.
struct FactorBase
{
    std::vector<std::uint32_t> prime;
    std::vector<std::uint32_t> root;       // √(kn) mod p
    std::vector<std::uint8_t> logp;        // scaled log2 p
    std::vector<std::uint32_t> reciprocal; // ⌊2^32 / p⌋ + 1, for residues of offsets
    std::size_t firstSieved = 1;           // smaller primes are only divided
    std::size_t firstLarge = 0;            // this and larger primes go through buckets
};

// x mod p for x < 2^21 and p < 2^31 by a multiplication: the quotient
// estimate is off by at most one.
inline std::uint32_t fastMod(std::uint32_t x, std::uint32_t p, std::uint32_t reciprocal)
{
    const std::uint32_t q = std::uint32_t((std::uint64_t(x) * reciprocal) >> 32);
    std::int32_t r = std::int32_t(x - q * p);
    if (r < 0)
        r += std::int32_t(p);
    return std::uint32_t(r);
}

// A relation: y² ≡ ∏ factors (mod kn), the factors given as columns (0 is
// −1, 1 + i the base's prime i), repeated by their exponent, and times the
// large primes that are above 1 (large ≤ large2 when both are).
struct Relation
{
    mpz_class y;
    std::vector<std::uint32_t> columns;
    std::uint32_t large = 1;
    std::uint32_t large2 = 1;
};

// The graph of the partial relations: a vertex for 1 and for each large
// prime, an edge for each partial (a single partial joins 1 and its prime).
// A set of edges in which every vertex but 1 has even degree multiplies to
// a relation with every large prime squared; each edge that closes a cycle
// in the forest of the edges before it gives one such set, its cycle, and
// these sets are independent. Union–find counts them while the relations
// come in; cycles() lists them at the end.
class LargePrimeGraph
{
public:
    // Adds the edge of a partial; true when it closed a cycle.
    bool add(std::uint32_t a, std::uint32_t b)
    {
        const std::uint32_t u = vertex(a), v = vertex(b);
        m_edges.emplace_back(u, v);
        const std::uint32_t ru = find(u), rv = find(v);
        const bool closes = ru == rv;
        if (!closes)
            m_parent[ru] = rv;
        m_closes.push_back(closes);
        if (closes)
            ++m_cycles;
        return closes;
    }

    std::size_t cycleCount() const { return m_cycles; }

    // Each cycle as the indices of its edges (in the order added), one for
    // each edge that closed a cycle: that edge and the path between its ends
    // in the forest of the others.
    std::vector<std::vector<std::uint32_t>> cycles() const
    {
        const std::size_t vertices = m_parent.size();
        std::vector<std::vector<std::pair<std::uint32_t, std::uint32_t>>> tree(vertices);
        for (std::uint32_t e = 0; e < m_edges.size(); ++e)
            if (!m_closes[e]) {
                tree[m_edges[e].first].emplace_back(m_edges[e].second, e);
                tree[m_edges[e].second].emplace_back(m_edges[e].first, e);
            }
        // Every tree rooted at its first vertex: the edge to the parent and the depth.
        constexpr std::uint32_t kNone = ~std::uint32_t(0);
        std::vector<std::uint32_t> up(vertices, kNone), upEdge(vertices, kNone), depth(vertices, 0);
        std::vector<char> reached(vertices, 0);
        std::vector<std::uint32_t> queue;
        for (std::uint32_t root = 0; root < vertices; ++root) {
            if (reached[root])
                continue;
            reached[root] = 1;
            queue.assign(1, root);
            for (std::size_t k = 0; k < queue.size(); ++k) {
                const std::uint32_t v = queue[k];
                for (const auto &[w, e] : tree[v])
                    if (!reached[w]) {
                        reached[w] = 1;
                        up[w] = v;
                        upEdge[w] = e;
                        depth[w] = depth[v] + 1;
                        queue.push_back(w);
                    }
            }
        }
        std::vector<std::vector<std::uint32_t>> out;
        out.reserve(m_cycles);
        for (std::uint32_t e = 0; e < m_edges.size(); ++e) {
            if (!m_closes[e])
                continue;
            std::vector<std::uint32_t> cycle{e};
            std::uint32_t u = m_edges[e].first, v = m_edges[e].second;
            while (u != v) {
                if (depth[u] < depth[v])
                    std::swap(u, v);
                cycle.push_back(upEdge[u]);
                u = up[u];
            }
            out.push_back(std::move(cycle));
        }
        return out;
    }

private:
    std::uint32_t vertex(std::uint32_t prime)
    {
        const auto [it, fresh] = m_vertex.try_emplace(prime, std::uint32_t(m_parent.size()));
        if (fresh)
            m_parent.push_back(it->second);
        return it->second;
    }

    std::uint32_t find(std::uint32_t v)
    {
        while (m_parent[v] != v) {
            m_parent[v] = m_parent[m_parent[v]];
            v = m_parent[v];
        }
        return v;
    }

    std::unordered_map<std::uint32_t, std::uint32_t> m_vertex; // prime → vertex
    std::vector<std::uint32_t> m_parent;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_edges;
    std::vector<char> m_closes;
    std::size_t m_cycles = 0;
};

// What the threads share while they sieve.
struct Collector
{
    std::mutex mutex;
    std::vector<Relation> full;
    std::vector<Relation> partial; // the edges of the graph, in its order
    LargePrimeGraph graph;
    std::uint64_t doublePartials = 0;
    std::unordered_set<std::uint64_t> seen; // |y| of every relation kept
    std::unordered_set<std::uint64_t> usedA;
    std::size_t needed = 0;
    double reported = 0; // the share last reported: the bar never goes back
    std::uint64_t aValues = 0, polynomials = 0;
    std::atomic<bool> stop{false};
    std::exception_ptr failure;

    std::size_t count() const { return full.size() + graph.cycleCount(); }
};

std::uint64_t key(const mpz_class &y)
{
    const std::uint64_t low = mpz_size(y.get_mpz_t()) > 0 ? mpz_getlimbn(y.get_mpz_t(), 0) : 0;
    return low ^ (std::uint64_t(mpz_size(y.get_mpz_t())) << 58);
}

// The sieve's setting for one n.
struct Setup
{
    mpz_class n, kn;
    unsigned k = 1;
    FactorBase fb;
    std::uint32_t m = 0;        // x runs over [−M, M)
    std::uint32_t interval = 0; // 2M
    std::uint32_t blocks = 0;
    std::uint32_t largeBound = 0;
    std::uint64_t doubleBound = 0;        // a cofactor below this is split in two (0: never)
    std::uint64_t largestSquared = 0;     // a smaller cofactor is prime
    std::uint8_t threshold = 0;           // scaled bits to reach
    unsigned s = 0;                       // primes per A
    double logTarget = 0;                 // ln of the ideal A = √(2kn)/M
    std::size_t poolFrom = 0, poolTo = 0; // indices of the primes A is made of
};

// One thread's sieve: a polynomial family at a time.
class Sieve
{
public:
    Sieve(const Setup &setup, Collector &collector, std::uint64_t seed, const Progress &progress)
        : m_setup(setup), m_fb(setup.fb), m_collector(collector), m_rng(seed), m_progress(progress)
    {
        const std::size_t size = m_fb.prime.size();
        m_root1.resize(size);
        m_root2.resize(size);
        m_next1.resize(size);
        m_next2.resize(size);
        m_logp = m_fb.logp;
        m_delta.assign(setup.s, std::vector<std::uint32_t>(size));
        m_b.resize(setup.s);
        m_sieve.resize(kBlockSize);
        // A bucket's expected fill is BS·Σ 2/p over the bucket primes.
        double expected = 0;
        for (std::size_t i = m_fb.firstLarge; i < size; ++i)
            expected += 2.0 * kBlockSize / m_fb.prime[i];
        m_bucketCapacity = std::uint32_t(expected * 1.25) + 2 * kChunkHits;
        m_bucketStore.resize(std::size_t(m_bucketCapacity) * (setup.blocks + 1));
        m_bucketSize.resize(setup.blocks + 1);
        m_hitsAtLeast.resize(size);
        for (std::size_t i = m_fb.firstLarge; i < size; ++i)
            m_hitsAtLeast[i] = setup.interval / m_fb.prime[i];
        // The bucket primes in runs of one logarithm: within a block's
        // bucket the entries come in the order of the primes, so each run
        // is a stretch of it, added with one constant.
        for (std::size_t i = m_fb.firstLarge; i < size; ++i)
            if (m_classes.empty() || m_classes.back().logp != m_fb.logp[i])
                m_classes.push_back({i, i + 1, m_fb.logp[i]});
            else
                m_classes.back().to = i + 1;
        m_classEnds.resize(m_classes.size() * setup.blocks);
        m_aIndex.resize(setup.s);
        m_hits.reserve(1024);
    }

    void run()
    {
        while (!m_collector.stop.load(std::memory_order_relaxed)) {
            if (m_progress.cancelled()) {
                m_collector.stop = true;
                return;
            }
            chooseA();
            const std::uint32_t family = 1u << (m_setup.s - 1);
            for (std::uint32_t i = 0; i < family; ++i) {
                if (m_collector.stop.load(std::memory_order_relaxed))
                    break;
                if (m_progress.cancelled()) {
                    m_collector.stop = true;
                    return;
                }
                if (i == 0)
                    firstB();
                else
                    nextB(i);
                sievePolynomial();
                deliver();
            }
            for (std::size_t j = 0; j < m_setup.s; ++j)
                m_logp[m_aIndex[j]] = m_fb.logp[m_aIndex[j]];
        }
    }

private:
    // A = q_1 ⋯ q_s close to the ideal, not used before by any thread.
    void chooseA()
    {
        const unsigned s = m_setup.s;
        const std::size_t from = m_setup.poolFrom, to = m_setup.poolTo;
        const std::size_t random = s <= 2 ? s : s - 1;
        if (to - from < random)
            throw std::runtime_error("the quadratic sieve has too few primes for A");
        std::uniform_int_distribution<std::size_t> pick(from, to - 1);
        for (int attempt = 0; attempt < 1000; ++attempt) {
            double logA = 0;
            std::size_t chosen = 0;
            while (chosen < random) {
                const std::size_t i = pick(m_rng);
                if (std::find(m_aIndex.begin(), m_aIndex.begin() + chosen, i) !=
                    m_aIndex.begin() + chosen)
                    continue;
                m_aIndex[chosen++] = i;
                logA += std::log(double(m_fb.prime[i]));
            }
            if (chosen < s) {
                // The last prime brings the product closest to the ideal.
                const double want = std::exp(m_setup.logTarget - logA);
                const auto begin = m_fb.prime.begin() + std::ptrdiff_t(m_fb.firstSieved);
                const auto end = m_fb.prime.begin() + std::ptrdiff_t(m_fb.firstLarge);
                if (want < double(*begin) || want > double(*(end - 1)))
                    continue;
                std::size_t i = std::size_t(std::lower_bound(begin, end, std::uint32_t(want)) -
                                            m_fb.prime.begin());
                if (i > m_fb.firstSieved &&
                    want - double(m_fb.prime[i - 1]) < double(m_fb.prime[i]) - want)
                    --i;
                if (std::find(m_aIndex.begin(), m_aIndex.begin() + chosen, i) !=
                    m_aIndex.begin() + chosen)
                    continue;
                m_aIndex[chosen++] = i;
            }
            std::sort(m_aIndex.begin(), m_aIndex.end());
            std::uint64_t h = 0xcbf29ce484222325ull;
            for (std::size_t i : m_aIndex)
                h = (h ^ i) * 0x100000001b3ull;
            {
                const std::lock_guard lock(m_collector.mutex);
                if (!m_collector.usedA.insert(h).second)
                    continue;
                ++m_collector.aValues;
            }
            setUpA();
            return;
        }
        // Every A near the ideal is taken: only for tiny n with few primes.
        throw std::runtime_error("the quadratic sieve ran out of polynomials");
    }

    void setUpA()
    {
        const unsigned s = m_setup.s;
        m_a = 1;
        for (std::size_t j = 0; j < s; ++j)
            m_a *= static_cast<unsigned long>(m_fb.prime[m_aIndex[j]]);
        // B_j = (A/q_j)·γ_j with γ_j ≡ √(kn)·(A/q_j)^(−1) (mod q_j): then
        // B = ±B_1 ± … ± B_s squares to kn modulo A.
        for (std::size_t j = 0; j < s; ++j) {
            const std::uint32_t q = m_fb.prime[m_aIndex[j]];
            const mpz_class rest = m_a / static_cast<unsigned long>(q);
            std::uint32_t gamma = mulMod(m_fb.root[m_aIndex[j]], inverseMod(mod(rest, q), q), q);
            if (gamma > q / 2)
                gamma = q - gamma;
            m_b[j] = rest * static_cast<unsigned long>(gamma);
        }
        m_bSum = 0;
        for (const mpz_class &b : m_b)
            m_bSum += b;
        for (std::size_t j = 0; j < s; ++j)
            m_logp[m_aIndex[j]] = 0;

        // Per prime: A^(−1), the root shifts 2·B_j·A^(−1) and the roots of
        // the first polynomial, B = B_1 + … + B_s.
        const std::size_t size = m_fb.prime.size();
        const std::uint32_t m = m_setup.m;
        for (std::size_t i = 1; i < size; ++i) {
            const std::uint32_t p = m_fb.prime[i];
            const std::uint32_t am = mod(m_a, p);
            if (am == 0) {
                for (std::size_t j = 0; j < s; ++j)
                    m_delta[j][i] = 0;
                m_root1[i] = m_root2[i] = 0;
                continue;
            }
            const std::uint32_t ainv = inverseMod(am, p);
            for (std::size_t j = 0; j < s; ++j)
                m_delta[j][i] = mulMod(2 * mod(m_b[j], p) % p, ainv, p);
            const std::uint32_t b = mod(m_bSum, p), t = m_fb.root[i], shift = m % p;
            const std::uint32_t r1 = mulMod(ainv, (t + p - b) % p, p);
            const std::uint32_t r2 = mulMod(ainv, (2 * p - t - b) % p, p);
            m_root1[i] = std::int32_t((r1 + shift) % p);
            m_root2[i] = std::int32_t((r2 + shift) % p);
        }
    }

    void firstB() { m_bCurrent = m_bSum; }

    // Polynomial i of the family: the sign of B_v flips, v the lowest set
    // bit of i, and every root moves by ±2·B_v·A^(−1).
    void nextB(std::uint32_t i)
    {
        const unsigned v = unsigned(std::countr_zero(i));
        const std::uint32_t gray = i ^ (i >> 1);
        const bool minus = (gray >> v) & 1; // B_v now enters with −
        if (minus)
            m_bCurrent -= 2 * m_b[v];
        else
            m_bCurrent += 2 * m_b[v];
        // B − 2B_v moves a root by +δ, B + 2B_v by −δ.
        const std::vector<std::uint32_t> &delta = m_delta[v];
        const std::size_t from = m_fb.firstSieved, to = m_fb.prime.size();
        std::int32_t *r1 = m_root1.data(), *r2 = m_root2.data();
        const std::uint32_t *primes = m_fb.prime.data();
        if (minus) {
            for (std::size_t k = from; k < to; ++k) {
                const std::int32_t p = std::int32_t(primes[k]), d = std::int32_t(delta[k]) - p;
                std::int32_t a = r1[k] + d, b = r2[k] + d;
                a += (a >> 31) & p;
                b += (b >> 31) & p;
                r1[k] = a;
                r2[k] = b;
            }
        } else {
            for (std::size_t k = from; k < to; ++k) {
                const std::int32_t p = std::int32_t(primes[k]), d = std::int32_t(delta[k]);
                std::int32_t a = r1[k] - d, b = r2[k] - d;
                a += (a >> 31) & p;
                b += (b >> 31) & p;
                r1[k] = a;
                r2[k] = b;
            }
        }
    }

    // The large primes' hits of the whole interval, sorted into blocks.
    // Each bucket has room for what a chunk of primes can add at most
    // before the chunk starts; it grows in the rare case that it has not.
    void fillBuckets()
    {
        const std::uint32_t blocks = m_setup.blocks, interval = m_setup.interval;
        std::fill(m_bucketSize.begin(), m_bucketSize.end(), 0);
        for (std::size_t c = 0; c < m_classes.size(); ++c) {
            const LogClass &lc = m_classes[c];
            for (std::size_t chunk = lc.from; chunk < lc.to; chunk += kChunk) {
                m_bucketSize[blocks] = 0; // the misses are not kept
                for (std::uint32_t b = 0; b < blocks; ++b)
                    if (m_bucketSize[b] + kChunkHits > m_bucketCapacity) {
                        growBuckets();
                        break;
                    }
                const std::size_t end = std::min(lc.to, chunk + kChunk);
                std::uint32_t *store = m_bucketStore.data();
                std::uint32_t *count = m_bucketSize.data();
                const std::uint32_t capacity = m_bucketCapacity;
                const std::uint32_t *primes = m_fb.prime.data();
                const std::int32_t *root1 = m_root1.data(), *root2 = m_root2.data();
                for (std::size_t i = chunk; i < end; ++i) {
                    // Every root hits ⌊interval/p⌋ times and maybe once
                    // more; that last entry goes to the spare bucket past
                    // the end when it misses, which saves a branch.
                    const std::uint32_t p = primes[i], times = m_hitsAtLeast[i];
                    const std::uint32_t tag = std::uint32_t(i) << kBlockBits;
                    for (std::uint32_t r : {std::uint32_t(root1[i]), std::uint32_t(root2[i])}) {
                        for (std::uint32_t k = 0; k < times; ++k, r += p) {
                            const std::uint32_t b = r >> kBlockBits;
                            store[b * capacity + count[b]++] = tag | (r & kBlockMask);
                        }
                        const std::uint32_t b = r < interval ? r >> kBlockBits : blocks;
                        store[b * capacity + count[b]++] = tag | (r & kBlockMask);
                    }
                }
            }
            std::copy_n(m_bucketSize.begin(), blocks,
                        m_classEnds.begin() + std::ptrdiff_t(c * blocks));
        }
    }

    // Adds the bucket's logarithms into the block, one class at a time.
    void sieveBucket(std::uint8_t *sieve, std::uint32_t block) const
    {
        const std::uint32_t *entries = bucket(block);
        std::uint32_t k = 0;
        for (std::size_t c = 0; c < m_classes.size(); ++c) {
            const std::uint8_t lp = m_classes[c].logp;
            const std::uint32_t end = m_classEnds[c * m_setup.blocks + block];
            for (; k < end; ++k)
                sieve[entries[k] & kBlockMask] += lp;
        }
    }

    void growBuckets()
    {
        const std::uint32_t old = m_bucketCapacity, capacity = 2 * old;
        std::vector<std::uint32_t> store(std::size_t(capacity) * (m_setup.blocks + 1));
        for (std::uint32_t b = 0; b <= m_setup.blocks; ++b)
            std::copy_n(m_bucketStore.begin() + std::ptrdiff_t(b) * old, m_bucketSize[b],
                        store.begin() + std::ptrdiff_t(b) * capacity);
        m_bucketStore = std::move(store);
        m_bucketCapacity = capacity;
    }

    const std::uint32_t *bucket(std::uint32_t block) const
    {
        return m_bucketStore.data() + std::size_t(block) * m_bucketCapacity;
    }

    // The primes below the bucket bound on one block: two roots each,
    // carried from block to block in m_next1 and m_next2.
    void sieveBlock(std::uint8_t *sieve, std::uint32_t length)
    {
        // Local pointers: the byte stores into the sieve could alias the
        // members, which would be loaded again after each one.
        const std::size_t from = m_fb.firstSieved, to = m_fb.firstLarge;
        const std::uint32_t *primes = m_fb.prime.data();
        const std::uint8_t *logp = m_logp.data();
        std::uint32_t *next1 = m_next1.data(), *next2 = m_next2.data();
        for (std::size_t i = from; i < to; ++i) {
            const std::uint32_t p = primes[i];
            const std::uint8_t lp = logp[i];
            std::uint32_t a = next1[i], b = next2[i];
            if (a > b)
                std::swap(a, b);
            while (b < length) {
                sieve[a] += lp;
                sieve[b] += lp;
                a += p;
                b += p;
            }
            if (a < length) {
                sieve[a] += lp;
                a += p;
                std::swap(a, b);
            }
            next1[i] = a - length;
            next2[i] = b - length;
        }
    }

    void sievePolynomial()
    {
        const std::size_t from = m_fb.firstSieved, to = m_fb.firstLarge;
        for (std::size_t i = from; i < to; ++i) {
            m_next1[i] = std::uint32_t(m_root1[i]);
            m_next2[i] = std::uint32_t(m_root2[i]);
        }
        fillBuckets();
        const std::uint8_t init = std::uint8_t(128 - m_setup.threshold);
        const std::uint32_t interval = m_setup.interval;
        for (std::uint32_t block = 0; block < m_setup.blocks; ++block) {
            const std::uint32_t length = std::min(kBlockSize, interval - block * kBlockSize);
            std::uint8_t *sieve = m_sieve.data();
            std::fill(sieve, sieve + kBlockSize, init);
            sieveBlock(sieve, length);
            sieveBucket(sieve, block);
            scanBlock(block, length);
        }
        const std::lock_guard lock(m_collector.mutex);
        ++m_collector.polynomials;
    }

    void scanBlock(std::uint32_t block, std::uint32_t length)
    {
        const std::uint8_t *sieve = m_sieve.data();
        bool any = false;
        for (std::uint32_t j = 0; j < length; j += 8) {
            std::uint64_t word;
            std::memcpy(&word, sieve + j, 8);
            if (word & 0x8080808080808080ull) {
                any = true;
                break;
            }
        }
        if (!any)
            return;
        // The large primes that hit a candidate, from one pass over the bucket.
        m_hits.clear();
        const std::uint32_t *entries = bucket(block);
        for (std::uint32_t k = 0, end = m_bucketSize[block]; k < end; ++k)
            if (sieve[entries[k] & kBlockMask] & 0x80)
                m_hits.push_back(entries[k]);
        for (std::uint32_t j = 0; j < length; j += 8) {
            std::uint64_t word;
            std::memcpy(&word, sieve + j, 8);
            if (!(word & 0x8080808080808080ull))
                continue;
            for (std::uint32_t b = 0; b < 8; ++b)
                if (sieve[j + b] & 0x80)
                    divide(block, j + b);
        }
    }

    void take(std::uint32_t column, std::uint32_t p)
    {
        while (mpz_divisible_ui_p(m_q.get_mpz_t(), p)) {
            mpz_divexact_ui(m_q.get_mpz_t(), m_q.get_mpz_t(), p);
            m_columns.push_back(column);
        }
    }

    // Divides Q(x) at the candidate by the primes that hit it.
    void divide(std::uint32_t block, std::uint32_t position)
    {
        const std::uint32_t offset = block * kBlockSize + position;
        const long x = long(offset) - long(m_setup.m);
        mpz_mul_si(m_y.get_mpz_t(), m_a.get_mpz_t(), x);
        m_y += m_bCurrent;
        mpz_mul(m_q.get_mpz_t(), m_y.get_mpz_t(), m_y.get_mpz_t());
        m_q -= m_setup.kn;
        mpz_divexact(m_q.get_mpz_t(), m_q.get_mpz_t(), m_a.get_mpz_t());
        m_columns.clear();
        if (sgn(m_q) == 0)
            return;
        if (sgn(m_q) < 0) {
            m_columns.push_back(0);
            m_q = -m_q;
        }
        // A's primes divide A·Q(x) once and Q(x) maybe again.
        for (std::size_t i : m_aIndex) {
            m_columns.push_back(std::uint32_t(i + 1));
            take(std::uint32_t(i + 1), m_fb.prime[i]);
        }
        const unsigned long twos = mpz_scan1(m_q.get_mpz_t(), 0);
        mpz_tdiv_q_2exp(m_q.get_mpz_t(), m_q.get_mpz_t(), twos);
        m_columns.insert(m_columns.end(), twos, 1);
        for (std::size_t i = 1; i < m_fb.firstSieved; ++i)
            if (mod(m_q, m_fb.prime[i]) == 0)
                take(std::uint32_t(i + 1), m_fb.prime[i]);
        for (std::size_t i = m_fb.firstSieved; i < m_fb.firstLarge; ++i) {
            const std::uint32_t p = m_fb.prime[i];
            const std::uint32_t r = fastMod(offset, p, m_fb.reciprocal[i]);
            if (r == std::uint32_t(m_root1[i]) || r == std::uint32_t(m_root2[i]))
                take(std::uint32_t(i + 1), p);
        }
        for (std::uint32_t e : m_hits)
            if ((e & kBlockMask) == position) {
                const std::uint32_t i = e >> kBlockBits;
                take(i + 1, m_fb.prime[i]);
            }
        if (m_q == 1) {
            m_found.push_back({m_y, m_columns, 1, 1});
        } else if (mpz_cmp_ui(m_q.get_mpz_t(), m_setup.largeBound) < 0) {
            m_found.push_back({m_y, m_columns, std::uint32_t(mpz_get_ui(m_q.get_mpz_t())), 1});
        } else if (m_setup.doubleBound != 0 && mpz_size(m_q.get_mpz_t()) == 1) {
            divideCofactor();
        }
    }

    // A cofactor above the large-prime bound: a relation when it is the
    // product of two primes below the bound. Below the square of the base's
    // largest prime it is a prime itself; the probable-prime test is
    // exact in this range.
    void divideCofactor()
    {
        const std::uint64_t c = mpz_getlimbn(m_q.get_mpz_t(), 0);
        if (c >= m_setup.doubleBound || c < m_setup.largestSquared ||
            mpz_probab_prime_p(m_q.get_mpz_t(), 1) != 0)
            return;
        const std::uint64_t d = rhoDivisor(c);
        if (d == 0)
            return;
        const std::uint64_t a = std::min(d, c / d), b = std::max(d, c / d);
        if (b >= m_setup.largeBound)
            return;
        m_found.push_back({m_y, m_columns, std::uint32_t(a), std::uint32_t(b)});
    }

    // Hands the relations of the last polynomial to the collector.
    void deliver()
    {
        if (m_found.empty())
            return;
        const std::lock_guard lock(m_collector.mutex);
        Collector &c = m_collector;
        for (Relation &r : m_found) {
            mpz_abs(r.y.get_mpz_t(), r.y.get_mpz_t());
            if (!c.seen.insert(key(r.y)).second)
                continue;
            if (r.large == 1) {
                c.full.push_back(std::move(r));
                continue;
            }
            c.graph.add(r.large, r.large2);
            if (r.large2 != 1)
                ++c.doublePartials;
            c.partial.push_back(std::move(r));
        }
        m_found.clear();
        c.reported = std::max(c.reported, std::min(1.0, double(c.count()) / double(c.needed)));
        m_progress.report(c.reported);
        if (c.count() >= c.needed)
            c.stop = true;
    }

    const Setup &m_setup;
    const FactorBase &m_fb;
    Collector &m_collector;
    std::mt19937_64 m_rng;
    const Progress &m_progress;

    std::vector<std::size_t> m_aIndex;
    mpz_class m_a, m_bSum, m_bCurrent;
    std::vector<mpz_class> m_b;
    std::vector<std::vector<std::uint32_t>> m_delta;
    std::vector<std::int32_t> m_root1, m_root2;
    std::vector<std::uint32_t> m_next1, m_next2;
    std::vector<std::uint8_t> m_logp;
    std::vector<std::uint8_t> m_sieve;
    std::vector<std::uint32_t> m_bucketStore; // block b at b·capacity
    std::vector<std::uint32_t> m_bucketSize;  // blocks + 1: the last takes the misses
    std::vector<std::uint32_t> m_hitsAtLeast; // ⌊interval/p⌋ for the bucket primes
    std::uint32_t m_bucketCapacity = 0;
    struct LogClass
    {
        std::size_t from, to;
        std::uint8_t logp;
    };
    std::vector<LogClass> m_classes;
    std::vector<std::uint32_t> m_classEnds; // per class and block: the bucket's fill after it
    std::vector<std::uint32_t> m_hits;
    mpz_class m_y, m_q;
    std::vector<std::uint32_t> m_columns;
    std::vector<Relation> m_found;
};

// The setting: multiplier, factor base, interval, threshold, A's primes.
// Returns a prime of n when one turns up (a prime of the base divides n).
std::uint32_t prepare(Setup &setup, const mpz_class &n, SiqsOptions::DoubleLargePrimes doubles)
{
    setup.n = n;
    const std::vector<std::uint32_t> small = primesBelow(1000);
    setup.k = chooseMultiplier(n, small);
    setup.kn = n * setup.k;
    const double digits = std::log10(setup.kn.get_d());
    const Parameters par = parametersFor(digits);

    FactorBase &fb = setup.fb;
    const std::size_t wanted = std::min<std::size_t>(kMaxPrimes - 1, std::size_t(par.primes));
    fb.prime.push_back(2);
    fb.root.push_back(mod(setup.kn, 2));
    for (std::uint32_t bound = 1u << 16; fb.prime.size() < wanted; bound *= 2) {
        fb.prime.resize(1);
        fb.root.resize(1);
        for (std::uint32_t p : primesBelow(bound)) {
            if (p == 2)
                continue;
            const std::uint32_t r = mod(setup.kn, p);
            if (r == 0) {
                if (setup.k % p != 0)
                    return p;
                fb.prime.push_back(p);
                fb.root.push_back(0);
            } else if (powMod(r, (p - 1) / 2, p) == 1) {
                fb.prime.push_back(p);
                fb.root.push_back(sqrtMod(r, p));
            }
            if (fb.prime.size() >= wanted)
                break;
        }
    }
    const std::size_t size = fb.prime.size();
    const std::uint32_t largest = fb.prime.back();

    // The interval: whole blocks, or part of one for small n.
    const double blocks = std::max(par.blocks, 0.05);
    setup.interval = std::uint32_t(blocks * kBlockSize) & ~std::uint32_t(63);
    setup.m = setup.interval / 2;
    setup.blocks = (setup.interval + kBlockSize - 1) / kBlockSize;
    const double lb = std::min(double(largest) * par.largeMultiplier, 2147483647.0);
    setup.largeBound = std::uint32_t(std::min(lb, double(largest) * double(largest)));
    setup.largestSquared = std::uint64_t(largest) * largest;
    // Two large primes: a cofactor up to the bound^1.8 (below the cube of
    // the largest prime, so that it has two prime factors at most), split
    // by rho. Measured on 4 threads, on random balanced semiprimes: 60 and
    // 65 digits take 1.15× the time with them (more candidates divided, too
    // few cycles yet), 70 digits 0.8–0.9×, 75 digits 0.78×.
    const bool useDoubles =
        doubles == SiqsOptions::DoubleLargePrimes::Always ||
        (doubles == SiqsOptions::DoubleLargePrimes::BySize && digits >= kDoubleLargeDigits);
    if (useDoubles && GMP_NUMB_BITS >= 64)
        setup.doubleBound =
            std::uint64_t(std::min({std::pow(double(setup.largeBound), 1.8),
                                    double(setup.largestSquared) * largest, 1.8e19}));

    // Primes below 100 hit too often to pay for sieving; their share of
    // the logarithm is made up by a lower threshold.
    fb.firstSieved = 1;
    while (fb.firstSieved < size && fb.prime[fb.firstSieved] < kSmallestSieved)
        ++fb.firstSieved;
    fb.firstLarge = fb.firstSieved;
    while (fb.firstLarge < size && fb.prime[fb.firstLarge] < kBucketPrimes)
        ++fb.firstLarge;

    // |Q(x)| ≤ M·√(kn/2). A value whose sieved logarithms reach this, less
    // the large prime and some slack, is divided out. The slack makes up
    // for the primes not sieved and lets through values that are smooth
    // but small only near the roots of Q; it grows with n, where the
    // division costs less against the sieve.
    const double bits = std::log2(double(setup.m)) + 0.5 * std::log2(setup.kn.get_d()) - 0.5;
    // With two large primes the threshold lets through most cofactors of
    // up to 0.85 of the bound's bits (measured at 70 digits against 0.6 to
    // 0.95: 0.6 found a sixth as many pairs, 0.95 cost more in division).
    const double cofactorBits = setup.doubleBound != 0 ? 0.85 * std::log2(double(setup.doubleBound))
                                                       : std::log2(double(setup.largeBound));
    const double target = bits - cofactorBits - (2.0 + 0.22 * digits);
    const double scale = std::min(1.0, 110.0 / std::max(target, 1.0));
    setup.threshold = std::uint8_t(std::clamp(target * scale, 1.0, 127.0));
    fb.logp.resize(size);
    fb.reciprocal.resize(size);
    for (std::size_t i = 0; i < size; ++i) {
        fb.logp[i] = std::uint8_t(std::lround(std::log2(double(fb.prime[i])) * scale));
        fb.reciprocal[i] = std::uint32_t((std::uint64_t(1) << 32) / fb.prime[i] + 1);
    }

    // A's primes: s of them, about (√(2kn)/M)^(1/s) each, from the sieved
    // primes below a block; s so that they are near 2000 where the base
    // allows.
    setup.logTarget = 0.5 * std::log(2 * setup.kn.get_d()) - std::log(double(setup.m));
    const std::uint32_t lowest = fb.prime[std::min(fb.firstSieved, size - 1)];
    const std::uint32_t highest = fb.prime[fb.firstLarge - 1];
    const double ideal =
        std::clamp(2000.0, double(lowest) * 4, std::max(double(lowest) * 4, double(highest) / 4));
    setup.s = unsigned(std::max(1.0, std::round(setup.logTarget / std::log(ideal))));
    const double each = std::exp(setup.logTarget / setup.s);
    const auto at = [&](double v) {
        return std::size_t(std::lower_bound(fb.prime.begin() + std::ptrdiff_t(fb.firstSieved),
                                            fb.prime.begin() + std::ptrdiff_t(fb.firstLarge),
                                            std::uint32_t(std::min(v, 4e9))) -
                           fb.prime.begin());
    };
    setup.poolFrom = at(each / 2);
    setup.poolTo = std::max(at(each * 2), setup.poolFrom + 1);
    while (setup.poolTo - setup.poolFrom < setup.s + 8 &&
           (setup.poolFrom > fb.firstSieved || setup.poolTo < fb.firstLarge)) {
        if (setup.poolFrom > fb.firstSieved)
            --setup.poolFrom;
        if (setup.poolTo < fb.firstLarge)
            ++setup.poolTo;
    }
    return 0;
}

// Elimination over GF(2). A row holds the columns with an odd exponent and
// the node of the merge history it stands for: a relation, or the sum of
// two earlier nodes. The history is unfolded only for the dependencies.
struct Row
{
    std::vector<std::uint32_t> columns; // ascending
    std::uint32_t node = 0;
};

class History
{
public:
    std::uint32_t leaf(std::uint32_t relation) { return add(relation, kLeaf); }
    std::uint32_t sum(std::uint32_t a, std::uint32_t b) { return add(a, b); }

    // The relations that occur an odd number of times in the sum of the
    // given nodes. A node's parts are older than the node, so one pass from
    // the newest node down passes every count on.
    std::vector<std::uint32_t> unfold(const std::vector<std::uint32_t> &nodes,
                                      std::size_t relations) const
    {
        std::vector<char> odd(m_nodes.size(), 0), used(relations, 0);
        for (std::uint32_t v : nodes)
            odd[v] ^= 1;
        for (std::size_t v = m_nodes.size(); v-- > 0;) {
            if (!odd[v])
                continue;
            const auto [a, b] = m_nodes[v];
            if (b == kLeaf) {
                used[a] ^= 1;
            } else {
                odd[a] ^= 1;
                odd[b] ^= 1;
            }
        }
        std::vector<std::uint32_t> out;
        for (std::uint32_t r = 0; r < relations; ++r)
            if (used[r])
                out.push_back(r);
        return out;
    }

private:
    static constexpr std::uint32_t kLeaf = ~std::uint32_t(0);

    std::uint32_t add(std::uint32_t a, std::uint32_t b)
    {
        m_nodes.emplace_back(a, b);
        return std::uint32_t(m_nodes.size() - 1);
    }

    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_nodes;
};

std::vector<std::uint32_t> symmetricDifference(const std::vector<std::uint32_t> &a,
                                               const std::vector<std::uint32_t> &b)
{
    std::vector<std::uint32_t> out;
    out.reserve(a.size() + b.size());
    std::set_symmetric_difference(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(out));
    return out;
}

// Structured elimination: rows with a column of weight 1 are dropped, and a
// column of small weight is removed by adding its lightest row to the
// others. Both keep the dependencies of what is left. The column weights
// follow every change; a column whose list of rows went out of date within
// a pass (a row gained it) waits for the next pass.
void reduce(std::vector<Row> &rows, std::size_t columns, History &history, const Progress &progress)
{
    constexpr std::uint32_t kHeaviest = 16;
    std::vector<std::uint32_t> weight(columns, 0), start(columns + 1), holders;
    std::vector<char> alive(rows.size(), 1);
    for (const Row &r : rows)
        for (std::uint32_t c : r.columns)
            ++weight[c];
    const auto kill = [&](std::size_t r) {
        alive[r] = 0;
        for (std::uint32_t c : rows[r].columns)
            --weight[c];
    };
    for (std::uint32_t maxWeight = 2; maxWeight <= kHeaviest;) {
        progress.check();
        for (bool removed = true; removed;) {
            removed = false;
            for (std::size_t r = 0; r < rows.size(); ++r)
                if (alive[r] && std::any_of(rows[r].columns.begin(), rows[r].columns.end(),
                                            [&](std::uint32_t c) { return weight[c] == 1; })) {
                    kill(r);
                    removed = true;
                }
        }
        // The rows of each light column, as one array cut by start[].
        std::fill(start.begin(), start.end(), 0);
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (alive[r])
                for (std::uint32_t c : rows[r].columns)
                    if (weight[c] >= 2 && weight[c] <= maxWeight)
                        ++start[c + 1];
        for (std::size_t c = 0; c < columns; ++c)
            start[c + 1] += start[c];
        holders.resize(start[columns]);
        {
            std::vector<std::uint32_t> fill(start.begin(), start.end() - 1);
            for (std::size_t r = 0; r < rows.size(); ++r)
                if (alive[r])
                    for (std::uint32_t c : rows[r].columns)
                        if (weight[c] >= 2 && weight[c] <= maxWeight)
                            holders[fill[c]++] = std::uint32_t(r);
        }
        std::size_t merged = 0;
        for (std::uint32_t c = 0; c < columns; ++c) {
            const std::uint32_t *h = holders.data() + start[c];
            const std::size_t count = start[c + 1] - start[c];
            if (count < 2 || weight[c] != count)
                continue;
            const bool current = std::all_of(h, h + count, [&](std::uint32_t r) {
                return alive[r] &&
                       std::binary_search(rows[r].columns.begin(), rows[r].columns.end(), c);
            });
            if (!current)
                continue;
            std::uint32_t pivot = h[0];
            for (const std::uint32_t *r = h; r != h + count; ++r)
                if (rows[*r].columns.size() < rows[pivot].columns.size())
                    pivot = *r;
            for (const std::uint32_t *r = h; r != h + count; ++r) {
                if (*r == pivot)
                    continue;
                Row &row = rows[*r];
                for (std::uint32_t k : row.columns)
                    --weight[k];
                row.columns = symmetricDifference(row.columns, rows[pivot].columns);
                for (std::uint32_t k : row.columns)
                    ++weight[k];
                row.node = history.sum(row.node, rows[pivot].node);
            }
            kill(pivot);
            ++merged;
        }
        if (merged == 0)
            ++maxWeight;
    }
    std::size_t kept = 0;
    for (std::size_t r = 0; r < rows.size(); ++r)
        if (alive[r]) {
            if (kept != r)
                rows[kept] = std::move(rows[r]);
            ++kept;
        }
    rows.resize(kept);
}

// Dense Gaussian elimination on what is left; returns the dependencies as
// sets of rows (their history nodes), unfolded into relations when tried.
std::vector<std::vector<std::uint32_t>>
dependencies(const std::vector<Row> &rows, std::size_t &columnsLeft, const Progress &progress)
{
    std::vector<std::uint32_t> renumber;
    {
        std::vector<char> used;
        for (const Row &r : rows)
            for (std::uint32_t c : r.columns) {
                if (c >= used.size())
                    used.resize(c + 1, 0);
                used[c] = 1;
            }
        renumber.assign(used.size(), 0);
        std::uint32_t next = 0;
        for (std::size_t c = 0; c < used.size(); ++c)
            if (used[c])
                renumber[c] = next++;
        columnsLeft = next;
    }
    const std::size_t nr = rows.size(), nc = columnsLeft;
    const std::size_t words = (nc + nr + 63) / 64;
    std::vector<std::uint64_t> bits(nr * words, 0);
    for (std::size_t r = 0; r < nr; ++r) {
        std::uint64_t *row = &bits[r * words];
        for (std::uint32_t c : rows[r].columns) {
            const std::uint32_t k = renumber[c];
            row[k / 64] ^= std::uint64_t(1) << (k % 64);
        }
        const std::size_t h = nc + r;
        row[h / 64] |= std::uint64_t(1) << (h % 64);
    }
    std::size_t rank = 0;
    for (std::size_t c = 0; c < nc && rank < nr; ++c) {
        if (c % 64 == 0)
            progress.check();
        const std::size_t w = c / 64;
        const std::uint64_t bit = std::uint64_t(1) << (c % 64);
        std::size_t pivot = rank;
        while (pivot < nr && !(bits[pivot * words + w] & bit))
            ++pivot;
        if (pivot == nr)
            continue;
        if (pivot != rank)
            std::swap_ranges(bits.begin() + std::ptrdiff_t(pivot * words),
                             bits.begin() + std::ptrdiff_t((pivot + 1) * words),
                             bits.begin() + std::ptrdiff_t(rank * words));
        const std::uint64_t *p = &bits[rank * words];
        for (std::size_t r = rank + 1; r < nr; ++r) {
            std::uint64_t *row = &bits[r * words];
            if (row[w] & bit)
                for (std::size_t k = w; k < words; ++k)
                    row[k] ^= p[k];
        }
        ++rank;
    }
    std::vector<std::vector<std::uint32_t>> out;
    for (std::size_t r = rank; r < nr; ++r) {
        const std::uint64_t *row = &bits[r * words];
        std::vector<std::uint32_t> nodes;
        for (std::size_t h = 0; h < nr; ++h) {
            const std::size_t b = nc + h;
            if (row[b / 64] >> (b % 64) & 1)
                nodes.push_back(rows[h].node);
        }
        if (!nodes.empty())
            out.push_back(std::move(nodes));
    }
    return out;
}

// Shortcuts before sieving: a small prime of n, or the root of a power.
mpz_class shortcut(const mpz_class &n)
{
    for (std::uint32_t p : primesBelow(1u << 16))
        if (mpz_divisible_ui_p(n.get_mpz_t(), p))
            return n == p ? mpz_class(0) : mpz_class(static_cast<unsigned long>(p));
    if (mpz_perfect_power_p(n.get_mpz_t())) {
        mpz_class root;
        for (unsigned long e = mpz_sizeinbase(n.get_mpz_t(), 2); e >= 2; --e)
            if (mpz_root(root.get_mpz_t(), n.get_mpz_t(), e) != 0)
                return root;
    }
    return 0;
}

double secondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

SiqsStep quadraticSieve(const mpz_class &n, const SiqsOptions &options, const Progress &progress)
{
    if (n < 4)
        throw std::invalid_argument("the quadratic sieve needs a composite n ≥ 4");
    SiqsStep step;
    step.n = n;
    progress.check();
    if (const mpz_class d = shortcut(n); d != 0) {
        step.divisor = d;
        step.shortcut = true;
        progress.report(1.0);
        return step;
    }
    if (isProbablePrime(n))
        throw std::invalid_argument("the quadratic sieve needs a composite n");
    if (decimalDigits(n) > 110)
        throw std::invalid_argument("the quadratic sieve takes numbers of at most 110 digits");

    Setup setup;
    if (const std::uint32_t p = prepare(setup, n, options.doubleLargePrimes); p != 0) {
        step.divisor = static_cast<unsigned long>(p);
        step.shortcut = true;
        progress.report(1.0);
        return step;
    }
    const FactorBase &fb = setup.fb;
    step.multiplier = setup.k;
    step.factorBaseSize = fb.prime.size();
    step.largestPrime = fb.prime.back();
    step.largePrimeBound = setup.largeBound;
    step.doubleLargeBound = setup.doubleBound;
    step.sieveInterval = setup.m;
    step.primesPerA = setup.s;

    // Small n are done before many threads would have started: one thread
    // per 120 primes of the base at most.
    const unsigned threads = std::min<unsigned>(
        threadsToUse(options.threads), unsigned(std::max<std::size_t>(1, fb.prime.size() / 120)));
    const std::size_t columns = fb.prime.size() + 1;
    Collector collector;
    collector.needed = columns + kExtraRelations;
    const Progress sieving = progress.part(0.0, 0.95);
    const auto start = std::chrono::steady_clock::now();

    for (unsigned round = 0;; ++round) {
        collector.stop = false;
        std::atomic<unsigned> nextThread{0};
        runOnThreads(threads, [&] {
            const unsigned t = nextThread.fetch_add(1);
            try {
                Sieve sieve(setup, collector,
                            options.seed * 0x9E3779B97F4A7C15ull + round * 1000003ull + t, sieving);
                sieve.run();
            } catch (...) {
                const std::lock_guard lock(collector.mutex);
                if (!collector.failure)
                    collector.failure = std::current_exception();
                collector.stop = true;
            }
        });
        if (collector.failure)
            std::rethrow_exception(collector.failure);
        progress.check();
        step.sieveSeconds = secondsSince(start);

        const auto algebra = std::chrono::steady_clock::now();
        step.aValues = collector.aValues;
        step.polynomials = collector.polynomials;
        step.fullRelations = collector.full.size();
        step.combinedRelations = collector.graph.cycleCount();
        step.partialRelations = collector.partial.size();
        step.doublePartials = collector.doublePartials;
        const std::vector<std::vector<std::uint32_t>> cycles = collector.graph.cycles();
        step.longestCycle = 0;
        for (const std::vector<std::uint32_t> &cycle : cycles)
            step.longestCycle = std::max(step.longestCycle, cycle.size());
        step.relationsNeeded = collector.needed;

        // The relations of the matrix: the full ones, then the cycles.
        const std::size_t fulls = collector.full.size();
        const auto relationColumns = [&](std::uint32_t id, std::vector<std::uint32_t> &out) {
            if (id < fulls) {
                const Relation &r = collector.full[id];
                out.insert(out.end(), r.columns.begin(), r.columns.end());
            } else {
                for (std::uint32_t e : cycles[id - fulls])
                    out.insert(out.end(), collector.partial[e].columns.begin(),
                               collector.partial[e].columns.end());
            }
        };
        std::vector<Row> rows;
        History history;
        rows.reserve(collector.count());
        std::vector<std::uint32_t> all;
        for (std::uint32_t id = 0; id < collector.count(); ++id) {
            all.clear();
            relationColumns(id, all);
            std::sort(all.begin(), all.end());
            Row row;
            for (std::size_t i = 0; i < all.size();) {
                std::size_t j = i;
                while (j < all.size() && all[j] == all[i])
                    ++j;
                if ((j - i) % 2 == 1)
                    row.columns.push_back(all[i]);
                i = j;
            }
            row.node = history.leaf(id);
            rows.push_back(std::move(row));
        }
        step.matrixRows = rows.size();
        step.matrixColumns = columns;
        reduce(rows, columns, history, progress);
        step.reducedRows = rows.size();
        std::size_t left = 0;
        const std::vector<std::vector<std::uint32_t>> deps = dependencies(rows, left, progress);
        step.reducedColumns = left;
        step.dependencies = deps.size();

        // Square roots: x = ∏ y, y' = √(∏ factors), both modulo n.
        std::vector<std::uint32_t> exponent(columns), larges;
        for (std::size_t d = 0; d < deps.size(); ++d) {
            progress.check();
            std::fill(exponent.begin(), exponent.end(), 0);
            larges.clear();
            mpz_class x = 1, y = 1;
            std::size_t size = 0, cyclesUsed = 0;
            for (std::uint32_t id : history.unfold(deps[d], collector.count())) {
                const auto use = [&](const Relation &r) {
                    x = x * r.y % n;
                    for (std::uint32_t c : r.columns)
                        ++exponent[c];
                    ++size;
                };
                if (id < fulls) {
                    use(collector.full[id]);
                } else {
                    ++cyclesUsed;
                    for (std::uint32_t e : cycles[id - fulls]) {
                        const Relation &r = collector.partial[e];
                        use(r);
                        for (std::uint32_t l : {r.large, r.large2})
                            if (l != 1)
                                larges.push_back(l);
                    }
                }
            }
            // Each large prime of a cycle comes an even number of times:
            // every other one of the sorted list is half of them.
            std::sort(larges.begin(), larges.end());
            for (std::size_t i = 0; i + 1 < larges.size(); i += 2) {
                if (larges[i] != larges[i + 1])
                    throw std::logic_error("the quadratic sieve combined an odd cycle");
                y = y * static_cast<unsigned long>(larges[i]) % n;
            }
            bool square = true;
            for (std::size_t c = 1; c < columns && square; ++c) {
                if (exponent[c] % 2 != 0) {
                    square = false;
                    break;
                }
                if (exponent[c] == 0)
                    continue;
                mpz_class power, base = static_cast<unsigned long>(fb.prime[c - 1]);
                mpz_powm_ui(power.get_mpz_t(), base.get_mpz_t(), exponent[c] / 2, n.get_mpz_t());
                y = y * power % n;
            }
            if (!square || exponent[0] % 2 != 0)
                continue;
            mpz_class g = x - y;
            mpz_gcd(g.get_mpz_t(), g.get_mpz_t(), n.get_mpz_t());
            if (g != 1 && g != n) {
                step.dependency = d + 1;
                step.dependencySize = size;
                step.dependencyCycles = cyclesUsed;
                step.x = x;
                step.y = y;
                step.divisor = g;
                step.algebraSeconds = secondsSince(algebra);
                progress.report(1.0);
                return step;
            }
        }
        // Every dependency was trivial (rare): sieve a few more relations.
        if (round >= 20)
            throw std::runtime_error("the quadratic sieve found no proper divisor");
        collector.needed += kExtraRelations;
    }
}

} // namespace numtheory
