# Windows side of the install: the folder holds dorvenal.exe and examples\,
# and every program finds its DLLs in its own folder, where Windows looks
# for them first. windeployqt does not run on a Linux host, so an install
# step of ours (windows-deploy.cmake) copies exactly the DLLs the programs
# import, read with objdump, and Qt's platform plugin and widget style
# beside each program. The Start-menu shortcut of the installer starts in
# the install folder, since the examples are started by a relative command
# line. Included by cmake/DorvenalInstall.cmake.

find_program(DORVENAL_OBJDUMP NAMES ${CMAKE_CXX_COMPILER_TARGET}-objdump x86_64-w64-mingw32-objdump objdump
    REQUIRED)
find_program(DORVENAL_STRIP NAMES ${CMAKE_CXX_COMPILER_TARGET}-strip x86_64-w64-mingw32-strip REQUIRED)

# Where the DLLs come from: Qt's bin folder, those of CMAKE_PREFIX_PATH (GMP)
# and the compiler's run-time.
get_target_property(qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
get_filename_component(qt_bin_dir "${qt_core_dll}" DIRECTORY)
set(dll_dirs ${qt_bin_dir})
foreach(prefix IN LISTS CMAKE_PREFIX_PATH)
    list(APPEND dll_dirs ${prefix}/bin)
endforeach()
foreach(dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
        OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    get_filename_component(dll_dir "${dll_path}" DIRECTORY)
    list(APPEND dll_dirs ${dll_dir})
endforeach()
list(REMOVE_DUPLICATES dll_dirs)

set(deploy)
if(TARGET dorvenal)
    list(APPEND deploy "${DORVENAL_INSTALL_APPDIR}|$<TARGET_FILE_NAME:dorvenal>")
endif()
if(dorvenal_example_targets)
    set(example_files)
    foreach(example IN LISTS dorvenal_example_targets)
        list(APPEND example_files "$<TARGET_FILE_NAME:${example}>")
    endforeach()
    list(JOIN example_files "|" example_files)
    list(APPEND deploy "${DORVENAL_INSTALL_APPDIR}/examples|${example_files}")
endif()
set(plugins
    "platforms=$<TARGET_FILE:Qt6::QWindowsIntegrationPlugin>"
    "styles=$<TARGET_FILE:Qt6::QWindowsVistaStylePlugin>")

install(CODE "
set(DORVENAL_OBJDUMP \"${DORVENAL_OBJDUMP}\")
set(DORVENAL_STRIP \"${DORVENAL_STRIP}\")
set(DORVENAL_DLL_DIRS \"${dll_dirs}\")
set(DORVENAL_DEPLOY \"${deploy}\")
set(DORVENAL_PLUGINS \"${plugins}\")
include(\"${DORVENAL_PACKAGING_DIR}/windows-deploy.cmake\")
")

# Our own licence beside those of the DLLs (licences\, windows-deploy.cmake).
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${DORVENAL_INSTALL_APPDIR}/licences/Dorvenal)

# The install tree, checked on the build machine: every DLL has its licence
# texts, and a DLL without them fails the check.
if(BUILD_TESTING)
    add_test(NAME packaging_licences
        COMMAND bash ${PROJECT_SOURCE_DIR}/tests/packaging/licences.sh
                ${CMAKE_COMMAND} ${PROJECT_BINARY_DIR} ${DORVENAL_PACKAGING_DIR}/windows-licences.cmake)
endif()
