#!/usr/bin/env bash
# Puts Qt 6.4.2 for 64-bit Windows (MinGW-w64) into a cache folder and prints
# the folder that CMake's CMAKE_PREFIX_PATH takes (…/qt6-mingw).
#
#   scripts/windows-qt.sh            unpack ../shared/windows/ (checksum
#                                    checked), or else build it from Debian's
#                                    qt6-base source (about an hour on 2 cores)
#   scripts/windows-qt.sh --from-source   always build it from source
#
# The cache is $TARNWICK_CACHE (default ~/.cache/tarnwick). A Qt already
# there is used as it is while it came from the archive now in
# ../shared/windows/ (its checksum is kept beside it) and has what the
# programs need (Qt Sql and its SQLite driver); else it is made again. The
# source build follows the recipe in ../shared/windows/README.md step by
# step (SQLite from Debian's sqlite3 source first), so both ways give the
# same Qt. Needs g++-mingw-w64-x86-64-posix, qt6-base-dev-tools, cmake,
# ninja-build (./tarnwick.sh windows installs them), and for the source
# build dpkg-dev, tcl and build-essential besides (SQLite's amalgamation).
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
VERSION=6.4.2
SQLITE_VERSION=3.40.1
SQLITE_DEBIAN=3.40.1-2+deb12u2
CACHE=${TARNWICK_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tarnwick}
TARGET=$CACHE/qt6-mingw-$VERSION
SHARED=${TARNWICK_SHARED:-$ROOT/../shared}/windows
ARCHIVE=$SHARED/qt6-mingw-$VERSION.tar.xz

say() { printf '%s\n' "windows-qt: $*" >&2; }

from_source=false
case "${1:-}" in
  --from-source) from_source=true ;;
  "") ;;
  *) say "unknown option: $1 (see the top of $0)"; exit 2 ;;
esac

# Every DLL must be a PE file the MinGW tools can read: a damaged one loads
# under Windows or Wine only to crash while it starts.
damaged_dlls() {  # qt6-mingw folder
  local dll bad=()
  while IFS= read -r -d '' dll; do
    x86_64-w64-mingw32-objdump -p "$dll" >/dev/null 2>&1 || bad+=("${dll#"$1"/}")
  done < <(find "$1/bin" "$1/plugins" -name '*.dll' -print0)
  echo "${bad[*]}"
}

# Where a Qt came from: the checksum line of the shared archive it was
# unpacked from, or "source" for one built here.
STAMP=$TARGET/source
archive_sum() {
  if [ -f "$SHARED/SHA256SUMS" ]; then grep " qt6-mingw-$VERSION.tar.xz\$" "$SHARED/SHA256SUMS" || true; fi
}

# What the programs need of a Qt: its CMake package (a half-unpacked one
# does not get that far, because the folder is only renamed into place when
# complete), Qt Sql and the SQLite driver with its DLL.
complete_qt() {  # qt6-mingw folder
  [ -f "$1/lib/cmake/Qt6/Qt6Config.cmake" ] && [ -f "$1/lib/cmake/Qt6Sql/Qt6SqlConfig.cmake" ] &&
    [ -f "$1/plugins/sqldrivers/qsqlite.dll" ] && [ -f "$1/bin/libsqlite3-0.dll" ]
}

if complete_qt "$TARGET/qt6-mingw" && ! $from_source; then
  sum=$(archive_sum)
  if [ -n "$sum" ] && [ "$(cat "$STAMP" 2>/dev/null)" != "$sum" ]; then
    say "the Qt in $TARGET is not the one of $ARCHIVE: unpacking that one"
  else
    bad=$(damaged_dlls "$TARGET/qt6-mingw")
    if [ -z "$bad" ]; then
      echo "$TARGET/qt6-mingw"
      exit 0
    fi
    say "the Qt in $TARGET has damaged DLLs ($bad): making it again"
  fi
elif [ -d "$TARGET/qt6-mingw" ] && ! $from_source; then
  say "the Qt in $TARGET lacks Qt Sql or its SQLite driver: making it again"
fi
mkdir -p "$CACHE"
work=$(mktemp -d "$CACHE/.qt6-mingw.XXXXXX")
trap 'rm -rf "$work"' EXIT

unpack_shared() {
  [ -f "$ARCHIVE" ] && [ -f "$SHARED/SHA256SUMS" ] || return 1
  if ! (cd "$SHARED" && sha256sum --quiet -c SHA256SUMS) >&2; then
    say "the checksum of $ARCHIVE does not match $SHARED/SHA256SUMS: not using it"
    return 1
  fi
  say "unpacking $ARCHIVE"
  tar -xJf "$ARCHIVE" -C "$work"
  archive_sum >"$work/source"
  local bad
  bad=$(damaged_dlls "$work/qt6-mingw")
  if [ -n "$bad" ]; then
    say "$ARCHIVE matches its checksum but holds damaged DLLs ($bad): not using it"
    rm -rf "$work/qt6-mingw"
    return 1
  fi
}

# SQLite for Qt's driver, from Debian's own sqlite3 source with Debian's
# patches and compile flags (less extension loading), into $1/{bin,lib,include}.
build_sqlite() {  # prefix
  local tool
  for tool in dpkg-source tclsh gcc make; do
    command -v "$tool" >/dev/null ||
      { say "building SQLite needs $tool (apt-get install dpkg-dev tcl build-essential)"; exit 1; }
  done
  local dir=$work/sqlite
  mkdir -p "$dir" "$1/bin" "$1/lib" "$1/include"
  (cd "$dir" && apt-get source --download-only "sqlite3=$SQLITE_DEBIAN" && dpkg-source -x "sqlite3_$SQLITE_DEBIAN.dsc")
  local src=$dir/sqlite3-$SQLITE_VERSION
  # The amalgamation, made with the host's tools.
  mkdir -p "$src/hostbuild"
  (cd "$src/hostbuild" && ../configure --disable-tcl >/dev/null && make sqlite3.c >/dev/null)
  local flags
  # The flags of the "export CFLAGS +=" lines of debian/rules, in order.
  flags=$(sed -n '/^export CFLAGS += /,/[^\\]$/p' "$src/debian/rules" |
    grep -oE -- '-O2|-fno-strict-aliasing|-DSQLITE_[A-Za-z0-9_]+(=[^ \\]+)?' |
    grep -vE 'SQLITE_ENABLE_LOAD_EXTENSION|SQLITE_ENABLE_FTS3_TOKENIZER' | tr '\n' ' ')
  [ -n "$flags" ] || { say "no compile flags found in sqlite3's debian/rules"; exit 1; }
  # shellcheck disable=SC2086 # the flags are words of their own
  (cd "$src/hostbuild" && x86_64-w64-mingw32-gcc-posix $flags "-DSQLITE_API=__declspec(dllexport)" -shared sqlite3.c \
    -o "$1/bin/libsqlite3-0.dll" -Wl,--out-implib,"$1/lib/libsqlite3.dll.a" -static-libgcc)
  cp "$src/hostbuild/sqlite3.h" "$src/src/sqlite3ext.h" "$1/include/"
}

# A deb-src entry for Debian's own archive, as the deb lines name it.
ensure_deb_src() {
  local sources=/etc/apt/sources.list.d/tarnwick-qt6-src.sources
  if ! apt-get source --print-uris qt6-base >/dev/null 2>&1; then
    # Debian's own archive, as the deb lines name it, for the source too.
    local uri
    uri=$(apt-get indextargets --format '$(REPO_URI)' 'Created-By: Packages' | grep -m1 debian || true)
    [ -n "$uri" ] || { say "no Debian archive found in apt's sources to fetch qt6-base's source from"; exit 1; }
    # apt refuses two entries for one archive that name different keys.
    local key=/usr/share/keyrings/debian-archive-keyring.gpg
    {
      printf 'Types: deb-src\nURIs: %s\nSuites: bookworm\nComponents: main\n' "$uri"
      [ ! -f "$key" ] || printf 'Signed-By: %s\n' "$key"
    } >"$sources"
    apt-get update -qq
  fi
}

build_from_source() {
  say "building Qt $VERSION for Windows from Debian's qt6-base source (about an hour on 2 cores)"
  ensure_deb_src
  local sqlite=$work/sqlite-mingw
  build_sqlite "$sqlite"
  (cd "$work" && apt-get source --download-only "qt6-base=$VERSION+dfsg-10")
  tar -xJf "$work/qt6-base_$VERSION+dfsg.orig.tar.xz" -C "$work"
  local src=$work/qtbase-everywhere-src-$VERSION
  # Qt 6.4.2 builds its Windows platform plugin only with OpenGL unless
  # isSoftwareGl() asks for OpenGL as well as dynamicgl.
  sed -i '2296s/^#if QT_CONFIG(dynamicgl)$/#if QT_CONFIG(dynamicgl) \&\& QT_CONFIG(opengl)/' \
    "$src/src/plugins/platforms/windows/qwindowswindow.cpp"
  grep -q 'QT_CONFIG(dynamicgl) && QT_CONFIG(opengl)' "$src/src/plugins/platforms/windows/qwindowswindow.cpp" ||
    { say "the OpenGL guard in qwindowswindow.cpp was not where expected (line 2296)"; exit 1; }
  cmake -S "$src" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DCMAKE_INSTALL_PREFIX="$work/qt6-mingw" -DBUILD_SHARED_LIBS=ON \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DFEATURE_sql=ON -DFEATURE_sql_sqlite=ON -DFEATURE_system_sqlite=ON \
    -DFEATURE_sql_odbc=OFF -DFEATURE_sql_psql=OFF -DFEATURE_sql_mysql=OFF \
    -DFEATURE_sql_ibase=OFF -DFEATURE_sql_oci=OFF -DFEATURE_sql_db2=OFF \
    -DSQLite3_INCLUDE_DIR="$sqlite/include" -DSQLite3_LIBRARY="$sqlite/lib/libsqlite3.dll.a" \
    -DFEATURE_printsupport=OFF -DFEATURE_opengl=OFF \
    -DFEATURE_dbus=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF \
    -DFEATURE_testlib=ON -DINPUT_openssl=no -DFEATURE_tabletevent=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF \
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_doubleconversion=OFF
  cmake --build "$work/build" --parallel "${JOBS:-2}"
  cmake --install "$work/build"
  # The driver's SQLite goes with Qt, as in the shared archive.
  cp "$sqlite/bin/libsqlite3-0.dll" "$work/qt6-mingw/bin/"
  cp "$sqlite/lib/libsqlite3.dll.a" "$work/qt6-mingw/lib/"
  cp "$sqlite/include/sqlite3.h" "$sqlite/include/sqlite3ext.h" "$work/qt6-mingw/include/"
  echo source >"$work/source"
}

if $from_source || ! unpack_shared; then
  $from_source || say "no usable $ARCHIVE"
  build_from_source
fi
complete_qt "$work/qt6-mingw" || { say "no Qt CMake package, Qt Sql or SQLite driver in what was made"; exit 1; }
bad=$(damaged_dlls "$work/qt6-mingw")
[ -z "$bad" ] || { say "the Qt just made has DLLs the MinGW tools cannot read: $bad"; exit 1; }
rm -rf "$TARGET"
mkdir -p "$TARGET"
mv "$work/qt6-mingw" "$TARGET/qt6-mingw"
mv "$work/source" "$STAMP"
echo "$TARGET/qt6-mingw"
