#include "random.h"

#include <QRandomGenerator>

#include <mutex>

namespace frame {

namespace {

// One generator for all threads, drawn from under a lock: a thread_local
// one would need its destructor run at a worker thread's end, which is not
// safe on Windows (mingw-w64 runs it on freed storage).
std::mutex generatorMutex;

mpz_class draw(const mpz_class &bound)
{
    static gmp_randclass state(gmp_randinit_default);
    static bool seeded = false;
    const std::lock_guard lock(generatorMutex);
    if (!seeded) {
        state.seed(static_cast<unsigned long>(QRandomGenerator::system()->generate64()));
        seeded = true;
    }
    return state.get_z_range(bound);
}

} // namespace

mpz_class randomDigits(std::size_t digits)
{
    mpz_class low, span;
    mpz_ui_pow_ui(low.get_mpz_t(), 10, digits - 1);
    span = low * 9; // numbers in [10^(d-1), 10^d)
    return low + draw(span);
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
    return draw(bound);
}

long randomBetween(long low, long high)
{
    return long(QRandomGenerator::global()->bounded(qint64(low), qint64(high) + 1));
}

} // namespace frame
