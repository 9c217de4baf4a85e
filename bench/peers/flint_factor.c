/* Factors one number with FLINT and prints its prime powers, "p e" on a
 * line each, in ascending order, like bench_factor_cli, so that
 * bench/factor_vs_peers.sh can time and check both the same way:
 *   flint_factor fmpz|qsieve N [THREADS]
 * fmpz: fmpz_factor, FLINT's whole factoring (trial division, powers,
 * ECM, the sieve); qsieve: qsieve_factor, its quadratic sieve alone.
 * THREADS goes to flint_set_num_threads (default 1). Built by the script
 * against Debian's libflint-dev (FLINT 2.9 in Debian 12). */
#include <flint/flint.h>
#include <flint/fmpz.h>
#include <flint/fmpz_factor.h>
#include <flint/qsieve.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char **argv)
{
    if (argc < 3 || argc > 4 || (strcmp(argv[1], "fmpz") != 0 && strcmp(argv[1], "qsieve") != 0)) {
        fprintf(stderr, "usage: %s fmpz|qsieve N [THREADS]\n", argv[0]);
        return 1;
    }
    fmpz_t n;
    fmpz_init(n);
    if (fmpz_set_str(n, argv[2], 10) != 0 || fmpz_cmp_ui(n, 1) < 0) {
        fprintf(stderr, "%s: not a positive number: %s\n", argv[0], argv[2]);
        return 1;
    }
    flint_set_num_threads(argc == 4 ? atoi(argv[3]) : 1);
    fmpz_factor_t f;
    fmpz_factor_init(f);
    if (strcmp(argv[1], "fmpz") == 0)
        fmpz_factor(f, n);
    else
        qsieve_factor(f, n);
    /* qsieve_factor may leave composite parts or repeat primes: merge, and
     * let the caller compare with a full factorisation. */
    for (slong i = 0; i < f->num; i++)
        for (slong j = i + 1; j < f->num; j++)
            if (fmpz_cmp(f->p + j, f->p + i) < 0) {
                fmpz_swap(f->p + i, f->p + j);
                ulong e = f->exp[i];
                f->exp[i] = f->exp[j];
                f->exp[j] = e;
            }
    for (slong i = 0; i < f->num; i++) {
        ulong e = f->exp[i];
        while (i + 1 < f->num && fmpz_equal(f->p + i, f->p + i + 1))
            e += f->exp[++i];
        fmpz_print(f->p + i);
        printf(" %lu\n", e);
    }
    fmpz_factor_clear(f);
    fmpz_clear(n);
    return 0;
}
