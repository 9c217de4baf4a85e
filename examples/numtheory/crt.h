// Systems of congruences x ≡ a_i (mod m_i) by the Chinese remainder theorem,
// the moduli not necessarily coprime: the congruences are merged one by one,
// and two of them agree exactly when gcd(m, m_i) divides a_i − a.
//
// Cost: one extended Euclid (bezout.h) on the moduli per congruence.
#pragma once

#include "numtheory/progress.h"

#include <gmpxx.h>

#include <cstddef>
#include <vector>

namespace numtheory {

struct Congruence
{
    mpz_class a, m; // x ≡ a (mod m), m ≥ 1
};

// Merging x ≡ a (mod m) (the system so far) with x ≡ a_i (mod m_i).
struct CrtStep
{
    std::size_t index = 0; // i of the congruence merged in (from 0)
    mpz_class a, m;        // the system so far
    mpz_class ai, mi;      // the congruence merged in, a_i reduced mod m_i
    mpz_class g;           // gcd(m, m_i)
    mpz_class u;           // m·u ≡ g (mod m_i), from Bézout
    mpz_class t;           // x = a + m·t, t = u·(a_i − a)/g mod (m_i/g)
    bool agrees = true;    // g divides a_i − a
    mpz_class x, lcm;      // the merged congruence x ≡ x (mod lcm)
};

struct CrtSolution
{
    bool solvable = false;
    mpz_class x, modulus; // all solutions: x + k·modulus, 0 ≤ x < modulus
    std::vector<CrtStep> steps;
    // When not solvable: the congruence (index) that contradicts the ones
    // before it; steps.back() shows why.
    std::size_t conflict = 0;
};

// At least one congruence, every m ≥ 1 (throws std::invalid_argument otherwise).
CrtSolution solveCongruences(const std::vector<Congruence> &system, const Progress &progress = {});

} // namespace numtheory
