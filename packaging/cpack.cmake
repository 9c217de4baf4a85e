# CPack settings: a Debian package on Linux; on Windows an installer (NSIS,
# with makensis from Debian's nsis package when cross compiling) and a zip of
# the same program folder. `cpack -G DEB` in the build folder (or
# tools/test.d/40-package.sh) makes dorvenal_<version>_<arch>.deb;
# tools/windows/package.sh makes the Windows ones. Included by
# cmake/DorvenalInstall.cmake.

set(CPACK_PACKAGE_NAME dorvenal)
set(CPACK_PACKAGE_VENDOR "Dorvenal developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "electronic companion of a course in computer algebra")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_INSTALL_DIRECTORY Dorvenal)
set(CPACK_STRIP_FILES ON)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/cpack-project.cmake)
set(CPACK_SOURCE_IGNORE_FILES "/build[^/]*/" "/\\\\.git/")

if(WIN32)
    set(CPACK_GENERATOR NSIS ZIP)
    set(CPACK_PACKAGE_FILE_NAME dorvenal-${PROJECT_VERSION}-windows)
    # The installer speaks Russian (our NSIS.template.in, found here through
    # CMAKE_MODULE_PATH; its script is UTF-8 with a byte order mark, which
    # makensis reads as such). The program's name is Дорвенал in the
    # installer, the Start-menu folder and shortcut, and the uninstall entry
    # (whose version Windows shows beside it); folder and registry key keep
    # Latin names.
    list(APPEND CMAKE_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
    set(CPACK_NSIS_PACKAGE_NAME "Дорвенал")
    set(CPACK_NSIS_DISPLAY_NAME "Дорвенал")
    set(CPACK_NSIS_UNINSTALL_SHORTCUT "Удалить Дорвенал")
    set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Dorvenal)
    set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
    # A 64-bit installer for the 64-bit programs (Debian's nsis has the
    # amd64 stubs and plug-ins), so that it runs where they run, wine64
    # included. One solid LZMA stream with a dictionary that spans the
    # folder: the examples' copies of the Qt DLLs then cost almost nothing.
    set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
    set(CPACK_NSIS_DEFINES "Target amd64-unicode\n  SetCompressorDictSize 64")
    set(CPACK_NSIS_MUI_ICON ${PROJECT_SOURCE_DIR}/resources/dorvenal.ico)
    set(CPACK_NSIS_MUI_UNIICON ${PROJECT_SOURCE_DIR}/resources/dorvenal.ico)
    set(CPACK_NSIS_INSTALLED_ICON_NAME dorvenal.exe)
    set(CPACK_NSIS_ENABLE_UNINSTALL_BEFORE_INSTALL ON)
    # The Start-menu shortcut starts in the install folder (SetOutPath sets
    # the shortcut's working folder): the program starts its examples by
    # the relative command line examples\N.exe. NSIS strings in single
    # quotes: CPack writes these values into its config file unescaped, and
    # a double quote there would end the value.
    set(CPACK_NSIS_CREATE_ICONS_EXTRA [[
  SetOutPath '$INSTDIR'
  CreateShortCut '$SMPROGRAMS\$STARTMENU_FOLDER\Дорвенал.lnk' '$INSTDIR\dorvenal.exe'
]])
    # The DLLs of examples\ as hard links to those of the top folder.
    set(CPACK_NSIS_EXTRA_INSTALL_COMMANDS "!include '${CMAKE_CURRENT_LIST_DIR}/windows-links.nsh'")
    set(CPACK_NSIS_DELETE_ICONS_EXTRA [[
  Delete '$SMPROGRAMS\$MUI_TEMP\Дорвенал.lnk'
]])
else()
    set(CPACK_GENERATOR DEB)
    set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
    set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Dorvenal developers <dorvenal@example.org>")
    set(CPACK_DEBIAN_PACKAGE_SECTION education)
    set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
    # The dependencies on shared libraries come from dpkg-shlibdeps (dpkg-dev),
    # run on every program of the package.
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
    # The windows are laid out for Times New Roman and MS Sans Serif and take
    # Liberation Serif and Sans in their place when these are installed; the
    # hicolor theme is where the icon goes.
    set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-liberation, qt6-translations-l10n")
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "hicolor-icon-theme")
    set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
    set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
"Дорвенал opens on the title screen of a university course in computer
algebra and starts its twelve worked examples, each a teaching program of
its own with step-by-step traces on numbers of any length: fractions and
long numbers, division with remainder, greatest common divisors and Bézout
coefficients, prime factors and the sieve of Eratosthenes, number systems,
modular arithmetic and Fermat's factoring method.
.
The texts of the program and of the examples are in Russian.")
endif()

include(CPack)
