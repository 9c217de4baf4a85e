// Pollard's rho in Brent's form: the sequence x_{i+1} = x_i² + c mod n
// becomes periodic modulo each prime p of n after about √p steps. Brent
// saves the value y at each power of two and multiplies the differences
// |x_i − y| together, taking one gcd with n per batch instead of per step.
#include "numtheory/rho.h"

#include <algorithm>
#include <stdexcept>

namespace numtheory {

namespace {

constexpr std::uint64_t kBatch = 128;

} // namespace

RhoStep rhoBrent(const mpz_class &n, unsigned long c, std::uint64_t budget,
                 const Progress &progress)
{
    if (n <= 3)
        throw std::invalid_argument("rho needs n > 3");
    RhoStep step;
    step.n = n;
    step.c = c;

    mpz_class x = 2; // the current iterate x_i
    mpz_class saved; // y: the iterate saved at the last power of two
    mpz_class backtrack;
    mpz_class q = 1, g = 1, diff;
    std::uint64_t i = 0, batchStart = 0;

    const auto next = [&](mpz_class &v) {
        mpz_mul(v.get_mpz_t(), v.get_mpz_t(), v.get_mpz_t());
        mpz_add_ui(v.get_mpz_t(), v.get_mpz_t(), c);
        mpz_tdiv_r(v.get_mpz_t(), v.get_mpz_t(), n.get_mpz_t());
    };
    const auto record = [&](bool compared) {
        if (step.rows.size() < kRhoTraceRows)
            step.rows.push_back({i, x, saved, compared});
    };

    for (std::uint64_t r = 1; g == 1 && i < budget; r *= 2) {
        saved = x;
        // Brent's saving: the first r steps after a save are only iterated,
        // the next r are compared with y; every cycle length is still met
        // once r has grown past it, with half the multiplications.
        for (std::uint64_t k = 0; k < r && i < budget; ++k) {
            next(x);
            ++i;
            record(false);
        }
        for (std::uint64_t k = 0; k < r && g == 1 && i < budget; k += kBatch) {
            progress.step(double(i) / double(budget));
            backtrack = x;
            batchStart = i;
            const std::uint64_t batch = std::min({kBatch, r - k, budget - i});
            for (std::uint64_t j = 0; j < batch; ++j) {
                next(x);
                ++i;
                record(true);
                mpz_sub(diff.get_mpz_t(), x.get_mpz_t(), saved.get_mpz_t());
                mpz_mul(q.get_mpz_t(), q.get_mpz_t(), diff.get_mpz_t());
                mpz_tdiv_r(q.get_mpz_t(), q.get_mpz_t(), n.get_mpz_t());
            }
            mpz_gcd(g.get_mpz_t(), q.get_mpz_t(), n.get_mpz_t());
            ++step.gcds;
        }
    }

    if (g != 1) {
        // The batch's product shares a factor with n: walk the batch again
        // with one gcd per step to find the iteration that brought it in.
        // That also recovers a factor the product lost (two primes closing
        // in one batch, or the product hitting 0).
        x = backtrack;
        std::uint64_t at = batchStart;
        do {
            next(x);
            ++at;
            mpz_sub(diff.get_mpz_t(), x.get_mpz_t(), saved.get_mpz_t());
            mpz_gcd(g.get_mpz_t(), diff.get_mpz_t(), n.get_mpz_t());
            ++step.gcds;
        } while (g == 1);
        i = at;
        step.last = {i, x, saved, true};
    }

    step.iterations = i;
    if (g != 1 && g != n)
        step.divisor = g;
    else if (g == n)
        step.cycleClosed = true;
    return step;
}

} // namespace numtheory
