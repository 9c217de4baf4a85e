// Shared bits of the core algorithms' tests: a seeded generator of integers of
// mixed sizes and signs, and QString forms of GMP numbers for messages.
#pragma once

#include <QString>
#include <QTest>

#include <gmpxx.h>

namespace coretest {

inline QString str(const mpz_class &z)
{
    return QString::fromStdString(z.get_str());
}
inline QString str(const mpq_class &q)
{
    return QString::fromStdString(q.get_str());
}

class Numbers
{
public:
    explicit Numbers(unsigned long seed) : m_state(gmp_randinit_default) { m_state.seed(seed); }

    // Mostly short numbers, some of a few hundred bits, now and then long.
    mpz_class bits()
    {
        const unsigned long pick = below(10);
        const unsigned long size = pick < 5   ? 1 + below(64)
                                   : pick < 9 ? 1 + below(400)
                                              : 1 + below(3000);
        return m_state.get_z_bits(size);
    }
    mpz_class positive()
    {
        mpz_class z = bits();
        return z == 0 ? mpz_class(1) : z;
    }
    mpz_class signedInt()
    {
        mpz_class z = bits();
        return below(2) ? mpz_class(-z) : z;
    }
    unsigned long below(unsigned long n) { return mpz_class(m_state.get_z_range(n)).get_ui(); }
    gmp_randclass &state() { return m_state; }

private:
    gmp_randclass m_state;
};

} // namespace coretest
