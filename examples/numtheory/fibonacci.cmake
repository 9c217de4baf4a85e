# Fibonacci numbers: the first n, F(n) by fast doubling, Pisano periods.
numtheory_add_group(fibonacci fibonacci.h fibonacci.cpp)
# The Pisano period factors m and p ± 1 with the factoring module.
target_link_libraries(numtheory_fibonacci PUBLIC numtheory_factor)
