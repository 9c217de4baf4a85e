# Prime factoring (trial division, rho, ECM) and Fermat's method.
numtheory_add_group(factor
    ${CMAKE_CURRENT_LIST_DIR}/primality.h ${CMAKE_CURRENT_LIST_DIR}/primality.cpp
    ${CMAKE_CURRENT_LIST_DIR}/factor.h ${CMAKE_CURRENT_LIST_DIR}/factor.cpp
    ${CMAKE_CURRENT_LIST_DIR}/factor_methods.h
    ${CMAKE_CURRENT_LIST_DIR}/rho.cpp ${CMAKE_CURRENT_LIST_DIR}/ecm.cpp
    ${CMAKE_CURRENT_LIST_DIR}/fermat.h ${CMAKE_CURRENT_LIST_DIR}/fermat.cpp)
