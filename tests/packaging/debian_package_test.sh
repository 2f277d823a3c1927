#!/usr/bin/env bash
# Builds the Debian package from the build folder given, unpacks it into a scratch root and checks
# what a user would get: exactly the program, its desktop entry and its icons, the dependencies
# that start it, and a desktop entry that desktop-file-validate accepts and that names the program.
# Usage: debian_package_test.sh BUILD_DIR
set -euo pipefail
build=$1
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" ||
    { cat "$scratch/cpack.log"; exit 1; }
package=$(ls "$scratch"/out/quovix_*.deb)

fail() { echo "FAIL: $*" >&2; exit 1; }

files=$(dpkg-deb --fsys-tarfile "$package" | tar -t | grep -v '/$' | sed 's|^\./||' | sort)
expected=$(printf '%s\n' usr/bin/quovix usr/share/applications/quovix.desktop \
    usr/share/icons/hicolor/scalable/apps/quovix.svg usr/share/pixmaps/quovix.png | sort)
[[ "$files" == "$expected" ]] || fail "package files differ:"$'\n'"$files"$'\n'"expected:"$'\n'"$expected"

depends=$(dpkg-deb -f "$package" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 qt6-qpa-plugins; do
    [[ ",$depends," == *", $needed"* || "$depends" == "$needed"* ]] || fail "Depends lacks $needed: $depends"
done
[[ "$(dpkg-deb -f "$package" Recommends)" == *libssl3* ]] || fail "OpenSSL is not recommended"

root="$scratch/root"
dpkg -x "$package" "$root"
[[ -x "$root/usr/bin/quovix" ]] || fail "the program is not executable"
entry="$root/usr/share/applications/quovix.desktop"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
grep -v ': hint: ' <<<"$report" | grep . && fail "desktop-file-validate reports problems"
[[ "$(grep '^Exec=' "$entry")" == "Exec=quovix" ]] || fail "the entry does not start the installed program"
