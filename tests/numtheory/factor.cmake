# Tests of the factoring group: factorize() as a whole, rho and ECM alone,
# and Fermat's method.
foreach(name tst_factor tst_factor_methods tst_fermat)
    dorvenal_add_test(${name} SOURCES ${CMAKE_CURRENT_LIST_DIR}/${name}.cpp LIBS numtheory_factor)
endforeach()
