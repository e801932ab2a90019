#!/usr/bin/env python3
"""End-to-end check of what a screen reader hears of the real TALVIREN executable.

The test starts a private desktop (xsession.py: Xvfb, a D-Bus session bus and the
accessibility bus), starts the program with French regional settings and the Qt
accessibility bridge on, and reads it over AT-SPI as a screen reader does:

  1. the main window is a frame named by its title, its title picture an image named
     TALVIREN;
  2. the six result fields are read-only text and not editable; the surname, first-name
     and birth-date fields are editable and not read-only; the examination date, the
     height and the weight are read-only;
  3. the charts are named by their titles and read their three shares, the worked
     example's for the Hume chart;
  4. "Formules" and "A propos" (real clicks) open windows whose logo is an image named
     TALVIREN; a right click closes each.

Exit status: 0 all checks passed, 1 a check failed, 77 a tool the test needs is missing.
"""

import os
import subprocess
import sys

sys.dont_write_bytecode = True  # nothing is to be written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from e2ecommon import (BUTTONS, RESULT_FIELDS, TITLE, WINDOW_SIZE, Checks, Fatal,  # noqa: E402
                       atspi_application, extents, missing_tools, program_environment,
                       test_main, top_level, wait_for, walk)
from xsession import SessionError, XSession  # noqa: E402

OVERALL_LIMIT_S = 120
APPEAR_LIMIT_S = 30
CHANGE_LIMIT_S = 10

PRODUCT = "TALVIREN"
TITLE_PICTURE = (465, 89)
EDITABLE_FIELDS = ("Nom", "Prénom", "Date de naissance")
READ_ONLY_FIELDS = ("Date de l' examen", "Taille", "Poids corporel")
HUME_SHARES = "MAIGRE 21,07 %; EAU 56,97 %; GRASSE 21,97 %"
# The reference windows: the button that opens each, its title and size, its logo's size.
REFERENCE_WINDOWS = (
    ("Formules", "FormuleForm", (722, 490), (367, 65)),
    ("A propos", " A propos", (401, 236), (306, 45)),
)


class Run:
    def __init__(self, session, program, out_dir):
        self.session = session
        self.program_path = program
        self.out_dir = out_dir
        self.checks = Checks()
        self.pyatspi = None
        self.app = None

    def states(self, node):
        return set(node.getState().getStates())

    def images(self, window):
        """The names of a window's images, by their sizes."""
        P = self.pyatspi
        return {extents(self.pyatspi, n)[2:]: n.name for n in walk(window)
                if n.getRole() == P.ROLE_IMAGE}

    def click(self, node, button=1):
        x, y, w, h = extents(self.pyatspi, node)
        subprocess.run(["xdotool", "mousemove", "--sync", str(x + w // 2), str(y + h // 2)],
                       env=self.session.env, check=True, timeout=20)
        subprocess.run(["xdotool", "click", str(button)], env=self.session.env, check=True,
                       timeout=20)

    def check_window(self, frame):
        c = self.checks
        c.equal(frame.getRoleName(), "frame", "the main window's role")
        c.equal(frame.name, TITLE, "the main window's name")
        c.equal(self.images(frame).get(TITLE_PICTURE), PRODUCT, "the title picture's name")
    def check_fields(self, frame):
        c = self.checks
        P = self.pyatspi
        fields = {n.name: n for n in walk(frame)
                  if n.getRole() in (P.ROLE_TEXT, P.ROLE_SPIN_BUTTON)}
        for name in RESULT_FIELDS + EDITABLE_FIELDS + READ_ONLY_FIELDS:
            if not c.check(name in fields, f"the field {name!r} is there"):
                continue
            states = self.states(fields[name])
            editable = name in EDITABLE_FIELDS
            c.check((P.STATE_EDITABLE in states) == editable
                    and (P.STATE_READ_ONLY in states) != editable,
                    f"{name!r} is {'editable' if editable else 'read-only'} and only that",
                    f"states {sorted(P.stateToString(s) for s in states)}")
        for name in RESULT_FIELDS:
            if name in fields:
                c.check(P.STATE_FOCUSABLE in self.states(fields[name]),
                        f"{name!r} is reached by Tab (focusable)")

    def check_charts(self, frame):
        c = self.checks
        charts = {n.name: n for n in walk(frame)
                  if n.name in ("Formule de HUME", "Formule de WATSON")}
        c.equal(sorted(charts), ["Formule de HUME", "Formule de WATSON"], "the charts' names")
        if "Formule de HUME" in charts:
            c.equal(charts["Formule de HUME"].description, HUME_SHARES,
                    "the Hume chart's shares")
        if "Formule de WATSON" in charts:
            shares = charts["Formule de WATSON"].description
            c.check(shares.startswith("MAIGRE ") and "; EAU " in shares and "; GRASSE " in shares
                    and shares.endswith(" %"), "the Watson chart reads its three shares",
                    f"got {shares!r}")

    def check_reference_windows(self, frame):
        c = self.checks
        P = self.pyatspi
        for button, title, size, logo in REFERENCE_WINDOWS:
            pushed = [n for n in walk(frame)
                      if n.getRole() == P.ROLE_PUSH_BUTTON and n.name == button]
            if not c.check(len(pushed) == 1, f"the button {button!r}"):
                continue
            self.click(pushed[0])
            try:
                window = wait_for(lambda: top_level(self.pyatspi, self.app, title, size),
                                  CHANGE_LIMIT_S, f"the window {title!r}")
            except Fatal as e:
                c.check(False, f"{button!r} opens its window", str(e))
                continue
            c.equal(window.getRoleName(), "dialog", f"the role of {title!r}")
            c.equal(self.images(window).get(logo), PRODUCT, f"the name of {title!r}'s logo")
            self.click(window, button=3)
            wait_for(lambda: not window.getState().contains(P.STATE_SHOWING), CHANGE_LIMIT_S,
                     f"{title!r} closed by a right click")

    def run(self):
        log = open(os.path.join(self.out_dir, "talviren-screenreader.log"), "wb")
        program = self.session.spawn("talviren", [self.program_path],
                                     env=program_environment(self.session), stdout=log,
                                     stderr=subprocess.STDOUT)
        log.close()
        self.pyatspi, self.app = atspi_application(self.session, program, APPEAR_LIMIT_S)
        frame = wait_for(lambda: top_level(self.pyatspi, self.app, TITLE, WINDOW_SIZE),
                         APPEAR_LIMIT_S, "the main window")
        # The start-up calculation done: every result field holds its text.
        P = self.pyatspi

        def results():
            texts = {}
            for n in walk(frame):
                if n.getRole() == P.ROLE_TEXT and n.name in RESULT_FIELDS:
                    text = n.queryText()
                    texts[n.name] = text.getText(0, text.characterCount)
            return len(texts) == len(RESULT_FIELDS) and all(texts.values())

        wait_for(results, APPEAR_LIMIT_S, "the six results")
        self.check_window(frame)
        self.check_fields(frame)
        self.check_charts(frame)
        self.checks.check(all(any(n.name == b for n in walk(frame)) for b in BUTTONS),
                          "the six buttons are named")
        self.check_reference_windows(frame)


def main():
    return test_main(
        __doc__.splitlines()[0], "e2e-screenreader-logs", OVERALL_LIMIT_S,
        missing=lambda args: missing_tools(("Xvfb", "dbus-daemon", "dbus-send", "xdotool"),
                                           at_spi_bus=True),
        servers=lambda log_dir: [XSession(log_dir=log_dir)],
        make_run=lambda session, args: Run(session, args.program, args.out),
        start_errors=(SessionError,))


if __name__ == "__main__":
    sys.exit(main())
