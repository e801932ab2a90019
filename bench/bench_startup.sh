#!/usr/bin/env bash
# Start-up time and idle memory of the program against a bare Qt window, side by side.
#
#   bench/bench_startup.sh [build-folder] [runs]      (defaults: build, 21)
#
# Both executables come from the same build folder and the same Qt: <build>/talviren and
# <build>/bench/bare_window (a QWidget of 769 x 566 shown centred; built here when missing),
# measured twice: bare, drawing no text, so that it never sets up fonts, and with one label
# ("bare + label"), which pays Qt's first text set-up as any program that shows words does.
# The start-up goal is set against the window with the label; the ratio to the bare one
# shows beside it what of the difference is that set-up.
# They run on a private Xvfb display with a private D-Bus session bus (tests/e2e/xsession.py),
# under the same environment (xcb, French regional settings), one after the other in turns,
# after one unmeasured warm-up run each.
#
# Start-up: from just before the process is started to the first paint of its window. The
# program is not changed or instrumented to tell; the X server is watched instead. The
# root window is black (Xvfb -br) and a Qt window is created with no background of its
# own, so the screen where the window will appear stays black from its mapping until
# the program's first frame reaches the server. The server reports every drawing on the
# screen (the DAMAGE extension); at each report, nine rows across the window's place (the
# centre of the screen, where both windows put themselves) are read back with XGetImage,
# and the first paint is the first reading in which at least half of the sampled pixels
# are no longer black. Nothing is read while nothing is drawn, so the watching takes no
# time from the program watched. Both pictures are far from black (the program's backdrop
# is RGB(77, 77, 57), the bare window Qt's light grey). The time at which the readings
# match the idle picture for good ("settled") is printed as well; a one-frame start shows
# both times equal.
#
# Memory: VmRSS of /proc/<pid>/status after 2 s of idling past the first paint.
#
# The figures are medians of the runs; the ratios are program / bare window and program /
# bare + label, with the goals start-up <= 1.2 x against bare + label and memory <= 1.5 x
# against the bare window. The start-up ratio of each round's runs is summed up as well
# (median and middle half), to show how far the machine drifted.
# Exit status 0 (set STRICT=1 to exit 1 when a goal is missed).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${1:-build}
runs=${2:-${RUNS:-21}}
if [[ -d $build ]]; then build=$(cd "$build" && pwd); else build=$root/$build; fi

if [[ ! -x $build/talviren || ! -x $build/bench/bare_window ]]; then
    cmake --build "$build" --target talviren bare_window >/dev/null
fi
for tool in Xvfb dbus-daemon python3; do
    command -v "$tool" >/dev/null || { echo "bench_startup: $tool is missing" >&2; exit 2; }
done

exec python3 "$root/tests/e2e/startup_bench.py" "$root" "$build" "$runs"
