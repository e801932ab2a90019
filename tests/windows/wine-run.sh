#!/usr/bin/env bash
# wine-run.sh PROGRAM.exe [ARGUMENT...]
# Runs a cross-built Windows program under wine: the CTest emulator of the Windows build
# (cmake/mingw-w64.cmake). Qt's DLLs and mingw-w64's runtime are found through WINEPATH,
# Qt's plugins through QT_PLUGIN_PATH (TALVIREN_QT_WINDOWS, the Qt prefix, as written by the
# build into the test's environment). The prefix is TALVIREN_WINEPREFIX when set (one per
# run of tests/windows/run.sh, shared by its tests), else a fresh one, removed afterwards.
# Wine's own debug output is off; the program's output and exit status are passed on.
set -uo pipefail
program=$1
shift
qt=${TALVIREN_QT_WINDOWS:?the Qt for Windows prefix}
PATH=$PATH:/usr/lib/wine
own=
if [[ -n "${TALVIREN_WINEPREFIX:-}" ]]; then
    export WINEPREFIX=$TALVIREN_WINEPREFIX
else
    own=$(mktemp -d "${TMPDIR:-/tmp}/talviren-wine.XXXXXX")
    export WINEPREFIX=$own/prefix
fi
cleanup() {
    if [[ -n "$own" ]]; then
        wineserver -k >/dev/null 2>&1
        wineserver -w >/dev/null 2>&1
        rm -rf "$own"
    fi
}
trap cleanup EXIT
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
windows_path() { winepath -w "$1" 2>/dev/null; }
export WINEPATH="$(windows_path "$qt/bin");$(windows_path "$gcc_dir");$(windows_path /usr/x86_64-w64-mingw32/lib)"
export QT_PLUGIN_PATH=$(windows_path "$qt/plugins")
wine "$program" "$@"
