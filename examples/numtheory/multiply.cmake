# Long multiplication: schoolbook and Karatsuba on limbs, the column layout.
numtheory_add_group(multiply
    bignum.h
    multiply.h
    multiply.cpp)
