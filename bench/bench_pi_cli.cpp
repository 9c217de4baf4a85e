// Counts the primes up to N once and prints the count: the whole process is
// what bench/pi_fresh_process.sh times, ours beside the primesieve library
// in the same program, so that both pay the same start-up.
//   bench_pi_cli ours|primesieve N [THREADS]     (THREADS 0 or left out: every core)
// Exit status 1 for a bad argument.
#include "numtheory/sieve.h"

#include <primesieve.hpp>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <thread>

int main(int argc, char **argv)
{
    const std::string side = argc > 1 ? argv[1] : "";
    if (argc < 3 || argc > 4 || (side != "ours" && side != "primesieve")) {
        std::fprintf(stderr, "usage: %s ours|primesieve N [THREADS]\n", argv[0]);
        return 1;
    }
    try {
        const std::uint64_t n = std::stoull(argv[2]);
        unsigned threads = argc == 4 ? unsigned(std::stoul(argv[3])) : 0;
        if (threads == 0)
            threads = std::max(1u, std::thread::hardware_concurrency());
        std::uint64_t count = 0;
        if (side == "ours") {
            count = numtheory::primePi(n, threads);
        } else {
            primesieve::set_num_threads(int(threads));
            count = primesieve::count_primes(0, n);
        }
        std::printf("%llu\n", static_cast<unsigned long long>(count));
        return 0;
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s: %s\n", argv[0], e.what());
        return 1;
    }
}
