# Number systems: conversions between bases 2…36, fractions with their period.
numtheory_add_group(radix radix.h radix.cpp)
