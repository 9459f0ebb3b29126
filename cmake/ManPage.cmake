# cmake -P script: one manual page from a program's --help with help2man.
#   HELP2MAN GZIP PROGRAM VERSION NAME INCLUDE OUTPUT [SUBCOMMANDS]
# The hand-written INCLUDE goes in as is; for each of SUBCOMMANDS the
# output of `PROGRAM COMMAND --help` is added as a section of its own.
get_filename_component(dir ${OUTPUT} DIRECTORY)
get_filename_component(base ${OUTPUT} NAME_WE)
file(MAKE_DIRECTORY ${dir})
set(include_file ${dir}/${base}.h2m)
file(READ ${INCLUDE} text)
foreach(command IN LISTS SUBCOMMANDS)
  execute_process(COMMAND ${PROGRAM} ${command} --help
    OUTPUT_VARIABLE help RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${command} --help exited ${status}")
  endif()
  # roff: backslashes are written \e, and a line may not begin with a dot
  # or an apostrophe.
  string(REPLACE "\\" "\\e" help "${help}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" help "${help}")
  string(TOUPPER "${command}" title)
  string(APPEND text "\n[COMMAND ${title}]\n.nf\n${help}.fi\n")
endforeach()
file(WRITE ${include_file} "${text}")

# The program runs by its bare name from PATH, so its usage line names it
# the way a user types it; the version is the project's (tarnwick-sim has
# no --version). No display is needed for --help.
get_filename_component(program_dir ${PROGRAM} DIRECTORY)
get_filename_component(program_name ${PROGRAM} NAME)
set(ENV{PATH} "${program_dir}:$ENV{PATH}")
set(ENV{QT_QPA_PLATFORM} offscreen)
set(page ${dir}/${base}.1)
execute_process(COMMAND ${HELP2MAN} --no-info --section=1 --name=${NAME}
    --version-string=${VERSION} --include=${include_file} --output=${page} ${program_name}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT EXISTS ${page})
  message(FATAL_ERROR "help2man failed for ${PROGRAM} (${status})")
endif()
# Debian wants the pages compressed; -n keeps the build reproducible.
execute_process(COMMAND ${GZIP} -9nf ${page} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "gzip failed for ${page}")
endif()
