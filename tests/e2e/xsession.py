"""A private desktop session for driving the real program: an Xvfb server on a free
display, a D-Bus session bus and, on request, the accessibility (AT-SPI) bus.

Nothing of the caller's own session is used: the display, the buses and the runtime
folder are all started here, and every process started here is ended by close(), also
when a check fails half-way (use the session as a context manager).

Each child runs in a process group of its own, so close() also ends the helpers it
spawned (the accessibility bus's own dbus-daemon and the registry daemon).
"""

import os
import select
import shutil
import signal
import subprocess
import tempfile
import time

from e2ecommon import Started

SCREEN_WIDTH = 1280
SCREEN_HEIGHT = 1024

# Variables of the caller's session that must not leak into the children.
_SESSION_VARIABLES = (
    "DISPLAY",
    "WAYLAND_DISPLAY",
    "XAUTHORITY",
    "DBUS_SESSION_BUS_ADDRESS",
    "DBUS_SYSTEM_BUS_ADDRESS",
    "AT_SPI_BUS_ADDRESS",
    "XDG_RUNTIME_DIR",
    "XDG_SESSION_TYPE",
    "XDG_CURRENT_DESKTOP",
    "SESSION_MANAGER",
    "QT_QPA_PLATFORM",
    "QT_QPA_PLATFORMTHEME",
    "QT_STYLE_OVERRIDE",
    "QT_SCALE_FACTOR",
    "QT_SCREEN_SCALE_FACTORS",
    "QT_AUTO_SCREEN_SCALE_FACTOR",
    "QT_ENABLE_HIGHDPI_SCALING",
    "QT_ACCESSIBILITY",
    "QT_LINUX_ACCESSIBILITY_ALWAYS_ON",
    "GTK_MODULES",
    "NO_AT_BRIDGE",
)


class SessionError(RuntimeError):
    pass


def _read_line(fd, timeout, what):
    """Reads one line from a pipe, waiting at most timeout seconds."""
    deadline = time.monotonic() + timeout
    data = b""
    while b"\n" not in data:
        left = deadline - time.monotonic()
        if left <= 0:
            raise SessionError(f"{what}: no answer within {timeout} s")
        ready, _, _ = select.select([fd], [], [], left)
        if not ready:
            continue
        chunk = os.read(fd, 4096)
        if not chunk:
            raise SessionError(f"{what}: ended before answering")
        data += chunk
    return data.split(b"\n", 1)[0].decode().strip()


class XSession(Started):
    def __init__(self, with_accessibility=True, log_dir=None):
        self.with_accessibility = with_accessibility
        self.log_dir = log_dir
        self.processes = []  # (name, Popen), in start order
        self.runtime_dir = None
        self.display = None
        self.bus_address = None
        self.a11y_address = None
        self.env = None

    # -- start and end --------------------------------------------------------------------

    def _base_environment(self):
        env = {k: v for k, v in os.environ.items() if k not in _SESSION_VARIABLES}
        env["XDG_RUNTIME_DIR"] = self.runtime_dir
        return env

    def _log(self, name):
        if not self.log_dir:
            return subprocess.DEVNULL
        return open(os.path.join(self.log_dir, f"{name}.log"), "wb")

    def spawn(self, name, argv, env=None, **kwargs):
        """Starts a child in a process group of its own (its standard input empty unless
        given); close() ends it."""
        log = subprocess.DEVNULL
        if "stdout" not in kwargs:
            log = self._log(name)
            kwargs["stdout"] = log
            kwargs.setdefault("stderr", log)
        kwargs.setdefault("stdin", subprocess.DEVNULL)
        process = subprocess.Popen(
            argv,
            env=env if env is not None else self.env,
            start_new_session=True,
            **kwargs,
        )
        if log is not subprocess.DEVNULL:
            log.close()
        self.processes.append((name, process))
        return process

    def start(self):
        self.runtime_dir = tempfile.mkdtemp(prefix="talviren-e2e-")
        os.chmod(self.runtime_dir, 0o700)
        self.env = self._base_environment()
        self._start_x()
        self._start_session_bus()
        if self.with_accessibility:
            self._start_accessibility_bus()

    def _start_x(self):
        read_end, write_end = os.pipe()
        try:
            self.spawn(
                "xvfb",
                [
                    "Xvfb",
                    "-displayfd", str(write_end),
                    "-screen", "0", f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24",
                    "-nolisten", "tcp",
                    "-noreset",
                    "-br",
                ],
                env=self.env,
                pass_fds=(write_end,),
            )
            os.close(write_end)
            write_end = None
            number = _read_line(read_end, 20, "Xvfb")
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        if not number.isdigit():
            raise SessionError(f"Xvfb answered {number!r} instead of a display number")
        self.display = f":{number}"
        self.env["DISPLAY"] = self.display

    def _start_session_bus(self):
        read_end, write_end = os.pipe()
        try:
            self.spawn(
                "dbus-session",
                [
                    "dbus-daemon", "--session", "--nofork", "--nopidfile",
                    f"--print-address={write_end}",
                ],
                env=self.env,
                pass_fds=(write_end,),
            )
            os.close(write_end)
            write_end = None
            self.bus_address = _read_line(read_end, 20, "dbus-daemon")
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)
        if not self.bus_address:
            raise SessionError("dbus-daemon gave no address")
        self.env["DBUS_SESSION_BUS_ADDRESS"] = self.bus_address

    def _start_accessibility_bus(self):
        launcher = None
        for candidate in (
            "/usr/libexec/at-spi-bus-launcher",
            "/usr/lib/at-spi2-core/at-spi-bus-launcher",
        ):
            if os.access(candidate, os.X_OK):
                launcher = candidate
                break
        if launcher is None:
            raise SessionError("at-spi-bus-launcher not found")
        self.spawn("at-spi-bus", [launcher, "--launch-immediately"])

        # Wait until the launcher owns org.a11y.Bus: asking that name anything earlier
        # would make the session bus start a second launcher of its own.
        deadline = time.monotonic() + 20
        while not self._name_has_owner("org.a11y.Bus"):
            if time.monotonic() > deadline:
                raise SessionError("the accessibility bus launcher did not come up")
            time.sleep(0.05)
        answer = subprocess.run(
            [
                "dbus-send", "--session", "--print-reply=literal",
                "--dest=org.a11y.Bus", "/org/a11y/bus", "org.a11y.Bus.GetAddress",
            ],
            env=self.env,
            capture_output=True,
            text=True,
            timeout=10,
        )
        self.a11y_address = answer.stdout.strip()
        if answer.returncode != 0 or not self.a11y_address:
            raise SessionError(f"no accessibility bus: {answer.stderr.strip()}")

    def _name_has_owner(self, name):
        answer = subprocess.run(
            [
                "dbus-send", "--session", "--print-reply=literal",
                "--dest=org.freedesktop.DBus", "/org/freedesktop/DBus",
                "org.freedesktop.DBus.NameHasOwner", f"string:{name}",
            ],
            env=self.env,
            capture_output=True,
            text=True,
            timeout=10,
        )
        return answer.returncode == 0 and answer.stdout.split()[-1:] == ["true"]

    def close(self):
        # Last started first: the program, then the buses, then the X server.
        for name, process in reversed(self.processes):
            _end_group(process)
        self.processes.clear()
        if self.runtime_dir:
            shutil.rmtree(self.runtime_dir, ignore_errors=True)
            self.runtime_dir = None

    # -- for the checks -------------------------------------------------------------------

    def program_environment(self, **extra):
        """The environment for the program under test: this session plus extra."""
        env = dict(self.env)
        env.update(extra)
        return env


def _end_group(process, grace=3.0):
    """Ends a child and every process of its group: TERM, then KILL after grace."""
    try:
        pgid = os.getpgid(process.pid)
    except ProcessLookupError:
        pgid = None
    for sig, wait in ((signal.SIGTERM, grace), (signal.SIGKILL, grace)):
        if pgid is not None:
            try:
                os.killpg(pgid, sig)
            except ProcessLookupError:
                pass
        elif process.poll() is None:
            process.send_signal(sig)
        try:
            process.wait(timeout=wait)
            if pgid is None:
                return
            # The leader is gone; give the rest of its group a moment, then move on.
            if not _group_alive(pgid):
                return
            time.sleep(0.1)
            if not _group_alive(pgid):
                return
        except subprocess.TimeoutExpired:
            continue


def _group_alive(pgid):
    try:
        os.killpg(pgid, 0)
        return True
    except ProcessLookupError:
        return False
    except PermissionError:
        return True
