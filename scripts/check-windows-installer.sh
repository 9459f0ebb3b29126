#!/usr/bin/env bash
# Tries the Windows installer that scripts/windows-package.sh made, under
# Wine, in the build's own prefix (<build>/wine, as wine-run.sh sets it):
# installs it silently, checks the installed files, the Start-menu entry
# and the Add/Remove Programs entry, runs the installed programs, removes
# it silently and checks that nothing of it is left. Also checks the zip
# against the program folder.
#
#   scripts/check-windows-installer.sh [BUILD]   BUILD defaults to build/windows
#
# Every Wine start takes 5 to 10 s; the whole check about a minute, and
# every step has a time limit. Exits non-zero with the reason on the first
# failure. Nothing here touches the network.
set -euo pipefail
cd "$(dirname "$0")/.."

say() { printf 'check-windows-installer: %s\n' "$*" >&2; }
die() { say "FAILED: $*"; exit 1; }

BUILD=${1:-build/windows}
[ -f "$BUILD/windows-package.env" ] || die "$BUILD is not a configured Windows build"
BUILD=$(cd "$BUILD" && pwd)
# shellcheck source=/dev/null
. "$BUILD/windows-package.env"
FOLDER=$BUILD/Tarnwick
SETUP=$BUILD/Tarnwick-$TARNWICK_VERSION-setup.exe
ZIP=$BUILD/Tarnwick-$TARNWICK_VERSION-windows-x64.zip
WINE_RUN=$BUILD/wine-run.sh
for file in "$SETUP" "$ZIP" "$FOLDER/tarnwick.exe"; do
  [ -f "$file" ] || die "$file is missing: run scripts/windows-package.sh first"
done
[ -x "$WINE_RUN" ] || die "$WINE_RUN is missing: Wine was not found when $BUILD was configured"
command -v python3 >/dev/null || die "python3 is missing"

export WINEPREFIX=${WINEPREFIX:-$BUILD/wine}
export WINEDEBUG=-all
# wine-run.sh ends in "exec <wine> ...": the same Wine runs the installed
# programs below.
WINE=$(sed -n 's/^exec \([^ ]*\) "\$@"$/\1/p' "$WINE_RUN")
[ -x "$WINE" ] || die "no Wine found in $WINE_RUN"

WIN_DIR='C:\Program Files\Tarnwick'
INSTALLED=$WINEPREFIX/drive_c/Program\ Files/Tarnwick
SHORTCUT=$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start\ Menu/Programs/Tarnwick.lnk
KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tarnwick'

# The programs as installed: no Qt or MinGW folder on the path (wine-run.sh
# adds them for the tests), so a DLL the folder lacks makes them fail.
run_installed() {
  (cd / && env -u WINEPATH -u QT_PLUGIN_PATH -u QT_QPA_PLATFORM timeout 60 "$WINE" "$WIN_DIR\\$1" "${@:2}") 2>&1 | tr -d '\r'
}
# Exit code of "reg query" on the uninstall key: 0 while it is there.
reg_query() {
  timeout 60 "$WINE_RUN" reg query "$KEY" "$@" 2>&1 | tr -d '\r'
  return "${PIPESTATUS[0]}"
}
folder_files() { (cd "$1" && find . -type f | LC_ALL=C sort); }
# The DLLs a 64-bit program or DLL imports, read from its import directory
# (a damaged DLL fails here with the address that is in no section).
imported_dlls() {
  python3 - "$1" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
pe = struct.unpack_from("<I", data, 0x3C)[0]
if data[pe:pe + 4] != b"PE\0\0":
    sys.exit(f"{sys.argv[1]}: not a PE file")
sections, optional_size = struct.unpack_from("<H12xH", data, pe + 6)
optional = pe + 24
if struct.unpack_from("<H", data, optional)[0] != 0x20B:
    sys.exit(f"{sys.argv[1]}: not a 64-bit PE file")
table = struct.unpack_from("<I", data, optional + 112 + 8)[0]
def offset(rva):
    for i in range(sections):
        size, address, raw_size, raw = struct.unpack_from("<IIII", data, optional + optional_size + 40 * i + 8)
        if address <= rva < address + (size or raw_size):
            return raw + rva - address
    sys.exit(f"{sys.argv[1]}: address {rva:#x} is in no section")
entry = offset(table) if table else None
while entry is not None:
    name_rva = struct.unpack_from("<I", data, entry + 12)[0]
    if name_rva == 0:
        break
    start = offset(name_rva)
    print(data[start:data.index(b"\0", start)].decode("ascii"))
    entry += 20
PY
}

# What an earlier, interrupted check left in the prefix goes first.
if [ -e "$INSTALLED" ] || [ -e "$SHORTCUT" ]; then
  say "removing what an earlier check left in $WINEPREFIX"
  rm -rf "$INSTALLED" "$SHORTCUT"
  timeout 60 "$WINE_RUN" reg delete "$KEY" /f >/dev/null 2>&1 || true
fi

# The zip holds the program folder, file for file.
diff <(unzip -Z1 "$ZIP" | grep -v '/$' | sed 's|^Tarnwick/|./|' | LC_ALL=C sort) <(folder_files "$FOLDER") >&2 ||
  die "$ZIP does not hold the files of $FOLDER (above: < zip, > folder)"
say "the zip holds the $(folder_files "$FOLDER" | wc -l) files of the program folder"

say "installing $SETUP /S"
timeout 180 "$WINE_RUN" "$SETUP" /S || die "the installer exited with $?"

# Every file of the program folder, the same bytes, and nothing else but
# the uninstaller.
[ -d "$INSTALLED" ] || die "no $WIN_DIR after the installer"
expected=$( (folder_files "$FOLDER"; echo ./uninstall.exe) | LC_ALL=C sort)
diff <(echo "$expected") <(folder_files "$INSTALLED") >&2 ||
  die "the installed files differ from the program folder's (above: < expected, > installed)"
while read -r file; do
  cmp -s "$FOLDER/$file" "$INSTALLED/$file" || die "installed $file differs from the program folder's"
done < <(folder_files "$FOLDER")
[ -f "$SHORTCUT" ] || die "no Start-menu entry Tarnwick.lnk after the installer"
registry=$(reg_query) || die "no Add/Remove Programs entry ($KEY) after the installer"
for want in "DisplayVersion.*$TARNWICK_VERSION" "InstallLocation.*Program Files.Tarnwick" "UninstallString.*uninstall\.exe"; do
  grep -q "$want" <<<"$registry" || die "the Add/Remove Programs entry has no $want: $registry"
done
say "installed: $(folder_files "$INSTALLED" | wc -l) files, the Start-menu entry and the Add/Remove Programs entry"

# Every DLL a program or plugin imports is in the folder or is Windows' own:
# Wine's system32 stands in for Windows, and api-ms-win-* are API set names
# that the Windows loader resolves itself.
system32=$WINEPREFIX/drive_c/windows/system32
while read -r binary; do
  dlls=$(imported_dlls "$binary") || die "cannot read the imports of ${binary#"$INSTALLED"/}"
  while read -r dll; do
    case ${dll,,} in api-ms-win-*|ext-ms-win-*) continue ;; esac
    [ -n "$(find "$INSTALLED" -maxdepth 1 -iname "$dll" -print -quit)" ] ||
      [ -n "$(find "$system32" -maxdepth 1 -iname "$dll" -print -quit)" ] ||
      die "${binary#"$INSTALLED"/} needs $dll, which is neither in the folder nor a Windows DLL"
  done <<<"$dlls"
done < <(find "$INSTALLED" -type f \( -iname '*.exe' -o -iname '*.dll' \) | LC_ALL=C sort)
say "every DLL the programs and plugins import is in the folder or Windows'"

out=$(run_installed tarnwick-cli.exe --version) || die "installed tarnwick-cli.exe --version failed: $out"
[ "$out" = "tarnwick-cli $TARNWICK_VERSION" ] || die "installed tarnwick-cli.exe --version printed '$out'"
out=$(run_installed tarnwick.exe --version) || die "installed tarnwick.exe --version failed: $out"
[ "$out" = "tarnwick $TARNWICK_VERSION" ] || die "installed tarnwick.exe --version printed '$out'"
out=$(run_installed tarnwick-sim.exe --help) || die "installed tarnwick-sim.exe --help failed: $out"
grep -q -- '--devices' <<<"$out" || die "installed tarnwick-sim.exe --help printed '$out'"
say "the installed programs start: tarnwick-cli $TARNWICK_VERSION, tarnwick $TARNWICK_VERSION, tarnwick-sim"

# The uninstaller copies itself to the temporary folder, starts the copy
# and returns at once, as it does from Add/Remove Programs; the copy
# removes the folder last, so its going is the sign that it is done.
say "uninstalling: $WIN_DIR\\uninstall.exe /S"
timeout 60 "$WINE_RUN" "$WIN_DIR\\uninstall.exe" /S || die "the uninstaller exited with $?"
for _ in $(seq 90); do
  [ -e "$INSTALLED" ] || break
  sleep 1
done
[ ! -e "$INSTALLED" ] || die "$WIN_DIR is still there 90 s after the uninstaller: $(folder_files "$INSTALLED" | tr '\n' ' ')"
[ ! -e "$SHORTCUT" ] || die "the Start-menu entry is still there after the uninstaller"
if registry=$(reg_query); then
  die "the Add/Remove Programs entry is still there after the uninstaller: $registry"
fi
say "uninstalled: no folder, no Start-menu entry, no Add/Remove Programs entry"
say "passed"
