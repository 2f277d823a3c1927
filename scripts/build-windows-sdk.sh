#!/usr/bin/env bash
# Builds the Windows SDK that the cross build of Quovix needs, from Debian 12's own packages:
# OpenSSL 3.0 and qtbase (Core, Gui, Widgets, Test; the windows and offscreen platform plugins)
# cross-built for x86_64-w64-mingw32 from Debian's source packages, GoogleTest from Debian's
# googletest sources, and the MinGW runtime DLLs, all in PREFIX.
#
# Usage: build-windows-sdk.sh PREFIX     Finished steps are skipped: run it again after a failure.
# Env:   WORK=folder for sources and build trees (default /tmp/quovix-win-sdk-work), JOBS=2,
#        SRC=folder holding the Debian source packages (default $WORK/src; fetched with
#        apt-get source when missing, which needs a deb-src entry for bookworm).
# Takes about an hour on 2 cores, most of it qtbase.
set -euo pipefail
PREFIX=${1:?usage: build-windows-sdk.sh PREFIX}
mkdir -p "$PREFIX"
PREFIX=$(cd "$PREFIX" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
WORK=${WORK:-/tmp/quovix-win-sdk-work}
SRC=${SRC:-$WORK/src}
JOBS=${JOBS:-2}
QT_VERSION=6.4.2 # must equal the host tools of qt6-base-dev-tools
OPENSSL_VERSION=3.0
MINGW=x86_64-w64-mingw32
TOOLCHAIN=$root/cmake/mingw64-toolchain.cmake
STAMPS=$PREFIX/share/quovix-win-sdk/stamps
mkdir -p "$WORK" "$SRC" "$STAMPS"

log() { printf '\n=== %s\n' "$*"; }

cat >"$WORK/packages.txt" <<'LIST'
g++-mingw-w64-x86-64-posix
gcc-mingw-w64-x86-64-posix
qt6-base-dev-tools
cmake
ninja-build
dpkg-dev
perl
python3
googletest
LIST
"$root/scripts/install-packages.sh" "$WORK/packages.txt"
host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
[[ $host_qt == "$QT_VERSION"* ]] || { echo "qt6-base-dev-tools is $host_qt, not $QT_VERSION" >&2; exit 1; }

# The MinGW runtime the programs need beside them.
mkdir -p "$PREFIX/bin"
gcc_dir=$(dirname "$($MINGW-g++-posix -print-libgcc-file-name)")
install -m 644 "$gcc_dir/libstdc++-6.dll" "$gcc_dir/libgcc_s_seh-1.dll" "/usr/$MINGW/lib/libwinpthread-1.dll" \
    "$PREFIX/bin/"

fetch_source() { # fetch_source PACKAGE DSC-GLOB: the newest matching .dsc, fetched when missing
    if ! ls "$SRC"/$2 >/dev/null 2>&1; then
        log "apt-get source $1" >&2
        (cd "$SRC" && apt-get source --download-only "$1") >&2
    fi
    ls "$SRC"/$2 | tail -1
}
unpack() { # unpack DSC FOLDER: the source tree with Debian's patches applied
    [[ -d $2 ]] || dpkg-source -x "$1" "$2" >/dev/null
}

if [[ ! -e $STAMPS/openssl ]]; then
    dsc=$(fetch_source openssl "openssl_${OPENSSL_VERSION}.*.dsc")
    dir=$WORK/openssl
    unpack "$dsc" "$dir"
    log "OpenSSL for $MINGW"
    # build_sw and install_sw leave the manual pages out (3.0 has no no-docs option).
    (cd "$dir" && { [[ -e Makefile ]] || ./Configure mingw64 --cross-compile-prefix=$MINGW- shared no-tests \
        --prefix="$PREFIX" --libdir=lib; } && make -j"$JOBS" build_sw && make install_sw)
    touch "$STAMPS/openssl"
fi

if [[ ! -e $STAMPS/qtbase ]]; then
    dsc=$(fetch_source qt6-base "qt6-base_${QT_VERSION}+dfsg-*.dsc")
    dir=$WORK/qt6-base
    unpack "$dsc" "$dir"
    log "qtbase $QT_VERSION for $MINGW"
    # Why these switches:
    #  - INPUT_opengl=no (configure's -no-opengl): FEATURE_opengl=OFF alone keeps opengl_dynamic
    #    on for Windows, and turning that off too fails configure's OpenGL checks.
    #  - FEATURE_tabletevent=OFF: Debian's +dfsg sources lack the wintab header the windows
    #    platform plugin includes for tablets.
    #  - FEATURE_androiddeployqt=OFF: a Debian patch turns it on for cross builds.
    #  - direct2d stays on: without it 6.4.2 leaves the DirectWrite font database out of Qt6Gui
    #    while the windows plugin still needs it. Only the direct2d plugin is left out.
    cmake -G Ninja -S "$dir" -B "$WORK/qtbase-build" \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DQUOVIX_WIN_SDK="$PREFIX" -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
        -DFEATURE_network=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF \
        -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_opengl_dynamic=OFF \
        -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_printsupport=OFF \
        -DFEATURE_testlib=ON -DFEATURE_gui=ON -DFEATURE_widgets=ON \
        -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_freetype=OFF \
        -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_jpeg=OFF \
        -DFEATURE_freetype=ON -DFEATURE_harfbuzz=ON -DFEATURE_png=ON -DFEATURE_jpeg=OFF \
        -DFEATURE_tabletevent=OFF -DFEATURE_androiddeployqt=OFF -DFEATURE_vulkan=OFF \
        -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_glib=OFF -DFEATURE_pkg_config=OFF \
        -DFEATURE_direct2d1_1=OFF
    cmake --build "$WORK/qtbase-build" --parallel "$JOBS"
    cmake --install "$WORK/qtbase-build"
    touch "$STAMPS/qtbase"
fi

if [[ ! -e $STAMPS/googletest ]]; then
    log "GoogleTest for $MINGW"
    cmake -G Ninja -S /usr/src/googletest -B "$WORK/googletest-build" \
        -DCMAKE_TOOLCHAIN_FILE="$TOOLCHAIN" -DQUOVIX_WIN_SDK="$PREFIX" -DCMAKE_INSTALL_PREFIX="$PREFIX" \
        -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON
    cmake --build "$WORK/googletest-build" --parallel "$JOBS"
    cmake --install "$WORK/googletest-build" >/dev/null
    touch "$STAMPS/googletest"
fi
log "Windows SDK ready in $PREFIX"
