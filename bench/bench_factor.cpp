// Factoring times. Each benchmark walks through a fixed list of numbers
// made from random primes of the stated lengths (the same list every run),
// so that the luck of single ECM curves averages out:
//   Factor30/threads:T   30 digits = 12-digit prime · 18-digit prime
//   Factor40/threads:T   40 digits = two 20-digit primes
//                        (both go to the quadratic sieve; T = 0: all cores,
//                        else T threads; bench/factor_vs_gp.sh times whole
//                        factorisations beside PARI/GP)
//   Split12Rho, Split12Ecm   the 12-digit factor by rho alone, by ECM alone
//   EcmLevel/D/N         GMP-ECM's curves of the D-digit level on an N-digit
//                        prime (no factor ends them early), one thread;
//                        "curve" is the seconds of one curve (the pretest's
//                        cost model)
//   SieveOneThread/N     the quadratic sieve alone on a product of two
//                        N/2-digit primes, one thread (the same model)
//   FermatClose/gap10^G  Fermat's method on 30-digit primes p and q ≈ p + 10^G
#include "numtheory/factor.h"
#include "numtheory/ecm_engine.h"
#include "numtheory/rho.h"
#include "numtheory/siqs.h"
#include "numtheory/fermat.h"

#include <benchmark/benchmark.h>

#include <algorithm>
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
        const EcmLevel level{15, 2000, ecmDefaultB2(2000), 10'000};
        const EcmStep step = ecmRun(numbers[k++ % numbers.size()], level, 1, 1);
        if (step.divisor == 0)
            throw std::runtime_error("ECM failed");
    }
}

std::vector<mpz_class> primes(unsigned digits, int count)
{
    gmp_randclass rng(gmp_randinit_default);
    rng.seed(digits);
    std::vector<mpz_class> out;
    for (int k = 0; k < count; ++k)
        out.push_back(randomPrime(rng, digits));
    return out;
}

// The curves of one level that find nothing: on a prime, every curve runs
// to its end at the cost it has on a composite of that size.
void EcmLevelCurves(benchmark::State &state)
{
    const unsigned digits = unsigned(state.range(0)), size = unsigned(state.range(1));
    const auto level = std::find_if(ecmLevels().begin(), ecmLevels().end(),
                                    [&](const EcmLevel &l) { return l.digits == digits; });
    if (level == ecmLevels().end())
        throw std::invalid_argument("no such level");
    const std::vector<mpz_class> numbers = primes(size, 4);
    const std::uint64_t curves = std::max<std::uint64_t>(1, 4'000'000 / level->b1);
    const EcmLevel some{level->digits, level->b1, level->b2, curves};
    std::size_t k = 0;
    for (auto _ : state) {
        const EcmStep step = ecmRun(numbers[k % numbers.size()], some, k + 1, 1);
        ++k;
        if (step.curvesRun != curves)
            throw std::runtime_error("curves left out");
    }
    state.counters["curve"] = benchmark::Counter(double(curves) * double(state.iterations()),
                                                 benchmark::Counter::kIsRate |
                                                     benchmark::Counter::kInvert);
}

void SieveOneThread(benchmark::State &state)
{
    const unsigned size = unsigned(state.range(0));
    const std::vector<mpz_class> numbers = products(size / 2, size - size / 2, 4);
    SiqsOptions options;
    options.threads = 1;
    std::size_t k = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(quadraticSieve(numbers[k++ % numbers.size()], options));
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
BENCHMARK(EcmLevelCurves)
    ->Name("EcmLevel")
    ->ArgsProduct({{15, 20, 25, 30, 35}, {40, 60, 80, 100}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(SieveOneThread)
    ->ArgName("digits")
    ->Arg(40)
    ->Arg(50)
    ->Arg(56)
    ->Arg(62)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);
BENCHMARK(FermatClose)->ArgName("gap10^")->Arg(16)->Arg(17)->Arg(18)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
