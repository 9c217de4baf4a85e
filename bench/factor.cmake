# Factoring: 30-digit numbers with a 12-digit factor, 40-digit products of
# two 20-digit primes, rho against ECM, Fermat's method on close factors.
add_executable(bench_factor ${CMAKE_CURRENT_LIST_DIR}/bench_factor.cpp)
target_link_libraries(bench_factor PRIVATE numtheory_factor benchmark::benchmark)
