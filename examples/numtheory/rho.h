// Pollard's rho method in Brent's form, one run at a time, with the rows a
// trace shows.
//
// Contract: rhoBrent() iterates x ↦ x² + c mod n from x_0 = 2 for at most
// `budget` steps and returns a proper divisor of n when the sequence closes
// its cycle modulo one prime of n before it does modulo all of them. A prime
// n gives no divisor, and so do, almost always, c = 0 and c ≡ −2 (mod n),
// whose maps are degenerate (factorize() skips them).
//
// Cost: about √p iterations for the smallest prime p of n, one modular
// squaring and one multiplication each, and a gcd per batch of 128; memory
// is that of a few numbers of n's size and the first kRhoTraceRows rows.
//
// Failure: std::invalid_argument for n ≤ 3. progress is checked and
// reported once per batch, and Cancelled is thrown from there (a caller
// that runs rho as one stage passes Progress::part).
#pragma once

#include "numtheory/progress.h"

#include <gmpxx.h>

#include <cstdint>
#include <vector>

namespace numtheory {

// One iteration of rho: x_i = x_{i-1}² + c mod n, and y, the value saved at
// the last power of two; compared tells whether |x_i − y| entered the product.
struct RhoRow
{
    std::uint64_t i = 0;
    mpz_class x;
    mpz_class y;
    bool compared = false;
};

// One run of rho on n with the map x ↦ x² + c, starting from x_0 = 2.
struct RhoStep
{
    mpz_class n;
    unsigned long c = 1;
    std::uint64_t iterations = 0; // up to last.i when a gcd exceeded 1
    std::uint64_t gcds = 0;       // gcd(∏|x − y|, n) computations
    std::vector<RhoRow> rows;     // the first iterations (at most kRhoTraceRows)
    RhoRow last;                  // when a gcd exceeded 1: the iteration that brought it in
    mpz_class divisor;            // a proper divisor of n, or 0 when the run failed
    bool cycleClosed = false;     // failed because the sequence closed its cycle mod n
};

inline constexpr std::size_t kRhoTraceRows = 12;

RhoStep rhoBrent(const mpz_class &n, unsigned long c, std::uint64_t budget,
                 const Progress &progress = {});

} // namespace numtheory
