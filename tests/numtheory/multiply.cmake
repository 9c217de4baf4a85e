# Schoolbook and Karatsuba multiplication against GMP, and the column layout.
dorvenal_add_test(tst_multiply SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_multiply.cpp
    LIBS numtheory_multiply)
