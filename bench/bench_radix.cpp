// Base conversion of long numbers: our divide and conquer beside GMP's
// mpz_get_str (writing) and mpz_set_str (reading), and a whole convert()
// of a typed 100 000-digit number from base 10 to base 36 and 7 to 2.
#include "numtheory/radix.h"

#include <benchmark/benchmark.h>

#include <random>
#include <string>

namespace {

// The fixed seed makes each call with the same n and base return the same string, so our row and
// GMP's convert the same number. n must be at least 1, because the first character is overwritten.
std::string randomDigits(std::size_t n, int base)
{
    std::mt19937 random(42);
    std::string s(n, '0');
    for (char &c : s)
        c = numtheory::radix::digitChar(int(random() % unsigned(base)));
    // A leading 1 is valid in every base from 2 up and keeps the number at exactly n digits; a
    // random 0 here would shorten it.
    s[0] = '1';
    return s;
}

// The value of a random n-digit decimal number.
mpz_class decimalValue(std::size_t n)
{
    return mpz_class(randomDigits(n, 10), 10);
}

void ourWrite(benchmark::State &state)
{
    // range(0) counts decimal digits whatever the target base in range(1). The value is built
    // before the loop, so only the writing is timed.
    const mpz_class x = decimalValue(std::size_t(state.range(0)));
    const int base = int(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(numtheory::radix::toDigits(x, base).data());
}

void gmpWrite(benchmark::State &state)
{
    const mpz_class x = decimalValue(std::size_t(state.range(0)));
    const int base = int(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(x.get_str(base).data());
}

void ourRead(benchmark::State &state)
{
    const int base = int(state.range(1));
    // Here the length is in digits of the base being read, so 1000 digits in base 7 make a smaller
    // number than in base 10, about 845 decimal digits.
    const std::string s = randomDigits(std::size_t(state.range(0)), base);
    for (auto _ : state) {
        mpz_class x = numtheory::radix::fromDigits(s, base);
        benchmark::DoNotOptimize(x.get_mpz_t());
    }
}

void gmpRead(benchmark::State &state)
{
    const int base = int(state.range(1));
    const std::string s = randomDigits(std::size_t(state.range(0)), base);
    for (auto _ : state) {
        mpz_class x(s, base);
        benchmark::DoNotOptimize(x.get_mpz_t());
    }
}

void convertTyped(benchmark::State &state)
{
    const int from = int(state.range(1)), to = int(state.range(2));
    const std::string text = randomDigits(std::size_t(state.range(0)), from);
    for (auto _ : state) {
        // Parsing sits inside the loop, so its time counts along with the conversion.
        auto number = std::get<numtheory::radix::Number>(numtheory::radix::parse(text, from));
        benchmark::DoNotOptimize(numtheory::radix::convert(number, from, to).integerDigits.data());
    }
}

// Decimal writing of F(10^7), the biggest number example 9 shows.
void writeTenMillionthFibonacci(benchmark::State &state)
{
    // GMP computes the number once, outside the timing; it has about 2.09 million decimal digits.
    mpz_class f;
    mpz_fib_ui(f.get_mpz_t(), 10'000'000);
    const bool ours = state.range(0) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(ours ? numtheory::radix::toDigits(f, 10).data()
                                      : f.get_str(10).data());
}

} // namespace

// Every length is paired with every base, giving eight rows. Keep the lists equal to those of
// gmpWrite, or rows lose their partner.
BENCHMARK(ourWrite)
    ->ArgsProduct({{1'000, 10'000, 100'000, 1'000'000}, {2, 36}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(gmpWrite)
    ->ArgsProduct({{1'000, 10'000, 100'000, 1'000'000}, {2, 36}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ourRead)
    ->ArgsProduct({{1'000, 10'000, 100'000, 1'000'000}, {10, 7}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(gmpRead)
    ->ArgsProduct({{1'000, 10'000, 100'000, 1'000'000}, {10, 7}})
    ->Unit(benchmark::kMillisecond);
// The arguments are digit count, source base and target base.
BENCHMARK(convertTyped)
    ->Args({100'000, 10, 36})
    ->Args({100'000, 7, 2})
    ->Args({1'000'000, 10, 16})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(writeTenMillionthFibonacci)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
