#!/usr/bin/env bash
# Makes what is handed out for Windows from a configured and built Windows
# build (cmake --preset windows && cmake --build --preset windows):
#
#   <build>/Tarnwick/                            the program folder (cmake --install)
#   <build>/Tarnwick-<version>-setup.exe         the installer (NSIS)
#   <build>/Tarnwick-<version>-windows-x64.zip   the program folder, zipped
#
#   scripts/windows-package.sh [BUILD]    BUILD defaults to build/windows
#
# The version is project()'s, read from the build. Needs nsis and zip.
# scripts/check-windows-installer.sh tries the installer under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD

say() { printf 'windows-package: %s\n' "$*" >&2; }
die() { say "$*"; exit 1; }

BUILD=${1:-build/windows}
[ -f "$BUILD/windows-package.env" ] ||
  die "$BUILD is not a configured Windows build (no windows-package.env): run cmake --preset windows and build it first"
BUILD=$(cd "$BUILD" && pwd)
# shellcheck source=/dev/null
. "$BUILD/windows-package.env"
for tool in makensis zip; do
  command -v "$tool" >/dev/null || die "$tool is missing (apt-get install nsis zip)"
done

FOLDER=$BUILD/Tarnwick
SETUP=$BUILD/Tarnwick-$TARNWICK_VERSION-setup.exe
ZIP=$BUILD/Tarnwick-$TARNWICK_VERSION-windows-x64.zip
LISTS=$BUILD/nsis

# A fresh folder each time, so nothing of an earlier layout is shipped.
rm -rf "$FOLDER"
say "laying out $FOLDER"
cmake --install "$BUILD" --prefix "$FOLDER" --strip >/dev/null

# cmake --install copies only what was built: a missing program means the
# build did not finish.
for program in tarnwick tarnwick-cli tarnwick-sim; do
  [ -f "$FOLDER/$program.exe" ] || die "$program.exe is not in the program folder: build $BUILD first"
done
# The site file's database is loaded at run time: nothing fails to start
# without it, every site file fails to open.
for part in Qt6Sql.dll sqldrivers/qsqlite.dll libsqlite3-0.dll; do
  [ -f "$FOLDER/$part" ] || die "$part is not in the program folder: the site files could not be opened"
done
# CMake only warns when Qt's translation of a language the programs speak
# is missing; a folder without it is not handed out.
for ts in res/translations/tarnwick_*.ts; do
  lang=${ts#res/translations/tarnwick_}
  lang=${lang%.ts}
  [ -f "$FOLDER/translations/qtbase_$lang.qm" ] ||
    die "translations/qtbase_$lang.qm is not in the program folder: install qt6-translations-l10n and configure again"
done

# The installer's file list and the uninstaller's, from the folder itself:
# the uninstaller removes exactly what was installed.
mkdir -p "$LISTS"
if find "$FOLDER" -name '*[\"$`]*' | grep -q .; then
  die "a file name in $FOLDER has a quote, \$ or backquote, which the NSIS lists cannot carry"
fi
windows_path() { local path=${1#./}; [ "$path" = . ] && path=; printf '%s' "\$INSTDIR${path:+\\${path//\//\\}}"; }
(
  cd "$FOLDER"
  find . -type d | LC_ALL=C sort | while read -r dir; do
    printf 'SetOutPath "%s"\n' "$(windows_path "$dir")"
    find "$dir" -mindepth 1 -maxdepth 1 -type f | LC_ALL=C sort | while read -r file; do
      printf 'File "%s"\n' "$FOLDER/${file#./}"
    done
  done
) >"$LISTS/files.nsh"
(
  cd "$FOLDER"
  find . -type f | LC_ALL=C sort | while read -r file; do
    printf 'Delete "%s"\n' "$(windows_path "$file")"
  done
  # Deepest folders first; the installation folder itself comes last, in
  # the .nsi, after the uninstaller.
  find . -mindepth 1 -type d | LC_ALL=C sort -r | while read -r dir; do
    printf 'RMDir "%s"\n' "$(windows_path "$dir")"
  done
) >"$LISTS/unfiles.nsh"

size_kb=$(du -sk "$FOLDER" | cut -f1)
say "making $SETUP"
rm -f "$SETUP"
makensis -V2 -NOCD \
  "-DVERSION=$TARNWICK_VERSION" "-DFOLDER=$FOLDER" "-DLISTS=$LISTS" \
  "-DSIZE_KB=$size_kb" "-DOUTFILE=$SETUP" \
  "$ROOT/dist/windows/tarnwick.nsi"

# The zip holds the folder itself, so unpacking it makes one Tarnwick folder.
say "making $ZIP"
rm -f "$ZIP"
(cd "$BUILD" && zip -q -r -X -9 "$ZIP" Tarnwick)

du -h "$SETUP" "$ZIP"
