# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the -posix
# compilers, whose std::thread and std::mutex Qt needs).
#
# Qt for Windows is given as TARNWICK_WINDOWS_QT (a cache variable or an
# environment variable): the unpacked qt6-mingw folder that
# scripts/windows-qt.sh prints. The host's moc, rcc, uic and lrelease stand
# in for Qt's own tools (QT_HOST_PATH).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(TARNWICK_MINGW_TRIPLET x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${TARNWICK_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TARNWICK_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${TARNWICK_MINGW_TRIPLET}-windres)

if(NOT TARNWICK_WINDOWS_QT AND DEFINED ENV{TARNWICK_WINDOWS_QT})
  set(TARNWICK_WINDOWS_QT "$ENV{TARNWICK_WINDOWS_QT}")
endif()
set(TARNWICK_WINDOWS_QT "${TARNWICK_WINDOWS_QT}" CACHE PATH "Qt for Windows (the qt6-mingw folder)")

set(CMAKE_FIND_ROOT_PATH /usr/${TARNWICK_MINGW_TRIPLET})
if(TARNWICK_WINDOWS_QT)
  list(APPEND CMAKE_FIND_ROOT_PATH "${TARNWICK_WINDOWS_QT}")
  list(APPEND CMAKE_PREFIX_PATH "${TARNWICK_WINDOWS_QT}")
  set(QT_HOST_PATH /usr CACHE PATH "")
  set(QT_HOST_PATH_CMAKE_DIR /usr/lib/x86_64-linux-gnu/cmake CACHE PATH "")
endif()
# Programs (moc, wine, makensis) are the host's; libraries, headers and
# CMake packages come only from the roots above.
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
