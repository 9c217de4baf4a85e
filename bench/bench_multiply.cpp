// Schoolbook and Karatsuba, our own, against GMP's mpz_mul on two random
// factors of the same number of decimal digits. The argument is the digit
// count; compare the three rows of one size from the same run:
//   build/bench/bench_multiply --benchmark_filter='/10000$'
#include "numtheory/multiply.h"

#include <benchmark/benchmark.h>

namespace {

using numtheory::bignum::Limbs;

struct Factors
{
    Limbs a, b;
    mpz_class za, zb;
};

Factors factors(std::size_t digits)
{
    gmp_randclass random(gmp_randinit_mt);
    random.seed(digits);
    mpz_class low;
    mpz_ui_pow_ui(low.get_mpz_t(), 10, digits - 1);
    const mpz_class za = low + random.get_z_range(9 * low);
    const mpz_class zb = low + random.get_z_range(9 * low);
    return {numtheory::bignum::fromMpz(za), numtheory::bignum::fromMpz(zb), za, zb};
}

void BM_Schoolbook(benchmark::State &state)
{
    const Factors f = factors(std::size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(numtheory::multiplySchoolbook(f.a, f.b));
    state.counters["limbs"] = double(f.a.size());
}

void BM_Karatsuba(benchmark::State &state)
{
    const Factors f = factors(std::size_t(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(numtheory::multiplyKaratsuba(f.a, f.b));
    state.counters["limbs"] = double(f.a.size());
}

void BM_GmpMul(benchmark::State &state)
{
    const Factors f = factors(std::size_t(state.range(0)));
    mpz_class product;
    for (auto _ : state) {
        mpz_mul(product.get_mpz_t(), f.za.get_mpz_t(), f.zb.get_mpz_t());
        benchmark::DoNotOptimize(product.get_mpz_t());
    }
    state.counters["limbs"] = double(f.a.size());
}

} // namespace

// The three methods one after another for each size, so that the rows to
// compare are measured side by side: around the crossover (about 19 digits
// per limb), then the large sizes.
int main(int argc, char **argv)
{
    for (int digits :
         {200, 400, 500, 600, 700, 800, 1000, 1500, 2000, 5000, 10000, 100000, 1000000}) {
        benchmark::RegisterBenchmark("Schoolbook", BM_Schoolbook)
            ->Arg(digits)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("Karatsuba", BM_Karatsuba)
            ->Arg(digits)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("GmpMul", BM_GmpMul)
            ->Arg(digits)
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
