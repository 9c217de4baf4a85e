# The core algorithms of the course: fractions and their decimal expansion,
# division with remainder, the extended Euclidean algorithm, modular
# arithmetic and the Chinese remainder theorem.
numtheory_add_group(core
    trace.h
    fraction.h fraction.cpp
    division.h division.cpp
    bezout.h bezout.cpp
    modular.h modular.cpp
    crt.h crt.cpp
    smallfactor.h smallfactor.cpp)
# φ(m) and decimal periods split their numbers with the factoring module's rho.
target_link_libraries(numtheory_core PUBLIC numtheory_factor)
