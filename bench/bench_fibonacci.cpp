// F(n) by our fast doubling beside GMP's mpz_fib_ui, for n = 10^4 … 10^7.
// Run both in one go and compare the two lines of each n:
//   bench_fibonacci --benchmark_filter=/10000000
#include "numtheory/fibonacci.h"

#include <benchmark/benchmark.h>

namespace {

void ourDoubling(benchmark::State &state)
{
    const auto n = static_cast<unsigned long>(state.range(0));
    for (auto _ : state) {
        mpz_class f = numtheory::fibonacci::number(n);
        benchmark::DoNotOptimize(f.get_mpz_t());
    }
}

void gmpFib(benchmark::State &state)
{
    const auto n = static_cast<unsigned long>(state.range(0));
    for (auto _ : state) {
        mpz_class f;
        mpz_fib_ui(f.get_mpz_t(), n);
        benchmark::DoNotOptimize(f.get_mpz_t());
    }
}

void table(benchmark::State &state)
{
    const auto n = static_cast<std::size_t>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(numtheory::fibonacci::firstNumbers(n).data());
}

void pisano(benchmark::State &state)
{
    const auto m = static_cast<std::uint64_t>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(numtheory::fibonacci::pisanoPeriod(m).period);
}

} // namespace

BENCHMARK(ourDoubling)
    ->RangeMultiplier(10)
    ->Range(10'000, 10'000'000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(gmpFib)->RangeMultiplier(10)->Range(10'000, 10'000'000)->Unit(benchmark::kMillisecond);
BENCHMARK(table)->Arg(10'000)->Unit(benchmark::kMillisecond);
// 10^18 and the product of two 9-digit primes, the hardest to factor.
BENCHMARK(pisano)
    ->Arg(1'000'000'000'000'000'000)
    ->Arg(999'999'937LL * 999'999'929LL)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
