# Running what the Windows build makes on this Linux machine: every test
# program starts through build/<preset>/wine-run.sh (CMAKE_CROSSCOMPILING_EMULATOR),
# which gives Wine a prefix of this build folder's own and the folders of
# Qt's DLLs, its plugins and the MinGW runtime.
find_program(TARNWICK_WINE NAMES wine64 PATHS /usr/lib/wine NO_CACHE)
if(NOT TARNWICK_WINE)
  message(STATUS "wine64 not found: the Windows tests cannot run here")
  return()
endif()
set(TARNWICK_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine)
# The Qt this build found (…/qt6-mingw/lib/cmake/Qt6 → …/qt6-mingw).
set(windows_qt "")
if(TARNWICK_QT AND Qt6_DIR)
  get_filename_component(windows_qt "${Qt6_DIR}/../../.." ABSOLUTE)
endif()
set(TARNWICK_MINGW_RUNTIME_DIRS
  /usr/lib/gcc/x86_64-w64-mingw32/12-posix
  /usr/x86_64-w64-mingw32/lib)
set(dll_dirs ${TARNWICK_MINGW_RUNTIME_DIRS})
if(windows_qt)
  list(PREPEND dll_dirs "${windows_qt}/bin")
endif()
list(JOIN dll_dirs " " TARNWICK_WINE_DLL_DIRS)
configure_file(${PROJECT_SOURCE_DIR}/cmake/wine-run.sh.in ${PROJECT_BINARY_DIR}/wine-run.sh
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
  @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run.sh)

# Qt for Windows comes without its translations: the programs and test
# suites of this build take Qt's standard texts from Debian's
# qt6-translations-l10n (the same .qm files the program folder ships).
if(windows_qt)
  foreach(dir src tests)
    file(WRITE ${PROJECT_BINARY_DIR}/${dir}/qt.conf
      "[Paths]\nPrefix = Z:${windows_qt}\nTranslations = Z:/usr/share/qt6/translations\n")
  endforeach()
endif()
