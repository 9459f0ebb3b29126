# Where the programs and their files go on installation (GNUInstallDirs),
# and the Debian package CPack makes of them: `./tarnwick.sh package`.
include(GNUInstallDirs)
# The documentation folder is named after the package, not project().
if(CMAKE_INSTALL_DOCDIR STREQUAL "${CMAKE_INSTALL_DATAROOTDIR}/doc/${PROJECT_NAME}")
  set(CMAKE_INSTALL_DOCDIR ${CMAKE_INSTALL_DATAROOTDIR}/doc/tarnwick)
endif()

# The AppStream id, in lower case; the desktop file is named after it.
set(TARNWICK_APP_ID io.github.tarnwick.tarnwick)
set(TARNWICK_HOMEPAGE "https://github.com/tarnwick/tarnwick"
  CACHE STRING "Home page named in the package and the AppStream file")
set(TARNWICK_SCREENSHOT_URL "https://raw.githubusercontent.com/tarnwick/tarnwick/main/docs"
  CACHE STRING "Folder URL of the screenshots named in the AppStream file")
set(TARNWICK_DIST ${PROJECT_SOURCE_DIR}/dist)

install(TARGETS tarnwick tarnwick-cli tarnwick-sim RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

# The icon at every size res/ carries, in the hicolor theme.
foreach(size 16 24 32 48 64 128 256)
  install(FILES ${PROJECT_SOURCE_DIR}/res/tarnwick-${size}.png
    DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
    RENAME tarnwick.png)
endforeach()

install(FILES ${TARNWICK_DIST}/${TARNWICK_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
configure_file(${TARNWICK_DIST}/${TARNWICK_APP_ID}.metainfo.xml.in
  ${PROJECT_BINARY_DIR}/dist/${TARNWICK_APP_ID}.metainfo.xml @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/dist/${TARNWICK_APP_ID}.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

install(FILES ${TARNWICK_DIST}/completion/tarnwick-cli.bash
  DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions RENAME tarnwick-cli)
# zsh reads Debian's packaged completions from vendor-completions.
install(FILES ${TARNWICK_DIST}/completion/_tarnwick-cli
  DESTINATION ${CMAKE_INSTALL_DATADIR}/zsh/vendor-completions)

install(FILES LICENSE README.md docs/cli.md docs/setnetwork.md docs/desktop.md
  docs/screenshot-main.png docs/screenshot-setnetwork.png
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${TARNWICK_DIST}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
# A package without a Debian revision is a native one: its changelog is
# changelog.gz, compressed as dh_compress does (no name, no time stamp).
find_program(GZIP gzip REQUIRED)
add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/dist/changelog.gz
  COMMAND ${GZIP} -9nc ${TARNWICK_DIST}/changelog > ${PROJECT_BINARY_DIR}/dist/changelog.gz
  DEPENDS ${TARNWICK_DIST}/changelog
  COMMENT "changelog.gz")
add_custom_target(tarnwick_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/dist/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/dist/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

# Manual pages, made at build time by help2man from each program's --help
# and --version, with a hand-written part from dist/man/PROGRAM.h2m.
option(TARNWICK_MANPAGES "Generate and install the manual pages (needs help2man)" ON)
if(TARNWICK_MANPAGES)
  find_program(HELP2MAN help2man)
  if(NOT HELP2MAN OR NOT GZIP)
    message(FATAL_ERROR "The manual pages need help2man and gzip; install them or set -DTARNWICK_MANPAGES=OFF")
  endif()
  set(man_tarnwick "find and configure access-control panels on the LAN")
  set(man_tarnwick-cli "find and configure access-control panels from the command line")
  set(man_tarnwick-sim "simulate access-control panels for tests and demonstrations")
  # A section for each command of tarnwick-cli, from its --help.
  set(commands_tarnwick-cli ON)
  set(pages)
  foreach(program tarnwick tarnwick-cli tarnwick-sim)
    set(page ${PROJECT_BINARY_DIR}/man/${program}.1.gz)
    add_custom_command(OUTPUT ${page}
      COMMAND ${CMAKE_COMMAND}
        -DHELP2MAN=${HELP2MAN} -DGZIP=${GZIP}
        -DPROGRAM=$<TARGET_FILE:${program}> -DVERSION=${PROJECT_VERSION}
        "-DNAME=${man_${program}}"
        -DINCLUDE=${TARNWICK_DIST}/man/${program}.h2m
        "-DCOMMANDS_FROM_HELP=${commands_${program}}"
        -DOUTPUT=${page}
        -P ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
      DEPENDS ${program} ${TARNWICK_DIST}/man/${program}.h2m ${PROJECT_SOURCE_DIR}/cmake/ManPage.cmake
      COMMENT "Manual page ${program}.1"
      VERBATIM)
    list(APPEND pages ${page})
  endforeach()
  add_custom_target(tarnwick_manpages ALL DEPENDS ${pages})
  install(FILES ${pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endif()

# The Debian package. Only what the rules above install goes in: the test
# suites and benchmarks have no install rules.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME tarnwick)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Tarnwick")
set(CPACK_PACKAGE_CONTACT "Tarnwick maintainers <tarnwick@users.noreply.github.com>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "finds access-control panels on a LAN and sets their addressing")
set(CPACK_PACKAGE_DESCRIPTION "Tarnwick broadcasts a scan request on the local network, lists every
access-control panel that answers (MAC address, IP address, DHCP or
static, model, server address) and changes one panel's addressing with a
password-protected change request. It comes as a desktop program
(tarnwick), a command-line tool for scripts and SSH (tarnwick-cli, with
table, JSON and CSV output) and a device simulator for tests and
demonstrations (tarnwick-sim).
.
The panels' protocol has no encryption: the device password crosses the
network segment in clear text. Use it on a trusted segment only.")
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_SOURCE_DIR}/build/package)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${TARNWICK_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt loads its SQLite driver (the site file's) as a plugin when the first
# site file is opened, so no library of the programs names it and
# dpkg-shlibdeps cannot find it: it is named here, beside what it finds.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6sql6-sqlite")
# What the window needs to look right and to open a device's page: a
# browser starter, Qt's own texts in the languages shipped (the buttons of
# its boxes), and a font with Hangul for the Korean translation.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils, qt6-translations-l10n, fonts-nanum | fonts-noto-cjk")
set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS OFF)
# The licence, Apache-2.0, is in /usr/share/doc/tarnwick/copyright and LICENSE.
include(CPack)
