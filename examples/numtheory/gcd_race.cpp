// The timed comparison of the GCD algorithms.
#include "numtheory/gcd_race.h"

#include "numtheory/median.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>

namespace numtheory {

namespace {

using Clock = std::chrono::steady_clock;

// Exactly `bits` bits long.
mpz_class randomOfBits(gmp_randclass &random, std::size_t bits)
{
    // The lower bits − 1 bits are random and the top one is set, which fixes the length. Needs
    // bits ≥ 1, or the subtraction wraps around.
    mpz_class x = random.get_z_bits(mp_bitcnt_t(bits - 1));
    mpz_setbit(x.get_mpz_t(), mp_bitcnt_t(bits - 1));
    return x;
}

struct Pair
{
    // gcd is the expected answer the timed results are compared with.
    mpz_class a, b, gcd;
};

using Method = std::function<GcdResult(const mpz_class &, const mpz_class &)>;

} // namespace

std::vector<GcdRaceRow> raceGcd(const GcdRaceSettings &settings, const Progress &progress)
{
    // The position in this array also indexes row.methods and is cast to GcdMethod below, so the
    // order here must follow that enum.
    const std::array<Method, kGcdMethods> methods = {
        [&](const mpz_class &a, const mpz_class &b) { return gcdEuclid(a, b, progress); },
        [&](const mpz_class &a, const mpz_class &b) {
            return gcdSubtraction(a, b, settings.subtractionLimit, progress);
        },
        [&](const mpz_class &a, const mpz_class &b) { return gcdBinary(a, b, progress); },
        [&](const mpz_class &a, const mpz_class &b) { return gcdLehmer(a, b, progress); },
        [](const mpz_class &a, const mpz_class &b) {
            GcdResult r;
            mpz_gcd(r.gcd.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
            return r;
        },
    };

    // The rows to run, each weighted by its expected cost for the progress bar.
    struct Plan
    {
        bool fibonacci;
        std::size_t bits;
    };
    std::vector<Plan> plan;
    // At least 2 bits, so that randomOfBits() has a random bit below the fixed top one.
    for (std::size_t bits : settings.bits)
        plan.push_back({false, std::max<std::size_t>(bits, 2)});
    if (settings.fibonacci)
        for (std::size_t bits : settings.bits)
            plan.push_back({true, std::max<std::size_t>(bits, 2)});
    // The weight grows with the square of the length, like the quadratic algorithms; the constant
    // keeps short rows from counting as nothing. 1000 bits weigh 1.1 million. rowCost below must
    // use the same formula, or done would not add up to total.
    double total = 0;
    for (const Plan &p : plan)
        total += double(p.bits) * double(p.bits) + 1e5;
    double done = 0;

    gmp_randclass random(gmp_randinit_mt);
    // The same seed and settings give the same random pairs on each run.
    random.seed(settings.seed);
    // At least one pair, because front(), the median and the minimum and maximum below need an
    // element.
    const unsigned pairsPerRow = std::max(settings.pairs, 1u);

    std::vector<GcdRaceRow> rows;
    for (const Plan &p : plan) {
        progress.step(done / total);
        GcdRaceRow row;
        row.fibonacci = p.fibonacci;
        std::vector<Pair> pairs;
        if (p.fibonacci) {
            // log2 φ ≈ 0.694 bits per index; F(n+1) gets about the wanted size.
            const long index = std::lround(double(p.bits) / 0.6942419) - 1;
            // For 64 bits: 64 / 0.694 rounds to 92, so index is 91 and the pair is F(92), F(91).
            // F(92) has 63 bits, which is why row.bits is measured afterwards rather than copied
            // from the plan.
            row.index = static_cast<unsigned long>(std::max(index, 1l));
            Pair pair;
            mpz_fib2_ui(pair.a.get_mpz_t(), pair.b.get_mpz_t(), row.index + 1);
            // Neighbouring Fibonacci numbers are coprime. They are also Euclid's worst case, since
            // its quotients are 1 until the last step.
            pair.gcd = 1;
            // The same pair, measured several times for the median.
            pairs.assign(pairsPerRow, pair);
        } else {
            for (unsigned i = 0; i < pairsPerRow; ++i) {
                Pair pair{randomOfBits(random, p.bits), randomOfBits(random, p.bits), 0};
                // The reference is computed outside the timed part.
                mpz_gcd(pair.gcd.get_mpz_t(), pair.a.get_mpz_t(), pair.b.get_mpz_t());
                pairs.push_back(pair);
            }
        }
        row.bits = p.fibonacci ? mpz_sizeinbase(pairs.front().a.get_mpz_t(), 2) : p.bits;
        row.pairs = pairsPerRow;

        const double rowCost = double(p.bits) * double(p.bits) + 1e5;
        const double runs = double(kGcdMethods * pairs.size());
        double ran = 0;
        for (std::size_t m = 0; m < kGcdMethods; ++m) {
            std::vector<double> seconds, steps;
            GcdTiming &timing = row.methods[m];
            for (const Pair &pair : pairs) {
                // ran counts the method and pair combinations already finished, so the bar moves
                // within a row in equal shares of its cost.
                progress.step((done + rowCost * ran++ / runs) / total);
                constexpr auto enough = std::chrono::microseconds(500);
                const auto start = Clock::now();
                GcdResult result = methods[m](pair.a, pair.b);
                std::size_t runs = 1;
                auto elapsed = Clock::now() - start;
                // One call may be too short for the clock, so the number of calls doubles until
                // 500 µs have passed in all. A call of 100 µs runs 1, 2, 4, then 8 times, and the
                // 800 µs are divided by 8. The cap is tested before doubling, so runs can end
                // slightly above a million.
                while (elapsed < enough && runs < 1000000) {
                    const std::size_t more = runs;
                    for (std::size_t k = 0; k < more; ++k)
                        result = methods[m](pair.a, pair.b);
                    runs += more;
                    elapsed = Clock::now() - start;
                }
                seconds.push_back(std::chrono::duration<double>(elapsed).count() / double(runs));
                // Repeated calls take the same steps, so the last result stands for all of them.
                steps.push_back(double(result.steps));
                // A run that hit the step limit has no GCD to compare, so it is counted apart and
                // does not affect agrees. Its time still enters the statistics.
                if (result.gaveUp)
                    ++timing.gaveUp;
                else if (result.gcd != pair.gcd)
                    timing.agrees = false;
                progress.check();
            }
            // The median keeps a single disturbed measurement from shifting the figure; the
            // minimum and maximum show the spread.
            timing.medianSeconds = median(seconds);
            const auto [fastest, slowest] = std::minmax_element(seconds.begin(), seconds.end());
            timing.minSeconds = *fastest;
            timing.maxSeconds = *slowest;
            // GMP reports no step count, so its row gets 0.
            timing.medianSteps = GcdMethod(m) == GcdMethod::Gmp ? 0 : median(steps);
        }
        rows.push_back(std::move(row));
        done += rowCost;
    }
    // The fractions reported inside the loop stay below 1, so the full bar is set here.
    progress.report(1);
    return rows;
}

} // namespace numtheory
