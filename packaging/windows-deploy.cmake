# Install-time script: copies beside each program the DLLs it imports, and
# theirs in turn, as `objdump -p` lists them ("DLL Name:"), found in the
# folders of DORVENAL_DLL_DIRS (Qt, GMP, the compiler's run-time). A name
# found in none of them is one of Windows' own (KERNEL32.dll and so on) and
# is left out; the script says which. Plugins are copied to their folder
# (platforms\, styles\) beside the program, where Qt looks for them, with
# their DLLs. Run by install(CODE) from packaging/windows.cmake with:
#   DORVENAL_OBJDUMP      the mingw-w64 objdump
#   DORVENAL_DLL_DIRS     folders to look for DLLs in, in order
#   DORVENAL_DEPLOY       "<folder>|<program or plugin>|…" entries; the
#                         folder relative to the install prefix
#   DORVENAL_PLUGINS      "<subfolder>=<plugin dll>" entries
#   DORVENAL_STRIP        the mingw-w64 strip: every DLL copied is stripped
#                         of its symbols (the run-time's libstdc++-6.dll
#                         goes from 24 MB to 2 MB)
# Then the licence texts of every DLL copied go into licences\ (see
# windows-licences.cmake); a DLL without them stops the install.
cmake_minimum_required(VERSION 3.25)

# dorvenal_dll_imports(FILE OUT): the DLL names FILE imports.
function(dorvenal_dll_imports file out)
    execute_process(COMMAND ${DORVENAL_OBJDUMP} -p ${file}
        OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
    string(REGEX MATCHALL "DLL Name: [^\n]+" lines "${dump}")
    list(TRANSFORM lines REPLACE "DLL Name: " "")
    list(TRANSFORM lines STRIP)
    set(${out} ${lines} PARENT_SCOPE)
endfunction()

# dorvenal_find_dll(NAME OUT): the DLL's path in DORVENAL_DLL_DIRS, or "".
function(dorvenal_find_dll name out)
    set(found "")
    foreach(dir IN LISTS DORVENAL_DLL_DIRS)
        # Windows looks DLLs up whatever their case.
        file(GLOB candidates ${dir}/*.dll)
        foreach(candidate IN LISTS candidates)
            get_filename_component(candidate_name ${candidate} NAME)
            string(TOLOWER "${candidate_name}" a)
            string(TOLOWER "${name}" b)
            if(a STREQUAL b)
                set(found ${candidate})
                break()
            endif()
        endforeach()
        if(found)
            break()
        endif()
    endforeach()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

# dorvenal_strip(FILE): FILE without its symbols and debugging sections.
function(dorvenal_strip file)
    execute_process(COMMAND ${DORVENAL_STRIP} --strip-unneeded ${file} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# dorvenal_deploy(SOURCE FOLDER): SOURCE copied into FOLDER and stripped. A
# DLL already copied elsewhere in this install is copied from that copy, so
# that both are the same bytes (strip writes a time stamp), and the installer
# can keep one of them on disk (windows-links.nsh).
function(dorvenal_deploy source folder)
    get_filename_component(name ${source} NAME)
    string(TOLOWER "${name}" key)
    string(MAKE_C_IDENTIFIER "${key}" key)
    get_property(first GLOBAL PROPERTY dorvenal_deployed_${key})
    if(first)
        file(MAKE_DIRECTORY ${folder})
        file(COPY_FILE ${first} ${folder}/${name})
        message(STATUS "Installing: ${folder}/${name} (the same as ${first})")
        return()
    endif()
    file(INSTALL ${source} DESTINATION ${folder})
    dorvenal_strip(${folder}/${name})
    set_property(GLOBAL PROPERTY dorvenal_deployed_${key} ${folder}/${name})
endfunction()

set(system_dlls)
foreach(entry IN LISTS DORVENAL_DEPLOY)
    string(REPLACE "|" ";" entry "${entry}")
    list(POP_FRONT entry folder)
    set(dest ${CMAKE_INSTALL_PREFIX}/${folder})
    # The files whose imports are still to be read, and the DLLs done.
    set(todo)
    foreach(program IN LISTS entry)
        list(APPEND todo ${dest}/${program})
    endforeach()
    foreach(plugin IN LISTS DORVENAL_PLUGINS)
        string(REPLACE "=" ";" plugin "${plugin}")
        list(GET plugin 0 subfolder)
        list(GET plugin 1 dll)
        dorvenal_deploy(${dll} ${dest}/${subfolder})
        get_filename_component(dll_name ${dll} NAME)
        list(APPEND todo ${dest}/${subfolder}/${dll_name})
    endforeach()
    set(done)
    while(todo)
        list(POP_FRONT todo file)
        dorvenal_dll_imports(${file} imports)
        foreach(import IN LISTS imports)
            string(TOLOWER "${import}" key)
            if(key IN_LIST done)
                continue()
            endif()
            list(APPEND done ${key})
            dorvenal_find_dll(${import} path)
            if(NOT path)
                list(APPEND system_dlls ${import})
                continue()
            endif()
            dorvenal_deploy(${path} ${dest})
            get_filename_component(dll_name ${path} NAME)
            list(APPEND todo ${dest}/${dll_name})
        endforeach()
    endwhile()
endforeach()
list(REMOVE_DUPLICATES system_dlls)
list(SORT system_dlls CASE INSENSITIVE)
list(JOIN system_dlls " " system_dlls)
message(STATUS "DLLs of Windows itself, not copied: ${system_dlls}")

include(${CMAKE_CURRENT_LIST_DIR}/windows-licences.cmake)
dorvenal_copy_licences(${CMAKE_INSTALL_PREFIX})
dorvenal_check_licences(${CMAKE_INSTALL_PREFIX} missing)
if(missing)
    message(FATAL_ERROR "DLLs without their licence texts:\n  ${missing}")
endif()
