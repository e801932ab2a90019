#!/usr/bin/env bash
# run.sh WINDOWS_BUILD HOST_BUILD   (make test-windows)
# The Windows build's tests under wine, each run in fresh wine prefixes: the Qt Test
# programs of the cross build (CTest, through wine-run.sh, offscreen platform), then the
# installer and the installed program end to end (e2e_windows.py, against the Linux
# program of HOST_BUILD for the first frame). Screenshots and logs: WINDOWS_BUILD/windows-test/.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
windows=$(cd "$1" && pwd)
host=$(cd "$2" && pwd)
out=$windows/windows-test
rm -rf "$out"
mkdir -p "$out"
PATH=$PATH:/usr/lib/wine

prefix=$(mktemp -d "${TMPDIR:-/tmp}/talviren-wine-tests.XXXXXX")
cleanup() {
    WINEPREFIX=$prefix/prefix wineserver -k >/dev/null 2>&1
    rm -rf "$prefix"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY
export TALVIREN_WINEPREFIX=$prefix/prefix
mkdir -p "$TALVIREN_WINEPREFIX"
# Made by the first test (wine-run.sh), under the French settings the tests run with.

failed=0
echo "== the Windows build's Qt Test programs, under wine"
ctest --test-dir "$windows" -j "${JOBS:-4}" --output-on-failure >"$out/ctest.log" 2>&1 || failed=1
grep -E "tests passed|tests failed|\*\*\*|Not Run" "$out/ctest.log"
[[ -s "$TALVIREN_WINEPREFIX.again" ]] &&
    echo "run once more after a hang under wine: $(sort "$TALVIREN_WINEPREFIX.again" | paste -sd ' ')"
echo "== the installer and the installed program, under wine"
python3 "$here/e2e_windows.py" --installer "$(ls "$windows"/talviren-*-win64.exe)" \
    --linux "$host/talviren" --out "$out" || failed=1
if ((failed)); then
    echo "test-windows FAILED (logs in $out)"
    exit 1
fi
echo "test-windows passed"
