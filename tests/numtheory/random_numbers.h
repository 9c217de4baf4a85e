// Random long numbers for the algorithm tests, seeded so that a failure
// repeats: uniform ones and ones with long runs of equal bits (GMP's
// mpz_rrandomb), the hard case for carries and borrows.
#pragma once

#include <gmpxx.h>

class RandomNumbers
{
public:
    explicit RandomNumbers(unsigned long seed)
    {
        gmp_randinit_mt(m_state);
        gmp_randseed_ui(m_state, seed);
    }
    ~RandomNumbers() { gmp_randclear(m_state); }
    RandomNumbers(const RandomNumbers &) = delete;
    RandomNumbers &operator=(const RandomNumbers &) = delete;

    // Uniform in [0, 2^bits).
    mpz_class uniform(mp_bitcnt_t bits)
    {
        mpz_class x;
        mpz_urandomb(x.get_mpz_t(), m_state, bits);
        return x;
    }

    // Exactly `bits` bits long, made of long runs of ones and zeros.
    mpz_class runs(mp_bitcnt_t bits)
    {
        mpz_class x;
        mpz_rrandomb(x.get_mpz_t(), m_state, bits);
        return x;
    }

    // Uniform in [0, n).
    unsigned long below(unsigned long n) { return gmp_urandomm_ui(m_state, n); }

private:
    gmp_randstate_t m_state;
};
