// Our π(n) against the primesieve library's count, on one thread and on all
// cores, wall-clock time. Both sides run interleaved in one process, so that
// the noise of a shared machine hits them alike: by default five repetitions
// of each row in random order, reported as mean, median and spread; compare
// the medians of one run. Flags given on the command line override these,
// e.g. build/bench/bench_sieve --benchmark_repetitions=9. On a busy machine,
// pin it: taskset -c 2-9 build/bench/bench_sieve.
#include "numtheory/sieve.h"

#include <benchmark/benchmark.h>
#include <primesieve.hpp>

#include <cstdint>
#include <thread>
#include <vector>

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

int main(int argc, char **argv)
{
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    static char repetitions[] = "--benchmark_repetitions=5";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    std::vector<char *> args(argv, argv + argc);
    args.insert(args.begin() + 1, {interleave, repetitions, aggregates});
    int count = int(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
