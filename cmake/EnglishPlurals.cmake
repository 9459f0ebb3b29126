# The English plural forms of a layer's texts with a count ("%n device(s)"
# reads "1 device", "2 devices"), the way Qt's manual advises: a .ts of the
# source language that lupdate -pluralonly fills with the numerus messages
# alone, compiled and embedded as :/i18n/<name>.qm beside the layer's other
# translations. The layer's texts look it up when no translator has a text.
#
# tarnwick_english_plurals(<target> TS_FILE <file> SOURCES <file>...)
# makes <target>_en_lupdate (part of update_translations) and embeds the .qm
# in <target>.
function(tarnwick_english_plurals target)
  cmake_parse_arguments(ARG "" "TS_FILE" "SOURCES" ${ARGN})
  set(name ${target}_en)
  add_custom_target(${name})
  qt_add_lupdate(${name}
    TS_FILES ${ARG_TS_FILE}
    SOURCES ${ARG_SOURCES}
    INCLUDE_DIRECTORIES ${PROJECT_SOURCE_DIR}/src
    OPTIONS -pluralonly -no-obsolete -locations none)
  qt_add_lrelease(${name} TS_FILES ${ARG_TS_FILE} NO_TARGET_DEPENDENCY NO_GLOBAL_TARGET QM_FILES_OUTPUT_VARIABLE qm)
  add_dependencies(${target} ${name}_lrelease)
  qt_add_resources(${target} ${name} PREFIX /i18n BASE ${CMAKE_CURRENT_BINARY_DIR} FILES ${qm})
endfunction()
