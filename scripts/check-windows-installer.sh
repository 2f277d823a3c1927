#!/usr/bin/env bash
# The Windows installer's round trip on a fresh Wine prefix (fresh-wine.sh), as an ordinary user
# would make it: the installer carries the project's version; a silent install; the installed quovix.exe starts and paints; the uninstall entry
# under HKEY_CURRENT_USER holds its version and its DWORD values; the install folder holds every
# licence file; while Quovix runs, neither the uninstaller nor the installer changes anything; then
# a silent uninstall leaves nothing of Quovix: no file, no Start-menu entry, no registry key of
# Quovix or of Qt.
# Usage: check-windows-installer.sh BUILD_FOLDER
#        (after `cmake --build BUILD_FOLDER --target windows-installer`)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: check-windows-installer.sh BUILD_FOLDER}" && pwd)
installer=$(ls "$build"/quovix-*-win64.exe)
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
source "$root/scripts/fresh-wine.sh" "$build"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quovix'

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
registry() { "$wine" reg query "$@" 2>/dev/null | tr -d '\r'; }

# The installer's own version block names the project's version (UTF-16 strings in its resources).
version_block=$(x86_64-w64-mingw32-strings -el "$installer")
for name in ProductVersion FileVersion; do
    [[ "$(grep -A1 -x "$name" <<<"$version_block" | sed -n 2p)" == "$version" ]] ||
        fail "the installer's version block lacks $name $version"
done
grep -q 'Apache License 2.0' <<<"$version_block" || fail "the installer's version block lacks its LegalCopyright"

wine_program "$installer" /S || fail "the silent install failed"
folder=$(find "$WINEPREFIX/drive_c/users" -type d -path '*/AppData/Local/Programs/Quovix' | head -1)
[[ -n $folder && -f $folder/quovix.exe ]] || { fail "no quovix.exe under %LOCALAPPDATA%\\Programs\\Quovix"; exit 1; }
shortcut=$(find "$WINEPREFIX/drive_c/users" -name Quovix.lnk | head -1)
[[ -n $shortcut ]] || fail "no Start-menu entry"
"$root/scripts/check-licence-files.sh" "$folder" || fail "the install folder lacks licence files"

entry=$(registry "$uninstall_key")
for value in "DisplayVersion +REG_SZ +$version\$" 'NoModify +REG_DWORD +0x1$' 'NoRepair +REG_DWORD +0x1$' \
    'EstimatedSize +REG_DWORD +0x[0-9a-f]+$' 'QuietUninstallString +REG_SZ +".*\\Uninstall\.exe" /S$'; do
    grep -Eq "^ +$value" <<<"$entry" || fail "the uninstall entry lacks ${value%% *} as expected:"$'\n'"$entry"
done

wine_paints "$folder/quovix.exe" || fail "the installed quovix.exe did not paint its window"

# Quovix running: Windows keeps its program file from being written or removed, and so does Wine.
installed=$(find "$folder" | sort)
"$wine" "$folder/quovix.exe" </dev/null >/dev/null 2>&1 &
running=$!
for _ in $(seq 100); do grep -q 'quovix\.exe' "/proc/$running/maps" 2>/dev/null && break; sleep 0.1; done
uninstaller_in_place="_?=$("$wine" winepath -w "$folder" 2>/dev/null | tr -d '\r')"
timeout 120 "$wine" "$folder/Uninstall.exe" /S "$uninstaller_in_place" </dev/null >/dev/null 2>&1 &&
    fail "the uninstaller reported success while Quovix ran"
[[ "$(find "$folder" | sort)" == "$installed" ]] || fail "the uninstaller removed files while Quovix ran"
registry "$uninstall_key" >/dev/null || fail "the uninstaller dropped its entry while Quovix ran"
timeout 120 "$wine" "$installer" /S </dev/null >/dev/null 2>&1 && fail "the installer reported success while Quovix ran"
kill "$running" 2>/dev/null || true
wait "$running" 2>/dev/null || true

wine_program "$folder/Uninstall.exe" /S || fail "the silent uninstall failed"
[[ ! -e $folder ]] || fail "the uninstall left files: $(find "$folder" | head -5)"
[[ -z $shortcut || ! -e $shortcut ]] || fail "the uninstall left the Start-menu entry"
for key in "$uninstall_key" 'HKCU\Software\Quovix' 'HKCU\Software\QtProject'; do
    registry "$key" >/dev/null && fail "the registry still holds $key"
done
timeout 60 wineserver -w || true
grep -il quovix "$WINEPREFIX"/*.reg && fail "the registry still names Quovix: $(grep -i quovix "$WINEPREFIX"/*.reg | head -5)"

[[ $failures -eq 0 ]] || exit 1
echo "The Windows installer installs, starts, refuses to change a running Quovix and uninstalls without a trace."
