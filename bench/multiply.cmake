# Our schoolbook and Karatsuba multiplication against GMP's mpz_mul.
add_executable(bench_multiply ${CMAKE_CURRENT_LIST_DIR}/bench_multiply.cpp)
target_link_libraries(bench_multiply PRIVATE numtheory_multiply benchmark::benchmark)
