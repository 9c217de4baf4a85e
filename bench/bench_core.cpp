// Our square-and-multiply (which keeps its table) against mpz_powm, our
// extended Euclid (which keeps its rows) against mpz_gcdext, and the decimal
// expansion by long division, on numbers of 100 to 100 000 digits. The
// argument is the number of decimal digits.
//
// The extended Euclid also runs on consecutive Fibonacci numbers, its
// longest case (one step per 0.21 digits), side by side with the same loop
// that keeps no table: the table may cost only a few times the bare loop.
#include "numtheory/bezout.h"
#include "numtheory/fraction.h"
#include "numtheory/modular.h"

#include <benchmark/benchmark.h>
#include <gmpxx.h>

namespace {

mpz_class randomDigits(gmp_randclass &random, long digits)
{
    mpz_class low;
    mpz_ui_pow_ui(low.get_mpz_t(), 10, static_cast<unsigned long>(digits - 1));
    return low + random.get_z_range(mpz_class(9 * low));
}

struct Operands
{
    mpz_class a, b, m;
    explicit Operands(long digits)
    {
        gmp_randclass random(gmp_randinit_default);
        random.seed(static_cast<unsigned long>(digits));
        a = randomDigits(random, digits);
        b = randomDigits(random, digits);
        m = randomDigits(random, digits) | 1;
    }
};

void BM_PowerModOurs(benchmark::State &state)
{
    const Operands x(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(numtheory::powerMod(x.a, x.b, x.m).value);
}

void BM_PowerModGmp(benchmark::State &state)
{
    const Operands x(state.range(0));
    mpz_class r;
    for (auto _ : state) {
        mpz_powm(r.get_mpz_t(), x.a.get_mpz_t(), x.b.get_mpz_t(), x.m.get_mpz_t());
        benchmark::DoNotOptimize(r);
    }
}

// The extended Euclid with its table, on random operands or (Input =
// FibonacciPair) on consecutive Fibonacci numbers.
template <class Input> void BM_BezoutOurs(benchmark::State &state)
{
    const Input x(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(numtheory::extendedEuclid(x.a, x.b).x);
}

template <class Input> void BM_BezoutGmp(benchmark::State &state)
{
    const Input x(state.range(0));
    mpz_class g, s, t;
    for (auto _ : state) {
        mpz_gcdext(g.get_mpz_t(), s.get_mpz_t(), t.get_mpz_t(), x.a.get_mpz_t(), x.b.get_mpz_t());
        benchmark::DoNotOptimize(s);
    }
}

// F(n + 1) and F(n) with about `digits` decimal digits.
struct FibonacciPair
{
    mpz_class a, b;
    explicit FibonacciPair(long digits)
    {
        const auto n = static_cast<unsigned long>(double(digits) / 0.2089876);
        mpz_fib2_ui(a.get_mpz_t(), b.get_mpz_t(), n + 1);
    }
};

// extendedEuclid's arithmetic, step for step (a quotient of 1 by
// subtraction), without the rows.
void BM_BezoutFibonacciNoTrace(benchmark::State &state)
{
    const FibonacciPair x(state.range(0));
    for (auto _ : state) {
        mpz_class r0 = x.a, r1 = x.b, x0 = 1, x1 = 0, y0 = 0, y1 = 1, q;
        while (r1 != 0) {
            mpz_sub(r0.get_mpz_t(), r0.get_mpz_t(), r1.get_mpz_t());
            if (mpz_cmp(r0.get_mpz_t(), r1.get_mpz_t()) < 0) {
                mpz_sub(x0.get_mpz_t(), x0.get_mpz_t(), x1.get_mpz_t());
                mpz_sub(y0.get_mpz_t(), y0.get_mpz_t(), y1.get_mpz_t());
            } else {
                mpz_tdiv_qr(q.get_mpz_t(), r0.get_mpz_t(), r0.get_mpz_t(), r1.get_mpz_t());
                mpz_add_ui(q.get_mpz_t(), q.get_mpz_t(), 1);
                mpz_submul(x0.get_mpz_t(), q.get_mpz_t(), x1.get_mpz_t());
                mpz_submul(y0.get_mpz_t(), q.get_mpz_t(), y1.get_mpz_t());
            }
            r0.swap(r1);
            x0.swap(x1);
            y0.swap(y1);
        }
        benchmark::DoNotOptimize(x0);
    }
}

// 10 000 decimals of 1/m, as example 1 computes them.
void BM_DecimalExpansion(benchmark::State &state)
{
    const Operands x(state.range(0));
    const mpq_class q(1, x.m);
    for (auto _ : state)
        benchmark::DoNotOptimize(numtheory::decimalExpansion(q, 10000).period.size());
}

} // namespace

BENCHMARK(BM_PowerModOurs)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PowerModGmp)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BezoutOurs<Operands>)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BezoutGmp<Operands>)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// Size by size, the three side by side.
BENCHMARK(BM_BezoutOurs<FibonacciPair>)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BezoutFibonacciNoTrace)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BezoutGmp<FibonacciPair>)->Arg(10000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BezoutOurs<FibonacciPair>)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BezoutFibonacciNoTrace)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BezoutGmp<FibonacciPair>)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecimalExpansion)->Arg(100)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
