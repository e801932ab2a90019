#!/usr/bin/env python3
"""End-to-end check of the real TALVIREN executable's places under a real window manager.

The test starts a private desktop (xsession.py: Xvfb, a D-Bus session bus and the
accessibility bus) managed by openbox, which takes every window into a frame of its own,
and then starts the program there STARTS times. Each time, with the places the X server
gives as the truth:

  1. the main window is centred on the screen, and the screen reader (AT-SPI) is told
     that place for the window, the sex selector and the six buttons;
  2. a real click on the sex selector opens its list at the selector, not where the
     selector would be were the window at the screen's top-left corner;
  3. a real click on "A propos" opens the About window centred, and the screen reader is
     told that place.

The program is ended (SIGTERM) after each start. A screenshot of the screen with the list
open is written to the output folder (--out) at the first start and at every start whose
list was not in its place.

Exit status: 0 all checks passed, 1 a check failed, 77 a tool the test needs is missing.
"""

import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing is to be written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from e2ecommon import (BUTTONS, TITLE, WINDOW_SIZE, Checks, Fatal, atspi_application,  # noqa: E402
                       extents, missing_tools, program_environment, say, test_main, top_level,
                       wait_for, walk)
from xsession import SCREEN_HEIGHT, SCREEN_WIDTH, SessionError, XSession  # noqa: E402

STARTS = 20
OVERALL_LIMIT_S = 240
APPEAR_LIMIT_S = 30
CHANGE_LIMIT_S = 10

ABOUT_TITLE = " A propos"
ABOUT_SIZE = (401, 236)
WINDOW_COLOUR = (77, 77, 57)  # the main window's backdrop
ABOUT_COLOUR = (140, 132, 104)  # the About window's
# Places in the main window's client area: (left, top, width, height).
SEX_SELECTOR = (248, 223, 105, 19)
BUTTON_PICTURES = {name: (403 + 56 * i, 120, 48, 48) for i, name in enumerate(BUTTONS)}


def offset(place, by):
    x, y, w, h = place
    return (x + by[0], y + by[1], w, h)


def centred(size):
    return ((SCREEN_WIDTH - size[0]) // 2, (SCREEN_HEIGHT - size[1]) // 2)


# -- the X server's view ------------------------------------------------------------------


class XServer:
    """Places as the X server has them, read with the X tools of the session."""

    def __init__(self, session):
        self.session = session

    def tool(self, *argv):
        return subprocess.run(list(argv), env=self.session.env, check=True, timeout=20,
                              capture_output=True, text=True).stdout

    def has_window_manager(self):
        """True once a window manager has announced itself on the root window (EWMH)."""
        try:
            answer = self.tool("xprop", "-root", "_NET_SUPPORTING_WM_CHECK")
        except subprocess.CalledProcessError:
            return False
        return "window id" in answer

    def place(self, window):
        """(x, y, width, height) of an X window, x and y on the screen."""
        info = self.tool("xwininfo", "-id", window)

        def field(name):
            m = re.search(rf"^\s*{name}:\s*(-?\d+)", info, re.M)
            if not m:
                raise Fatal(f"xwininfo gave no {name!r} for {window}")
            return int(m.group(1))

        return (field("Absolute upper-left X"), field("Absolute upper-left Y"),
                field("Width"), field("Height"))

    def shown_windows(self, pid, name=None):
        """The program's shown X windows (by _NET_WM_PID), or those with exactly that name."""
        argv = ["xdotool", "search", "--all", "--onlyvisible", "--pid", str(pid)]
        if name is not None:
            # xdotool's patterns are POSIX extended expressions: only the dot needs escaping
            # in the titles.
            argv += ["--name", "^" + name.replace(".", "[.]") + "$"]
        found = subprocess.run(argv, env=self.session.env, timeout=20, capture_output=True,
                               text=True)
        return found.stdout.split()  # status 1 with nothing found

    def window_named(self, pid, name):
        found = wait_for(lambda: self.shown_windows(pid, name), CHANGE_LIMIT_S,
                         f"the X window {name!r}")
        return found[0]

    def pixel(self, window, x, y):
        """The colour (r, g, b) of the X window's pixel at x, y."""
        out = self.tool("import", "-window", window, "-crop", f"1x1+{x}+{y}", "+repage",
                        "-depth", "8", "txt:-")
        m = re.search(r"#([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})\b", out)
        return tuple(int(v, 16) for v in m.groups()) if m else None

    def click(self, x, y, button=1):
        self.tool("xdotool", "mousemove", "--sync", str(x), str(y))
        self.tool("xdotool", "click", str(button))

    def screenshot(self, path):
        try:
            self.tool("import", "-window", "root", path)
            say(f"screenshot: {path}")
        except (subprocess.CalledProcessError, subprocess.TimeoutExpired) as e:
            say(f"note: no screenshot {path}: {e}")


# -- the test -----------------------------------------------------------------------------


class Run:
    def __init__(self, session, program, out_dir, log_dir):
        self.session = session
        self.program_path = program
        self.out_dir = out_dir
        self.log_dir = log_dir
        self.checks = Checks()
        self.x = XServer(session)
        self.pyatspi = None
        self.right_starts = 0

    def start_window_manager(self):
        # A configuration folder of its own, so that openbox takes Debian's defaults
        # (/etc/xdg/openbox) whatever the caller's home holds.
        env = self.session.program_environment(
            XDG_CONFIG_HOME=os.path.join(self.session.runtime_dir, "config"),
            XDG_CACHE_HOME=os.path.join(self.session.runtime_dir, "cache"))
        wm = self.session.spawn("openbox", ["openbox", "--sm-disable"], env=env)
        wait_for(lambda: wm.poll() is None and self.x.has_window_manager(), APPEAR_LIMIT_S,
                 "openbox managing the screen")
        say("openbox manages the screen")

    def shown(self, pid, app, title, size, colour, what):
        """The program's window of that title and size, once its first frame is on the
        screen (by then the program has handled what the X server and the window manager
        told it of the window's mapping), and its node on the AT-SPI desktop."""
        window = self.x.window_named(pid, title)
        wait_for(lambda: self.x.pixel(window, 8, size[1] - 8) == colour, CHANGE_LIMIT_S,
                 f"{what}'s first frame")
        node = wait_for(lambda: top_level(self.pyatspi, app, title, size), CHANGE_LIMIT_S,
                        f"{what} on the AT-SPI desktop")
        return window, node

    def told(self, frame):
        """The places the screen reader is told: the window's, the sex selector's and the
        buttons', by name."""
        P = self.pyatspi
        places = {"window": extents(self.pyatspi, frame)}
        for node in walk(frame):
            role = node.getRole()
            if role == P.ROLE_COMBO_BOX:
                places["sex selector"] = extents(self.pyatspi, node)
            elif role == P.ROLE_PUSH_BUTTON and node.name in BUTTONS:
                places[node.name] = extents(self.pyatspi, node)
        return places

    def one_start(self, number):
        c = self.checks
        failures_before = len(c.failures)
        log = open(os.path.join(self.log_dir, f"talviren-{number}.log"), "wb")
        program = self.session.spawn("talviren", [self.program_path],
                                     env=program_environment(self.session), stdout=log,
                                     stderr=subprocess.STDOUT)
        log.close()
        try:
            pyatspi, app = atspi_application(self.session, program, APPEAR_LIMIT_S)
            self.pyatspi = pyatspi
            window, frame = self.shown(program.pid, app, TITLE, WINDOW_SIZE, WINDOW_COLOUR,
                                       "the main window")

            real = self.x.place(window)
            c.equal(real, centred(WINDOW_SIZE) + WINDOW_SIZE,
                    f"start {number}: the main window's place on the screen")
            at = real[:2]
            expected = {"window": real, "sex selector": offset(SEX_SELECTOR, at)}
            expected.update({name: offset(place, at) for name, place in BUTTON_PICTURES.items()})
            told = self.told(frame)
            wrong = {k: told.get(k) for k, v in expected.items() if told.get(k) != v}
            c.check(not wrong, f"start {number}: the screen reader is told the places on the "
                    f"screen ({len(expected)} of them)",
                    f"told {wrong}, the X server has the window at {real[:2]}")

            self.check_list(number, program.pid, window, at)
            self.check_about(number, program.pid, app, at)
        finally:
            program.terminate()
            try:
                program.wait(timeout=CHANGE_LIMIT_S)
            except subprocess.TimeoutExpired:
                program.kill()
                program.wait()
        if len(c.failures) == failures_before:
            self.right_starts += 1

    def check_list(self, number, pid, window, at):
        """A real click on the sex selector: its list opens at the selector."""
        c = self.checks
        selector = offset(SEX_SELECTOR, at)
        x, y, w, h = selector
        self.x.click(x + w // 2, y + h // 2)

        def the_list():
            others = [wid for wid in self.x.shown_windows(pid) if wid != window]
            return [self.x.place(wid) for wid in others]

        lists = wait_for(the_list, CHANGE_LIMIT_S, "the sex selector's list")
        right = c.equal(len(lists), 1, f"start {number}: shown windows beside the main one")
        if right:
            lx, ly, lw, lh = lists[0]
            # The list starts at the selector's left edge and covers it or opens just below
            # it, as the style places it.
            right = c.check(lx == x and ly <= y + h and ly + lh >= y,
                            f"start {number}: the list opens at the sex selector {selector}",
                            f"the list is at {lists[0]}")
        if number == 1 or not right:
            self.x.screenshot(os.path.join(self.out_dir, f"e2e_wm_list_{number}.png"))
        self.x.tool("xdotool", "key", "Escape")
        wait_for(lambda: not the_list(), CHANGE_LIMIT_S, "the list closed")

    def check_about(self, number, pid, app, at):
        """A real click on "A propos": the About window, centred, its place told right."""
        c = self.checks
        x, y, w, h = offset(BUTTON_PICTURES["A propos"], at)
        self.x.click(x + w // 2, y + h // 2)
        about, node = self.shown(pid, app, ABOUT_TITLE, ABOUT_SIZE, ABOUT_COLOUR,
                                 "the About window")
        real = self.x.place(about)
        c.equal(real, centred(ABOUT_SIZE) + ABOUT_SIZE,
                f"start {number}: the About window's place on the screen")
        c.equal(extents(self.pyatspi, node), real,
                f"start {number}: the About window's place told to the screen reader")

    def run(self):
        self.start_window_manager()
        for number in range(1, STARTS + 1):
            self.one_start(number)
        say(f"{self.right_starts} of {STARTS} starts had every place right")


def main():
    return test_main(
        __doc__.splitlines()[0], "e2e-wm-logs", OVERALL_LIMIT_S,
        missing=lambda args: missing_tools(
            ("Xvfb", "dbus-daemon", "dbus-send", "xdotool", "xwininfo", "xprop", "import",
             "openbox"), at_spi_bus=True),
        servers=lambda log_dir: [XSession(log_dir=log_dir)],
        make_run=lambda session, args: Run(session, args.program, args.out, args.log_dir),
        start_errors=(SessionError,))


if __name__ == "__main__":
    sys.exit(main())
