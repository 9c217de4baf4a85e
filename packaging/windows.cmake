# Windows side of the install: the folder holds dorvenal.exe and examples\,
# and every program finds its DLLs in its own folder, as Windows looks for
# them there first. windeployqt copies Qt's DLLs and plugins beside each
# program; the other DLLs (GMP, the compiler's run-time) come from the
# programs' imports, looked for along the PATH of the build.
# Included by cmake/DorvenalInstall.cmake.

set(dll_filters
    PRE_EXCLUDE_REGEXES "^api-ms-" "^ext-ms-" "^(qt6|Qt6)"
    POST_EXCLUDE_REGEXES "[Ss]ystem32/" "[Ww]in[Ss]x[Ss]/"
    DIRECTORIES $ENV{PATH})
if(TARGET dorvenal)
    install(RUNTIME_DEPENDENCY_SET dorvenal_main_dlls ${dll_filters}
        DESTINATION ${DORVENAL_INSTALL_APPDIR})
endif()
if(dorvenal_example_targets)
    install(RUNTIME_DEPENDENCY_SET dorvenal_example_dlls ${dll_filters}
        DESTINATION ${DORVENAL_INSTALL_APPDIR}/examples)
endif()

# windeployqt, once for the main program and once for each example (the
# examples use Qt Charts as well); plugins go to platforms\ and the like
# beside the program, where Qt looks for them without a qt.conf.
if(QT_DEPLOY_SUPPORT)
    set(deploy_code "include(\"${QT_DEPLOY_SUPPORT}\")\n")
    if(TARGET dorvenal)
        string(APPEND deploy_code
            "qt_deploy_runtime_dependencies(EXECUTABLE \"$<TARGET_FILE_NAME:dorvenal>\""
            " BIN_DIR . PLUGINS_DIR .)\n")
    endif()
    foreach(example IN LISTS dorvenal_example_targets)
        string(APPEND deploy_code
            "qt_deploy_runtime_dependencies(EXECUTABLE \"examples/$<TARGET_FILE_NAME:${example}>\""
            " BIN_DIR examples PLUGINS_DIR examples)\n")
    endforeach()
    install(CODE "${deploy_code}")
endif()
