// Our GCD algorithms against GMP's mpz_gcd on random pairs of the given
// number of bits (Lehmer and GMP also on 100 000 bits). Compare the rows of
// one size from the same run:
//   build/bench/bench_gcd --benchmark_filter='/10000$'
#include "numtheory/gcd_algorithms.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

struct Pair
{
    mpz_class a, b;
};

std::vector<Pair> pairs(std::size_t bits)
{
    gmp_randclass random(gmp_randinit_mt);
    random.seed(bits);
    std::vector<Pair> result;
    for (int i = 0; i < 8; ++i) {
        Pair p{random.get_z_bits(mp_bitcnt_t(bits)), random.get_z_bits(mp_bitcnt_t(bits))};
        mpz_setbit(p.a.get_mpz_t(), mp_bitcnt_t(bits - 1));
        mpz_setbit(p.b.get_mpz_t(), mp_bitcnt_t(bits - 1));
        result.push_back(p);
    }
    return result;
}

// Each iteration computes the GCDs of the same eight pairs, so a time is that
// of eight GCDs; items_per_second counts single GCDs.
template <class Gcd> void run(benchmark::State &state, Gcd gcd)
{
    const std::vector<Pair> ps = pairs(std::size_t(state.range(0)));
    for (auto _ : state)
        for (const Pair &p : ps)
            benchmark::DoNotOptimize(gcd(p.a, p.b));
    state.SetItemsProcessed(state.iterations() * std::int64_t(ps.size()));
}

void BM_Euclid(benchmark::State &s)
{
    run(s, [](auto &a, auto &b) { return numtheory::gcdEuclid(a, b).steps; });
}
void BM_Subtraction(benchmark::State &s)
{
    run(s, [](auto &a, auto &b) { return numtheory::gcdSubtraction(a, b).steps; });
}
void BM_Binary(benchmark::State &s)
{
    run(s, [](auto &a, auto &b) { return numtheory::gcdBinary(a, b).steps; });
}
void BM_Lehmer(benchmark::State &s)
{
    run(s, [](auto &a, auto &b) { return numtheory::gcdLehmer(a, b).steps; });
}
void BM_GmpGcd(benchmark::State &s)
{
    mpz_class g;
    run(s, [&](auto &a, auto &b) {
        mpz_gcd(g.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
        return g.get_mpz_t()->_mp_size;
    });
}

} // namespace

// All algorithms one after another for each size, so that the rows to
// compare are measured side by side; subtraction only while it is quick,
// and 100 000 bits only for Lehmer and GMP.
int main(int argc, char **argv)
{
    for (int bits : {64, 256, 1000, 10000, 100000}) {
        auto add = [bits](const char *name, void (*f)(benchmark::State &)) {
            benchmark::RegisterBenchmark(name, f)->Arg(bits)->Unit(benchmark::kMicrosecond);
        };
        if (bits <= 10000) {
            add("Euclid", BM_Euclid);
            if (bits <= 1000)
                add("Subtraction", BM_Subtraction);
            add("Binary", BM_Binary);
        }
        add("Lehmer", BM_Lehmer);
        add("GmpGcd", BM_GmpGcd);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
