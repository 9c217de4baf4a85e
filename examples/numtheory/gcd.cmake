# The GCD algorithms (Euclid by remainders and by subtraction, binary,
# Lehmer) and their timed race against GMP.
numtheory_add_group(gcd
    bignum.h
    gcd_algorithms.h
    gcd_algorithms.cpp
    gcd_race.h
    gcd_race.cpp)
