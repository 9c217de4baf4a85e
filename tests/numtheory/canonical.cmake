# The GCD and LCM through canonical factorisations against GMP's mpz_gcd and
# mpz_lcm, zeros and negative numbers included.
dorvenal_add_test(tst_canonical SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_canonical.cpp
    LIBS numtheory_canonical)
