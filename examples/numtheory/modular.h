// Arithmetic modulo m: least residues, the power a^k by square-and-multiply
// with its table of squarings, the inverse by the extended Euclidean
// algorithm (or the common divisor that rules it out), Euler's φ(m), and
// the multiplicative order of a modulo m.
//
// Costs: a power takes one squaring and at most one product modulo m per bit
// of k. The inverse costs one extended Euclid (bezout.h). φ and the order need
// the prime factors of m, found by factorize() (factor.h) with its cancel and
// progress: the primes below 2^16 by trial division, whatever the size of m,
// then perfect powers, and the splitting methods on every part of at most
// kSplitDigits digits (counted exactly): a part of 40 digits takes a few
// seconds at most. A longer part of at most kTestDigits digits gets the
// probable-prime test; one that fails it and is no perfect power is reported
// as not factored, and φ or the order as unknown. The order also factors p − 1 for
// each prime p of m, under the same limit.
//
// Every function throws std::invalid_argument when an argument breaks its
// stated range, and Cancelled when progress is cancelled.
#pragma once

#include "numtheory/bezout.h"
#include "numtheory/progress.h"
#include "numtheory/trace.h"

#include <gmpxx.h>

#include <cstddef>
#include <vector>

namespace numtheory {

// Parts of m longer than this, after the small primes are divided out, are
// not split (factor.h, FactorOptions::maxPartDigits).
inline constexpr std::size_t kSplitDigits = 40;
// Longer parts up to this many digits are still tested for primality (some
// 50 ms at 1000 digits), so that φ of m = p·q with a long prime p is known.
inline constexpr std::size_t kTestDigits = 1000;

// The least non-negative residue of a modulo m (m ≥ 1).
mpz_class residue(const mpz_class &a, const mpz_class &m);

// One bit of the exponent, from the lowest: the square a^(2^i) mod m, and
// the running product of the squares whose bit is 1.
struct PowerRow
{
    std::size_t bit = 0; // i
    bool set = false;    // bit i of k
    mpz_class square;    // a^(2^i) mod m
    mpz_class product;   // a^(k mod 2^(i+1)) mod m
};

struct ModPower
{
    mpz_class value; // a^k mod m
    std::size_t squarings = 0, multiplications = 0;
    Steps<PowerRow> rows{64, 4};
};

// k ≥ 0, m ≥ 1 (throws std::invalid_argument otherwise). a^0 = 1 mod m.
ModPower powerMod(const mpz_class &a, const mpz_class &k, const mpz_class &m,
                  const Progress &progress = {});

struct ModInverse
{
    bool exists = false;
    mpz_class inverse; // in [0, m) when it exists
    mpz_class gcd;     // gcd(a mod m, m): the inverse exists exactly when it is 1
    Bezout euclid;     // of (a mod m, m)
};

// m ≥ 2.
ModInverse inverseMod(const mpz_class &a, const mpz_class &m, const Progress &progress = {});

struct Totient
{
    bool known = false;
    mpz_class value;
    struct PrimePower
    {
        mpz_class prime;
        unsigned long exponent;
    };
    std::vector<PrimePower> factors; // the primes found, ascending
    mpz_class unfactored = 1;        // the product of the parts not split (φ unknown then)
};

// Euler's φ(m) = m·∏(1 − 1/p) over the primes p dividing m (m ≥ 1).
Totient totient(const mpz_class &m, const Progress &progress = {});

// The least e ≥ 1 with a^e ≡ 1 (mod m), for m ≥ 1 and gcd(a, m) = 1; 0 when
// m or one of its p − 1 could not be factored. It divides Carmichael's λ(m),
// and is found by dividing the primes of λ(m) out of it while a^(λ/p) ≡ 1.
mpz_class multiplicativeOrder(const mpz_class &a, const mpz_class &m,
                              const Progress &progress = {});

} // namespace numtheory
