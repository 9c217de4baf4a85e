# The GCD and LCM through canonical factorisations, Euclid's GCD as the check.
# (numtheory_factor comes from factor.cmake, included after this file.)
numtheory_add_group(canonical canonical_gcd.h canonical_gcd.cpp)
target_link_libraries(numtheory_canonical PUBLIC numtheory_factor)
