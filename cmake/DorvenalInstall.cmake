# Install layout and packaging of the program.
#
# The program is installed as one folder, the main program with examples/
# beside it, because it starts its examples by a command line relative to
# the folder it runs in:
#   Linux:   <prefix>/lib/dorvenal/{dorvenal, examples/N.exe}, started by the
#            script <prefix>/bin/dorvenal, which changes into that folder; a
#            menu entry, AppStream data and the icon in the hicolor theme.
#   Windows: <prefix>/{dorvenal.exe, examples/N.exe} with the Qt and other
#            DLLs beside each program (packaging/windows.cmake), to be
#            unpacked or installed anywhere.
# CPack settings are in packaging/cpack.cmake (a .deb on Linux, an installer
# and a .zip on Windows). Included at the end of the top CMakeLists.txt, when every target
# exists.
include_guard(GLOBAL)
include(DorvenalInstallDirs)

set(DORVENAL_APP_ID "org.dorvenal.Dorvenal")
set(DORVENAL_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(DORVENAL_PACKAGING_OUT ${PROJECT_BINARY_DIR}/packaging)

get_property(dorvenal_example_targets GLOBAL PROPERTY DORVENAL_EXAMPLE_TARGETS)
set(dorvenal_program_targets)
if(TARGET dorvenal)
    list(APPEND dorvenal_program_targets dorvenal)
endif()
list(APPEND dorvenal_program_targets ${dorvenal_example_targets})

# Every library the programs use is a system one, found by the usual search:
# no run path (qt_standard_project_setup would add $ORIGIN ones).
foreach(target IN LISTS dorvenal_program_targets)
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "")
endforeach()

if(TARGET dorvenal)
    install(TARGETS dorvenal RUNTIME DESTINATION ${DORVENAL_INSTALL_APPDIR})
endif()
# The examples install themselves (dorvenal_add_example).

if(WIN32)
    include(${DORVENAL_PACKAGING_DIR}/windows.cmake)
elseif(UNIX AND NOT APPLE)
    include(${DORVENAL_PACKAGING_DIR}/linux.cmake)
endif()

include(${DORVENAL_PACKAGING_DIR}/cpack.cmake)

if(BUILD_TESTING AND UNIX AND NOT APPLE
   AND EXISTS ${PROJECT_SOURCE_DIR}/tests/packaging/CMakeLists.txt)
    add_subdirectory(${PROJECT_SOURCE_DIR}/tests/packaging ${PROJECT_BINARY_DIR}/tests/packaging)
endif()
