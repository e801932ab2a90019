#!/usr/bin/env bash
# CPU used by the running program while the About window's fading line runs: with the
# window hidden (as from start-up), shown, and hidden again.
#
#   bench/bench_about_cpu.sh [build-folder] [seconds]      (defaults: build, 60)
#
# The program runs on a private Xvfb display with a private D-Bus session bus
# (tests/e2e/xsession.py), on the xcb platform under French regional settings. The About
# window is opened as a user would, by a left click on "A propos" (xdotool), and closed by a
# right click on it. In each phase the program's user and system time are read from
# /proc/<pid>/stat at the start and at the end of the measured span (the X server's as
# well, for information). The fading line takes 25 steps every 1970 ms, so a phase of 60 s
# holds about 761 steps; the cost of one step on screen is the difference between the
# shown and the hidden phase divided by the steps taken.
#
# Goals: at most 1 % of one core in every phase; each step under 1 ms of CPU. Exit status 0
# (set STRICT=1 to exit 1 when a goal is missed).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${1:-build}
seconds=${2:-${SECONDS_PER_PHASE:-60}}
if [[ -d $build ]]; then build=$(cd "$build" && pwd); else build=$root/$build; fi

if [[ ! -x $build/talviren ]]; then
    cmake --build "$build" --target talviren >/dev/null
fi
for tool in Xvfb dbus-daemon python3 xdotool; do
    command -v "$tool" >/dev/null || { echo "bench_about_cpu: $tool is missing" >&2; exit 2; }
done

exec python3 - "$root" "$build" "$seconds" <<'PY'
import os
import signal
import subprocess
import sys
import time

root, build, seconds = sys.argv[1], sys.argv[2], float(sys.argv[3])
sys.dont_write_bytecode = True  # nothing is to be written into the source tree
sys.path.insert(0, os.path.join(root, "tests", "e2e"))
from xsession import XSession  # noqa: E402

TICK = os.sysconf("SC_CLK_TCK")
ABOUT_BUTTON = (651, 144)   # middle of "A propos" in the main window
ABOUT_BACKGROUND = (10, 220)  # a bare part of the About window
CYCLE_MS, STEPS_PER_LINE = 1970, 25


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / TICK  # utime, stime


def xdotool(env, *args):
    answer = subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True,
                            timeout=30)
    if answer.returncode != 0:
        raise RuntimeError(f"xdotool {' '.join(args)}: {answer.stderr.strip()}")
    return answer.stdout


def visible_window(env, name, present=True, timeout=20):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        answer = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", name], env=env,
                                capture_output=True, text=True, timeout=30)
        ids = answer.stdout.split()
        if bool(ids) == present:
            return ids[0] if ids else None
        time.sleep(0.1)
    raise RuntimeError(f"window {name!r} {'never showed' if present else 'stayed'}")


def origin(env, window):
    shell = dict(line.split("=", 1) for line in
                 xdotool(env, "getwindowgeometry", "--shell", window).split())
    return int(shell["X"]), int(shell["Y"])


def measure(pid, server_pid):
    start = time.monotonic()
    program, server = cpu_seconds(pid), cpu_seconds(server_pid)
    time.sleep(seconds)
    elapsed = time.monotonic() - start
    return ((cpu_seconds(pid) - program) / elapsed, (cpu_seconds(server_pid) - server) / elapsed,
            elapsed)


signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))  # the session is ended on the way out
with XSession(with_accessibility=False) as session:
    env = session.program_environment(QT_QPA_PLATFORM="xcb", LC_ALL="fr_FR.UTF-8",
                                      LANG="fr_FR.UTF-8", LANGUAGE="fr_FR:fr")
    server_pid = next(p.pid for name, p in session.processes if name == "xvfb")
    program = session.spawn("talviren", [os.path.join(build, "talviren")], env=env)
    main = visible_window(env, "^TALVIREN Version 1.0$")
    time.sleep(2)  # past start-up
    results = []
    results.append(("hidden from start-up",) + measure(program.pid, server_pid))

    x, y = origin(env, main)
    xdotool(env, "mousemove", str(x + ABOUT_BUTTON[0]), str(y + ABOUT_BUTTON[1]), "click", "1")
    about = visible_window(env, "^ A propos$")
    ax, ay = origin(env, about)
    # The pointer rests on the bare background, away from the links.
    xdotool(env, "mousemove", str(ax + ABOUT_BACKGROUND[0]), str(ay + ABOUT_BACKGROUND[1]))
    time.sleep(1)
    results.append(("shown",) + measure(program.pid, server_pid))

    xdotool(env, "click", "3")
    visible_window(env, "^ A propos$", present=False)
    time.sleep(1)
    results.append(("hidden again",) + measure(program.pid, server_pid))
    if program.poll() is not None:
        raise RuntimeError(f"the program ended with status {program.returncode}")

steps_per_second = 1000.0 / CYCLE_MS * STEPS_PER_LINE
print(f"About window's fading line, CPU over {seconds:.0f} s per phase "
      f"(about {steps_per_second * seconds:.0f} steps each)")
print(f"{'':24}{'program % of a core':>22}{'X server % of a core':>24}")
for name, prog, server, _ in results:
    print(f"{name:24}{prog * 100:>22.2f}{server * 100:>24.2f}")
hidden, shown = results[0][1], results[1][1]
step_ms = max(0.0, shown - hidden) / steps_per_second * 1000
step_ceiling_ms = shown / steps_per_second * 1000
print(f"one step on screen: {step_ms:.3f} ms of CPU (everything of the shown phase counted: "
      f"{step_ceiling_ms:.3f} ms)")
worst = max(r[1] for r in results)
met_cpu = worst <= 0.01
met_step = step_ceiling_ms < 1.0
print(f"CPU {worst * 100:.2f} % of a core at most (goal <= 1 %): {'met' if met_cpu else 'MISSED'}")
print(f"step {step_ceiling_ms:.3f} ms at most (goal < 1 ms): {'met' if met_step else 'MISSED'}")
if os.environ.get("STRICT") == "1" and not (met_cpu and met_step):
    sys.exit(1)
PY
