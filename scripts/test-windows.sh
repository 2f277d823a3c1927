#!/usr/bin/env bash
# Builds Quovix for 64-bit Windows with MinGW-w64 and runs the whole test suite under Wine
# through CTest, in build-windows/ (with a Wine prefix of its own there); then checks that the
# zip a Windows user downloads starts on a fresh Wine prefix and carries every licence
# (check-windows-zip.sh), and makes the installer's round trip on another: install, start,
# uninstall, nothing left (check-windows-installer.sh).
#
# The Windows SDK (Qt and OpenSSL built for Windows), first found wins:
#   1. QUOVIX_WIN_SDK=<prefix>;
#   2. build-windows-sdk/quovix-win-sdk, unpacked or built by an earlier run;
#   3. the packed SDK QUOVIX_WIN_SDK_PACKED, by default ../shared/win-sdk/quovix-win-sdk.tar.xz
#      beside the repository, unpacked into build-windows-sdk/;
#   4. built from Debian's source packages by build-windows-sdk.sh (about an hour on 2 cores).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh" "$root/scripts/packages-windows.txt"

if [[ -z ${QUOVIX_WIN_SDK:-} ]]; then
    QUOVIX_WIN_SDK=$root/build-windows-sdk/quovix-win-sdk
    if [[ ! -e $QUOVIX_WIN_SDK/lib/cmake/Qt6/Qt6Config.cmake ]]; then
        packed=${QUOVIX_WIN_SDK_PACKED:-$root/../shared/win-sdk/quovix-win-sdk.tar.xz}
        if [[ -f $packed ]]; then
            echo "Unpacking the Windows SDK $packed"
            mkdir -p "$root/build-windows-sdk"
            tar -xJf "$packed" -C "$root/build-windows-sdk"
        else
            "$root/scripts/build-windows-sdk.sh" "$QUOVIX_WIN_SDK"
        fi
    fi
fi

build=$root/build-windows
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw64-toolchain.cmake" -DQUOVIX_WIN_SDK="$QUOVIX_WIN_SDK" >/dev/null
# This build's wineserver, and only it, ends with the script.
trap 'WINEPREFIX="$build/wineprefix" wineserver -k 2>/dev/null || true' EXIT
# The prefix is made before the build, whose test discovery already runs programs under Wine,
# two at a time.
"$build/wine-run.sh" cmd /c exit 0
cmake --build "$build"
status=0
# Wine itself now and then fails a program as it starts or ends (a crash at exit, a helper program
# that never started), each time in a different test that then passed many times over. So a test
# that fails is run once more; its first failure stays in the output above the second run, and a line
# at the end names each test that passed only then, so a fault that fails now and then is not lost.
log=$build/ctest-output.log
(cd "$build" && ctest --output-on-failure --timeout 120 -j2 --repeat until-pass:2 | tee "$log"
    exit "${PIPESTATUS[0]}") || status=$?
awk '/Test +#[0-9]+: / {
    name = $0
    sub(/.*Test +#[0-9]+: /, "", name)
    sub(/ .*/, "", name)
    if ($0 ~ / Passed /) {
        if (name in failed) print "Passed only when run again under Wine: " name
    } else {
        failed[name] = 1
    }
}' "$log"
cmake --build "$build" --target windows-zip >/dev/null
"$root/scripts/check-windows-zip.sh" "$build" || status=1
cmake --build "$build" --target windows-installer >/dev/null
"$root/scripts/check-windows-installer.sh" "$build" || status=1
exit $status
