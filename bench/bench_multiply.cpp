// Schoolbook and Karatsuba, our own, against GMP's mpz_mul on two random
// factors of the same number of decimal digits. The argument is the digit
// count; compare the three rows of one size from the same run:
//   build/bench/bench_multiply --benchmark_filter='/10000$'
#include "multiply.h"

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

// Around the crossover (20 digits per limb, about), then the big sizes.
#define SIZES                                                                                      \
    Arg(200)                                                                                       \
        ->Arg(400)                                                                                 \
        ->Arg(500)                                                                                 \
        ->Arg(600)                                                                                 \
        ->Arg(700)                                                                                 \
        ->Arg(800)                                                                                 \
        ->Arg(1000)                                                                                \
        ->Arg(1500)                                                                                \
        ->Arg(2000)                                                                                \
        ->Arg(5000)                                                                                \
        ->Arg(10000)                                                                               \
        ->Arg(100000)

BENCHMARK(BM_Schoolbook)->SIZES->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Karatsuba)->SIZES->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GmpMul)->SIZES->Arg(1000000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
