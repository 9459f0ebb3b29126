# Windows: the programs' resources (icon, version information, manifest),
# tarnwick.exe as a window program, and the program folder that
# `cmake --install <build> --prefix <build>/Tarnwick` lays out.
# scripts/windows-package.sh makes the installer and the zip from that
# folder (./tarnwick.sh windows).
if(NOT TARNWICK_QT)
  return()
endif()

enable_language(RC)

# One resource script per program, from res/windows/tarnwick.rc.in.
set(description_tarnwick "Tarnwick: finds access-control panels on the LAN and sets their addressing")
set(description_tarnwick-cli "Tarnwick command line: scan, set and listen without a window")
set(description_tarnwick-sim "Tarnwick device simulator: virtual panels for tests and demonstrations")
foreach(program tarnwick tarnwick-cli tarnwick-sim)
  set(TARNWICK_RC_PROGRAM ${program})
  set(TARNWICK_RC_DESCRIPTION "${description_${program}}")
  set(rc ${PROJECT_BINARY_DIR}/res/windows/${program}.rc)
  configure_file(${PROJECT_SOURCE_DIR}/res/windows/tarnwick.rc.in ${rc} @ONLY)
  target_sources(${program} PRIVATE ${rc})
  # windres reads these while compiling the script; CMake does not see that.
  set_source_files_properties(${rc} TARGET_DIRECTORY ${program} PROPERTIES
    OBJECT_DEPENDS "${PROJECT_SOURCE_DIR}/res/tarnwick.ico;${PROJECT_SOURCE_DIR}/res/windows/tarnwick.manifest")
endforeach()

# No console window for the desktop program. Qt6::Core links Qt's entry
# point (WinMain, which calls main with the arguments) into every
# WIN32_EXECUTABLE. tarnwick-cli and tarnwick-sim stay console programs.
set_target_properties(tarnwick PROPERTIES WIN32_EXECUTABLE ON)

# The program folder: flat, as Windows finds DLLs beside the program.
set(TARNWICK_WINDOWS_BINDIR .)
install(TARGETS tarnwick tarnwick-cli tarnwick-sim RUNTIME DESTINATION ${TARNWICK_WINDOWS_BINDIR})

# Qt's DLLs the three programs link, and the plugins the window needs:
# the Windows platform and the style that looks like the system's. The
# window's icon is PNG from the program's resources, so no image plugin.
install(FILES
  $<TARGET_FILE:Qt6::Core> $<TARGET_FILE:Qt6::Gui> $<TARGET_FILE:Qt6::Widgets> $<TARGET_FILE:Qt6::Network>
  $<TARGET_FILE:Qt6::Sql>
  DESTINATION ${TARNWICK_WINDOWS_BINDIR})
install(FILES $<TARGET_FILE:Qt6::QWindowsIntegrationPlugin> DESTINATION platforms)
install(FILES $<TARGET_FILE:Qt6::QWindowsVistaStylePlugin> DESTINATION styles)
# The site file's database: Qt's SQLite driver, a plugin Qt loads when the
# first site file is opened, and the SQLite DLL it links, which the Qt for
# Windows keeps beside its own DLLs.
install(FILES $<TARGET_FILE:Qt6::QSQLiteDriverPlugin> DESTINATION sqldrivers)
install(FILES $<TARGET_FILE_DIR:Qt6::Core>/libsqlite3-0.dll DESTINATION ${TARNWICK_WINDOWS_BINDIR})

# The MinGW runtime the compiler links dynamically.
set(TARNWICK_MINGW_RUNTIME
  /usr/lib/gcc/x86_64-w64-mingw32/12-posix/libstdc++-6.dll
  /usr/lib/gcc/x86_64-w64-mingw32/12-posix/libgcc_s_seh-1.dll
  /usr/x86_64-w64-mingw32/lib/libwinpthread-1.dll
  CACHE STRING "The MinGW runtime DLLs the Windows programs need")
foreach(dll ${TARNWICK_MINGW_RUNTIME})
  if(NOT EXISTS ${dll})
    message(FATAL_ERROR "${dll} is missing: install g++-mingw-w64-x86-64-posix or set TARNWICK_MINGW_RUNTIME")
  endif()
endforeach()
install(FILES ${TARNWICK_MINGW_RUNTIME} DESTINATION ${TARNWICK_WINDOWS_BINDIR})

# `cmake --install --strip` strips the programs; Debian's MinGW runtime DLLs
# keep debug sections (libstdc++-6.dll is 23 MB with them, 4 MB without)
# that only make the download bigger, so their copies lose those. Qt's DLLs
# have little to lose and stay as they are.
set(mingw_runtime_names)
foreach(dll ${TARNWICK_MINGW_RUNTIME})
  get_filename_component(name ${dll} NAME)
  list(APPEND mingw_runtime_names ${name})
endforeach()
install(CODE "set(tarnwick_strip \"${CMAKE_STRIP}\")\nset(tarnwick_runtime \"${mingw_runtime_names}\")")
install(CODE [[
  if(CMAKE_INSTALL_DO_STRIP)
    foreach(dll ${tarnwick_runtime})
      execute_process(COMMAND ${tarnwick_strip} --strip-debug "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${dll}"
        COMMAND_ERROR_IS_FATAL ANY)
    endforeach()
  endif()
]])

# qt.conf makes the program folder Qt's prefix, whatever Qt guesses from
# where Qt6Core.dll is: plugins beside the programs, Qt's translations in
# translations/, where QLibraryInfo::TranslationsPath points.
file(WRITE ${PROJECT_BINARY_DIR}/dist/windows/qt.conf "[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\n")
install(FILES ${PROJECT_BINARY_DIR}/dist/windows/qt.conf DESTINATION ${TARNWICK_WINDOWS_BINDIR})

# Qt's standard texts (buttons of the message boxes) for each language the
# programs speak, from Debian's qt6-translations-l10n.
set(TARNWICK_QT_TRANSLATIONS_DIR /usr/share/qt6/translations
  CACHE PATH "Qt's translations (qtbase_<lang>.qm), from qt6-translations-l10n")
file(GLOB program_translations RELATIVE ${PROJECT_SOURCE_DIR}/res/translations
  ${PROJECT_SOURCE_DIR}/res/translations/tarnwick_*.ts)
foreach(ts ${program_translations})
  string(REGEX REPLACE "^tarnwick_(.*)\\.ts$" "\\1" lang ${ts})
  set(qm ${TARNWICK_QT_TRANSLATIONS_DIR}/qtbase_${lang}.qm)
  if(EXISTS ${qm})
    install(FILES ${qm} DESTINATION translations)
  else()
    message(WARNING "${qm} is missing (install qt6-translations-l10n): "
      "the Windows program folder will show Qt's buttons in English for ${lang}")
  endif()
endforeach()

# Texts for Windows: CRLF line ends, so every editor shows their lines.
function(tarnwick_windows_text source destination name)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  set(copy ${PROJECT_BINARY_DIR}/dist/windows/text/${destination}/${name})
  # Written only when it changed, so a new configure reinstalls nothing.
  set(old "")
  if(EXISTS ${copy})
    file(READ ${copy} old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE ${copy} "${text}")
  endif()
  install(FILES ${copy} DESTINATION ${destination})
endfunction()

tarnwick_windows_text(${PROJECT_SOURCE_DIR}/LICENSE . LICENSE.txt)
tarnwick_windows_text(${PROJECT_SOURCE_DIR}/README.md . README.md)

# Qt (LGPL v3, which is the GPL v3 with extra permissions: both texts), the
# libraries built into Qt's DLLs, and the MinGW runtime, each with its
# licence as Debian ships it; licenses/README.txt says what is what and
# where Qt's source comes from.
set(TARNWICK_LICENSE_TEXTS
  /usr/share/common-licenses/LGPL-3 Qt LGPL-3.txt
  /usr/share/common-licenses/GPL-3 Qt GPL-3.txt
  /usr/share/doc/libqt6core6/copyright Qt qt6-base-copyright.txt
  /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright MinGW gcc-runtime-copyright.txt
  /usr/share/doc/mingw-w64-x86-64-dev/copyright MinGW mingw-w64-copyright.txt)
while(TARNWICK_LICENSE_TEXTS)
  list(POP_FRONT TARNWICK_LICENSE_TEXTS source folder name)
  if(NOT EXISTS ${source})
    message(FATAL_ERROR "${source} is missing: the Windows program folder must carry it")
  endif()
  tarnwick_windows_text(${source} licenses/${folder} ${name})
endwhile()
configure_file(${PROJECT_SOURCE_DIR}/dist/windows/licenses-README.txt.in
  ${PROJECT_BINARY_DIR}/dist/windows/licenses-README.txt @ONLY)
tarnwick_windows_text(${PROJECT_BINARY_DIR}/dist/windows/licenses-README.txt licenses README.txt)

# What scripts/windows-package.sh needs to know of this build.
file(CONFIGURE OUTPUT ${PROJECT_BINARY_DIR}/windows-package.env CONTENT
  "TARNWICK_VERSION='@PROJECT_VERSION@'\n" @ONLY)
