// Factoring times. Each benchmark walks through a fixed list of numbers
// made from random primes of the stated lengths (the same list every run),
// so that the luck of single ECM curves averages out:
//   Factor30/threads:T   30 digits = 12-digit prime · 18-digit prime
//   Factor40/threads:T   40 digits = two 20-digit primes
//                        (both go to the quadratic sieve; T = 0: all cores,
//                        else T threads; bench/factor_vs_gp.sh times whole
//                        factorisations beside PARI/GP)
//   Split12Rho, Split12Ecm   the 12-digit factor by rho alone, by ECM alone
//   FermatClose/gap10^G  Fermat's method on 30-digit primes p and q ≈ p + 10^G
#include "numtheory/factor.h"
#include "numtheory/factor_methods.h"
#include "numtheory/fermat.h"

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

using namespace numtheory;

namespace {

mpz_class randomPrime(gmp_randclass &rng, unsigned digits)
{
    mpz_class low, p;
    mpz_ui_pow_ui(low.get_mpz_t(), 10, digits - 1);
    do {
        const mpz_class start = low + rng.get_z_range(9 * low);
        mpz_nextprime(p.get_mpz_t(), start.get_mpz_t());
    } while (p.get_str().size() != digits);
    return p;
}

std::vector<mpz_class> products(unsigned a, unsigned b, int count)
{
    gmp_randclass rng(gmp_randinit_default);
    rng.seed(a * 1000 + b);
    std::vector<mpz_class> out;
    for (int k = 0; k < count; ++k)
        out.push_back(randomPrime(rng, a) * randomPrime(rng, b));
    return out;
}

void factorEach(benchmark::State &state, const std::vector<mpz_class> &numbers, unsigned threads)
{
    FactorOptions options;
    options.threads = threads;
    std::size_t k = 0;
    for (auto _ : state) {
        const Factorization f = factorize(numbers[k++ % numbers.size()], {}, options);
        if (!f.complete() || f.factors.size() != 2)
            throw std::runtime_error("not factored");
    }
}

void Factor30(benchmark::State &state)
{
    static const std::vector<mpz_class> numbers = products(12, 18, 16);
    factorEach(state, numbers, unsigned(state.range(0)));
}

void Factor40(benchmark::State &state)
{
    static const std::vector<mpz_class> numbers = products(20, 20, 8);
    factorEach(state, numbers, unsigned(state.range(0)));
}

// Rho alone (budget large enough) against ECM alone at the 15-digit level.
void Split12Rho(benchmark::State &state)
{
    static const std::vector<mpz_class> numbers = products(12, 18, 16);
    std::size_t k = 0;
    for (auto _ : state) {
        const RhoStep step = rhoBrent(numbers[k++ % numbers.size()], 1, 100'000'000);
        if (step.divisor == 0)
            throw std::runtime_error("rho failed");
    }
}

void Split12Ecm(benchmark::State &state)
{
    static const std::vector<mpz_class> numbers = products(12, 18, 16);
    std::size_t k = 0;
    for (auto _ : state) {
        const EcmLevel level{15, 2000, 200'000, 10'000};
        const EcmStep step = ecmRun(numbers[k++ % numbers.size()], level, 1, 1);
        if (step.divisor == 0)
            throw std::runtime_error("ECM failed");
    }
}

void FermatClose(benchmark::State &state)
{
    gmp_randclass rng(gmp_randinit_default);
    rng.seed(30);
    const mpz_class p = randomPrime(rng, 30);
    mpz_class gap, q;
    mpz_ui_pow_ui(gap.get_mpz_t(), 10, unsigned(state.range(0)));
    const mpz_class start = p + gap;
    mpz_nextprime(q.get_mpz_t(), start.get_mpz_t());
    FermatOptions options;
    options.stepLimit = 100'000'000;
    for (auto _ : state) {
        const FermatRun run = fermatRun(p * q, {}, options);
        if (!run.found)
            throw std::runtime_error("not found");
        state.counters["steps"] = double(run.steps);
    }
}

} // namespace

BENCHMARK(Factor30)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(2)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(16);
BENCHMARK(Factor40)
    ->ArgName("threads")
    ->Arg(0)
    ->Arg(2)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(8);
BENCHMARK(Split12Rho)->Unit(benchmark::kMillisecond)->Iterations(16);
BENCHMARK(Split12Ecm)->Unit(benchmark::kMillisecond)->Iterations(16);
BENCHMARK(FermatClose)->ArgName("gap10^")->Arg(16)->Arg(17)->Arg(18)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
