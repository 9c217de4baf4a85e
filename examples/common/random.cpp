#include "random.h"

#include <QRandomGenerator>

namespace frame {

namespace {
gmp_randclass &generator()
{
    thread_local gmp_randclass state(gmp_randinit_default);
    thread_local bool seeded = false;
    if (!seeded) {
        state.seed(static_cast<unsigned long>(QRandomGenerator::system()->generate64()));
        seeded = true;
    }
    return state;
}
} // namespace

mpz_class randomDigits(std::size_t digits)
{
    mpz_class low, span;
    mpz_ui_pow_ui(low.get_mpz_t(), 10, digits - 1);
    span = low * 9; // numbers in [10^(d-1), 10^d)
    return low + generator().get_z_range(span);
}

mpz_class randomPrime(std::size_t digits)
{
    mpz_class p;
    const mpz_class start = randomDigits(digits);
    mpz_nextprime(p.get_mpz_t(), start.get_mpz_t());
    return p;
}

mpz_class randomBelow(const mpz_class &bound)
{
    return generator().get_z_range(bound);
}

long randomBetween(long low, long high)
{
    return long(QRandomGenerator::global()->bounded(qint64(low), qint64(high) + 1));
}

} // namespace frame
