# Reads the generated manual pages as a person would (groff's plain text)
# and fails where they read badly:
#   - tarnwick-cli(1) names every command, apply too, has a section of
#     each command's own --help, shows its examples a command a line, and
#     its EXIT STATUS lists the statuses the program's --help names, no
#     more and no fewer;
#   - tarnwick(1) and tarnwick-sim(1) have an OPTIONS section in which no
#     option runs into its text on the same line.
#   cmake -DGROFF=... -DGZIP=... -DMAN=<folder of the .1.gz> -DCLI=<tarnwick-cli> -P CheckManPages.cmake
if(NOT GROFF)
  message(STATUS "skipped: no groff to read the pages with")
  return()
endif()

function(read_page program out)
  execute_process(COMMAND ${GZIP} -dc ${MAN}/${program}.1.gz
                  COMMAND ${GROFF} -man -Tascii -P-cbou -rLL=200n
                  OUTPUT_VARIABLE text RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR text STREQUAL "")
    message(FATAL_ERROR "${program}.1.gz cannot be read (${status})")
  endif()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The body of a section: from its heading to the next heading.
function(section text name out)
  if(NOT text MATCHES "\n${name}\n(.*)")
    message(FATAL_ERROR "no ${name} section")
  endif()
  set(body "\n${CMAKE_MATCH_1}")
  string(REGEX REPLACE "\n[A-Z][A-Z ]+\n.*" "\n" body "${body}")
  set(${out} "${body}" PARENT_SCOPE)
endfunction()

set(failures)

set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(COMMAND ${CLI} --help OUTPUT_VARIABLE help RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "tarnwick-cli --help exited ${status}")
endif()

# Every command of --help's list, apply among them, in the page's list.
read_page(tarnwick-cli cli)
section("${cli}" DESCRIPTION description)
if(NOT help MATCHES "\nCommands:\n([^\n]+(\n[^\n]+)*)")
  message(FATAL_ERROR "tarnwick-cli --help lists no commands")
endif()
string(REGEX MATCHALL "\n  [a-z]+ " commands "\n${CMAKE_MATCH_1}")
string(REGEX REPLACE "[^a-z;]" "" commands "${commands}")
list(FIND commands apply at)
if(at LESS 0)
  list(APPEND failures "tarnwick-cli --help does not list apply: ${commands}")
endif()
foreach(command IN LISTS commands)
  if(NOT description MATCHES "\n +${command}( +|\n +)[a-z]")
    list(APPEND failures "tarnwick-cli(1) does not list the command ${command}")
  endif()
  string(TOUPPER "${command}" title)
  if(NOT cli MATCHES "\nCOMMAND ${title}\n +Usage: tarnwick-cli ${command} ")
    list(APPEND failures "tarnwick-cli(1) has no section COMMAND ${title} with tarnwick-cli ${command} --help")
  endif()
endforeach()
if(NOT help MATCHES "\nExamples:\n((  [^\n]*\n)+)")
  message(FATAL_ERROR "tarnwick-cli --help has no examples")
endif()
string(REGEX MATCHALL "  [^\n]+" wanted "${CMAKE_MATCH_1}")
section("${cli}" EXAMPLES examples)
string(REGEX MATCHALL "[^\n]+" shown "${examples}")
list(TRANSFORM wanted STRIP)
list(TRANSFORM shown STRIP)
if(NOT shown STREQUAL wanted)
  list(APPEND failures "tarnwick-cli(1) EXAMPLES are not the examples a line each: [${shown}]")
endif()

# "Exit status: 0 success, 1 socket failure, ..." in --help.
if(NOT help MATCHES "\nExit status: ([^\n]+(\n[^\n]+)*)")
  message(FATAL_ERROR "tarnwick-cli --help names no exit status")
endif()
string(REPLACE "\n" " " said "${CMAKE_MATCH_1}")
string(REGEX MATCHALL "(^|, )[0-9]+ " said "${said}")
string(REGEX REPLACE "[^0-9;]" "" said "${said}")
section("${cli}" "EXIT STATUS" statuses)
string(REGEX MATCHALL "\n +[0-9]+ " listed "${statuses}")
string(REGEX REPLACE "[^0-9;]" "" listed "${listed}")
if(NOT said STREQUAL listed)
  list(APPEND failures "tarnwick-cli(1) EXIT STATUS lists ${listed}; --help says ${said}")
endif()

foreach(program tarnwick tarnwick-sim)
  read_page(${program} page)
  section("${page}" OPTIONS options)
  # A tag (an option, its value) and then, after blanks, the option's text.
  string(REGEX MATCHALL "\n +-[-a-zA-Z, ]*[a-z>] +[a-z][a-z]+ [^\n]*" joined "${options}")
  if(joined)
    list(APPEND failures "${program}(1) runs options into their text:${joined}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" shown)
  message(FATAL_ERROR "${shown}")
endif()
message(STATUS "the manual pages read well")
