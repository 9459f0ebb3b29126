# cmake -P script: one manual page from a program's --help with help2man.
#   HELP2MAN GZIP PROGRAM VERSION NAME INCLUDE OUTPUT [COMMANDS_FROM_HELP]
# The hand-written INCLUDE goes in as is. With COMMANDS_FROM_HELP, for each
# command the program's --help lists under "Commands:" (tarnwick-cli's list
# of commands) the output of `PROGRAM COMMAND --help` is added as a section
# of its own.
get_filename_component(dir ${OUTPUT} DIRECTORY)
get_filename_component(base ${OUTPUT} NAME_WE)
file(MAKE_DIRECTORY ${dir})
set(include_file ${dir}/${base}.h2m)
file(READ ${INCLUDE} text)

# Text for a .nf block of roff: backslashes are written \e, and a line may
# not begin with a dot or an apostrophe.
function(roff_literal name)
  set(value "${${name}}")
  string(REPLACE "\\" "\\e" value "${value}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" value "${value}")
  set(${name} "${value}" PARENT_SCOPE)
endfunction()

# No display is needed for --help.
set(ENV{QT_QPA_PLATFORM} offscreen)

# The commands as --help lists them in English: two blanks, then the name.
set(commands)
if(COMMANDS_FROM_HELP)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C LANGUAGE= ${PROGRAM} --help
    OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT help MATCHES "\nCommands:\n([^\n]+(\n[^\n]+)*)")
    message(FATAL_ERROR "${PROGRAM} --help lists no commands (${status})")
  endif()
  string(REGEX MATCHALL "\n  [a-z]+ " commands "\n${CMAKE_MATCH_1}")
  string(REGEX REPLACE "[^a-z;]" "" commands "${commands}")
endif()
foreach(command IN LISTS commands)
  execute_process(COMMAND ${PROGRAM} ${command} --help
    OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${command} --help exited ${status}")
  endif()
  roff_literal(help)
  string(TOUPPER "${command}" title)
  string(APPEND text "\n[COMMAND ${title}]\n.nf\n${help}.fi\n")
endforeach()

# The examples of the program's own --help (the indented lines under
# "Examples:") become the EXAMPLES section, a command a line: help2man would
# fill them into one paragraph.
execute_process(COMMAND ${PROGRAM} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --help exited ${status}")
endif()
if(help MATCHES "(^|\n)Examples:\n((  [^\n]*\n)+)")
  set(examples "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "(^|\n)  " "\\1" examples "${examples}")
  roff_literal(examples)
  string(APPEND text "\n[=EXAMPLES]\n.nf\n${examples}.fi\n")
endif()
file(WRITE ${include_file} "${text}")

# The program runs by its bare name from PATH, so its usage line names it
# the way a user types it; the version is the project's (tarnwick-sim has
# no --version).
get_filename_component(program_dir ${PROGRAM} DIRECTORY)
get_filename_component(program_name ${PROGRAM} NAME)
set(ENV{PATH} "${program_dir}:$ENV{PATH}")
set(page ${dir}/${base}.1)
execute_process(COMMAND ${HELP2MAN} --no-info --section=1 --name=${NAME}
    --version-string=${VERSION} --include=${include_file} --output=${page} ${program_name}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${page})
  message(FATAL_ERROR "help2man failed for ${PROGRAM} (${status})")
endif()
# An option's text starts on the line under it: a short option such as
# --info would otherwise run into its text ("--info after a scan ...").
file(READ ${page} roff)
string(REGEX REPLACE "\n\\.TP\n(\\\\fB\\\\-[^\n]*)\n" "\n.TP\n\\1\n.br\n" roff "${roff}")
file(WRITE ${page} "${roff}")
# Debian wants the pages compressed; -n keeps the build reproducible.
execute_process(COMMAND ${GZIP} -9nf ${page} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed for ${page}")
endif()
