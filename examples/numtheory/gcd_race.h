// The GCD race: our four algorithms and GMP's mpz_gcd on random pairs of
// growing size and on consecutive Fibonacci numbers, the worst case for
// Euclid, with the median time and step count of each.
//
// Every result is checked against mpz_gcd. A run that takes less than half
// a millisecond is repeated until it has taken that long, so that even a
// one-word GCD gets a time above the clock's resolution. The whole race
// costs about the sum of bits² over its sizes times the number of pairs.
#pragma once

#include "numtheory/gcd_algorithms.h"
#include "numtheory/progress.h"

#include <array>
#include <cstdint>
#include <vector>

namespace numtheory {

enum class GcdMethod
{
    Euclid,
    Subtraction,
    Binary,
    Lehmer,
    Gmp
};
inline constexpr std::size_t kGcdMethods = 5;

struct GcdTiming
{
    double medianSeconds = 0; // one run; for a subtraction that gave up, the time until then
    double minSeconds = 0;    // the fastest and the slowest of the pairs: the spread that a
    double maxSeconds = 0;    // difference of medians must exceed to mean anything
    double medianSteps = 0;   // 0 for GMP, whose steps are not counted
    unsigned gaveUp = 0;      // subtraction only: pairs where the step limit was hit
    bool agrees = true;       // every gcd found equals GMP's
};

struct GcdRaceRow
{
    bool fibonacci = false;  // F(n), F(n+1) rather than random pairs
    unsigned long index = 0; // n of the pair F(n + 1), F(n), for a Fibonacci row
    std::size_t bits = 0;    // the size of the larger number
    unsigned pairs = 0;      // how many pairs (or repetitions) the medians are over
    std::array<GcdTiming, kGcdMethods> methods{};

    const GcdTiming &operator[](GcdMethod m) const { return methods[std::size_t(m)]; }
};

struct GcdRaceSettings
{
    std::vector<std::size_t> bits = {64, 128, 256, 512, 1024, 2048, 4096, 8192, 16384, 32768};
    unsigned pairs = 5;    // random pairs per size
    bool fibonacci = true; // also race on F(n), F(n+1) of each size
    std::uint64_t subtractionLimit = kDefaultSubtractionLimit;
    unsigned long seed = 1;
};

// Random rows first, size by size, then the Fibonacci rows.
std::vector<GcdRaceRow> raceGcd(const GcdRaceSettings &settings, const Progress &progress = {});

} // namespace numtheory
