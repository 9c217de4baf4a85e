// factorize(): the order of the methods and the bookkeeping of the parts.
//
// Trial division takes out the small primes first; every part left after it
// has no prime below the bound, so a part below bound² is prime. A composite
// part is tried as a perfect power, then by rho within its budget, then by
// ECM level by level; one of the sieve's sizes gets short runs of those two
// and then the quadratic sieve. A divisor found splits the part in two, and
// each piece goes back into the queue. A prime found is divided out of every
// pending part at once, so no prime is searched for twice.
#include "numtheory/factor.h"
#include "numtheory/bignum.h"
#include "numtheory/primality.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace numtheory {

namespace {

// Rho's budget on a part the quadratic sieve will take: most factors of up
// to 9 digits, about 10 ms at 40 digits, as long as the sieve would take.
constexpr std::uint64_t kSieveRho = 1u << 15;

// The pretest's cost model (factor.h): seconds of one thread, measured with
// bench_factor on the machine the program was developed on; only their
// ratio is used, which a faster or slower machine changes little.
//   The sieve, SieveOneThread/<digits>: 0.026 s at 40 digits, 0.23 s at 50,
//   0.78 s at 56, 3.0 s at 62, so e^(a + b·digits). Above 62 digits this
//   overestimates the sieve, whose time grows more slowly than
//   exponentially; the depth limit of a third of the digits keeps the
//   pretest short there.
constexpr double kSieveLogSeconds0 = -12.29, kSieveLogSecondsPerDigit = 0.216;
//   A curve, EcmLevel/<level>/<digits>: at 60 digits 2.8 ms (B1 = 2000),
//   16 ms (11 000), 44 ms (50 000), 0.22 s (250 000), 1.06 s (10^6) in
//   batch mode, so c·(B1 + b) with a fixed part b; from 40 to 100 digits it
//   grows as (digits/60)^e. Suyama's curves (ecmParamFor()) cost s times
//   as much (0.36 s against 0.28 s at B1 = 250 000, 60 digits).
constexpr double kCurveSecondsPerB1 = 1.0e-6, kCurveFixedB1 = 700.0, kCurveSizeExponent = 0.5;
constexpr double kSuyamaCost = 1.3;

double sieveSeconds(std::size_t digits)
{
    return std::exp(kSieveLogSeconds0 + kSieveLogSecondsPerDigit * double(digits));
}

double levelSeconds(const EcmLevel &level, std::size_t digits)
{
    return double(level.curves) * kCurveSecondsPerB1 * (double(level.b1) + kCurveFixedB1) *
           std::pow(double(digits) / 60.0, kCurveSizeExponent) *
           (ecmParamFor(level.b1, digits) == EcmParam::Suyama ? kSuyamaCost : 1.0);
}

// The part [from, to] of the whole bar that a stage of the work gets.
struct Share
{
    double from = 0.0;
    double to = 1.0;
    double at(double done) const { return from + done * (to - from); }
};

struct Part
{
    mpz_class value;
    unsigned exponent;
    FactorMethod method; // how the part came about, for the prime it may be
    int step;
};

using PrimeTable = std::shared_ptr<const std::vector<std::uint32_t>>;

// The primes for trial division: those below 2^16 are sieved once, a larger
// bound gets a table of its own, kept for the next run with the same bound.
// The kept table is shared by the threads under a lock, not kept per
// thread: a thread_local with a destructor is not safe in the worker threads
// on Windows (mingw-w64 runs its destructor on freed storage).
PrimeTable smallPrimes(std::uint32_t bound)
{
    static const PrimeTable common =
        std::make_shared<const std::vector<std::uint32_t>>(primesBelow(1u << 16));
    if (bound <= (1u << 16))
        return common;
    static std::mutex mutex;
    static PrimeTable kept;
    static std::uint32_t keptBound = 0;
    {
        const std::lock_guard lock(mutex);
        if (kept && keptBound == bound)
            return kept;
    }
    PrimeTable table = std::make_shared<const std::vector<std::uint32_t>>(primesBelow(bound));
    const std::lock_guard lock(mutex);
    kept = table;
    keptBound = bound;
    return table;
}

class Factorizer
{
public:
    Factorizer(Factorization &out, const Progress &progress, const FactorOptions &options)
        : m_out(out), m_progress(progress), m_options(options)
    {
    }

    void run()
    {
        trialDivision();
        while (!m_pending.empty()) {
            Part part = std::move(m_pending.back());
            m_pending.pop_back();
            handle(part);
        }
        finish();
    }

private:
    int record(FactorStep step)
    {
        m_out.trace.push_back(std::move(step));
        return int(m_out.trace.size()) - 1;
    }

    void report(double done)
    {
        m_done = std::max(m_done, done);
        m_progress.step(m_done);
    }

    void trialDivision()
    {
        TrialDivisionStep step;
        step.n = m_out.n;
        step.bound = m_options.trialBound;
        mpz_class m = m_out.n;
        const PrimeTable table = smallPrimes(m_options.trialBound);
        const std::vector<std::uint32_t> &primes = *table;
        bool provedPrime = false; // all primes up to √m tried
        for (std::size_t i = 0; i < primes.size() && primes[i] < m_options.trialBound; ++i) {
            const std::uint32_t p = primes[i];
            if (m < mpz_class(p) * p) {
                provedPrime = true;
                step.stoppedAt = p;
                break;
            }
            if (i % 1024 == 0)
                m_progress.check();
            ++step.primesTried;
            unsigned e = 0;
            while (mpz_divisible_ui_p(m.get_mpz_t(), p)) {
                mpz_divexact_ui(m.get_mpz_t(), m.get_mpz_t(), p);
                ++e;
            }
            if (e > 0)
                step.found.emplace_back(p, e);
        }
        step.cofactor = m;
        const int index = record(step);
        for (const auto &[p, e] : step.found)
            m_factors.push_back({p, e, FactorMethod::TrialDivision, false, true, index});
        if (m != 1 && provedPrime)
            m_factors.push_back({m, 1, FactorMethod::TrialDivision, false, true, index});
        else if (m != 1)
            m_pending.push_back({m, 1, FactorMethod::ProbablePrime, index});
        report(0.01);
    }

    void handle(const Part &part)
    {
        const mpz_class &m = part.value;
        if (m == 1)
            return;
        if (m_options.maxPartDigits != 0 && decimalDigits(m) > m_options.maxPartDigits) {
            // Too long to split, but maybe not to test: a prime is named so.
            if (decimalDigits(m) <= m_options.testDigits) {
                const Primality verdict = primality(m);
                const int test = record(
                    PrimalityStep{m, verdict != Primality::NotPrime, verdict == Primality::Prime});
                if (verdict != Primality::NotPrime) {
                    const bool named = part.method != FactorMethod::ProbablePrime;
                    addPrime({m, part.exponent, part.method, false, verdict == Primality::Prime,
                              named ? part.step : test});
                    return;
                }
            }
            if (!splitPower(part))
                m_factors.push_back({m, part.exponent, FactorMethod::Unsplit, true, false,
                                     int(m_out.trace.size()) - 1});
            return;
        }

        // Every part is free of the primes below the bound.
        const mpz_class bound = m_options.trialBound;
        const Primality verdict = m < bound * bound ? Primality::Prime : primality(m);
        const int test =
            record(PrimalityStep{m, verdict != Primality::NotPrime, verdict == Primality::Prime});
        if (verdict != Primality::NotPrime) {
            const bool named = part.method != FactorMethod::ProbablePrime;
            addPrime({m, part.exponent, part.method, false, verdict == Primality::Prime,
                      named ? part.step : test});
            return;
        }

        if (splitPower(part))
            return;

        // The rest of the work on this part shares what is left of the bar.
        const double from = m_done, rhoEnd = from + (1.0 - from) * 0.1;
        const bool sieve = sieveTakes(m);
        const std::uint64_t rho = sieve
                                      ? std::min<std::uint64_t>(m_options.rhoIterations, kSieveRho)
                                      : m_options.rhoIterations;
        if (splitByRho(part, {from, rhoEnd}, rho))
            return;
        unsigned depth = m_options.ecmDigits;
        double ecmEnd = 1.0;
        if (sieve) {
            const PretestStep plan = pretest(m);
            depth = plan.depth;
            ecmEnd = rhoEnd + (1.0 - rhoEnd) * plan.costShare / (1.0 + plan.costShare);
            record(plan);
        }
        if (splitByEcm(part, {rhoEnd, ecmEnd}, depth))
            return;
        if (sieve && splitBySieve(part, {ecmEnd, 1.0}))
            return;

        m_factors.push_back(
            {m, part.exponent, FactorMethod::Unsplit, true, false, int(m_out.trace.size()) - 1});
    }

    bool splitPower(const Part &part)
    {
        const mpz_class &m = part.value;
        if (!mpz_perfect_power_p(m.get_mpz_t()))
            return false;
        mpz_class root = m, r;
        unsigned exponent = 1;
        for (bool found = true; found;) {
            found = false;
            const unsigned long bits = mpz_sizeinbase(root.get_mpz_t(), 2);
            for (std::uint32_t k : primesBelow(std::uint32_t(bits + 1)))
                if (mpz_root(r.get_mpz_t(), root.get_mpz_t(), k) != 0) {
                    root = r;
                    exponent *= k;
                    found = true;
                    break;
                }
        }
        if (exponent == 1)
            return false;
        const int index = record(PerfectPowerStep{m, root, exponent});
        m_pending.push_back({root, part.exponent * exponent, FactorMethod::PerfectPower, index});
        return true;
    }

    bool splitByRho(const Part &part, Share share, std::uint64_t budget)
    {
        std::uint64_t left = budget;
        for (unsigned long c = 1 + (m_options.seed - 1) % 1000; left > 0; ++c) {
            if (c == part.value - 2)
                continue;
            RhoStep step =
                rhoBrent(part.value, c, left,
                         m_progress.part(share.at(1.0 - double(left) / double(budget)), share.to));
            left -= std::min(left, step.iterations);
            const bool closed = step.cycleClosed;
            const mpz_class divisor = step.divisor;
            const int index = record(std::move(step));
            if (divisor != 0) {
                split(part, divisor, FactorMethod::PollardRho, index);
                return true;
            }
            if (!closed)
                break;
        }
        report(share.to);
        return false;
    }

    // The quadratic sieve takes parts of 30 digits up to the options' limit.
    bool sieveTakes(const mpz_class &m) const
    {
        const std::size_t size = decimalDigits(m);
        return size >= 30 && size <= std::min(m_options.sieveDigits, 110u);
    }

    // Before the sieve, ECM's levels in increasing size, up to a third of
    // the part's digits, while their planned cost stays within the set share
    // of the sieve's predicted time.
    PretestStep pretest(const mpz_class &m) const
    {
        PretestStep plan;
        plan.n = m;
        plan.digits = decimalDigits(m);
        plan.depthLimit = std::min<unsigned>(m_options.ecmDigits, unsigned(plan.digits / 3));
        plan.shareLimit = kPretestShare;
        const double sieve = sieveSeconds(plan.digits);
        double cost = 0.0;
        for (const EcmLevel &level : ecmLevels()) {
            const double total = cost + levelSeconds(level, plan.digits);
            if (level.digits > plan.depthLimit || total > kPretestShare * sieve) {
                plan.nextDepth = level.digits;
                plan.nextShare = total / sieve;
                break;
            }
            cost = total;
            plan.depth = level.digits;
        }
        plan.costShare = cost / sieve;
        return plan;
    }

    bool splitBySieve(const Part &part, Share share)
    {
        SiqsOptions options;
        options.threads = m_options.threads;
        options.seed = m_options.seed;
        SiqsStep step = quadraticSieve(part.value, options, m_progress.part(share.from, share.to));
        const mpz_class divisor = step.divisor;
        const int index = record(std::move(step));
        report(share.to);
        // gcd(x − y, n) and gcd(x + y, n): both parts come from the sieve.
        m_pending.push_back(
            {part.value / divisor, part.exponent, FactorMethod::QuadraticSieve, index});
        m_pending.push_back({divisor, part.exponent, FactorMethod::QuadraticSieve, index});
        return true;
    }

    bool splitByEcm(const Part &part, Share share, unsigned maxDigits)
    {
        // Levels up to the first that reaches past the size of the smallest
        // factor a part of this size can have, with some room (a level
        // misses a factor of its size with probability about 1/e), and no
        // higher than the options allow.
        std::vector<EcmLevel> levels;
        const std::size_t most = decimalDigits(part.value) / 2 + 5;
        for (const EcmLevel &level : ecmLevels())
            if (level.digits <= maxDigits && (levels.empty() || levels.back().digits < most))
                levels.push_back(level);
        double total = 0;
        for (const EcmLevel &level : levels)
            total += double(level.b1) * double(level.curves);
        double from = share.from;
        for (const EcmLevel &level : levels) {
            const double to =
                from + (share.to - share.from) * double(level.b1) * double(level.curves) / total;
            EcmStep step = ecmRun(part.value, level, m_options.seed, m_options.threads,
                                  m_progress.part(from, to));
            const mpz_class divisor = step.divisor;
            const int index = record(std::move(step));
            report(to);
            from = to;
            if (divisor != 0) {
                split(part, divisor, FactorMethod::Ecm, index);
                return true;
            }
        }
        return false;
    }

    void split(const Part &part, const mpz_class &divisor, FactorMethod method, int step)
    {
        const mpz_class other = part.value / divisor;
        m_pending.push_back({other, part.exponent, FactorMethod::ProbablePrime, step});
        m_pending.push_back({divisor, part.exponent, method, step});
    }

    void addPrime(const Factor &prime)
    {
        Factor f = prime;
        for (Part &part : m_pending)
            while (part.value != 1 &&
                   mpz_divisible_p(part.value.get_mpz_t(), f.value.get_mpz_t())) {
                part.value /= f.value;
                f.exponent += part.exponent;
            }
        m_factors.push_back(std::move(f));
    }

    void finish()
    {
        std::sort(m_factors.begin(), m_factors.end(),
                  [](const Factor &a, const Factor &b) { return a.value < b.value; });
        for (Factor &f : m_factors) {
            if (!m_out.factors.empty() && m_out.factors.back().value == f.value)
                m_out.factors.back().exponent += f.exponent;
            else
                m_out.factors.push_back(std::move(f));
        }
        m_progress.report(1.0);
    }

    Factorization &m_out;
    const Progress &m_progress;
    const FactorOptions &m_options;
    std::vector<Part> m_pending;
    std::vector<Factor> m_factors;
    double m_done = 0.0;
};

void requireComplete(const Factorization &f)
{
    if (!f.complete())
        throw std::invalid_argument("the factorisation has a composite part");
}

} // namespace

bool Factorization::complete() const
{
    return std::none_of(factors.begin(), factors.end(),
                        [](const Factor &f) { return f.composite; });
}

Factorization factorize(const mpz_class &n, const Progress &progress, FactorOptions options)
{
    if (n < 1)
        throw std::invalid_argument("factorize needs n ≥ 1");
    options.trialBound = std::max<std::uint32_t>(options.trialBound, 3);
    Factorization out;
    out.n = n;
    if (n == 1)
        return out;
    Factorizer(out, progress, options).run();
    return out;
}

mpz_class divisorCount(const Factorization &f)
{
    requireComplete(f);
    mpz_class count = 1;
    for (const Factor &p : f.factors)
        count *= p.exponent + 1;
    return count;
}

mpz_class divisorSum(const Factorization &f)
{
    requireComplete(f);
    mpz_class sum = 1, power;
    for (const Factor &p : f.factors) {
        mpz_pow_ui(power.get_mpz_t(), p.value.get_mpz_t(), p.exponent + 1);
        sum *= (power - 1) / (p.value - 1);
    }
    return sum;
}

mpz_class eulerPhi(const Factorization &f)
{
    requireComplete(f);
    mpz_class phi = 1, power;
    for (const Factor &p : f.factors) {
        mpz_pow_ui(power.get_mpz_t(), p.value.get_mpz_t(), p.exponent - 1);
        phi *= power * (p.value - 1);
    }
    return phi;
}

} // namespace numtheory
