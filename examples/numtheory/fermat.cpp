/*
 * Splits integers by searching for an x whose x² − n is a perfect square. fermatFactorize() strips
 * the twos and keeps a stack of odd values with exponents; a popped value not settled before goes
 * through fermatRun(), and a proper split goes back on the stack while any other outcome settles a
 * part. A part stopped at the step limit is tested for primality and, if composite, handed to
 * factorize(), so that fermatStepCount() can tell how long the search would have taken.
 */
#include "numtheory/fermat.h"
#include "numtheory/factor.h"
#include "numtheory/primality.h"

#include <algorithm>
#include <stdexcept>

namespace numtheory {

namespace {

mpz_class ceilSqrt(const mpz_class &n)
{
    mpz_class root, rem;
    mpz_sqrtrem(root.get_mpz_t(), rem.get_mpz_t(), n.get_mpz_t());
    if (rem != 0)
        ++root;
    return root;
}

// The largest divisor of n not above √n, from its complete factorisation.
mpz_class largestDivisorBelowRoot(const Factorization &f)
{
    mpz_class root;
    mpz_sqrt(root.get_mpz_t(), f.n.get_mpz_t());
    std::vector<mpz_class> divisors{1};
    for (const Factor &p : f.factors) {
        // Fixed before the loop grows the list, so each power of p multiplies only divisors free
        // of p and none appears twice.
        const std::size_t count = divisors.size();
        mpz_class power = 1;
        for (unsigned e = 1; e <= p.exponent; ++e) {
            power *= p.value;
            for (std::size_t i = 0; i < count; ++i) {
                mpz_class d = divisors[i] * power;
                // Dropping larger products loses nothing: every partial product of a divisor up to
                // √n is itself at most √n.
                if (d <= root)
                    divisors.push_back(std::move(d));
            }
        }
    }
    return *std::max_element(divisors.begin(), divisors.end());
}

} // namespace

FermatRun fermatRun(const mpz_class &n, const Progress &progress, const FermatOptions &options)
{
    // An n ≡ 2 (mod 4) is never a difference of two squares, so the search would only run into the
    // limit.
    if (n < 3 || mpz_even_p(n.get_mpz_t()))
        throw std::invalid_argument("Fermat's method needs an odd n ≥ 3");
    FermatRun run;
    run.n = n;
    run.start = ceilSqrt(n);

    mpz_class x = run.start;
    mpz_class r = x * x - n; // kept as x² − n while x grows: (x + 1)² − n = r + 2x + 1
    while (run.steps < options.stepLimit) {
        if (run.steps % 4096 == 0)
            progress.step(double(run.steps) / double(options.stepLimit));
        ++run.steps;
        const bool square = mpz_perfect_square_p(r.get_mpz_t()) != 0;
        // The final row is kept even when the table is full; with at most one row per step,
        // omitted() cannot go below zero.
        const bool last = square || run.steps == options.stepLimit;
        if (run.rows.size() < options.rows || last)
            run.rows.push_back({x, r, square});
        if (square) {
            run.found = true;
            run.x = x;
            mpz_sqrt(run.y.get_mpz_t(), r.get_mpz_t());
            run.a = x - run.y;
            run.b = x + run.y;
            break;
        }
        // Uses the old x, so it must come before ++x. For n = 5959, x = 78, 79, 80 gives r = 125,
        // 282, 441 = 21², hence 59 · 101.
        mpz_addmul_ui(r.get_mpz_t(), x.get_mpz_t(), 2);
        ++r;
        ++x;
    }
    return run;
}

mpz_class fermatStepCount(const mpz_class &n, const mpz_class &a)
{
    if (n < 1 || mpz_even_p(n.get_mpz_t()) || a < 1 || a * a > n ||
        !mpz_divisible_p(n.get_mpz_t(), a.get_mpz_t()))
        throw std::invalid_argument("fermatStepCount needs an odd n >= 1 and a | n, a <= sqrt(n)");
    // Both divisors are odd, so the halving is exact. For 5959 and a = 59: (101 + 59)/2 − 78 + 1 =
    // 3 steps.
    return (n / a + a) / 2 - ceilSqrt(n) + 1;
}

bool FermatFactorization::complete() const
{
    // Also true with no parts at all, as for a power of two.
    return std::none_of(parts.begin(), parts.end(),
                        [](const FermatPart &p) { return p.verdict == FermatVerdict::Composite; });
}

FermatFactorization fermatFactorize(const mpz_class &n, const Progress &progress,
                                    const FermatOptions &options)
{
    if (n < 2)
        throw std::invalid_argument("Fermat's factorisation needs n ≥ 2");
    FermatFactorization out;
    out.n = n;
    out.twos = unsigned(mpz_scan1(n.get_mpz_t(), 0));
    mpz_tdiv_q_2exp(out.odd.get_mpz_t(), n.get_mpz_t(), out.twos);

    struct Pending
    {
        mpz_class value;
        unsigned exponent;
    };
    std::vector<Pending> pending;
    if (out.odd != 1)
        pending.push_back({out.odd, 1});

    while (!pending.empty()) {
        Pending part = std::move(pending.back());
        pending.pop_back();
        // A value met before (a square's two halves, say) needs no new run.
        const auto known = std::find_if(out.parts.begin(), out.parts.end(),
                                        [&](const FermatPart &p) { return p.value == part.value; });
        if (known != out.parts.end()) {
            known->exponent += part.exponent;
            continue;
        }

        out.runs.push_back(fermatRun(part.value, progress, options));
        const FermatRun &run = out.runs.back();
        FermatPart done{part.value, part.exponent, FermatVerdict::Prime, {}, {}, {}};
        // The search meets the split nearest √n first, so reaching a = 1 rules out every other one
        // and the preset verdict Prime stands.
        if (run.found && run.a != 1) {
            if (run.a == run.b) {
                // A square doubles the exponent: 27 splits into 3 · 9, 9 becomes 3 with exponent
                // 2, and merging with the 3 already settled gives 3³.
                pending.push_back({run.a, 2 * part.exponent});
            } else {
                pending.push_back({run.b, part.exponent});
                pending.push_back({run.a, part.exponent});
            }
            continue;
        }
        if (!run.found) {
            // Stopped: say which split the method would reach, and when.
            if (isProbablePrime(part.value)) {
                done.verdict = FermatVerdict::ProbablePrime;
                done.a = 1;
            } else {
                done.verdict = FermatVerdict::Composite;
                // Only to name the split the method would reach: ECM up to
                // 20-digit factors answers within seconds.
                FactorOptions quick;
                quick.ecmDigits = 20;
                quick.sieveDigits = 0; // the sieve would take hours at 100 digits
                const Factorization f = factorize(part.value, progress, quick);
                if (f.complete())
                    done.a = largestDivisorBelowRoot(f);
            }
            // Zero means factorize() left a composite part, so the split and step count stay 0.
            if (done.a != 0) {
                done.b = part.value / done.a;
                done.stepsNeeded = fermatStepCount(part.value, done.a);
            }
        }
        out.parts.push_back(std::move(done));
    }
    std::sort(out.parts.begin(), out.parts.end(),
              [](const FermatPart &p, const FermatPart &q) { return p.value < q.value; });
    progress.report(1.0);
    return out;
}

} // namespace numtheory
