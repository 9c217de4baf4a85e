# CPack settings: a Debian package on Linux, a zip of the program folder on
# Windows. `cpack -G DEB` in the build folder (or tools/test.d/40-package.sh)
# makes dorvenal_<version>_<arch>.deb. Included by cmake/DorvenalInstall.cmake.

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
    set(CPACK_GENERATOR ZIP)
    set(CPACK_PACKAGE_FILE_NAME dorvenal-${PROJECT_VERSION}-windows)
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
