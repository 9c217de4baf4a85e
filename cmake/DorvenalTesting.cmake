# dorvenal_add_test(NAME SOURCES src... [LIBS lib...] [GUI])
#
# Builds a Qt Test executable and registers it with CTest. GUI tests run on
# the offscreen platform so that they need no display.
include_guard(GLOBAL)

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Test)

function(dorvenal_add_test name)
    cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
    qt_add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    if(ARG_GUI)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    endif()
endfunction()
