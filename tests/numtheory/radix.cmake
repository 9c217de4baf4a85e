# Conversions between bases against GMP; fractions checked exactly with mpq.
dorvenal_add_test(tst_radix SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_radix.cpp
    LIBS numtheory_radix)
