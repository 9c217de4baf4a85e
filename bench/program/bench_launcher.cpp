// Benchmarks of the launch command: building the command line from a
// megabyte of text, how long RunExample takes to return, and the time from
// calling it to the start of the started program (a probe that reports the
// moment its main begins).
#include "launch_timing.h"
#include "launcher.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_BuildExampleCommand_Megabyte(benchmark::State &state)
{
    // range(0): 0 a megabyte without a space, 1 a megabyte of "a " and a number.
    std::string text;
    if (state.range(0) == 0) {
        text.assign(1 << 20, '7');
    } else {
        for (int i = 0; i < (1 << 19) - 1; ++i)
            text += "a ";
        text += "12";
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(launcher::BuildExampleCommand(text));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}
BENCHMARK(BM_BuildExampleCommand_Megabyte)->Arg(0)->Arg(1)->ArgName("spaced");

void BM_BuildExampleCommand_Caption(benchmark::State &state)
{
    const std::string text = "Решето Эратосфена 7";
    for (auto _ : state)
        benchmark::DoNotOptimize(launcher::BuildExampleCommand(text));
}
BENCHMARK(BM_BuildExampleCommand_Caption);

// RunExample's return (manual time: only the call), and the started
// program's start after the call began, as a counter in microseconds. With
// range(0) MB of private memory written before, as a program holds it: its
// page tables are what a fork copies. rewrite_us is the time to write one
// byte of each of its pages after the call, which the pages made
// copy-on-write by a fork take longer for (rewrite_alone_us without a call).
void BM_RunExample(benchmark::State &state)
{
    launchtiming::ProbeFolder folder(START_PROBE_PATH, {"7.exe"});
    const std::size_t privateBytes = std::size_t(state.range(0)) << 20;
    std::vector<char> memory(privateBytes, 1);
    constexpr std::size_t kPage = 4096;
    auto rewrite = [&memory] {
        const auto before = launchtiming::Clock::now();
        for (std::size_t at = 0; at < memory.size(); at += kPage)
            memory[at] = char(memory[at] + 1);
        benchmark::DoNotOptimize(memory.data());
        return std::chrono::duration<double, std::micro>(launchtiming::Clock::now() - before)
            .count();
    };
    double startSum = 0;
    double rewriteSum = 0;
    double rewriteAloneSum = 0;
    for (auto _ : state) {
        const auto before = launchtiming::Clock::now();
        launcher::RunExample("examples\\7.exe");
        const auto returned = launchtiming::Clock::now();
        const auto started = folder.nextStart();
        if (started == launchtiming::Clock::time_point{}) {
            state.SkipWithError("the probe did not start");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(returned - before).count());
        startSum += std::chrono::duration<double, std::micro>(started - before).count();
        rewriteSum += rewrite();
        rewriteAloneSum += rewrite();
    }
    const double iterations = double(state.iterations());
    state.counters["to_child_start_us"] = startSum / iterations;
    state.counters["rewrite_us"] = rewriteSum / iterations;
    state.counters["rewrite_alone_us"] = rewriteAloneSum / iterations;
}
BENCHMARK(BM_RunExample)
    ->ArgName("private_mb")
    ->Arg(0)
    ->Arg(8)
    ->Arg(64)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A command line that names no program: the failure path's return.
void BM_RunExample_Missing(benchmark::State &state)
{
    launchtiming::ProbeFolder folder(START_PROBE_PATH, {});
    for (auto _ : state)
        launcher::RunExample("examples\\missing.exe");
}
BENCHMARK(BM_RunExample_Missing)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
