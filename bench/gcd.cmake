# Our GCD algorithms against GMP's mpz_gcd.
add_executable(bench_gcd ${CMAKE_CURRENT_LIST_DIR}/bench_gcd.cpp)
target_link_libraries(bench_gcd PRIVATE numtheory_gcd benchmark::benchmark)
