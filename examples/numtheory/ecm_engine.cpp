// ECM through GMP-ECM's ecm_factor(), one curve per call.
//
// Each thread keeps one ecm_params for all its curves: in batch mode
// GMP-ECM keeps there the product of the prime powers up to B1, which the
// next curve with the same B1 reuses. Before each curve the parameters that
// ecm_factor() changes (σ, the point, B1done) are set again. The special
// arithmetic for divisors of 2^k ± 1 is never used (ECM_MOD_MODMULN in
// batch mode, ECM_MOD_NOBASE2 otherwise): its
// Schönhage–Strassen code for Fermat numbers keeps its scratch number in a
// global, which curves on several threads would share.
//
// GMP-ECM calls stop_asap, a function without arguments, during a curve;
// the thread's own stop test reaches it through a thread_local pointer (a
// plain pointer: no destructor runs at the thread's end).
#include "numtheory/ecm_engine.h"
#include "numtheory/workers.h"

#include <ecm.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace numtheory {

namespace {

thread_local const std::function<bool()> *tl_stop = nullptr;

int stopAsap()
{
    return tl_stop && (*tl_stop)() ? 1 : 0;
}

// One thread's GMP-ECM parameters.
class Engine
{
public:
    Engine() { ecm_init(m_params); }
    ~Engine() { ecm_clear(m_params); }
    Engine(const Engine &) = delete;
    Engine &operator=(const Engine &) = delete;

    // Returns nothing when stopped early (another curve found a divisor, or
    // the run was cancelled).
    std::optional<EcmCurve> run(const mpz_class &n, std::uint64_t sigma, EcmParam param,
                                std::uint64_t b1, std::uint64_t b2,
                                const std::function<bool()> *stopped)
    {
        ecm_reset(m_params);
        m_params->param = static_cast<int>(param);
        mpz_set_ui(m_params->sigma, static_cast<unsigned long>(sigma)); // below 2^32
        mpz_set_d(m_params->B2, double(b2));
        // Batch mode needs Montgomery's quadratic multiplication, which is
        // also the faster up to thousands of digits.
        m_params->repr = param == EcmParam::Batch ? ECM_MOD_MODMULN : ECM_MOD_NOBASE2;
        m_params->stop_asap = stopped ? stopAsap : nullptr;

        EcmCurve curve;
        curve.sigma = sigma;
        curve.param = param;
        if (degenerate(n, sigma, param))
            return curve;

        mpz_class f, m = n;
        tl_stop = stopped;
        const int found = ecm_factor(f.get_mpz_t(), m.get_mpz_t(), double(b1), m_params);
        tl_stop = nullptr;
        if (ECM_ERROR_P(found))
            throw std::runtime_error("GMP-ECM reported an error");

        if (found > 0 && f != 1 && f != n) {
            curve.stage = found;
            curve.divisor = f;
        } else if (stopped && (*stopped)()) {
            return std::nullopt;
        }
        return curve;
    }

private:
    // The σ that GMP-ECM refuses for this n (a curve that is singular modulo
    // every prime of n, which only a small n allows): Suyama's σ ≡ 0, 1,
    // 3, 5, and the batch one's d = σ²/2^64 ≡ 0 or 1.
    static bool degenerate(const mpz_class &n, std::uint64_t sigma, EcmParam param)
    {
        mpz_class s = static_cast<unsigned long>(sigma), r;
        if (param == EcmParam::Suyama) {
            r = s % n;
            return r == 0 || r == 1 || r == 3 || r == 5;
        }
        mpz_class inverse;
        mpz_ui_pow_ui(inverse.get_mpz_t(), 2, 64);
        mpz_invert(inverse.get_mpz_t(), inverse.get_mpz_t(), n.get_mpz_t());
        r = s * s % n * inverse % n;
        return r == 0 || r == 1;
    }

    ecm_params m_params;
};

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
    // B1 and the expected curves of GMP-ECM's table of optimal bounds for
    // 20 to 45 digits; 15 digits with the classical B1 = 2000.
    static const std::vector<EcmLevel> levels = [] {
        std::vector<EcmLevel> out = {
            {15, 2000, 0, 30},           {20, 11'000, 0, 74},      {25, 50'000, 0, 214},
            {30, 250'000, 0, 430},       {35, 1'000'000, 0, 904},  {40, 3'000'000, 0, 2350},
            {45, 11'000'000, 0, 4480},
        };
        for (EcmLevel &level : out)
            level.b2 = ecmDefaultB2(level.b1);
        return out;
    }();
    return levels;
}

EcmParam ecmParamFor(std::uint64_t b1, std::size_t digits)
{
    const double longer = std::max(1.0, double(digits) / 60.0);
    return double(b1) * std::pow(longer, 1.5) <= 50'000.0 ? EcmParam::Batch : EcmParam::Suyama;
}

std::uint64_t ecmDefaultB2(std::uint64_t b1)
{
    return std::uint64_t(std::llround(std::pow(11.0 / 6.0 * double(b1), 1.43)));
}

EcmCurve ecmCurve(const mpz_class &n, std::uint64_t sigma, std::uint64_t b1, std::uint64_t b2,
                  EcmParam param)
{
    requireOddAboveThree(n);
    const std::uint64_t least = param == EcmParam::Suyama ? 6 : 2;
    if (sigma < least || sigma >= (1ull << 32) || b1 < 1 || b2 < b1)
        throw std::invalid_argument("ecmCurve needs sigma in its range and 1 <= b1 <= b2");
    Engine engine;
    return *engine.run(n, sigma, param, b1, b2, nullptr);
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
    step.param = ecmParamFor(level.b1, mpz_sizeinbase(n.get_mpz_t(), 10));
    step.curvesPlanned = level.curves;
    threads = unsigned(std::min<std::uint64_t>(threadsToUse(threads), level.curves));

    std::atomic<std::uint64_t> nextCurve{0}, done{0};
    std::atomic<bool> found{false};
    std::mutex mutex;
    std::vector<EcmCurve> finished;
    std::exception_ptr error;
    const std::function<bool()> stopped = [&] {
        return found.load(std::memory_order_relaxed) || progress.cancelled();
    };

    const auto work = [&] {
        try {
            Engine engine;
            while (!stopped()) {
                const std::uint64_t index = nextCurve.fetch_add(1);
                if (index >= level.curves)
                    return;
                // Each level draws σ of its own: a curve that failed with a
                // smaller B1 is not tried again.
                const std::uint64_t sigma =
                    6 + splitmix(splitmix(seed ^ level.digits) + index) % ((1ull << 32) - 6);
                std::optional<EcmCurve> curve =
                    engine.run(n, sigma, step.param, level.b1, level.b2, &stopped);
                if (!curve)
                    return;
                curve->index = index + 1;
                const std::lock_guard lock(mutex);
                if (curve->divisor != 0)
                    found = true;
                finished.push_back(std::move(*curve));
                progress.report(double(++done) / double(level.curves));
            }
        } catch (...) {
            const std::lock_guard lock(mutex);
            error = std::current_exception();
            found = true;
        }
    };
    runOnThreads(threads, work);
    if (error)
        std::rethrow_exception(error);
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
