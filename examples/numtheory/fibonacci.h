// Fibonacci numbers: the first n of them by additions, F(n) alone by fast
// doubling, and the Pisano period of the sequence modulo m.
//
// Numbering: F(0) = 0, F(1) = 1, F(k + 1) = F(k) + F(k - 1).
//
// Costs: firstNumbers(n) makes n additions of numbers of up to 0.21·n decimal
// digits, O(n²) limb operations in all. number(n) takes log₂ n doubling steps
// of two squarings each and one last multiplication, so its cost is a small
// multiple of one product of two numbers of n·0.35 bits. pisanoPeriod(m)
// factors m and, for each prime p of it, p − 1 or 2(p + 1), with factorize()
// (trial division, Pollard's rho, ECM if ever needed), then walks O(log p) modular doublings per
// divisor tried: milliseconds for any m up to kMaxModulus.
#pragma once

#include "numtheory/progress.h"

#include <gmpxx.h>

#include <cstdint>
#include <vector>

namespace numtheory::fibonacci {

// The largest table firstNumbers() is meant for, and the largest index of
// number(): beyond them the window would keep the student waiting. Both
// functions work beyond them too, only slower (any n).
inline constexpr std::size_t kMaxTable = 10'000;
inline constexpr unsigned long kMaxIndex = 10'000'000;

// F(1), …, F(n), each by one addition from the two before it.
std::vector<mpz_class> firstNumbers(std::size_t n, const Progress &progress = {});

// One step of fast doubling: from F(k) and F(k - 1) to the pair at 2k (bit 0)
// or at 2k + 1 (bit 1). Kept for the trace: which bit, and the index reached.
struct DoublingStep
{
    int bit;
    unsigned long index;
};

// The steps number(n) takes, from the top bit of n down (no big numbers).
std::vector<DoublingStep> doublingSteps(unsigned long n);

// F(n) by fast doubling on the pair (F(k), F(k - 1)):
//   F(2k - 1) = F(k)² + F(k - 1)²,
//   F(2k + 1) = 4·F(k)² - F(k - 1)² + 2·(-1)^k,
//   F(2k)     = F(2k + 1) - F(2k - 1),
// and, at the last step, one product: F(2k) = F(k)·(F(k) + 2·F(k - 1)) or
// F(2k + 1) = (2·F(k) + F(k - 1))·(2·F(k) - F(k - 1)) + 2·(-1)^k.
mpz_class number(unsigned long n, const Progress &progress = {});

// The largest modulus pisanoPeriod() accepts: π(m) ≤ 6m stays in 64 bits.
inline constexpr std::uint64_t kMaxModulus = 1'000'000'000'000'000'000ULL;

// π(p^k) for one prime power of m.
//
// π(p^k) = p^(k−t)·π(p), where t ≤ k is the largest exponent with
// π(p^t) = π(p) (Wall's theorem). Whether t > 1 happens for any prime at all
// is an open question (Wall's): no prime with π(p²) = π(p) is known, and all
// primes up to a very large bound have been searched. pisanoPeriod() does not
// rely on it: for k ≥ 2 it checks π(p²) ≠ π(p) for this very p, which holds
// exactly when (F(π(p)), F(π(p) + 1)) mod p² is not (0, 1), and finds t.
struct PrimePowerPeriod
{
    std::uint64_t prime;
    unsigned exponent;
    std::uint64_t primePeriod; // π(p)
    std::uint64_t period;      // π(p^k) = p^(k-t)·π(p)
    // For k ≥ 2, the check: F(π(p)) and F(π(p) + 1) mod p², and t (1 when
    // π(p²) ≠ π(p)). For k = 1 nothing needs checking: 0, 1 and t = 1.
    std::uint64_t squareResidue = 0;
    std::uint64_t squareNextResidue = 1;
    unsigned stable = 1;
};

struct Pisano
{
    std::uint64_t modulus;
    std::uint64_t period; // lcm of the prime powers' periods; π(1) = 1
    std::vector<PrimePowerPeriod> parts;
};

// π(m) for 1 ≤ m ≤ kMaxModulus from the factorisation of m: π(2) = 3,
// π(5) = 20; for any other prime p, π(p) divides p - 1 when p ≡ ±1 (mod 5)
// and 2(p + 1) when p ≡ ±2 (mod 5), and is the least divisor d of that bound
// with F(d) ≡ 0 and F(d + 1) ≡ 1 (mod p). π(p^k) as above, checked for each
// p with k ≥ 2 (p ≤ 10⁹, one modular doubling per exponent), and π(m) is the
// lcm over the prime powers of m.
Pisano pisanoPeriod(std::uint64_t m, const Progress &progress = {});

// π(m) by walking the pairs (F(i), F(i + 1)) mod m until (0, 1) comes back:
// up to 6m steps, for small m and for checking the rule above
// (1 ≤ m ≤ kMaxModulus).
std::uint64_t pisanoPeriodByWalk(std::uint64_t m, const Progress &progress = {});

// F(0), F(1), …, F(count - 1) modulo m (1 ≤ m ≤ kMaxModulus).
//
// pisanoPeriod, pisanoPeriodByWalk and residues throw std::invalid_argument
// for m outside 1…kMaxModulus.
std::vector<std::uint64_t> residues(std::uint64_t m, std::size_t count);

} // namespace numtheory::fibonacci
