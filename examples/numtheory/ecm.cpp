// Lenstra's elliptic-curve method on Montgomery curves By² = x³ + Ax² + x,
// in x and z coordinates only (the Montgomery ladder), with Suyama's
// parametrisation, which gives every curve a group order divisible by 12.
//
// Stage 1 multiplies a point Q by every prime power up to B1; if the curve's
// order modulo a prime p of n has no prime factor above B1, Q becomes the
// point at infinity modulo p and gcd(z, n) reveals p. Stage 2 allows one
// more prime q in (B1, B2]: with giant steps G = kD·Q and baby steps jQ,
// q = kD ± j gives x(G) = x(jQ) modulo p, so the product of the differences
// x(G)·z(jQ) − x(jQ)·z(G) over all such q shares p with n.
#include "numtheory/factor_methods.h"
#include "numtheory/primality.h"
#include "numtheory/workers.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <functional>
#include <mutex>
#include <numeric>
#include <optional>
#include <stdexcept>

namespace numtheory {

namespace {

struct Point
{
    mpz_class x, z;
};

// Arithmetic on one curve modulo n. Residues are kept in (−n, n): the sign
// does not matter to the products, and it saves a correction per operation.
class Curve
{
public:
    Curve(const mpz_class &n, const mpz_class &a24) : m_n(n.get_mpz_t()), m_a24(a24) {}

    void mulmod(mpz_class &r, const mpz_class &a, const mpz_class &b)
    {
        mpz_mul(m_t.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        mpz_tdiv_r(r.get_mpz_t(), m_t.get_mpz_t(), m_n);
    }

    // r = 2p; r may be p.
    void dbl(Point &r, const Point &p)
    {
        mpz_add(m_s.get_mpz_t(), p.x.get_mpz_t(), p.z.get_mpz_t());
        mpz_sub(m_d.get_mpz_t(), p.x.get_mpz_t(), p.z.get_mpz_t());
        mulmod(m_s, m_s, m_s);
        mulmod(m_d, m_d, m_d);
        mulmod(r.x, m_s, m_d);
        mpz_sub(m_s.get_mpz_t(), m_s.get_mpz_t(), m_d.get_mpz_t()); // 4xz
        mulmod(m_u, m_a24, m_s);
        mpz_add(m_u.get_mpz_t(), m_u.get_mpz_t(), m_d.get_mpz_t());
        mulmod(r.z, m_s, m_u);
    }

    // r = p + q, given diff = p − q; r may be p or q, never diff.
    void add(Point &r, const Point &p, const Point &q, const Point &diff)
    {
        mpz_sub(m_s.get_mpz_t(), p.x.get_mpz_t(), p.z.get_mpz_t());
        mpz_add(m_d.get_mpz_t(), q.x.get_mpz_t(), q.z.get_mpz_t());
        mulmod(m_u, m_s, m_d);
        mpz_add(m_s.get_mpz_t(), p.x.get_mpz_t(), p.z.get_mpz_t());
        mpz_sub(m_d.get_mpz_t(), q.x.get_mpz_t(), q.z.get_mpz_t());
        mulmod(m_v, m_s, m_d);
        mpz_add(m_s.get_mpz_t(), m_u.get_mpz_t(), m_v.get_mpz_t());
        mpz_sub(m_d.get_mpz_t(), m_u.get_mpz_t(), m_v.get_mpz_t());
        mulmod(m_s, m_s, m_s);
        mulmod(m_d, m_d, m_d);
        mulmod(r.x, diff.z, m_s);
        mulmod(r.z, diff.x, m_d);
    }

    // r0 = k·p and r1 = (k + 1)·p by the Montgomery ladder, k ≥ 1; p must
    // not be r0 or r1.
    void ladder(Point &r0, Point &r1, const Point &p, std::uint64_t k)
    {
        r0 = p;
        dbl(r1, p);
        for (int bit = std::bit_width(k) - 2; bit >= 0; --bit) {
            if ((k >> bit) & 1) {
                add(r0, r1, r0, p);
                dbl(r1, r1);
            } else {
                add(r1, r1, r0, p);
                dbl(r0, r0);
            }
        }
    }

    // p = k·p.
    void multiply(Point &p, std::uint64_t k)
    {
        m_base = p;
        ladder(p, m_spare, m_base, k);
    }

private:
    mpz_srcptr m_n;
    mpz_class m_a24;
    mpz_class m_t, m_s, m_d, m_u, m_v;
    Point m_base, m_spare;
};

// What the curves of one level share: the stage 1 prime powers and, for
// stage 2, the baby steps j (odd, prime to D, below D/2) and for each giant
// step k the indices of the j with kD + j or kD − j a prime in (B1, B2].
struct Plan
{
    std::uint64_t b1 = 0, b2 = 0;
    std::uint64_t giantStep = 0;       // D
    std::vector<std::uint64_t> powers; // p^e ≤ B1 < p^(e+1)
    std::vector<std::uint32_t> babies; // the j
    std::uint64_t firstGiant = 0;
    std::vector<std::uint32_t> pairStart; // per giant step, into pairs
    std::vector<std::uint16_t> pairs;     // indices into babies
};

Plan makePlan(std::uint64_t b1, std::uint64_t b2)
{
    Plan plan;
    plan.b1 = b1;
    plan.b2 = std::max(b2, b1);
    for (std::uint32_t p : primesBelow(std::uint32_t(b1 + 1))) {
        std::uint64_t q = p;
        while (q <= b1 / p)
            q *= p;
        plan.powers.push_back(q);
    }

    // D = 2·3·5·7·11 where B1 allows: every prime above B1 must lie within
    // D/2 of a giant step kD with k ≥ 1.
    plan.giantStep = 2310;
    for (std::uint64_t d : {210, 30, 6})
        if (plan.giantStep / 2 > b1)
            plan.giantStep = d;
    const std::uint64_t kGiantStep = plan.giantStep;
    const std::uint64_t half = kGiantStep / 2;
    std::vector<int> babyIndex(half, -1);
    for (std::uint32_t j = 1; j < half; j += 2)
        if (std::gcd<std::uint64_t>(j, kGiantStep) == 1) {
            babyIndex[j] = int(plan.babies.size());
            plan.babies.push_back(j);
        }

    plan.firstGiant = std::max<std::uint64_t>(1, (b1 + half) / kGiantStep);
    const std::uint64_t lastGiant = (plan.b2 + half) / kGiantStep;
    const std::vector<bool> prime = primeFlags(std::uint32_t(plan.b2 + kGiantStep));
    for (std::uint64_t k = plan.firstGiant; k <= lastGiant; ++k) {
        plan.pairStart.push_back(std::uint32_t(plan.pairs.size()));
        for (std::uint32_t j : plan.babies) {
            const std::uint64_t lo = k * kGiantStep - j, hi = k * kGiantStep + j;
            const bool lowCounts = lo > b1 && lo <= plan.b2 && prime[lo];
            const bool highCounts = hi > b1 && hi <= plan.b2 && prime[hi];
            if (lowCounts || highCounts)
                plan.pairs.push_back(std::uint16_t(babyIndex[j]));
        }
    }
    plan.pairStart.push_back(std::uint32_t(plan.pairs.size()));
    return plan;
}

// A proper divisor of n in g, or nothing.
bool proper(const mpz_class &g, const mpz_class &n)
{
    return g != 1 && g != n;
}

// Stage 1 and 2 on one curve. Returns nothing when stopped early (another
// curve found a divisor, or the run was cancelled).
std::optional<EcmCurve> runCurve(const mpz_class &n, std::uint64_t sigma, const Plan &plan,
                                 const std::function<bool()> &stopped)
{
    EcmCurve curve;
    curve.sigma = sigma;
    mpz_class g;

    // Suyama: u = σ² − 5, v = 4σ, Q = (u³ : v³), (A + 2)/4 = (v − u)³(3u + v) / (16u³v).
    const mpz_class s = static_cast<unsigned long>(sigma); // below 2^31: fits everywhere
    const mpz_class u = (s * s - 5) % n, v = (4 * s) % n;
    const mpz_class u3 = u * u * u % n, v3 = v * v * v % n;
    mpz_class den = 16 * u3 % n * v % n;
    mpz_gcd(g.get_mpz_t(), den.get_mpz_t(), n.get_mpz_t());
    if (g != 1) {
        if (proper(g, n)) {
            curve.stage = 1;
            curve.divisor = g;
        }
        return curve;
    }
    mpz_invert(den.get_mpz_t(), den.get_mpz_t(), n.get_mpz_t());
    const mpz_class vu = v - u;
    const mpz_class a24 = vu * vu % n * vu % n * ((3 * u + v) % n) % n * den % n;

    Curve c(n, a24);
    Point q{u3, v3};
    for (std::size_t i = 0; i < plan.powers.size(); ++i) {
        if (i % 128 == 0 && stopped())
            return std::nullopt;
        c.multiply(q, plan.powers[i]);
    }
    mpz_gcd(g.get_mpz_t(), q.z.get_mpz_t(), n.get_mpz_t());
    if (g != 1) {
        if (proper(g, n)) {
            curve.stage = 1;
            curve.divisor = g;
        }
        return curve;
    }
    if (plan.pairs.empty())
        return curve;

    // Baby steps jQ for odd j < D/2 by jQ = (j − 2)Q + 2Q, kept for j prime to D.
    std::vector<Point> baby(plan.babies.size());
    {
        Point q2, prev = q, cur;
        c.dbl(q2, q);
        c.add(cur, q2, q, q); // 3Q
        std::size_t b = 0;
        if (plan.babies[0] == 1)
            baby[b++] = q;
        for (std::uint32_t j = 3; b < baby.size(); j += 2) {
            if (j == plan.babies[b])
                baby[b++] = cur;
            Point next;
            c.add(next, cur, q2, prev);
            prev = std::move(cur);
            cur = std::move(next);
        }
    }
    // Make every baby step's z equal to 1 with one inversion (Montgomery's trick).
    {
        std::vector<mpz_class> prefix(baby.size());
        mpz_class acc = 1;
        for (std::size_t b = 0; b < baby.size(); ++b) {
            prefix[b] = acc;
            c.mulmod(acc, acc, baby[b].z);
        }
        mpz_class inv;
        if (mpz_invert(inv.get_mpz_t(), acc.get_mpz_t(), n.get_mpz_t()) == 0) {
            mpz_gcd(g.get_mpz_t(), acc.get_mpz_t(), n.get_mpz_t());
            if (proper(g, n)) {
                curve.stage = 2;
                curve.divisor = g;
            }
            return curve;
        }
        for (std::size_t b = baby.size(); b-- > 0;) {
            mpz_class zinv;
            c.mulmod(zinv, inv, prefix[b]);
            c.mulmod(inv, inv, baby[b].z);
            c.mulmod(baby[b].x, baby[b].x, zinv);
        }
    }

    Point giant = q;
    c.multiply(giant, plan.giantStep);
    Point cur, next, later;
    c.ladder(cur, next, giant, plan.firstGiant);
    mpz_class acc = 1, term;
    for (std::size_t k = 0; k + 1 < plan.pairStart.size(); ++k) {
        if (k % 32 == 0 && stopped())
            return std::nullopt;
        for (std::uint32_t e = plan.pairStart[k]; e < plan.pairStart[k + 1]; ++e) {
            c.mulmod(term, baby[plan.pairs[e]].x, cur.z);
            mpz_sub(term.get_mpz_t(), cur.x.get_mpz_t(), term.get_mpz_t());
            c.mulmod(acc, acc, term);
        }
        c.add(later, next, giant, cur);
        std::swap(cur, next);
        std::swap(next, later);
    }
    mpz_gcd(g.get_mpz_t(), acc.get_mpz_t(), n.get_mpz_t());
    if (proper(g, n)) {
        curve.stage = 2;
        curve.divisor = g;
    }
    return curve;
}

std::uint64_t splitmix(std::uint64_t x)
{
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

void requireOddAboveThree(const mpz_class &n)
{
    if (n <= 3 || mpz_even_p(n.get_mpz_t()))
        throw std::invalid_argument("ECM needs an odd n > 3");
}

} // namespace

const std::vector<EcmLevel> &ecmLevels()
{
    // B2 = 100·B1, and about twice the curves that a fast stage 2 would
    // need, since our stage 2 reaches less far.
    static const std::vector<EcmLevel> levels = {
        {15, 2000, 200'000, 50},
        {20, 11'000, 1'100'000, 180},
        {25, 50'000, 5'000'000, 600},
        {30, 250'000, 25'000'000, 1400},
        {35, 1'000'000, 100'000'000, 3600},
        {40, 3'000'000, 300'000'000, 10'000},
    };
    return levels;
}

EcmCurve ecmCurve(const mpz_class &n, std::uint64_t sigma, std::uint64_t b1, std::uint64_t b2)
{
    requireOddAboveThree(n);
    if (sigma < 6 || b1 < 1 || b2 < b1)
        throw std::invalid_argument("ecmCurve needs sigma >= 6 and 1 <= b1 <= b2");
    return *runCurve(n, sigma, makePlan(b1, b2), [] { return false; });
}

EcmStep ecmRun(const mpz_class &n, const EcmLevel &level, std::uint64_t seed, unsigned threads,
               const Progress &progress)
{
    requireOddAboveThree(n);
    EcmStep step;
    step.n = n;
    step.digits = level.digits;
    step.b1 = level.b1;
    step.b2 = level.b2;
    step.curvesPlanned = level.curves;

    const Plan plan = makePlan(level.b1, level.b2);
    threads = unsigned(std::min<std::uint64_t>(threadsToUse(threads), level.curves));

    std::atomic<std::uint64_t> nextCurve{0}, done{0};
    std::atomic<bool> found{false};
    std::mutex mutex;
    std::vector<EcmCurve> finished;
    const std::function<bool()> stopped = [&] {
        return found.load(std::memory_order_relaxed) || progress.cancelled();
    };

    const auto work = [&] {
        while (!stopped()) {
            const std::uint64_t index = nextCurve.fetch_add(1);
            if (index >= level.curves)
                return;
            // Each level draws sigmas of its own: a curve that failed with
            // a smaller B1 is not tried again.
            const std::uint64_t sigma =
                6 + splitmix(splitmix(seed ^ level.digits) + index) % (1ull << 31);
            std::optional<EcmCurve> curve = runCurve(n, sigma, plan, stopped);
            if (!curve)
                return;
            curve->index = index + 1;
            const std::lock_guard lock(mutex);
            if (curve->divisor != 0)
                found = true;
            finished.push_back(std::move(*curve));
            progress.report(double(++done) / double(level.curves));
        }
    };
    runOnThreads(threads, work);
    progress.check();

    std::sort(finished.begin(), finished.end(),
              [](const EcmCurve &a, const EcmCurve &b) { return a.index < b.index; });
    step.curvesRun = finished.size();
    const auto success = std::find_if(finished.begin(), finished.end(),
                                      [](const EcmCurve &c) { return c.divisor != 0; });
    if (success != finished.end())
        step.divisor = success->divisor;
    for (std::size_t i = 0; i < finished.size(); ++i)
        if (i < kEcmTraceCurves || finished[i].divisor != 0) {
            step.curves.push_back(finished[i]);
            if (finished[i].divisor != 0)
                break;
        }
    return step;
}

} // namespace numtheory
