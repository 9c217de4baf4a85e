# The core algorithms against GMP, against published values, and by the
# equations their answers must satisfy.
foreach(topic fraction division bezout modular crt)
    dorvenal_add_test(tst_core_${topic} SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_core_${topic}.cpp
        LIBS numtheory_core)
endforeach()
