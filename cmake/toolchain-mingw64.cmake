# Cross compiling for 64-bit Windows with Debian's mingw-w64 (package
# g++-mingw-w64-x86-64-posix, the POSIX-threads flavour that std::thread
# needs). Libraries built for Windows outside the compiler's own root (the
# Qt and GMP of tools/windows/toolchain.sh) are given by CMAKE_PREFIX_PATH:
#   cmake --preset windows-mingw -DCMAKE_PREFIX_PATH=$(tools/windows/toolchain.sh --folder)
# Also used alone for the launch command's tests (tests/windows/).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(mingw_triple x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${mingw_triple}-gcc-posix)
set(CMAKE_CXX_COMPILER ${mingw_triple}-g++-posix)
set(CMAKE_RC_COMPILER ${mingw_triple}-windres)

# Libraries, headers and packages come from the Windows folders only;
# programs that run during the build come from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${mingw_triple} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config reads the Windows libraries' .pc files, never the host's.
if(CMAKE_PREFIX_PATH)
    set(pkg_config_dirs ${CMAKE_PREFIX_PATH})
    list(TRANSFORM pkg_config_dirs APPEND /lib/pkgconfig)
    string(REPLACE ";" ":" pkg_config_dirs "${pkg_config_dirs}")
    set(ENV{PKG_CONFIG_LIBDIR} "${pkg_config_dirs}")
endif()
