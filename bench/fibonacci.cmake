# F(n) by our fast doubling against GMP's mpz_fib_ui.
if(TARGET numtheory_fibonacci)
    add_executable(bench_fibonacci ${CMAKE_CURRENT_LIST_DIR}/bench_fibonacci.cpp)
    target_link_libraries(bench_fibonacci PRIVATE numtheory_fibonacci benchmark::benchmark)
endif()
