#!/usr/bin/env bash
# compare.sh NATIVE_CHECKER FOLDER "MISSING COMPILERS"
# Runs the native checker and the cross-built ones in FOLDER (sheets-windows.exe under
# wine, sheets-aarch64 under qemu-aarch64) and compares their outputs byte for byte.
# Wine gets a prefix of its own in a temporary folder, removed at the end, with no display
# and no debug output, so it runs the same as root, on a CI machine or beside other wines.
# Exit 77 (skipped) only when a compiler or runner is not installed; a checker missing
# although its compiler is there is a failure (the build lost it).
set -uo pipefail
native=$1
folder=$2
missing=$3
work=$(mktemp -d "${TMPDIR:-/tmp}/talviren-platforms.XXXXXX")
wineprefix=
cleanup() {
    if [[ -n "$wineprefix" ]]; then
        WINEPREFIX=$wineprefix wineserver -k >/dev/null 2>&1 || true
        WINEPREFIX=$wineprefix wineserver -w >/dev/null 2>&1 || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
PATH=$PATH:/usr/lib/wine

"$native" "$work/native.txt" || { echo "FAIL: the native checker failed"; exit 1; }
echo "native: $(wc -l <"$work/native.txt") lines"

failed=0
ran=0
compare() { # name output
    if ! cmp -s "$work/native.txt" "$2"; then
        echo "FAIL: $1 differs from the native build (native <, $1 >):"
        diff "$work/native.txt" "$2" | head -40
        failed=1
    else
        echo "$1: same $(wc -l <"$2") lines"
    fi
    ran=$((ran + 1))
}

# built NAME COMPILER: whether FOLDER holds the checker NAME; a failure when its
# compiler was found and the checker is not there.
built() {
    if [[ " $missing " == *" $2 "* ]]; then
        return 1
    fi
    if [[ ! -x "$folder/$1" ]]; then
        echo "FAIL: $1 was not built although $2 is installed"
        failed=1
        return 1
    fi
}

if ! built sheets-windows.exe x86_64-w64-mingw32-g++-posix; then
    :
elif command -v wine >/dev/null; then
    wineprefix=$work/wine
    mkdir -p "$wineprefix"
    if (cd "$work" && env -u DISPLAY -u WAYLAND_DISPLAY WINEPREFIX="$wineprefix" WINEDEBUG=-all \
        WINEDLLOVERRIDES="mscoree,mshtml=" HOME="$work" \
        wine "$folder/sheets-windows.exe" windows.txt >wine.log 2>&1); then
        compare windows "$work/windows.txt"
    else
        echo "FAIL: the Windows checker did not run under wine:"
        cat "$work/wine.log"
        failed=1
    fi
else
    missing="$missing wine"
fi

if ! built sheets-aarch64 aarch64-linux-gnu-g++; then
    :
elif command -v qemu-aarch64 >/dev/null; then
    if qemu-aarch64 "$folder/sheets-aarch64" "$work/aarch64.txt"; then
        compare aarch64 "$work/aarch64.txt"
    else
        echo "FAIL: the AArch64 checker did not run under qemu-aarch64"
        failed=1
    fi
else
    missing="$missing qemu-aarch64"
fi

((failed)) && exit 1
if [[ -n "${missing// /}" ]]; then
    echo "SKIPPED (in part): missing tools:$missing (scripts/packages.txt lists them)"
    exit 77
fi
exit 0
