# Linux side of the install: the launcher script on the PATH, the menu entry,
# AppStream data, the icon in the hicolor theme, the package's documents.
# Included by cmake/DorvenalInstall.cmake.

# The script finds the program folder relative to its own place, so one
# script serves every prefix (and a package unpacked anywhere).
file(RELATIVE_PATH DORVENAL_BIN_TO_APPDIR
    /prefix/${CMAKE_INSTALL_BINDIR} /prefix/${DORVENAL_INSTALL_APPDIR})
configure_file(${DORVENAL_PACKAGING_DIR}/dorvenal.sh.in
    ${DORVENAL_PACKAGING_OUT}/dorvenal @ONLY)
install(PROGRAMS ${DORVENAL_PACKAGING_OUT}/dorvenal DESTINATION ${CMAKE_INSTALL_BINDIR})

configure_file(${DORVENAL_PACKAGING_DIR}/${DORVENAL_APP_ID}.desktop
    ${DORVENAL_PACKAGING_OUT}/${DORVENAL_APP_ID}.desktop COPYONLY)
configure_file(${DORVENAL_PACKAGING_DIR}/${DORVENAL_APP_ID}.metainfo.xml.in
    ${DORVENAL_PACKAGING_OUT}/${DORVENAL_APP_ID}.metainfo.xml @ONLY)
install(FILES ${DORVENAL_PACKAGING_OUT}/${DORVENAL_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${DORVENAL_PACKAGING_OUT}/${DORVENAL_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The icon: every square PNG in resources/icons/ at a size of the hicolor
# theme goes to <size>x<size>/apps/, whatever the file is called. The size is
# read from the PNG header (width and height at bytes 16..23).
set(DORVENAL_ICON_SIZES)
file(GLOB icon_files CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/resources/icons/*.png)
foreach(icon IN LISTS icon_files)
    file(READ ${icon} header LIMIT 24 HEX)
    string(SUBSTRING "${header}" 0 16 signature)
    if(NOT signature STREQUAL "89504e470d0a1a0a")
        message(WARNING "${icon} is not a PNG file; not installed")
        continue()
    endif()
    string(SUBSTRING "${header}" 32 8 width)
    string(SUBSTRING "${header}" 40 8 height)
    math(EXPR width "0x${width}")
    math(EXPR height "0x${height}")
    if(NOT width EQUAL height OR NOT width MATCHES "^(16|22|24|32|48|64|96|128|256|512)$")
        continue()
    endif()
    if(width IN_LIST DORVENAL_ICON_SIZES)
        message(WARNING "two icons of ${width} px in resources/icons; ${icon} is not installed")
        continue()
    endif()
    list(APPEND DORVENAL_ICON_SIZES ${width})
    install(FILES ${icon}
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${width}x${width}/apps
        RENAME ${DORVENAL_APP_ID}.png)
endforeach()
list(SORT DORVENAL_ICON_SIZES COMPARE NATURAL)
if(EXISTS ${PROJECT_SOURCE_DIR}/resources/icons/dorvenal.svg)
    install(FILES ${PROJECT_SOURCE_DIR}/resources/icons/dorvenal.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps
        RENAME ${DORVENAL_APP_ID}.svg)
endif()
if(NOT DORVENAL_ICON_SIZES)
    message(STATUS "No icon in resources/icons: the menu entry will have none")
endif()

# Documents: the licence summary in Debian's machine-readable form, the
# change log and the manual page, compressed as Debian wants them (gzip -9,
# without a time stamp, so that the package is reproducible).
install(FILES ${DORVENAL_PACKAGING_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
configure_file(${DORVENAL_PACKAGING_DIR}/changelog.in ${DORVENAL_PACKAGING_OUT}/changelog @ONLY)
configure_file(${DORVENAL_PACKAGING_DIR}/dorvenal.1.in ${DORVENAL_PACKAGING_OUT}/dorvenal.1 @ONLY)
find_program(DORVENAL_GZIP gzip)
if(DORVENAL_GZIP)
    foreach(doc changelog:${DORVENAL_PACKAGING_OUT}/changelog:${CMAKE_INSTALL_DOCDIR}
                dorvenal.1:${DORVENAL_PACKAGING_OUT}/dorvenal.1:${CMAKE_INSTALL_MANDIR}/man1)
        string(REPLACE ":" ";" doc "${doc}")
        list(GET doc 0 name)
        list(GET doc 1 source)
        list(GET doc 2 destination)
        execute_process(COMMAND ${DORVENAL_GZIP} -9nc
            INPUT_FILE ${source}
            OUTPUT_FILE ${DORVENAL_PACKAGING_OUT}/${name}.gz
            COMMAND_ERROR_IS_FATAL ANY)
        install(FILES ${DORVENAL_PACKAGING_OUT}/${name}.gz DESTINATION ${destination})
    endforeach()
endif()
