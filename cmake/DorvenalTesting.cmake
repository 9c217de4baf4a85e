# dorvenal_add_test(NAME SOURCES src... [LIBS lib...] [GUI])
#
# Builds a Qt Test executable and registers it with CTest. GUI tests run on
# the offscreen platform so that they need no display.
#
# Cross compiled for Windows, the tests run through CMAKE_CROSSCOMPILING_EMULATOR
# (cmake/wine-run.sh: wine64, with the Qt Test log taken from a file, since
# Wine loses what Qt Test writes to a standard output that is not a
# console: WINE_RUN_QTEST=1). They find the DLLs of Qt, GMP and
# the compiler through WINEPATH (the bin/ folders of CMAKE_PREFIX_PATH and the
# compiler's own run-time folders). Wine hands no QT_* variable on to the
# programs it runs, so GUI tests get the platform as `-platform offscreen`;
# that platform draws with FreeType there, with the fonts in Qt's lib/fonts
# (tools/windows/toolchain.sh puts them there).
include_guard(GLOBAL)

find_package(Qt6 6.4 REQUIRED COMPONENTS Core Test)

set(dorvenal_test_environment)
if(WIN32 AND CMAKE_CROSSCOMPILING)
    set(dll_dirs)
    foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
        list(APPEND dll_dirs ${prefix}/bin)
    endforeach()
    foreach(dll libstdc++-6.dll libwinpthread-1.dll)
        execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
            OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
        if(NOT IS_ABSOLUTE "${dll_path}")
            message(FATAL_ERROR "${CMAKE_CXX_COMPILER} does not know where ${dll} is")
        endif()
        get_filename_component(dll_dir "${dll_path}" DIRECTORY)
        list(APPEND dll_dirs ${dll_dir})
    endforeach()
    # Wine sees the host's / as drive Z:.
    list(TRANSFORM dll_dirs PREPEND Z:)
    string(REPLACE ";" "\\;" wine_path "${dll_dirs}")
    set(dorvenal_test_environment "WINEPATH=${wine_path}" WINE_RUN_QTEST=1)
endif()

function(dorvenal_add_test name)
    cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
    qt_add_executable(${name} ${ARG_SOURCES})
    set_target_properties(${name} PROPERTIES AUTOMOC ON)
    target_link_libraries(${name} PRIVATE Qt6::Test ${ARG_LIBS})
    set(environment "${dorvenal_test_environment}")
    # What a test teaches the time estimates (QSettings) stays in a folder
    # of its own in the build folder: out of the settings of whoever runs
    # the tests, and out of the way of the tests running beside it, which
    # would otherwise write the same file at once.
    if(NOT WIN32)
        list(APPEND environment "XDG_CONFIG_HOME=${CMAKE_BINARY_DIR}/test-settings/${name}")
    endif()
    if(ARG_GUI AND WIN32 AND CMAKE_CROSSCOMPILING)
        add_test(NAME ${name} COMMAND ${name} -platform offscreen)
    else()
        add_test(NAME ${name} COMMAND ${name})
        if(ARG_GUI)
            list(APPEND environment "QT_QPA_PLATFORM=offscreen")
        endif()
    endif()
    if(environment)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
    endif()
endfunction()
