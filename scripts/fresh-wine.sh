# Sourced by the Windows package checks: a scratch folder ($work) with a fresh Wine prefix in it, a
# display of its own (Xvfb), no SDK on the DLL search path (so only the package's DLLs and Windows'
# own are there to load) and the build's fonts.conf (so Wine sees the same fixed set of fonts on
# every machine). $wine is the Wine loader to start programs with; wine_program PROGRAM [ARGS...]
# starts one with its output in $work/out (a file: Wine's helpers outlive the program and would
# hold a pipe open). All of it, wineserver and Xvfb included, ends with the script.
# Usage: source fresh-wine.sh BUILD_FOLDER
fresh_wine_build=$1
work=$(mktemp -d)
xvfb=""
fresh_wine_cleanup() {
    WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap fresh_wine_cleanup EXIT
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=":$(cat "$work/display")"
export FONTCONFIG_FILE="$fresh_wine_build/fonts.conf"
unset WINEPATH
wine=wine
[[ -x /usr/lib/wine/wine64 ]] && wine=/usr/lib/wine/wine64

# Starts PROGRAM under Wine, waits for it and for every program it started, and returns its status.
wine_program() {
    local status=0
    timeout 120 "$wine" "$@" </dev/null >"$work/out" 2>/dev/null || status=$?
    timeout 60 wineserver -w || true
    return $status
}

# Starts PROGRAM with QUOVIX_EXIT_AFTER_FIRST_PAINT=1 and passes when its window has painted.
wine_paints() {
    QUOVIX_EXIT_AFTER_FIRST_PAINT=1 wine_program "$1" || true
    grep -q "first-paint-us=" "$work/out"
}
