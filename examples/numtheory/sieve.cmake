# The sieve of Eratosthenes: the grid's passes and the threaded prime count.
numtheory_add_group(sieve sieve.h sieve.cpp)
