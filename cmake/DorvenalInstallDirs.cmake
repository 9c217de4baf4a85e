# Where the programs go on install: the folder of the main program, with its
# examples in examples/ beside it (DorvenalInstall.cmake says why), and the
# permissions of the folders made on install. Included before the first
# install() call, by the examples and by DorvenalInstall.cmake (no include
# guard: each includes it into its own scope).
include(GNUInstallDirs)

if(WIN32)
    set(DORVENAL_INSTALL_APPDIR .)
else()
    set(DORVENAL_INSTALL_APPDIR lib/dorvenal)
endif()

# Permissions of the folders made on install, whatever the umask.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE
    GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
