// Fermat's method: an odd n = a·b with a ≤ b is the difference of squares
// x² − y² with x = (a + b)/2, y = (b − a)/2. Trying x = ⌈√n⌉, ⌈√n⌉ + 1, …
// until x² − n is a square finds the split with a closest to √n after
//     (n/a + a)/2 − ⌈√n⌉ + 1
// steps, each an addition and a square test: fast when the two factors are
// close, hopeless when they are far apart (a prime needs (n + 1)/2 − ⌈√n⌉ + 1
// steps to reach its only split 1·n). The runs stop at a stated step limit.
#pragma once

#include "numtheory/progress.h"

#include <gmpxx.h>

#include <cstdint>
#include <vector>

namespace numtheory {

// One row of the table: x, x² − n and whether that is a square.
struct FermatRow
{
    mpz_class x;
    mpz_class r;
    bool square = false;
};

// The method on one odd number n ≥ 3.
struct FermatRun
{
    mpz_class n;
    mpz_class start;             // ⌈√n⌉
    std::vector<FermatRow> rows; // the first rows, then the last one tried
    std::uint64_t steps = 0;     // values of x tried
    bool found = false;          // x² − n = y² within the limit
    mpz_class x, y;              // when found
    mpz_class a, b;              // when found: n = a·b, a = x − y ≤ b = x + y

    // Rows tried but not kept in rows.
    std::uint64_t omitted() const { return steps - rows.size(); }
};

struct FermatOptions
{
    std::uint64_t stepLimit = 1'000'000; // per run
    std::size_t rows = 20;               // rows kept at the start of each table
};

// Runs the method on odd n ≥ 3 until a square or options.stepLimit steps.
// Throws std::invalid_argument for an even n or n < 3.
FermatRun fermatRun(const mpz_class &n, const Progress &progress = {},
                    const FermatOptions &options = {});

// The steps the method takes on odd n ≥ 1 to reach the split a·(n/a), for
// a ≥ 1, a | n, a ≤ √n: (n/a + a)/2 − ⌈√n⌉ + 1. Throws
// std::invalid_argument when n or a is not such a pair.
mpz_class fermatStepCount(const mpz_class &n, const mpz_class &a);

enum class FermatVerdict
{
    Prime,         // the method reached 1·m: no other split exists
    ProbablePrime, // stopped at the limit; m passed the probable-prime test
    Composite,     // stopped at the limit; m is composite
};

// A part of n the method could not (or need not) split further.
struct FermatPart
{
    mpz_class value;
    unsigned exponent = 1;
    FermatVerdict verdict = FermatVerdict::Prime;
    // When stopped: the split a·b the method would reach and after how many
    // steps (a = 1 for a prime); 0 when the factors of a composite stayed
    // out of reach of factorize() too (searched with ECM up to 20 digits).
    mpz_class a, b;
    mpz_class stepsNeeded;
};

struct FermatFactorization
{
    mpz_class n;
    unsigned twos = 0; // n = 2^twos · odd
    mpz_class odd;
    std::vector<FermatRun> runs;   // in the order they ran
    std::vector<FermatPart> parts; // the odd parts, ascending; 2 is in twos

    // Every part is Prime or ProbablePrime.
    bool complete() const;
};

// Splits off the powers of 2, then applies the method to the odd part and to
// every factor it finds, until each piece reaches its trivial split 1·m or
// the step limit. Throws std::invalid_argument for n < 2 and Cancelled.
FermatFactorization fermatFactorize(const mpz_class &n, const Progress &progress = {},
                                    const FermatOptions &options = {});

} // namespace numtheory
