// Arithmetic modulo m: least residues, the power a^k by square-and-multiply
// with its table of squarings, the inverse by the extended Euclidean
// algorithm (or the common divisor that rules it out), and Euler's φ(m).
//
// Costs: a power takes one squaring and at most one product modulo m per bit
// of k. The inverse costs one extended Euclid (bezout.h). φ needs the prime
// factors of m: trial division by the primes below 10⁵, a probable-prime test
// of the cofactor and Pollard's rho on a cofactor of at most 40 digits; a
// cofactor beyond that is reported as not factored, and φ as unknown.
#pragma once

#include "numtheory/bezout.h"
#include "numtheory/progress.h"
#include "numtheory/trace.h"

#include <gmpxx.h>

#include <cstddef>
#include <vector>

namespace numtheory {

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
    mpz_class unfactored = 1;        // a composite part not split (φ unknown then)
};

// Euler's φ(m) = m·∏(1 − 1/p) over the primes p dividing m (m ≥ 1).
Totient totient(const mpz_class &m, const Progress &progress = {});

} // namespace numtheory
