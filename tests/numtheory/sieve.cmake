# The sieve: π(10^k) from the published table, π(n) against a plain sieve,
# the short-range sieve and the last primes against GMP, the grid's passes.
dorvenal_add_test(tst_sieve SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_sieve.cpp LIBS numtheory_sieve)
