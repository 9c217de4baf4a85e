# Base conversion by divide and conquer against GMP's mpz_get_str and mpz_set_str.
if(TARGET numtheory_radix)
    add_executable(bench_radix ${CMAKE_CURRENT_LIST_DIR}/bench_radix.cpp)
    target_link_libraries(bench_radix PRIVATE numtheory_radix benchmark::benchmark)
endif()
