// Trial division, then Brent's rho (the factoring module's) on what is left,
// recursively.
#include "numtheory/smallfactor.h"

#include "numtheory/factor_methods.h"
#include "numtheory/primality.h"

#include <algorithm>
#include <map>

namespace numtheory::core_detail {

namespace {

// After the whole table, a leftover has no prime factor below this bound.
constexpr std::uint32_t kTrialBound = 100000;

// Built on the first call and shared by later ones; C++ makes that initialisation safe between
// threads.
const std::vector<std::uint32_t> &smallPrimes()
{
    static const std::vector<std::uint32_t> primes = primesBelow(kTrialBound);
    return primes;
}

// GMP returns 2 for a proven prime and 1 for a probable one; both count here, so an entry in
// `primes` may be only probably prime.
bool isProbablePrime(const mpz_class &n)
{
    return mpz_probab_prime_p(n.get_mpz_t(), 24) > 0;
}

// A non-trivial factor of the odd composite n, or 0 when the budget ran out:
// the factoring module's rho with one constant after another.
mpz_class brentRho(const mpz_class &n, const Progress &progress, std::uint64_t budget)
{
    const Progress quiet = progress.cancelOnly(); // the caller reports its own shares
    std::uint64_t spent = 0;
    // The budget covers all constants together: each try gets what earlier ones left.
    for (unsigned long c = 1; c < 50 && spent < budget; ++c) {
        const RhoStep step = rhoBrent(n, c, budget - spent, quiet);
        if (step.divisor != 0)
            return step.divisor;
        spent += step.iterations;
    }
    return 0;
}

} // namespace

SmallFactorization smallFactor(const mpz_class &n, const Progress &progress, std::size_t rhoDigits,
                               std::uint64_t rhoBudget)
{
    std::map<mpz_class, unsigned long> found;
    SmallFactorization result;
    mpz_class m = abs(n);
    std::size_t index = 0;
    for (const unsigned long p : smallPrimes()) {
        if (m == 1)
            break;
        if (++index % 256 == 0)
            progress.check();
        // With no prime below p dividing m, p² > m proves m prime: for n = 14, 2 leaves 7, and 3²
        // > 7 records it. The product is an mpz_class because 99991² overflows 32 bits.
        if (mpz_class(p) * p > m) {
            found[m] += 1;
            m = 1;
            break;
        }
        if (mpz_divisible_ui_p(m.get_mpz_t(), p)) {
            unsigned long e = 0;
            mpz_class pp = p;
            // Strips every power of p at once and returns the exponent.
            e = mpz_remove(m.get_mpz_t(), m.get_mpz_t(), pp.get_mpz_t());
            found[pp] += e;
        }
    }
    std::vector<mpz_class> pending;
    if (m > 1)
        pending.push_back(m);
    while (!pending.empty()) {
        mpz_class part = pending.back();
        pending.pop_back();
        if (part == 1)
            continue;
        // Parts beyond the rho size are tested only up to a size where the
        // test itself is quick.
        if (mpz_sizeinbase(part.get_mpz_t(), 10) <= 2000 && isProbablePrime(part)) {
            found[part] += 1;
            continue;
        }
        // The root goes in twice so that its primes count double: 100003² passes trial division
        // whole and ends as exponent 2.
        if (mpz_perfect_square_p(part.get_mpz_t())) {
            mpz_class root = sqrt(part);
            pending.push_back(root);
            pending.push_back(root);
            continue;
        }
        mpz_class d = 0;
        if (mpz_sizeinbase(part.get_mpz_t(), 10) <= rhoDigits)
            d = brentRho(part, progress, rhoBudget);
        if (d == 0) {
            // Several unsplit parts may multiply together here.
            result.rest *= part;
            continue;
        }
        // Either half may be composite, so both go round again; `found` merges repeated primes.
        pending.push_back(d);
        pending.push_back(mpz_class(part / d));
    }
    // The map iterates in ascending key order, which `primes` promises.
    for (const auto &[p, e] : found)
        result.primes.push_back({p, e});
    return result;
}

mpz_class multiplicativeOrder(const mpz_class &a, const mpz_class &m, const Progress &progress)
{
    const SmallFactorization fm = smallFactor(m, progress);
    if (!fm.complete())
        return 0;
    // Carmichael's λ(m) is a multiple of the order.
    mpz_class lambda = 1;
    for (const auto &[p, e] : fm.primes) {
        mpz_class part;
        mpz_pow_ui(part.get_mpz_t(), p.get_mpz_t(), e - 1);
        part *= p - 1;
        // For 2^e with e ≥ 3 the exponent is 2^(e−2): m = 1000 gives 2 from 2³ and 100 from 5³, so
        // λ = 100.
        if (p == 2 && e >= 3)
            part /= 2;
        mpz_lcm(lambda.get_mpz_t(), lambda.get_mpz_t(), part.get_mpz_t());
    }
    const SmallFactorization fl = smallFactor(lambda, progress);
    if (!fl.complete())
        return 0;
    mpz_class order = lambda, power, candidate;
    // Divides out each prime while the power stays 1. For a = 10, m = 13, λ = 12: 10⁶ ≡ 1 lowers
    // it to 6, 10³ ≡ 12 and 10² ≡ 9 stop it there.
    for (const auto &[p, e] : fl.primes) {
        for (unsigned long i = 0; i < e; ++i) {
            candidate = order / p;
            mpz_powm(power.get_mpz_t(), a.get_mpz_t(), candidate.get_mpz_t(), m.get_mpz_t());
            if (power != 1)
                break;
            order = candidate;
        }
    }
    return order;
}

} // namespace numtheory::core_detail
