# Fibonacci numbers against GMP and published values; Pisano periods.
dorvenal_add_test(tst_fibonacci SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_fibonacci.cpp
    LIBS numtheory_fibonacci)
