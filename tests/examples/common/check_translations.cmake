# Runs lupdate over the examples' sources into a copy of their translation
# file and fails when a frame::count() text has no plural forms there yet (or
# a form is left empty), so that no count is shown with the wrong ending.
#
# lupdate is given the folder and reads every source in it, so that a file
# missing from the build's list of translated sources cannot hide a text.
#
# cmake -DLUPDATE=… -DTS=… -DSOURCE_DIR=<examples> -DWORK_DIR=… "-DOPTIONS=…" -P check_translations.cmake
file(MAKE_DIRECTORY ${WORK_DIR})
set(copy ${WORK_DIR}/examples_ru.ts)
file(READ ${TS} original)
file(WRITE ${copy} "${original}")
execute_process(
    COMMAND ${LUPDATE} ${OPTIONS} -no-obsolete -extensions cpp,h ${SOURCE_DIR} -ts ${copy}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE output
    ERROR_VARIABLE output)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "lupdate failed:\n${output}")
endif()
file(READ ${copy} text)
string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"unfinished\"" missing "${text}")
string(REGEX MATCHALL "<numerusform></numerusform>" empty "${text}")
if(missing OR empty)
    string(REGEX REPLACE "<translation type=\"unfinished\"" "" missing "${missing}")
    message(FATAL_ERROR "Texts without their plural forms in ${TS} "
        "(build the target update_translations and fill them in):\n${missing}")
endif()
message(STATUS "${output}")
