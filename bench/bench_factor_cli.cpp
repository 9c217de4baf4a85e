// Factors one number and prints its prime powers, "p e" on a line each, in
// ascending order: the whole process is what bench/factor_vs_gp.sh times
// beside PARI/GP's factorint.
//   bench_factor_cli N [THREADS]      (THREADS 0 or left out: every core)
// Exit status 1 for a bad argument, 2 when a composite part stays unsplit.
#include "numtheory/factor.h"

#include <cstdio>
#include <exception>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: %s N [THREADS]\n", argv[0]);
        return 1;
    }
    try {
        const mpz_class n(argv[1], 10);
        numtheory::FactorOptions options;
        options.threads = argc == 3 ? unsigned(std::stoul(argv[2])) : 0;
        const numtheory::Factorization f = numtheory::factorize(n, {}, options);
        for (const numtheory::Factor &p : f.factors)
            std::printf("%s %u%s\n", p.value.get_str().c_str(), p.exponent,
                        p.composite ? " composite" : "");
        return f.complete() ? 0 : 2;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
}
