#!/usr/bin/env python3
"""The real program with no window system to open its window on: no display at all, a
display where no server answers, a platform that does not exist (asked for in the
environment or on the command line), Wayland asked for with no compositor. Each time the
program must end at once with status 1 and one French line on standard error, with no
abort, no core dump and none of Qt's English advice; and a start that works must still write
the messages Qt gives while it connects (held back during the connection, then handed on).
"""
import argparse
import os
import resource
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2ecommon import Checks, say  # noqa: E402

MESSAGE = ("TALVIREN ne peut pas d\u00e9marrer : aucun \u00e9cran n'est disponible "
           "pour ouvrir sa fen\u00eatre.")
# Qt's own texts of a failed start, none of which may reach the user.
QT_TEXTS = ("Reinstalling", "This application failed to start", "platform plugin",
            "qt.qpa", "could not connect to display")


def free_display():
    """A display number with no X server: no socket and no lock file."""
    for number in range(150, 400):
        if not (os.path.exists(f"/tmp/.X11-unix/X{number}")
                or os.path.exists(f"/tmp/.X{number}-lock")):
            return f":{number}"
    raise RuntimeError("no free display number")


def base_environment():
    env = {k: v for k, v in os.environ.items()
           if k not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_SESSION_TYPE",
                        "QT_DEBUG_PLUGINS", "QT_LOGGING_RULES", "QT_FATAL_WARNINGS")}
    env["LC_ALL"] = "fr_FR.UTF-8"
    return env


def allow_core_dumps():
    soft, hard = resource.getrlimit(resource.RLIMIT_CORE)
    resource.setrlimit(resource.RLIMIT_CORE, (hard, hard))


def cases():
    yield "no display", {}, []
    yield "a display where no server answers", {"DISPLAY": free_display()}, []
    yield "a platform that does not exist", {"QT_QPA_PLATFORM": "nonexistent"}, []
    yield "a platform that does not exist, on the command line", {}, ["-platform", "bogus"]
    yield "Wayland with no compositor", {"QT_QPA_PLATFORM": "wayland"}, []


def failed_start(checks, program, name, extra, arguments):
    env = base_environment()
    env.update(extra)
    with tempfile.TemporaryDirectory(prefix="talviren-noscreen-") as cwd:
        started = time.monotonic()
        try:
            done = subprocess.run([program, *arguments], env=env, cwd=cwd,
                                  stdin=subprocess.DEVNULL, capture_output=True, timeout=60,
                                  preexec_fn=allow_core_dumps)
        except subprocess.TimeoutExpired:
            checks.check(False, f"{name}: the program ends", "still running after 60 s")
            return
        took = time.monotonic() - started
        stderr = done.stderr.decode("utf-8", "replace")
        say(f"{name}: status {done.returncode} after {took:.2f} s, stderr {stderr!r}")
        checks.equal(done.returncode, 1, f"{name}: the exit status")
        lines = stderr.splitlines()
        checks.check(lines.count(MESSAGE) == 1 and lines[-1] == MESSAGE,
                     f"{name}: the French line ends standard error, once", stderr)
        leaked = [t for t in QT_TEXTS if t in stderr]
        checks.check(not leaked, f"{name}: none of Qt's texts on standard error",
                     ", ".join(leaked))
        checks.equal(done.stdout, b"", f"{name}: standard output")
        cores = [f for f in os.listdir(cwd) if f.startswith("core")]
        checks.check(not cores, f"{name}: no core dump", ", ".join(cores))


def working_start(checks, program):
    """Under the offscreen platform with Qt's plugin tracing on: the tracing Qt writes while
    the application connects reaches standard error, and the program runs on."""
    env = base_environment()
    env.update({"QT_QPA_PLATFORM": "offscreen", "QT_DEBUG_PLUGINS": "1"})
    with tempfile.TemporaryDirectory(prefix="talviren-noscreen-") as cwd:
        process = subprocess.Popen([program], env=env, cwd=cwd, stdin=subprocess.DEVNULL,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        seen = []
        try:
            deadline = time.monotonic() + 30
            found = False
            while time.monotonic() < deadline:
                line = process.stderr.readline()
                if not line:
                    break
                seen.append(line.decode("utf-8", "replace").rstrip("\n"))
                if "libqoffscreen" in seen[-1]:
                    found = True
                    break
            checks.check(found, "working start: Qt's plugin tracing reaches standard error",
                         "\n".join(seen[-5:]))
            checks.check(process.poll() is None, "working start: the program runs on",
                         f"status {process.returncode}")
            checks.check(MESSAGE not in seen, "working start: no failure line")
        finally:
            process.kill()
            process.wait()
            process.stderr.close()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True, help="the talviren executable")
    args = parser.parse_args()
    checks = Checks()
    for name, extra, arguments in cases():
        failed_start(checks, args.program, name, extra, arguments)
    working_start(checks, args.program)
    return checks.outcome(".")


if __name__ == "__main__":
    sys.exit(main())
