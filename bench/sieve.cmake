# Our prime count against the primesieve library (the reference here only).
find_package(primesieve QUIET)
if(TARGET numtheory_sieve AND primesieve_FOUND)
    add_executable(bench_sieve ${CMAKE_CURRENT_LIST_DIR}/bench_sieve.cpp)
    target_link_libraries(bench_sieve PRIVATE numtheory_sieve primesieve::primesieve
        benchmark::benchmark)
elseif(TARGET numtheory_sieve)
    message(STATUS "primesieve not found: bench_sieve is not built")
endif()
