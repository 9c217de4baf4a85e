// Our π(n) against the primesieve library's count, on one thread and on all
// cores, wall-clock time. Run both sides interleaved so that the noise of a
// shared machine hits them alike, and compare the medians of one run:
//   build/bench/bench_sieve --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
// (one command line).
#include "numtheory/sieve.h"

#include <benchmark/benchmark.h>
#include <primesieve.hpp>

#include <cstdint>
#include <thread>

namespace {

// range(0): log10 of n; range(1): threads, 0 for every core.
std::uint64_t limit(const benchmark::State &state)
{
    std::uint64_t n = 1;
    for (int i = 0; i < state.range(0); ++i)
        n *= 10;
    return n;
}

int threads(const benchmark::State &state)
{
    return state.range(1) > 0 ? int(state.range(1))
                              : int(std::max(1u, std::thread::hardware_concurrency()));
}

void ours(benchmark::State &state)
{
    const std::uint64_t n = limit(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(numtheory::primePi(n, unsigned(threads(state))));
    state.counters["threads"] = threads(state);
}

void reference(benchmark::State &state)
{
    const std::uint64_t n = limit(state);
    primesieve::set_num_threads(threads(state));
    for (auto _ : state)
        benchmark::DoNotOptimize(primesieve::count_primes(0, n));
    state.counters["threads"] = threads(state);
}

void cases(benchmark::internal::Benchmark *b)
{
    b->Args({9, 1})->Args({10, 0})->Args({11, 0});
    b->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
}

} // namespace

BENCHMARK(ours)->Apply(cases);
BENCHMARK(reference)->Apply(cases);

BENCHMARK_MAIN();
