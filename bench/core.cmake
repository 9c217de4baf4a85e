# The core algorithms on long numbers beside GMP: square-and-multiply against
# mpz_powm, the extended Euclid with its table against mpz_gcdext, and the
# decimal expansion of a fraction with a long denominator.
add_executable(bench_core ${CMAKE_CURRENT_LIST_DIR}/bench_core.cpp)
target_link_libraries(bench_core PRIVATE numtheory_core benchmark::benchmark)
