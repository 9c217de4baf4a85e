# The licence texts of what the Windows folder bundles beside our programs,
# and the check that every DLL there has them. Each entry is
#   <folder>|<DLL names, * for any run of characters>|<licence files>
# (lists joined by ","): the files are copied into licences\<folder>\ of the
# install when a DLL of the entry is in it. The files are those of the Debian
# packages the Windows toolchain is built from (tools/windows/toolchain.sh
# builds qtbase and GMP from their Debian sources; the compiler's run-time is
# Debian's mingw-w64 one), with the full licence texts their copyright files
# refer to. A DLL no entry names, or an entry whose file is missing, stops the
# install (see dorvenal_check_licences), so the folder, the zip and the
# installer never ship a library without its licence.
#
# Used in two ways:
#   include() from windows-deploy.cmake: dorvenal_copy_licences(<prefix>)
#     then dorvenal_check_licences(<prefix>);
#   cmake -DFOLDER=<install folder> -P windows-licences.cmake: the check only
#     (the test packaging_licences), status 1 with the DLLs lacking a text.
cmake_minimum_required(VERSION 3.25)

set(common_licenses /usr/share/common-licenses)
set(DORVENAL_BUNDLED_LICENCES
    "Qt|Qt6*.dll,qwindows.dll,qwindowsvistastyle.dll,qoffscreen.dll|/usr/share/doc/libqt6core6/copyright,${common_licenses}/LGPL-3,${common_licenses}/GPL-2,${common_licenses}/GPL-3"
    "GMP|libgmp-*.dll,libgmpxx-*.dll|/usr/share/doc/libgmp10/copyright,${common_licenses}/LGPL-3,${common_licenses}/GPL-2,${common_licenses}/GPL-3"
    "GMP-ECM|libecm*.dll|/usr/share/doc/libecm-dev/copyright,${common_licenses}/LGPL-3,${common_licenses}/GPL-3"
    "GCC run-time|libstdc++-*.dll,libgcc_s_*.dll|/usr/share/doc/gcc-mingw-w64-base/copyright,${common_licenses}/GPL-3"
    "winpthreads|libwinpthread-*.dll|/usr/share/doc/mingw-w64-common/copyright")

# The entry (its folder) that names the DLL `name`, or "".
function(dorvenal_licence_of name out)
    string(TOLOWER "${name}" name)
    set(found "")
    foreach(entry IN LISTS DORVENAL_BUNDLED_LICENCES)
        string(REPLACE "|" ";" entry "${entry}")
        list(GET entry 0 folder)
        list(GET entry 1 patterns)
        string(REPLACE "," ";" patterns "${patterns}")
        foreach(pattern IN LISTS patterns)
            string(TOLOWER "${pattern}" pattern)
            string(REGEX REPLACE "([.+])" "\\\\\\1" regex "${pattern}")
            string(REPLACE "*" ".*" regex "${regex}")
            if(name MATCHES "^${regex}$")
                set(found "${folder}")
                break()
            endif()
        endforeach()
        if(found)
            break()
        endif()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# The licence files of the entry `folder`, as paths on this machine.
function(dorvenal_licence_files folder out)
    set(files)
    foreach(entry IN LISTS DORVENAL_BUNDLED_LICENCES)
        string(REPLACE "|" ";" entry "${entry}")
        list(GET entry 0 name)
        if(name STREQUAL folder)
            list(GET entry 2 files)
            string(REPLACE "," ";" files "${files}")
        endif()
    endforeach()
    set(${out} ${files} PARENT_SCOPE)
endfunction()

function(dorvenal_copy_licences prefix)
    file(GLOB_RECURSE dlls RELATIVE ${prefix} ${prefix}/*.dll)
    set(folders)
    foreach(dll IN LISTS dlls)
        get_filename_component(name ${dll} NAME)
        dorvenal_licence_of(${name} folder)
        if(folder)
            list(APPEND folders "${folder}")
        endif()
    endforeach()
    list(REMOVE_DUPLICATES folders)
    foreach(folder IN LISTS folders)
        dorvenal_licence_files("${folder}" files)
        foreach(file IN LISTS files)
            if(EXISTS ${file})
                file(INSTALL ${file} DESTINATION "${prefix}/licences/${folder}")
            endif()
        endforeach()
    endforeach()
endfunction()

# Every DLL under prefix with its entry and all the entry's files in
# prefix/licences/<folder>/, none empty; otherwise a message naming each
# DLL without its texts, and `result` set to the message.
function(dorvenal_check_licences prefix result)
    file(GLOB_RECURSE dlls RELATIVE ${prefix} ${prefix}/*.dll)
    set(missing)
    foreach(dll IN LISTS dlls)
        get_filename_component(name ${dll} NAME)
        dorvenal_licence_of(${name} folder)
        if(NOT folder)
            list(APPEND missing "${dll} (no entry in packaging/windows-licences.cmake)")
            continue()
        endif()
        dorvenal_licence_files("${folder}" files)
        foreach(file IN LISTS files)
            get_filename_component(file_name ${file} NAME)
            set(copy "${prefix}/licences/${folder}/${file_name}")
            set(size 0)
            if(EXISTS "${copy}")
                file(SIZE "${copy}" size)
            endif()
            if(size EQUAL 0)
                list(APPEND missing "${dll} (licences/${folder}/${file_name} missing: ${file} on this machine)")
            endif()
        endforeach()
    endforeach()
    list(REMOVE_DUPLICATES missing)
    list(JOIN missing "\n  " missing)
    set(${result} "${missing}" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
    if(NOT FOLDER)
        message(FATAL_ERROR "usage: cmake -DFOLDER=<install folder> -P windows-licences.cmake")
    endif()
    dorvenal_check_licences("${FOLDER}" missing)
    if(missing)
        message(FATAL_ERROR "DLLs without their licence texts:\n  ${missing}")
    endif()
    file(GLOB_RECURSE dlls ${FOLDER}/*.dll)
    list(LENGTH dlls count)
    message(STATUS "${count} DLLs, each with its licence texts in licences/")
endif()
