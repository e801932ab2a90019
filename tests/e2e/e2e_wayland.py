#!/usr/bin/env python3
"""End-to-end check of the real TALVIREN executable as a native Wayland client.

The test starts a private desktop (xsession.py: Xvfb for the X11 reference frame, a D-Bus
session bus and the accessibility bus), a private CUPS server with a cups-pdf printer as
the default (cupsserver.py), and a headless weston of its own (its socket in the session's
private runtime folder, the pixman renderer, --debug for weston-screenshooter). Input is
the compositor's own: a weston module built with the tests (westoncontrol.c) gives weston
a seat whose pointer and keyboard the test drives, and asks a window to close as a shell
does. (Debian's weston ships no test module, wtype needs a protocol weston lacks, and
ydotool's kernel device reaches no headless compositor.) The screen reader's view
(AT-SPI) is only read, to know what the program shows.

  1. the first frame under Wayland is the X11 frame, pixel for pixel within the window
     (the X11 one taken from the same build under Xvfb in this run); the compositor
     placed the window (a Wayland client cannot), wholly on the output;
  2. "Nouveau", then the birth date typed (Tab, Tab, digits) and height and weight
     stepped back up by their arrows, "Calculer": the worked example;
  3. a left press on a chart is answered by one click (Qt's own delivery: Wayland lets no
     client inject input), whose press is recognised and answered with nothing; then an
     impossible birth date typed in and "Calculer": the default error box, framed as a
     dialog (its caption and one close button, no frame of Qt's with minimise and
     maximise buttons), answered by Enter;
  4. "Formules" and "A propos" each open their window, and a right click in it closes it;
  5. "Imprimer", Enter on its question (framed as a dialog): the job reaches the private
     CUPS server;
  6. "Quitter": the quit question, framed as a dialog; its close button answers "Non";
     asked again, Enter ends the program with status 0;
  7. the program started again, the compositor asks its window to close: it ends, status 0.

Screenshots (X11 and Wayland first frames and their difference, the reference windows,
the quit question) are written to the output folder (--out). Every process the test
starts is ended at the end, whether the checks pass or not.

Exit status: 0 all checks passed, 1 a check failed (a print server that does not start
included), 77 a tool the test needs is missing or, not being root, cupsd cannot run the
cups-pdf backend.
"""

import datetime
import os
import shutil
import socket
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True  # nothing is to be written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cupsserver import CupsError, CupsServer, unavailable  # noqa: E402
from e2ecommon import (BUTTONS, CLICK_LOG_RULES, PRESS_RECOGNISED, RESULT_FIELDS,  # noqa: E402
                       TITLE, WINDOW_SIZE, Checks, Fatal, atspi_application, click_injected,
                       extents, log_lines, missing_tools, program_environment, result_text,
                       say, test_main, wait_for, walk, watson_water_man)
from xsession import SCREEN_HEIGHT, SCREEN_WIDTH, SessionError, XSession  # noqa: E402

OVERALL_LIMIT_S = 240
APPEAR_LIMIT_S = 30
CHANGE_LIMIT_S = 15
PRINT_LIMIT_S = 60

FORMULES_SIZE = (722, 490)
ABOUT_SIZE = (401, 236)
CONFIRMATION = "Confirmation"
JOB_NAME = " Aperçu avant impression"
BIRTH_YEAR = 1963

# Places in the main window's client area.
BUTTON_CENTRES = {name: (403 + 56 * i + 24, 120 + 24) for i, name in enumerate(BUTTONS)}
HUME_CHART_CENTRE = (368 + 100, 184 + 156)

# The worked example: a man of 170 cm and 70 kg born on 03/05/1963.
HUME_RESULTS = ("39,875636", "54,6241589041096", "15,3758410958904")

# evdev key codes (linux/input-event-codes.h) and pointer buttons.
KEYS = {"1": 2, "2": 3, "3": 4, "4": 5, "5": 6, "6": 7, "7": 8, "8": 9, "9": 10, "0": 11}
KEY_TAB, KEY_ENTER, KEY_LEFTSHIFT = 15, 28, 42
BTN_LEFT, BTN_RIGHT = 272, 273

CLICK_INJECTED = click_injected("qt")


# -- the compositor -----------------------------------------------------------------------


class Weston:
    """A headless weston of the test's own, with the control module's seat."""

    def __init__(self, session, module, log_dir):
        self.session = session
        self.module = module
        self.log_dir = log_dir
        self.socket_name = f"talviren-e2e-{os.getpid()}"
        self.control_path = os.path.join(session.runtime_dir, "weston-control.sock")
        self.process = None
        self.connection = None
        self.reader = None

    def environment(self):
        """The session without its X display, with this compositor's runtime folder."""
        env = dict(self.session.env)
        env.pop("DISPLAY", None)
        env["XDG_RUNTIME_DIR"] = self.session.runtime_dir
        return env

    def start(self):
        config = os.path.join(self.session.runtime_dir, "weston.ini")
        with open(config, "w") as f:
            # No panel, no lock screen, no idle fade, no animations: the output shows only
            # the windows, as they are. No input method either: weston's on-screen keyboard
            # would take the keys (a program that ends at once makes weston give it up).
            f.write("[core]\nidle-time=0\n"
                    "[shell]\npanel-position=none\nlocking=false\n"
                    "background-color=0xff202020\nanimation=none\nclose-animation=none\n"
                    "startup-animation=none\nfocus-animation=none\n"
                    "[input-method]\npath=/bin/true\n")
        env = self.environment()
        env["TALVIREN_WESTON_CONTROL"] = self.control_path
        self.process = self.session.spawn("weston", [
            "weston", "--backend=headless-backend.so", "--use-pixman",
            f"--width={SCREEN_WIDTH}", f"--height={SCREEN_HEIGHT}",
            f"--socket={self.socket_name}", "--debug", f"--config={config}",
            f"--modules={self.module}",
            f"--log={os.path.join(self.log_dir, 'weston-log.log')}",
        ], env=env)
        deadline = time.monotonic() + APPEAR_LIMIT_S
        while True:
            if self.process.poll() is not None:
                raise Fatal(f"weston ended at once (status {self.process.returncode})")
            try:
                self.connection = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                self.connection.connect(self.control_path)
                break
            except OSError:
                self.connection.close()
                if time.monotonic() > deadline:
                    raise Fatal("weston's control socket did not come up")
                time.sleep(0.05)
        self.connection.settimeout(CHANGE_LIMIT_S)
        self.reader = self.connection.makefile("r", encoding="utf-8")

    def command(self, line):
        """Sends one command; its answer's lines, the last one "ok ..." (Fatal on error)."""
        self.connection.sendall((line + "\n").encode())
        lines = []
        while True:
            answer = self.reader.readline()
            if not answer:
                raise Fatal(f"weston closed its control socket after {line!r}")
            answer = answer.rstrip("\n")
            lines.append(answer)
            if answer.startswith("ok"):
                return lines
            if answer.startswith("error"):
                raise Fatal(f"weston: {line!r}: {answer}")

    def windows(self):
        """The mapped toplevels, top first: (x, y, width, height, pid, title)."""
        found = []
        for line in self.command("windows")[:-1]:
            _, x, y, w, h, pid, title = line.split(" ", 6)
            found.append((int(x), int(y), int(w), int(h), int(pid), title))
        return found

    def window_of(self, pid, size):
        for window in self.windows():
            if window[4] == pid and window[2:4] == size:
                return window
        return None

    def click(self, x, y, button=BTN_LEFT):
        self.command(f"motion {x} {y}")
        self.command(f"button {button} 1")
        self.command(f"button {button} 0")

    def key(self, code):
        self.command(f"key {code} 1")
        self.command(f"key {code} 0")

    def type_digits(self, digits):
        for digit in digits:
            self.key(KEYS[digit])

    def close_window(self, title):
        return int(self.command(f"close {title}")[-1].split()[1])

    def screenshot(self, path):
        """The whole output as a PNG at path, by the compositor's screenshooter."""
        folder = tempfile.mkdtemp(dir=self.session.runtime_dir)
        env = self.environment()
        env["WAYLAND_DISPLAY"] = self.socket_name
        subprocess.run(["weston-screenshooter"], cwd=folder, env=env, check=True,
                       timeout=CHANGE_LIMIT_S, capture_output=True)
        shots = [f for f in os.listdir(folder) if f.endswith(".png")]
        if len(shots) != 1:
            raise Fatal(f"weston-screenshooter wrote {shots}")
        shutil.move(os.path.join(folder, shots[0]), path)
        os.rmdir(folder)
        return path


# -- pictures ------------------------------------------------------------------------------


def crop(source, box, target):
    x, y, w, h = box
    subprocess.run(["convert", source, "-crop", f"{w}x{h}+{x}+{y}", "+repage", target],
                   check=True, timeout=60)
    return target


def differing_pixels(a, b, diff):
    """How many pixels of two pictures of the same size differ at all."""
    result = subprocess.run(["compare", "-metric", "AE", a, b, diff], capture_output=True,
                            text=True, timeout=60)
    try:
        return int(float(result.stderr.split()[0]))
    except (IndexError, ValueError):
        raise Fatal(f"compare: {result.stderr.strip()}")


def settled(take, target, what):
    """A picture taken twice in a row the same (the frame has stopped changing), as target.
    take(path) writes one picture to path."""
    pictures = [f"{target}.a.png", f"{target}.b.png"]
    take(pictures[0])
    deadline = time.monotonic() + CHANGE_LIMIT_S
    while True:
        take(pictures[1])
        if differing_pixels(pictures[0], pictures[1], "null:") == 0:
            os.replace(pictures[1], target)
            os.remove(pictures[0])
            return target
        if time.monotonic() > deadline:
            raise Fatal(f"{what} kept changing")
        pictures.reverse()


# -- the test -----------------------------------------------------------------------------


class Run:
    def __init__(self, session, cups, weston, program, out_dir):
        self.session = session
        self.cups = cups
        self.weston = weston
        self.program_path = program
        self.out_dir = out_dir
        self.checks = Checks()
        self.program = None
        self.log_path = None
        self.P = None
        self.app = None

    def out(self, name):
        return os.path.join(self.out_dir, name)

    # -- the program ----------------------------------------------------------------------

    def start_program(self, name, wayland=True):
        extra = {"QT_LOGGING_RULES": CLICK_LOG_RULES}
        env = self.cups.env(program_environment(self.session, **extra))
        if wayland:
            env.pop("DISPLAY", None)  # native, never through XWayland
            env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=self.weston.socket_name,
                       XDG_RUNTIME_DIR=self.session.runtime_dir)
        self.log_path = self.out(f"{name}.log")
        log = open(self.log_path, "wb")
        self.program = self.session.spawn(name, [self.program_path], env=env, stdout=log,
                                          stderr=subprocess.STDOUT)
        log.close()
        self.P, self.app = atspi_application(self.session, self.program, APPEAR_LIMIT_S)
        wait_for(lambda: all(self.results()), APPEAR_LIMIT_S, "the six results")

    def log_lines(self, text):
        return log_lines(self.log_path, text)

    def frame(self):
        for child in self.app:
            if child is not None and extents(self.P, child)[2:] == WINDOW_SIZE:
                return child
        return None

    def results(self):
        frame = self.frame()
        if frame is None:
            return [None] * 6
        roles = (self.P.ROLE_TEXT, self.P.ROLE_ENTRY)
        by_name = {n.name: n for n in walk(frame) if n.getRole() in roles}
        return [by_name[name].queryText().getText(0, -1) if name in by_name else None
                for name in RESULT_FIELDS]

    def spin_field(self, name):
        """A whole-number field and its place in the window, from the tree (whatever place
        Qt believes its window to be at, the offsets within it hold)."""
        frame = self.frame()
        fx, fy, _, _ = extents(self.P, frame)
        for node in walk(frame):
            if node.name == name and node.getRole() == self.P.ROLE_SPIN_BUTTON:
                x, y, w, h = extents(self.P, node)
                return node, (x - fx, y - fy, w, h)
        raise Fatal(f"no field {name!r}")

    def step_up_to(self, name, value):
        """Clicks the field's up arrow until it shows value, each click seen to count."""
        node, (x, y, w, h) = self.spin_field(name)
        text = node.queryText()
        shown = lambda: text.getText(0, -1)  # noqa: E731
        for _ in range(300):
            current = shown()
            if current == value:
                return
            self.click_in_main((x + w - 6, y + h // 4))
            wait_for(lambda: shown() != current, CHANGE_LIMIT_S, f"{name} stepping up")
        raise Fatal(f"{name} never reached {value}")

    def main_window(self):
        return wait_for(lambda: self.weston.window_of(self.program.pid, WINDOW_SIZE),
                        APPEAR_LIMIT_S, "the main window on the compositor")

    def click_in_main(self, at, button=BTN_LEFT):
        x, y, _, _, _, _ = self.main_window()
        self.weston.click(x + at[0], y + at[1], button)

    def ended(self, what):
        try:
            status = self.program.wait(timeout=CHANGE_LIMIT_S)
        except subprocess.TimeoutExpired:
            status = None
        self.checks.equal(status, 0, f"the program's exit status {what}")

    # -- 1. the first frame ---------------------------------------------------------------

    def x11_first_frame(self):
        """The first frame of the program under Xvfb, cut out of the screen."""
        self.start_program("talviren-x11", wayland=False)
        box = extents(self.P, self.frame())

        def take(path):
            screen = self.out("e2e_x11_screen.png")
            subprocess.run(["import", "-window", "root", screen], env=self.session.env,
                           check=True, timeout=60)
            crop(screen, box, path)

        frame = settled(take, self.out("e2e_x11_first_frame.png"), "the X11 frame")
        self.program.terminate()
        self.program.wait(timeout=CHANGE_LIMIT_S)
        return frame

    def check_first_frame(self, x11_frame):
        c = self.checks
        self.start_program("talviren-wayland")
        window = self.main_window()
        x, y, w, h, _, _ = window
        say(f"note: weston placed the main window at {x}, {y}")
        c.check(x >= 0 and y >= 0 and x + w <= SCREEN_WIDTH and y + h <= SCREEN_HEIGHT,
                "the compositor placed the window wholly on the output", f"{window}")

        # The pointer rests off the window, in a corner of the output it leaves free, so
        # that no cursor is drawn over the frame.
        corner = (0, 0) if x > 0 or y > 0 else (SCREEN_WIDTH - 1, SCREEN_HEIGHT - 1)
        self.weston.command(f"motion {corner[0]} {corner[1]}")

        def take(path):
            screen = self.weston.screenshot(self.out("e2e_wayland_screen.png"))
            crop(screen, (x, y, w, h), path)

        frame = settled(take, self.out("e2e_wayland_first_frame.png"), "the Wayland frame")
        say(f"screenshots: {x11_frame} and {frame}")
        different = differing_pixels(x11_frame, frame, self.out("e2e_wayland_difference.png"))
        c.equal(different, 0, "pixels of the Wayland first frame that differ from X11's")
        c.equal(tuple(self.results()[:3]), HUME_RESULTS, "the worked example on Wayland")

    # -- 2. "Calculer" --------------------------------------------------------------------

    def check_calculate(self):
        """"Nouveau", then the worked example typed back in through the compositor's
        keyboard, then "Calculer"."""
        c = self.checks
        self.click_in_main(BUTTON_CENTRES["Nouveau"])
        wait_for(lambda: not any(self.results()), CHANGE_LIMIT_S, "the results emptied")
        # The focus is in the surname: Tab twice selects the birth date.
        self.weston.key(KEY_TAB)
        self.weston.key(KEY_TAB)
        self.weston.type_digits("03051963")
        # Height and weight are shown only: their up arrows bring them back, 150 to 170
        # and 50 to 70.
        self.step_up_to("Taille", "170")
        self.step_up_to("Poids corporel", "70")
        self.click_in_main(BUTTON_CENTRES["Calculer"])
        try:
            wait_for(lambda: all(self.results()), CHANGE_LIMIT_S, "results after 'Calculer'")
        except Fatal as e:
            c.check(False, "'Calculer' fills the results", str(e))
            return
        results = self.results()
        c.equal(tuple(results[:3]), HUME_RESULTS, "Hume's results after 'Calculer'")
        age = datetime.date.today().year - BIRTH_YEAR
        c.equal(results[3], result_text(watson_water_man(70, 170, age)), f"Watson's water (age {age})")

    # -- 3. a press on a chart ------------------------------------------------------------

    def check_chart_press(self):
        c = self.checks
        before = self.results()
        injected = self.log_lines(CLICK_INJECTED)
        recognised = self.log_lines(PRESS_RECOGNISED)
        self.click_in_main(HUME_CHART_CENTRE)
        try:
            wait_for(lambda: self.log_lines(PRESS_RECOGNISED) > recognised, CHANGE_LIMIT_S,
                     "the injected press recognised")
        except Fatal as e:
            c.check(False, "a press on the chart is answered by a click", str(e))
            return
        # A round trip: the program has answered the screen reader since, so the click's
        # events are handled; one more injection would now be in the log.
        after = self.results()
        c.equal(self.log_lines(CLICK_INJECTED) - injected, 1,
                "clicks injected for one press on the chart")
        c.equal(self.log_lines(PRESS_RECOGNISED) - recognised, 1,
                "injected presses recognised (no loop)")
        c.equal(after, before, "the sheet after a press on the chart")

    def error_box(self):
        for window in self.weston.windows():
            if window[4] == self.program.pid and window[5] == TITLE and \
                    window[2:4] != WINDOW_SIZE:
                return window
        return None

    def check_error_box(self):
        """An impossible birth date typed in (back into the field by Shift+Tab, which
        selects its text), "Calculer": the default error box, framed as a dialog; Enter
        answers it and nothing changes."""
        c = self.checks
        before = self.results()
        self.weston.key(KEY_TAB)  # the field's check passes: its year is whole
        self.weston.command(f"key {KEY_LEFTSHIFT} 1")
        self.weston.key(KEY_TAB)
        self.weston.command(f"key {KEY_LEFTSHIFT} 0")
        self.weston.type_digits("31021963")
        self.click_in_main(BUTTON_CENTRES["Calculer"])
        try:
            box = wait_for(self.error_box, CHANGE_LIMIT_S, "the error box")
        except Fatal as e:
            c.check(False, "an impossible birth date shows the error box", str(e))
            return
        self.box_frame(box, "the error box")
        settled(self.weston.screenshot, self.out("e2e_wayland_error_box.png"), "the error box")
        say(f"screenshot: {self.out('e2e_wayland_error_box.png')}")
        self.weston.key(KEY_ENTER)
        wait_for(lambda: self.error_box() is None, CHANGE_LIMIT_S, "the error box answered")
        c.equal(self.results(), before, "the results after the refused date")

    # -- 4. the reference windows ---------------------------------------------------------

    def check_reference_window(self, button, size, inside, picture):
        c = self.checks
        self.click_in_main(BUTTON_CENTRES[button])
        try:
            window = wait_for(lambda: self.weston.window_of(self.program.pid, size),
                              CHANGE_LIMIT_S, f"the window of {button!r}")
        except Fatal as e:
            c.check(False, f"{button!r} opens its window", str(e))
            return
        c.check(True, f"{button!r} opens its {size[0]} x {size[1]} window")
        x, y, _, _, _, _ = window
        settled(self.weston.screenshot, self.out(picture), f"the window of {button!r}")
        say(f"screenshot: {self.out(picture)}")
        self.weston.click(x + inside[0], y + inside[1], BTN_RIGHT)
        try:
            wait_for(lambda: self.weston.window_of(self.program.pid, size) is None,
                     CHANGE_LIMIT_S, f"the window of {button!r} closing")
            closed = True
        except Fatal:
            closed = False
        c.check(closed, f"a right click closes the window of {button!r}")

    # -- 5. printing ----------------------------------------------------------------------

    def confirmation(self):
        for window in self.weston.windows():
            if window[4] == self.program.pid and window[5] == CONFIRMATION:
                return window
        return None

    def check_print(self):
        c = self.checks
        jobs = len(self.cups.job_files())
        self.click_in_main(BUTTON_CENTRES["Imprimer"])
        try:
            box = wait_for(self.confirmation, CHANGE_LIMIT_S, "the print question")
        except Fatal as e:
            c.check(False, "'Imprimer' asks its question", str(e))
            return
        self.box_frame(box, "the print question")
        self.weston.key(KEY_ENTER)  # "Oui", the default button
        try:
            wait_for(lambda: len(self.cups.job_files()) > jobs, PRINT_LIMIT_S,
                     "the job reaching the server")
            self.cups.wait_until_idle(PRINT_LIMIT_S)
        except (Fatal, CupsError) as e:
            c.check(False, "the print reaches the CUPS server", str(e))
            return
        c.equal(len(self.cups.job_files()) - jobs, 1, "jobs the CUPS server took")
        printed = self.cups.printed_jobs()
        c.check(bool(printed) and printed[-1][1] == JOB_NAME,
                f"the job is named {JOB_NAME!r}", f"{printed}")

    # -- 6. the quit question -------------------------------------------------------------

    def box_frame(self, box, what):
        """Checks that a box shown by the compositor carries a dialog's frame, its caption and
        one close button: the compositor's window is the box itself, with no frame of Qt's
        around it (Qt's has minimise and maximise buttons); the box's buttons are its own
        and "Fermer". Gives the close button's place in the box."""
        c = self.checks
        P = self.P
        x, y, w, h, _, title = box

        def shown():
            for window in self.app:
                if window is not None and window.name == title and \
                        window.getRole() != P.ROLE_FRAME and \
                        window.getState().contains(P.STATE_SHOWING):
                    return window
            return None

        node = wait_for(shown, CHANGE_LIMIT_S, f"{what} on the AT-SPI desktop")
        bx, by, bw, bh = extents(self.P, node)
        c.equal((w, h), (bw, bh), f"{what}: the compositor's window is the box, no frame of Qt's")
        buttons = {n.name: n for n in walk(node) if n.getRole() == P.ROLE_PUSH_BUTTON}
        c.check("Fermer" in buttons, f"{what} has a close button, 'Fermer'",
                f"its buttons: {sorted(buttons)}")
        if "Fermer" not in buttons:
            return None
        fx, fy, fw, fh = extents(self.P, buttons["Fermer"])
        c.check(fy - by + fh <= 26 and bx + bw - (fx + fw) <= 8,
                f"{what}: the close button at the right end of its title bar",
                f"at {(fx - bx, fy - by)} in a box of {(bw, bh)}")
        return (fx - bx, fy - by, fw, fh)

    def check_quit(self):
        c = self.checks
        self.click_in_main(BUTTON_CENTRES["Quitter"])
        try:
            box = wait_for(self.confirmation, CHANGE_LIMIT_S, "the quit question")
        except Fatal as e:
            c.check(False, "'Quitter' asks the quit question", str(e))
            return
        c.check(True, "'Quitter' asks the quit question")
        # Its close button counts as "Non": the box closes, the program goes on.
        close = self.box_frame(box, "the quit question")
        if close is not None:
            self.weston.click(box[0] + close[0] + close[2] // 2, box[1] + close[1] + close[3] // 2)
            try:
                wait_for(lambda: self.confirmation() is None, CHANGE_LIMIT_S,
                         "the quit question closed by its close button")
                closed = True
            except Fatal:
                closed = False
            c.check(closed, "the quit question's close button closes it")
            c.equal(self.program.poll(), None, "the program's state after the close button")
            self.click_in_main(BUTTON_CENTRES["Quitter"])
            box = wait_for(self.confirmation, CHANGE_LIMIT_S, "the quit question again")
        labels = [n.name for w in self.app if w is not None for n in walk(w)
                  if n.getRole() == self.P.ROLE_LABEL]
        c.check(any(t.startswith("Voulez-vous vraiment quitter le programme ?") for t in labels),
                "the quit question's message", f"{labels}")
        c.equal(self.program.poll(), None, "the program's state while the question is open")
        settled(self.weston.screenshot, self.out("e2e_wayland_quit_question.png"),
                "the quit question")
        say(f"note: the quit question at {box[0]}, {box[1]} (placed by the compositor)")
        self.weston.key(KEY_ENTER)
        self.ended("after Enter on the quit question")

    # -- 7. the compositor's close --------------------------------------------------------

    def check_compositor_close(self):
        self.start_program("talviren-wayland-close")
        self.main_window()
        self.checks.equal(self.program.poll(), None, "the program runs before the close")
        self.checks.equal(self.weston.close_window(TITLE), 1, "windows the compositor closes")
        self.ended("after the compositor closed its window")

    def run(self):
        self.cups.add_pdf_printer("PDF", default=True)
        x11_frame = self.x11_first_frame()
        self.weston.start()
        self.check_first_frame(x11_frame)
        self.check_calculate()
        self.check_chart_press()
        self.check_error_box()
        self.check_reference_window("Formules", FORMULES_SIZE, (10, 470),
                                    "e2e_wayland_formules.png")
        self.check_reference_window("A propos", ABOUT_SIZE, (40, 165),
                                    "e2e_wayland_apropos.png")
        self.check_print()
        self.check_quit()
        self.check_compositor_close()


def missing(args):
    """The tools the test needs, the weston module built with the tests, Qt's Wayland
    platform, and what a private CUPS server with a cups-pdf printer needs here."""
    module = os.path.abspath(args.weston_module)
    reasons = missing_tools(("Xvfb", "dbus-daemon", "dbus-send", "import", "convert",
                             "compare", "weston", "weston-screenshooter"), at_spi_bus=True)
    if not os.path.exists(module):
        reasons.append(f"the weston control module {module} (libweston-10-dev at build time)")
    platforms = subprocess.run(["sh", "-c", "ls /usr/lib/*/qt6/plugins/platforms/"],
                               capture_output=True, text=True).stdout
    if "libqwayland" not in platforms:
        reasons.append("Qt's Wayland platform (qt6-wayland)")
    reason = unavailable()
    return reasons + [f"a private CUPS server: {reason}"] if reason else reasons


def make_run(cups, session, args):
    weston = Weston(session, os.path.abspath(args.weston_module), args.log_dir)
    return Run(session, cups, weston, args.program, args.out)


def after_failure(run):
    if run.weston.connection is not None:
        run.weston.screenshot(os.path.join(run.out_dir, "e2e_wayland_failure.png"))


def main():
    return test_main(
        __doc__.splitlines()[0], "e2e-wayland-logs", OVERALL_LIMIT_S, missing,
        servers=lambda log_dir: [CupsServer(log_dir=log_dir), XSession(log_dir=log_dir)],
        make_run=make_run, start_errors=(SessionError, CupsError),
        reported=(Fatal, CupsError), after_failure=after_failure,
        options=[("--weston-module", "westoncontrol.so")])


if __name__ == "__main__":
    sys.exit(main())
