#!/usr/bin/env python3
"""The real program with no window system to open its window on: no display at all, a
display where no server answers, a platform that does not exist (asked for in the
environment or on the command line), Wayland asked for with no compositor, a Wayland
desktop whose Qt lacks its Wayland platform (the line then names qt6-wayland), or whose
display is gone. Each time the
program must end at once with status 1 and one French line on standard error, with no
abort, no core dump and none of Qt's English advice; and a start that works must still write
the messages Qt gives while it connects (held back during the connection, then handed on).
"""
import argparse
import contextlib
import os
import resource
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from e2ecommon import Checks, say  # noqa: E402

MESSAGE = ("TALVIREN ne peut pas d\u00e9marrer : aucun \u00e9cran n'est disponible "
           "pour ouvrir sa fen\u00eatre.")
WAYLAND_MISSING = ("TALVIREN ne peut pas d\u00e9marrer : la plateforme Wayland de Qt n'est "
                   "pas install\u00e9e (paquet qt6-wayland).")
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
    """(name, environment, arguments, whether Qt's Wayland platform is hidden, the line)"""
    yield "no display", {}, [], False, MESSAGE
    yield "a display where no server answers", {"DISPLAY": free_display()}, [], False, MESSAGE
    yield "a platform that does not exist", {"QT_QPA_PLATFORM": "nonexistent"}, [], False, \
        MESSAGE
    yield "a platform that does not exist, on the command line", {}, ["-platform", "bogus"], \
        False, MESSAGE
    yield "Wayland with no compositor", {"QT_QPA_PLATFORM": "wayland"}, [], False, MESSAGE
    # A Wayland desktop with no X server, whose Qt lacks its Wayland platform (qt6-wayland
    # not installed): Qt tries Wayland (XDG_SESSION_TYPE), or X11 on GNOME, and finds neither.
    yield "a Wayland session without Qt's Wayland platform", \
        {"XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": WAYLAND_SOCKET}, [], True, \
        WAYLAND_MISSING
    yield "a GNOME Wayland session without Qt's Wayland platform", \
        {"XDG_SESSION_TYPE": "wayland", "XDG_CURRENT_DESKTOP": "GNOME",
         "WAYLAND_DISPLAY": WAYLAND_SOCKET}, [], True, WAYLAND_MISSING
    # Where the Wayland display is not there, there is no screen, whatever Qt has.
    yield "a Wayland session whose display is gone, without Qt's Wayland platform", \
        {"XDG_SESSION_TYPE": "wayland", "WAYLAND_DISPLAY": "wayland-gone"}, [], True, MESSAGE


WAYLAND_SOCKET = "wayland-talviren-test"


@contextlib.contextmanager
def wayland_socket(runtime_dir):
    """A listening Unix socket standing for a compositor's: Qt, lacking its Wayland
    platform, never connects to it."""
    with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as listener:
        listener.bind(os.path.join(runtime_dir, WAYLAND_SOCKET))
        listener.listen(1)
        yield


def without_wayland_platform(program, folder):
    """A copy of the program beside a qt.conf whose plugin folder holds every Qt plugin
    folder of the system but the platforms' Wayland ones, as on a machine without
    qt6-wayland; the copy's path."""
    plugins = subprocess.run(
        ["qtpaths6", "--query", "QT_INSTALL_PLUGINS"], capture_output=True, text=True,
        check=True).stdout.strip()
    mirror = os.path.join(folder, "plugins")
    os.makedirs(os.path.join(mirror, "platforms"))
    for entry in os.listdir(plugins):
        if entry != "platforms":
            os.symlink(os.path.join(plugins, entry), os.path.join(mirror, entry))
    for entry in os.listdir(os.path.join(plugins, "platforms")):
        if "wayland" not in entry:
            os.symlink(os.path.join(plugins, "platforms", entry),
                       os.path.join(mirror, "platforms", entry))
    with open(os.path.join(folder, "qt.conf"), "w") as f:
        f.write(f"[Paths]\nPlugins = {mirror}\n")
    copy = os.path.join(folder, os.path.basename(program))
    shutil.copy2(program, copy)
    return copy


def failed_start(checks, program, name, extra, arguments, hide_wayland, message):
    env = base_environment()
    env.update(extra)
    with tempfile.TemporaryDirectory(prefix="talviren-noscreen-") as cwd, \
            tempfile.TemporaryDirectory(prefix="talviren-noscreen-run-") as runtime, \
            wayland_socket(runtime):
        env["XDG_RUNTIME_DIR"] = runtime
        if hide_wayland:
            program = without_wayland_platform(program, os.path.join(runtime, "program"))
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
        checks.check(lines.count(message) == 1 and lines[-1] == message,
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
    for case in cases():
        failed_start(checks, args.program, *case)
    working_start(checks, args.program)
    return checks.outcome(".")


if __name__ == "__main__":
    sys.exit(main())
