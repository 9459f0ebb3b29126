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
set(TARNWICK_MINGW_RUNTIME_DIRS
  /usr/lib/gcc/x86_64-w64-mingw32/12-posix
  /usr/x86_64-w64-mingw32/lib)
set(dll_dirs ${TARNWICK_MINGW_RUNTIME_DIRS})
if(TARNWICK_WINDOWS_QT)
  list(PREPEND dll_dirs "${TARNWICK_WINDOWS_QT}/bin")
endif()
list(JOIN dll_dirs " " TARNWICK_WINE_DLL_DIRS)
configure_file(${PROJECT_SOURCE_DIR}/cmake/wine-run.sh.in ${PROJECT_BINARY_DIR}/wine-run.sh
  FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE
  @ONLY)
set(CMAKE_CROSSCOMPILING_EMULATOR ${PROJECT_BINARY_DIR}/wine-run.sh)
