# The GCD algorithms and their race against GMP's mpz_gcd.
dorvenal_add_test(tst_gcd SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_gcd.cpp LIBS numtheory_gcd)
