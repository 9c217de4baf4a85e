// Merging congruences pairwise.
#include "numtheory/crt.h"

#include "numtheory/bezout.h"
#include "numtheory/modular.h"

#include <stdexcept>

namespace numtheory {

// Folds the system from left to right into one running congruence x ≡ a (mod m), starting from the
// first one reduced. Each pass solves for the multiple of m that also meets the next congruence,
// and the first contradiction ends the run with the failing step recorded.
CrtSolution solveCongruences(const std::vector<Congruence> &system, const Progress &progress)
{
    if (system.empty())
        throw std::invalid_argument("no congruences");
    for (const Congruence &c : system)
        if (c.m < 1)
            throw std::invalid_argument("a modulus below 1");
    CrtSolution s;
    mpz_class a = residue(system[0].a, system[0].m), m = system[0].m;
    for (std::size_t i = 1; i < system.size(); ++i) {
        progress.step(double(i) / double(system.size()));
        CrtStep step;
        step.index = i;
        step.a = a;
        step.m = m;
        step.mi = system[i].m;
        step.ai = residue(system[i].a, step.mi);
        const Bezout e = extendedEuclid(m, step.mi, progress);
        step.g = e.gcd;
        step.u = e.x;
        const mpz_class difference = step.ai - a;
        step.agrees = mpz_divisible_p(difference.get_mpz_t(), step.g.get_mpz_t()) != 0;
        // The step is kept with t, x and lcm still zero, as no merged congruence exists.
        if (!step.agrees) {
            s.steps.push_back(std::move(step));
            s.conflict = i;
            return s;
        }
        const mpz_class reduced = step.mi / step.g;
        // u matters only modulo m_i/g, so t is reduced there: merging 2 mod 4 with 4 mod 6 gives g
        // = 2, t = 2, x = 10 mod 12.
        step.t = residue(mpz_class(step.u * (difference / step.g)), reduced);
        step.lcm = m * reduced;
        step.x = residue(mpz_class(a + m * step.t), step.lcm);
        a = step.x;
        m = step.lcm;
        s.steps.push_back(std::move(step));
    }
    s.solvable = true;
    s.x = a;
    s.modulus = m;
    return s;
}

} // namespace numtheory
