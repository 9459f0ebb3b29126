# Runs lupdate over a program's sources into a copy of its .ts file and
# fails when a text has no finished translation (a new or changed English
# text, or one that went away) or when the committed .ts is not what
# lupdate makes (refresh it with the update_translations target).
# OPTIONS: lupdate's further options (-pluralonly for an English plurals file).
#   cmake -DLUPDATE=... -DGENERATE=... -DPROJECT=... -DTS=... -DWORK=... [-DOPTIONS=...] -P CheckTranslation.cmake
file(MAKE_DIRECTORY "${WORK}")
get_filename_component(name "${TS}" NAME)
set(copy "${WORK}/${name}")
configure_file("${TS}" "${copy}" COPYONLY)
execute_process(COMMAND "${CMAKE_COMMAND}" -DIN_FILE=${PROJECT} -DOUT_FILE=${WORK}/project.json -P "${GENERATE}"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cannot describe the sources for lupdate (${PROJECT})")
endif()
execute_process(COMMAND "${LUPDATE}" -project "${WORK}/project.json" -ts "${copy}" ${OPTIONS} -no-obsolete -locations none
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "lupdate failed:\n${out}")
endif()
file(READ "${copy}" updated)
string(REGEX MATCHALL "<source>[^<]*</source>[ \n]*<translation type=\"(unfinished|vanished|obsolete)\"" open "${updated}")
if(open)
  list(JOIN open "\n" shown)
  message(FATAL_ERROR "${name}: texts without a finished translation:\n${shown}")
endif()
file(READ "${TS}" committed)
if(NOT committed STREQUAL updated)
  message(FATAL_ERROR "${name} is not what lupdate makes of the sources; build the update_translations target")
endif()
message(STATUS "${name}: every text the program uses has its translation")
