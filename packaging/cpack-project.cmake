# Read by cpack for each package it makes. A .deb made without
# dpkg-shlibdeps would declare none of its library dependencies (CPack only
# says so and goes on): refuse to make it.
if(CPACK_GENERATOR STREQUAL "DEB")
    find_program(DORVENAL_SHLIBDEPS dpkg-shlibdeps)
    find_program(DORVENAL_FILE file)
    if(NOT DORVENAL_SHLIBDEPS OR NOT DORVENAL_FILE)
        message(FATAL_ERROR "The .deb needs dpkg-shlibdeps and file to find its dependencies: "
                            "apt-get install dpkg-dev file")
    endif()
endif()
