# Compiles through ccache where it is installed, so that a build folder made
# again, another build of the same sources (sanitizers, fuzzers, Windows) or
# a fresh clone elsewhere takes its objects from the cache; where ccache is
# missing, or the compiler launcher is given (CMAKE_CXX_COMPILER_LAUNCHER),
# the compiler runs as it is. DORVENAL_CCACHE=OFF turns it off.
#
# The cache is outside the checkout, kept between builds: CCACHE_DIR when it
# is set at configure time, /var/cache/dorvenal-ccache for root (a CI
# machine's caches live there), ccache's own default (~/.cache/ccache)
# otherwise. Paths below the source folder are hashed relative to it
# (base_dir), and the build folder's path is not hashed (hash_dir off), so
# two clones in different folders share their objects; their debug info then
# names the folder of the clone that compiled first. Qt Test gives every test
# its source and build folders as macros (QT_TESTCASE_SOURCEDIR and
# QT_TESTCASE_BUILDDIR, absolute paths that base_dir does not rewrite); they
# serve QFINDTESTDATA alone, which no test here uses, so they are left out of
# the hash too.
#
# Cost: a hit takes a few milliseconds per file instead of the compile; a miss
# adds about as much to it.
option(DORVENAL_CCACHE "Compile through ccache when it is installed" ON)
find_program(DORVENAL_CCACHE_PROGRAM ccache)
mark_as_advanced(DORVENAL_CCACHE_PROGRAM)

if(DORVENAL_CCACHE AND DORVENAL_CCACHE_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
    if(DEFINED ENV{CCACHE_DIR})
        set(dir_default $ENV{CCACHE_DIR})
    elseif("$ENV{USER}" STREQUAL "root" OR "$ENV{HOME}" STREQUAL "/root")
        set(dir_default /var/cache/dorvenal-ccache)
    else()
        set(dir_default "")
    endif()
    set(DORVENAL_CCACHE_DIR "${dir_default}" CACHE PATH
        "ccache's cache folder (empty: ccache's default)")
    set(environment CCACHE_BASEDIR=${PROJECT_SOURCE_DIR} CCACHE_NOHASHDIR=1
        "CCACHE_IGNOREOPTIONS=-DQT_TESTCASE_SOURCEDIR=* -DQT_TESTCASE_BUILDDIR=*")
    if(DORVENAL_CCACHE_DIR)
        list(APPEND environment CCACHE_DIR=${DORVENAL_CCACHE_DIR})
    endif()
    # env(1) sets them for ccache alone, whatever the shell that runs ninja.
    set(launcher env ${environment} ${DORVENAL_CCACHE_PROGRAM})
    set(CMAKE_C_COMPILER_LAUNCHER ${launcher})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${launcher})
    message(STATUS "Compiling through ccache: ${environment}")
endif()
