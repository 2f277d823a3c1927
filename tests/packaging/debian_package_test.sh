#!/usr/bin/env bash
# Builds the Debian package from the build folder given, checks it as Debian would and unpacks it
# into a scratch root to check what a user would get: lintian reports no error and no warning;
# exactly the program, its desktop entry, icons, AppStream description, manual page, copyright
# (DEP-5), changelog, README and lintian's one override are installed; the version is the project's; the dependencies carry the
# versions dpkg-shlibdeps found; desktop-file-validate and appstreamcli accept the entry and the
# description, which names the release.
# Usage: debian_package_test.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/out" >"$scratch/cpack.log" ||
    { cat "$scratch/cpack.log"; exit 1; }
package=$(ls "$scratch"/out/quovix_*.deb)

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# lintian tells about itself running as root on stderr; its findings go to stdout.
findings=$(lintian --no-tag-display-limit "$package" 2>/dev/null) || true
grep -E '^[EW]: ' <<<"$findings" && fail "lintian reports errors or warnings"

[[ "$(dpkg-deb -f "$package" Version)" == "$version-1" ]] || fail "version $(dpkg-deb -f "$package" Version)"

metainfo=usr/share/metainfo/example.quovix.Quovix.metainfo.xml
files=$(dpkg-deb --fsys-tarfile "$package" | tar -t | grep -v '/$' | sed 's|^\./||' | sort)
expected=$({
    printf '%s\n' usr/bin/quovix usr/share/applications/quovix.desktop "$metainfo" \
        usr/share/man/man1/quovix.1.gz usr/share/icons/hicolor/scalable/apps/quovix.svg \
        usr/share/doc/quovix/copyright usr/share/doc/quovix/changelog.Debian.gz usr/share/doc/quovix/README.md \
        usr/share/lintian/overrides/quovix
    for size in 16 22 24 32 48 64 128 256; do echo "usr/share/icons/hicolor/${size}x$size/apps/quovix.png"; done
} | sort)
[[ "$files" == "$expected" ]] || fail "package files differ:"$'\n'"$files"$'\n'"expected:"$'\n'"$expected"

depends=$(dpkg-deb -f "$package" Depends)
for needed in 'libc6 (>= ' 'libstdc++6 (>= ' 'libqt6widgets6 (>= ' 'libqt6gui6 (>= ' 'libqt6core6 (>= ' qt6-qpa-plugins 'qt6-base-abi (= '; do
    [[ ", $depends," == *", $needed"* ]] || fail "Depends lacks $needed: $depends"
done
[[ "$(dpkg-deb -f "$package" Recommends)" == *libssl3* ]] || fail "OpenSSL is not recommended"

root="$scratch/root"
dpkg -x "$package" "$root"
[[ -x "$root/usr/bin/quovix" ]] || fail "the program is not executable"
copyright="$root/usr/share/doc/quovix/copyright"
head -1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not machine-readable"
grep -q '^License: Apache-2.0$' "$copyright" || fail "the copyright file does not name the Apache licence"

entry="$root/usr/share/applications/quovix.desktop"
report=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $report"
grep -v ': hint: ' <<<"$report" | grep . && fail "desktop-file-validate reports problems"
[[ "$(grep '^Exec=' "$entry")" == "Exec=quovix" ]] || fail "the entry does not start the installed program"

report=$(appstreamcli validate --no-net "$root/$metainfo" 2>&1) || fail "appstreamcli validate: $report"
grep -E '^[EW]: ' <<<"$report" && fail "appstreamcli reports errors or warnings"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"/>" "$root/$metainfo" || fail "the release is not $version"
grep -q '<launchable type="desktop-id">quovix.desktop</launchable>' "$root/$metainfo" ||
    fail "the AppStream description does not name the desktop entry"

[[ $failures -eq 0 ]]
