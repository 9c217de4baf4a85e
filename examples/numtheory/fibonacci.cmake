# Fibonacci numbers: the first n, F(n) by fast doubling, Pisano periods.
numtheory_add_group(fibonacci fibonacci.h fibonacci.cpp)
