#!/usr/bin/env python3
"""End-to-end check of the real TALVIREN executable, read and driven over AT-SPI.

The test starts a private desktop of its own (Xvfb, a D-Bus session bus and the
accessibility bus; see xsession.py), starts the program with French regional settings
and the Qt accessibility bridge forced on, and then works only through what a screen
reader sees of the main window:

  1. the worked example the program opens on: the sheet's start values and the six
     results of a man of 170 cm and 70 kg born on 03/05/1963, calculated this year;
  2. the six image buttons, push buttons with their captions as names;
  3. "Nouveau" (its press action): the sheet is emptied, 150 and 50, no results;
  4. "Calculer" on the emptied sheet: nothing changes and no box opens;
  5. real key presses (xdotool): Tab twice from the surname into the birth date, the
     digits 0 3 0 5 1 9 6 3, then "Calculer": the results for 150 cm and 50 kg;
  6. the bell, as the X server rings it (heard by xwatch.c): a letter the birth date
     refuses rings it once, a digit it takes not at all;
  7. a left click on the Hume chart: the program answers it with one click of its own put
     in through the X server (XTest), which reaches the chart; the server sees the two
     clicks and no pointer button stays held;
  8. "A propos" (a real click): the About window is the main window's transient window
     (WM_TRANSIENT_FOR: no task bar entry of its own); its fading line is a label named
     with the qualification now fully shown, and the screen reader is told of each new line
     once (a name change), not of every fade step; a right click closes the window;
  9. "Quitter" (a real click): the confirmation box; Enter answers its default button
     "Oui" and the program ends with status 0;
  10. the program started again under Swiss-French settings (day.month.year): the worked
     example with its dates in that form; then its main window's X window destroyed by
     another client (xdotool windowclose, not a close request): the program ends, status 0.

Screenshots of the window are written to the output folder (--out). Every process the
test starts is ended at the end, whether the checks pass or not.

Exit status: 0 all checks passed, 1 a check failed, 77 a tool the test needs is missing.
"""

import datetime
import os
import re
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # nothing is to be written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from e2ecommon import (BUTTONS, CLICK_LOG_RULES, PRESS_RECOGNISED, RESULT_FIELDS,  # noqa: E402
                       TITLE, Checks, Fatal, atspi_application, click_injected, hume_water_man,
                       log_lines, missing_tools, program_environment, result_text, say,
                       test_main, wait_for, walk, watson_water_man)
from xsession import SCREEN_HEIGHT, SCREEN_WIDTH, SessionError, XSession  # noqa: E402
from xwatch import XWatch  # noqa: E402

OVERALL_LIMIT_S = 150
APPEAR_LIMIT_S = 30
CHANGE_LIMIT_S = 10

WINDOW_WIDTH = 769
WINDOW_HEIGHT = 566
BIRTH_YEAR = 1963
WINDOW_COLOUR = (77, 77, 57)  # the main window's backdrop

SHEET_FIELDS = (
    "Nom",
    "Prénom",
    "Date de naissance",
    "Date de l' examen",
    "Taille",
    "Poids corporel",
)
SEX_FIELD = "Sexe du sujet"
EXAM_DATE = "Date de l' examen"
# Picture of each button in the window's client coordinates, for the click fallback.
BUTTON_PICTURES = {name: (403 + 56 * i, 120, 48, 48) for i, name in enumerate(BUTTONS)}


# -- expected values ----------------------------------------------------------------------

# The About window's fading line, in the order it shows them.
QUALIFICATIONS = (
    "Docteur en médecine",
    "Capacité de médecine et biologie du sport",
    "Diplôme universitaire de nutrition humaine",
    "Diplôme universitaire de diététique et nutrition du sportif",
    "Diplôme universitaire d'anthropométrie",
    "Attestation d'études en physiologie de l'exercice",
    "Diplôme interuniversitaire de médecine du sport",
    "Ancien attaché des hôpitaux",
    "Médecin fédéral",
)
FADER_SIZE = (349, 25)
# A line stays 1250 ms and fades in over 720 ms: 1970 ms from one line to the next.
LINE_PERIOD_S = 1.97


def parse_result(text):
    return float(text.replace(",", "."))



# -- the accessibility tree ---------------------------------------------------------------


class Window:
    """The main window's accessible tree, read fresh on each call."""

    def __init__(self, pyatspi, application):
        self.pyatspi = pyatspi
        self.application = application

    def frame(self):
        for child in self.application:
            if child is None:
                continue
            extents = self.extents(child)
            if extents and extents[2:] == (WINDOW_WIDTH, WINDOW_HEIGHT):
                return child
        return None

    def top_levels(self):
        return [c for c in self.application if c is not None]

    def descendants(self):
        found = []

        def walk(node):
            for child in node:
                if child is None:
                    continue
                found.append(child)
                walk(child)

        frame = self.frame()
        if frame is not None:
            walk(frame)
        return found

    def by_name(self, name, role=None, nodes=None):
        for node in nodes if nodes is not None else self.descendants():
            if node.name == name and (role is None or node.getRole() == role):
                return node
        return None

    def field(self, name, nodes=None):
        """A sheet field by its accessible name (the captions are labels of the same
        texts, so the role tells them apart)."""
        P = self.pyatspi
        roles = (P.ROLE_TEXT, P.ROLE_ENTRY, P.ROLE_SPIN_BUTTON, P.ROLE_COMBO_BOX)
        for node in nodes if nodes is not None else self.descendants():
            if node.name == name and node.getRole() in roles:
                return node
        return None

    def sex_selector(self, nodes=None):
        """The sex selector: named "Sexe du sujet", or labelled by that caption. Qt's
        bridge on Linux names a combo box by its current text, so the last resort is
        the window's one combo box."""
        P = self.pyatspi
        nodes = nodes if nodes is not None else self.descendants()
        combos = [n for n in nodes if n.getRole() == P.ROLE_COMBO_BOX]
        for combo in combos:
            if combo.name == SEX_FIELD:
                return combo, "name"
        for combo in combos:
            for relation in combo.getRelationSet():
                if relation.getRelationType() != P.RELATION_LABELLED_BY:
                    continue
                for i in range(relation.getNTargets()):
                    if relation.getTarget(i).name == SEX_FIELD:
                        return combo, "label relation"
        if len(combos) == 1:
            return combos[0], "the only combo box"
        return None, None

    def text_of(self, node):
        """What the field shows: its text, a spin box's value, a combo box's current item."""
        P = self.pyatspi
        if node is None:
            return None
        try:
            text = node.queryText()
            return text.getText(0, text.characterCount)
        except NotImplementedError:
            pass
        if node.getRole() == P.ROLE_SPIN_BUTTON:
            value = node.queryValue().currentValue
            return str(int(value)) if value == int(value) else str(value)
        if node.getRole() == P.ROLE_COMBO_BOX:
            return node.name
        return None

    def texts(self):
        """The texts of the thirteen fields, by field name, from one walk of the tree."""
        nodes = self.descendants()
        values = {name: self.text_of(self.field(name, nodes))
                  for name in SHEET_FIELDS + RESULT_FIELDS}
        combo, _ = self.sex_selector(nodes)
        values[SEX_FIELD] = self.text_of(combo)
        return values

    def extents(self, node):
        try:
            e = node.queryComponent().getExtents(self.pyatspi.DESKTOP_COORDS)
        except NotImplementedError:
            return None
        return (e.x, e.y, e.width, e.height)

    def press(self, node):
        """Runs the node's first action; False when it has none."""
        try:
            action = node.queryAction()
        except NotImplementedError:
            return False
        if action.nActions < 1:
            return False
        return bool(action.doAction(0))


class LabelNames:
    """The accessible-name changes of labels that the screen reader is told of, as (time,
    name) in self.heard, from one listener registered for as long as the object is in use
    (a with block). A change told while nothing is listening is lost, so a check that
    listens more than once keeps this one listener throughout: what is told between two
    listens waits in the bus connection and is taken at the next."""

    EVENT = "object:property-change:accessible-name"

    def __init__(self, pyatspi):
        self.pyatspi = pyatspi
        self.heard = []

    def __enter__(self):
        self.pyatspi.Registry.registerEventListener(self._on_change, self.EVENT)
        return self

    def __exit__(self, *exc):
        self.pyatspi.Registry.deregisterEventListener(self._on_change, self.EVENT)
        return False

    def _on_change(self, event):
        try:
            # The name the event brings is the source's, read as it arrives.
            if event.source.getRole() == self.pyatspi.ROLE_LABEL:
                self.heard.append((time.monotonic(), event.source.name))
        except Exception:  # the source may be gone already
            pass

    def listen(self, seconds, until=lambda: False):
        """Runs the GLib main loop here for `seconds`, or until until() is true: the
        changes told meanwhile, and those waiting, are added to self.heard."""
        from gi.repository import GLib
        context = GLib.MainContext.default()
        end = time.monotonic() + seconds
        while True:
            while context.iteration(False):
                pass
            if until() or time.monotonic() >= end:
                return
            time.sleep(0.01)

    def names(self, since=0, among=()):
        """The names heard from index `since` on, only those in `among` if given."""
        return [name for _, name in self.heard[since:] if not among or name in among]


# -- the test -----------------------------------------------------------------------------


class Run:
    def __init__(self, session, program, out_dir, xwatch):
        self.session = session
        self.program_path = program
        self.out_dir = out_dir
        self.xwatch_path = xwatch
        self.checks = Checks()
        self.program = None
        self.log_path = None
        self.window = None
        self.pyatspi = None
        self.watch = None

    def xtool(self, *argv, **kwargs):
        return subprocess.run(list(argv), env=self.session.env, check=True, timeout=20,
                              capture_output=True, text=True, **kwargs)

    def screenshot(self, name):
        """The window, cut out of the screen, as <out>/<name>.png."""
        frame = self.window.frame()
        extents = self.window.extents(frame) if frame is not None else None
        path = os.path.join(self.out_dir, f"{name}.png")
        argv = ["import", "-window", "root"]
        if extents:
            x, y, w, h = extents
            argv += ["-crop", f"{w}x{h}+{x}+{y}", "+repage"]
        try:
            self.xtool(*argv, path)
            say(f"screenshot: {path}")
        except (subprocess.CalledProcessError, subprocess.TimeoutExpired) as e:
            say(f"note: no screenshot {name}: {e}")

    def start_program(self, log_name="talviren.log", region="fr_FR"):
        env = program_environment(self.session, region, QT_LOGGING_RULES=CLICK_LOG_RULES)
        self.log_path = os.path.join(self.out_dir, log_name)
        log = open(self.log_path, "wb")
        self.program = self.session.spawn("talviren", [self.program_path], env=env,
                                          stdout=log, stderr=subprocess.STDOUT)
        log.close()

    def connect_reader(self):
        pyatspi, app = atspi_application(self.session, self.program, APPEAR_LIMIT_S)
        self.pyatspi = pyatspi
        self.window = Window(pyatspi, app)
        wait_for(lambda: all(self.window.texts()[name] for name in RESULT_FIELDS),
                 APPEAR_LIMIT_S, "the main window with its six results")

    # -- the checks -----------------------------------------------------------------------

    def check_window(self):
        c = self.checks
        frame = self.window.frame()
        c.check(frame is not None, f"a {WINDOW_WIDTH}x{WINDOW_HEIGHT} top-level window")
        if frame is None:
            raise Fatal("no main window")
        c.equal(frame.name, TITLE, "the window's name")
        x, y, w, h = self.window.extents(frame)
        c.equal((x, y), ((SCREEN_WIDTH - w) // 2, (SCREEN_HEIGHT - h) // 2),
                "the window's place (centred on the screen)")

    def pointer(self):
        """The pointer's place and the X window under it."""
        where = self.xtool("xdotool", "getmouselocation", "--shell").stdout
        fields = dict(line.split("=", 1) for line in where.split())
        return int(fields["X"]), int(fields["Y"]), fields["WINDOW"]

    def move_pointer(self, x, y):
        """Moves the pointer to x, y and returns the X window under it. (xdotool's --sync
        waits for a motion, so a move to where the pointer already is is left out.)"""
        px, py, window = self.pointer()
        if (px, py) != (x, y):
            self.xtool("xdotool", "mousemove", "--sync", str(x), str(y))
            _, _, window = self.pointer()
        return window

    def focus_window_at(self, x, y):
        """Rests the pointer at x, y and gives the X window under it the input focus,
        as a window manager would when the user activates a window; the program then
        sees its window become active."""
        window = self.move_pointer(x, y)
        # xdotool's --sync waits for a change of focus, so leave a focused window alone.
        focused = subprocess.run(["xdotool", "getwindowfocus", "-f"], env=self.session.env,
                                 capture_output=True, text=True, timeout=20)
        if focused.returncode == 0 and focused.stdout.strip() == window:
            return
        self.xtool("xdotool", "windowfocus", "--sync", window)

    def point_into_window(self):
        """Activates the main window, the pointer resting on its backdrop, bottom left."""
        x, y, w, h = self.window.extents(self.window.frame())
        self.focus_window_at(x + 8, y + h - 8)

    def has_focus(self, node):
        return node is not None and node.getState().contains(self.pyatspi.STATE_FOCUSED)

    def check_start_focus(self):
        self.point_into_window()
        chart = self.window.by_name("Formule de HUME")
        try:
            wait_for(lambda: self.has_focus(chart), CHANGE_LIMIT_S, "focus")
        except Fatal:
            pass
        self.checks.check(self.has_focus(chart), "the Hume chart has the focus at start")
        for name in SHEET_FIELDS + RESULT_FIELDS:
            field = self.window.field(name)
            self.checks.check(not self.has_focus(field), f"{name!r} has no focus at start")

    def check_worked_example(self, exam_dates):
        c = self.checks
        texts = self.window.texts()
        for name in SHEET_FIELDS + RESULT_FIELDS:
            c.check(self.window.field(name) is not None, f"field {name!r} is exposed")
        combo, how = self.window.sex_selector()
        c.check(combo is not None, "the sex selector is exposed")
        if combo is not None and how != "name":
            say(f"note: sex selector found by {how}; its accessible name over AT-SPI "
                f"is {combo.name!r}")

        c.equal(texts["Nom"], "COMPOSITION", "Nom")
        c.equal(texts["Prénom"], "Rozoded", "Prénom")
        c.equal(texts["Date de naissance"], "03/05/1963", "Date de naissance")
        c.check(texts[EXAM_DATE] in exam_dates,
                f"Date de l' examen is today's date {exam_dates[0]!r}",
                f"got {texts[EXAM_DATE]!r}")
        c.equal(texts[SEX_FIELD], "Masculin", SEX_FIELD)
        c.equal(texts["Taille"], "170", "Taille")
        c.equal(texts["Poids corporel"], "70", "Poids corporel")

        c.equal(texts["Eau corporelle totale (Hume)"], "39,875636", "Hume water")
        c.equal(texts["Masse maigre non hydrique (Hume)"], "54,6241589041096", "Hume lean mass")
        c.equal(texts["Masse grasse totale (Hume)"], "15,3758410958904", "Hume fat mass")
        age = self.age()
        self.check_watson(texts, 70, 170, age)

    def age(self):
        return datetime.date.today().year - BIRTH_YEAR

    def check_watson(self, texts, weight, height, age):
        """Watson water exactly; lean and fat mass as texts with a comma that agree with
        the water (lean = water / 0.73, fat = weight - lean)."""
        c = self.checks
        water_text = result_text(watson_water_man(weight, height, age))
        c.equal(texts["Eau corporelle totale (Watson)"], water_text,
                f"Watson water (age {age})")
        lean = texts["Masse maigre non hydrique (Watson)"] or ""
        fat = texts["Masse grasse totale (Watson)"] or ""
        for name, text in (("Watson lean mass", lean), ("Watson fat mass", fat)):
            c.check("," in text and "." not in text, f"{name} {text!r} has a decimal comma")
        try:
            water = float(water_text.replace(",", "."))
            lean_value, fat_value = parse_result(lean), parse_result(fat)
        except ValueError:
            c.check(False, "Watson lean and fat mass are numbers", f"{lean!r}, {fat!r}")
            return
        c.check(abs(lean_value - water / 0.73) < 1e-9, "Watson lean mass = water / 0.73",
                f"{lean_value} vs {water / 0.73}")
        c.check(abs(fat_value - (weight - water / 0.73)) < 1e-9,
                "Watson fat mass = weight - lean mass", f"{fat_value}")

    def check_buttons(self):
        c = self.checks
        P = self.pyatspi
        for name in BUTTONS:
            button = self.window.by_name(name, P.ROLE_PUSH_BUTTON)
            if not c.check(button is not None, f"{name!r} is a push button"):
                continue
            extents = self.window.extents(button)
            c.equal(extents[2:] if extents else None, (48, 48), f"{name!r} picture size")

    def press_button(self, name, click=False):
        """The button's press action, or a real click at its picture when click is set
        or the button has no action. Qt's bridge answers a press only once the handler
        has returned, so a handler that opens a modal box is to be clicked."""
        button = self.window.by_name(name, self.pyatspi.ROLE_PUSH_BUTTON)
        if not click and button is not None and self.window.press(button):
            return "press action"
        frame = self.window.frame()
        fx, fy, _, _ = self.window.extents(frame)
        if button is not None and self.window.extents(button):
            x, y, w, h = self.window.extents(button)
        else:
            px, py, w, h = BUTTON_PICTURES[name]
            x, y = fx + px, fy + py
        self.move_pointer(x + w // 2, y + h // 2)
        self.xtool("xdotool", "click", "1")
        return "click"

    def check_reset(self, before):
        c = self.checks
        how = self.press_button("Nouveau")
        say(f"note: 'Nouveau' pressed by {how}")
        wait_for(lambda: self.window.texts()["Nom"] == "", CHANGE_LIMIT_S,
                 "the surname emptied by 'Nouveau'")
        texts = self.window.texts()
        c.equal(texts["Nom"], "", "Nom after 'Nouveau'")
        c.equal(texts["Prénom"], "", "Prénom after 'Nouveau'")
        c.equal(texts["Date de naissance"], "  /  /    ", "Date de naissance after 'Nouveau'")
        c.equal(texts["Taille"], "150", "Taille after 'Nouveau'")
        c.equal(texts["Poids corporel"], "50", "Poids corporel after 'Nouveau'")
        for name in RESULT_FIELDS:
            c.equal(texts[name], "", f"{name} after 'Nouveau'")
        c.equal(texts[SEX_FIELD], before[SEX_FIELD], "Sexe du sujet kept by 'Nouveau'")
        c.equal(texts["Date de l' examen"], before["Date de l' examen"],
                "Date de l' examen kept by 'Nouveau'")
        c.check(self.has_focus(self.window.field("Nom")),
                "the surname field has the focus after 'Nouveau'")

    def check_calculate_without_birth_date(self):
        c = self.checks
        top_levels = len(self.window.top_levels())
        how = self.press_button("Calculer")
        say(f"note: 'Calculer' pressed by {how}")
        # Nothing is to happen. The press action is answered once the handler has returned
        # (a click is handled before the key that follows it); a key typed into the focused
        # surname afterwards shows that the program has also handled what came after the
        # press: a box the press had opened would take that key instead.
        self.point_into_window()
        self.xtool("xdotool", "type", "--delay", "30", "X")
        try:
            wait_for(lambda: self.window.texts()["Nom"] == "X", CHANGE_LIMIT_S,
                     "a key typed into the surname after 'Calculer'")
        except Fatal as e:
            c.check(False, "the program takes the key that follows 'Calculer'", str(e))
        texts = self.window.texts()
        for name in RESULT_FIELDS:
            c.equal(texts[name], "", f"{name} after 'Calculer' with no birth date")
        c.equal(len(self.window.top_levels()), top_levels,
                "number of windows after 'Calculer' with no birth date (no message box)")
        self.xtool("xdotool", "key", "BackSpace")
        wait_for(lambda: self.window.texts()["Nom"] == "", CHANGE_LIMIT_S,
                 "the surname emptied again")

    def check_typed_birth_date(self):
        """Real key presses: from the focused surname, Tab twice selects the birth date's
        whole text and eight digits fill it."""
        c = self.checks
        self.point_into_window()
        self.xtool("xdotool", "key", "--delay", "30", "Tab", "Tab")
        self.xtool("xdotool", "type", "--delay", "30", "03051963")
        try:
            wait_for(lambda: self.window.texts()["Date de naissance"] == "03/05/1963",
                     CHANGE_LIMIT_S, "the typed birth date")
        except Fatal:
            pass
        texts = self.window.texts()
        if not c.equal(texts["Date de naissance"], "03/05/1963", "the typed birth date"):
            return
        self.press_button("Calculer")
        try:
            wait_for(lambda: self.window.texts()["Eau corporelle totale (Hume)"],
                     CHANGE_LIMIT_S, "results after 'Calculer'")
        except Fatal:
            pass
        texts = self.window.texts()
        c.equal(texts["Eau corporelle totale (Hume)"], result_text(hume_water_man(50, 150)),
                "Hume water for 150 cm, 50 kg")
        for name in RESULT_FIELDS[1:3]:
            c.check("," in (texts[name] or ""), f"{name} {texts[name]!r} is filled")
        self.check_watson(texts, 50, 150, self.age())

    # -- the bell and the chart's click, as the X server sees them --------------------------

    def check_bell(self):
        """The X server's bell, from the birth date (which has the focus, with the typed
        date): a digit it takes rings nothing, a letter it refuses rings once. Each key's
        effect on the field, read back, shows that the program has handled it and sent the
        bell it rang (the program's beep sends it at once); the watcher counts the bells
        the server rang since, waiting for the one expected."""
        c = self.checks

        def typed(keys, date, what):
            self.xtool("xdotool", "key", "--delay", "30", *keys)
            try:
                wait_for(lambda: self.window.texts()["Date de naissance"] == date,
                         CHANGE_LIMIT_S, what)
                return True
            except Fatal as e:
                return c.check(False, f"the birth date reads {date!r} after {what}", str(e))

        self.point_into_window()
        mark = self.watch.mark()
        if typed(("Home", "1"), "13/05/1963", "the digit 1 typed over the first place"):
            c.equal(self.watch.count(mark, "bell"), 0, "bells rung by a digit the birth date takes")
        mark = self.watch.mark()
        # The letter changes nothing; the digit typed after it shows that it was handled.
        if typed(("a", "Home", "0"), "03/05/1963", "a letter, then the digit 0 at the start"):
            c.equal(self.watch.count_at_least(1, CHANGE_LIMIT_S, mark, "bell"), 1,
                    "bells rung by a letter the birth date refuses, then a digit it takes")

    def check_chart_click(self):
        """A quick left click (press and release) on the Hume chart: the program answers
        the press with one click of its own through the X server (XTest), at the pointer.
        The server then sees two left presses and two releases, the program's press reaches
        the chart and is recognised there as its own, and no pointer button stays held.
        The test's press and release reach the server together: the program's press, made
        while the button was still down, would be no press at all."""
        c = self.checks
        chart = self.window.by_name("Formule de HUME")
        if not c.check(chart is not None, "the Hume chart is exposed"):
            return
        before = self.window.texts()
        x, y, w, h = self.window.extents(chart)
        self.move_pointer(x + w // 2, y + h // 2)
        injected = log_lines(self.log_path, click_injected("xtest"))
        recognised = log_lines(self.log_path, PRESS_RECOGNISED)
        mark = self.watch.mark()
        self.watch.click(1)
        try:
            wait_for(lambda: log_lines(self.log_path, PRESS_RECOGNISED) > recognised,
                     CHANGE_LIMIT_S, "the program's own press recognised on the chart")
        except Fatal as e:
            c.check(False, "a click on the chart is answered by a click that reaches it", str(e))
        # The sheet read back is a round trip to the program, which has handled the press it
        # recognised by then: a click more that it injected is already sent.
        after = self.window.texts()
        c.equal(self.watch.count_at_least(2, CHANGE_LIMIT_S, mark, "press", 1), 2,
                "left presses the X server saw for one click on the chart (the test's and "
                "the program's)")
        c.equal(self.watch.count_at_least(2, CHANGE_LIMIT_S, mark, "release", 1), 2,
                "left releases the X server saw for one click on the chart")
        c.equal(self.watch.held_buttons(), [], "pointer buttons held after the click on the chart")
        c.equal(log_lines(self.log_path, click_injected("xtest")) - injected, 1,
                "clicks the program injected through XTest for one click on the chart")
        c.equal(log_lines(self.log_path, PRESS_RECOGNISED) - recognised, 1,
                "the program's presses recognised on the chart (no loop)")
        c.check(after == before, "the sheet is unchanged by a click on the chart",
                f"before {before}, after {after}")

    # -- the About window's fading line, as a screen reader hears it ------------------------

    def fading_line(self):
        """(the About window, its fading line) once the window shows: the line is the label
        of the fader's size."""
        P = self.pyatspi
        for window in self.window.top_levels():
            if not window.getState().contains(P.STATE_SHOWING):
                continue
            for node in walk(window):
                if node.getRole() == P.ROLE_LABEL and \
                        (self.window.extents(node) or ())[2:] == FADER_SIZE:
                    return window, node
        return None

    def check_fading_line(self):
        with LabelNames(self.pyatspi) as told:
            self.check_fading_line_told(told)

    def check_fading_line_told(self, told):
        c = self.checks
        P = self.pyatspi
        self.press_button("A propos", click=True)  # modal: its handler returns on closing
        try:
            about, line = wait_for(self.fading_line, CHANGE_LIMIT_S, "the About window")
        except Fatal as e:
            c.check(False, "'A propos' shows the fading line as a label", str(e))
            return
        c.check(True, "the fading line is a label of 349 x 25")
        self.check_transient_for(" A propos")
        # Either a qualification, or the empty text before the first is fully shown.
        wait_for(lambda: line.name in QUALIFICATIONS, CHANGE_LIMIT_S, "a qualification shown")
        c.check(line.name in QUALIFICATIONS, "the fading line reads a qualification",
                f"got {line.name!r}")
        try:
            text = line.queryText()
            c.equal(text.getText(0, text.characterCount), line.name, "the fading line's text")
        except NotImplementedError:
            c.check(False, "the fading line has a text")
        self.screenshot_root("e2e_about")

        seconds = 3 * LINE_PERIOD_S
        told.listen(0)  # what was told before, taken now, is not counted
        since = len(told.heard)
        told.listen(seconds)
        heard = told.names(since)
        names = told.names(since, QUALIFICATIONS)
        say(f"note: heard {heard}")
        # Three changes of line within 5.9 s: two at least, four at most; a name change per
        # fade step would be some 25 per line.
        c.check(2 <= len(names) <= 4, "the screen reader is told once per new line",
                f"heard {len(heard)} name changes in {seconds:.1f} s: {names}")
        c.check(all(QUALIFICATIONS.index(b) == (QUALIFICATIONS.index(a) + 1) % 9
                    for a, b in zip(names, names[1:])),
                "the lines come in their order", f"heard {names}")
        current = line.name
        # A line that changed as the listening ended has its change told on the way.
        told.listen(LINE_PERIOD_S,
                    until=lambda: told.names(since, QUALIFICATIONS)[-1:] == [current])
        names = told.names(since, QUALIFICATIONS)
        c.check(current in QUALIFICATIONS and names[-1:] == [current],
                "the label reads the line last told", f"{current!r} after {names}")

        x, y, w, h = self.window.extents(line)
        self.move_pointer(x + w // 2, y + h // 2)
        self.xtool("xdotool", "click", "3")
        try:
            wait_for(lambda: not about.getState().contains(P.STATE_SHOWING), CHANGE_LIMIT_S,
                     "the About window closed")
            closed = True
        except Fatal:
            closed = False
        c.check(closed, "a right click on the fading line closes the About window")

    def check_transient_for(self, title):
        """The program's window of that title names the main window as WM_TRANSIENT_FOR."""
        def window_named(name):
            found = subprocess.run(["xdotool", "search", "--all", "--onlyvisible", "--pid",
                                    str(self.program.pid), "--name", f"^{re.escape(name)}$"],
                                   env=self.session.env, capture_output=True, text=True,
                                   timeout=20).stdout.split()
            return int(found[0]) if found else None
        window, main = window_named(title), window_named(TITLE)
        transient = None
        if window is not None:
            value = self.xtool("xprop", "-id", str(window), "WM_TRANSIENT_FOR").stdout
            found = re.search(r"window id # (0x[0-9a-f]+)", value)
            transient = int(found.group(1), 16) if found else None
        c = self.checks
        c.check(main is not None and transient == main,
                f"the {title.strip()} window is transient for the main window",
                f"WM_TRANSIENT_FOR {transient}, main window {main}")

    def check_quit(self):
        """"Quitter" asks the quit question; Enter answers its default button "Oui" and
        the program ends normally."""
        c = self.checks
        P = self.pyatspi
        before = len(self.window.top_levels())
        how = self.press_button("Quitter", click=True)
        say(f"note: 'Quitter' pressed by {how}")

        def question():
            for window in self.window.top_levels():
                for node in walk(window):
                    if node.getRole() == P.ROLE_PUSH_BUTTON and node.name == "Oui":
                        return window, node
            return None

        try:
            box, yes = wait_for(question, CHANGE_LIMIT_S, "the quit question")
        except Fatal as e:
            c.check(False, "'Quitter' asks the quit question", str(e))
            return
        c.check(len(self.window.top_levels()) > before, "the quit question is a window")
        c.equal(box.name, "Confirmation", "the quit question's caption")
        names = {n.name for n in walk(box) if n.getRole() == P.ROLE_PUSH_BUTTON}
        c.check({"Oui", "Non"} <= names, "the quit question offers 'Oui' and 'Non'",
                f"got {sorted(names)}")
        c.check(yes.getState().contains(P.STATE_IS_DEFAULT), "'Oui' is the default button")
        message = [n.name for n in walk(box) if n.getRole() == P.ROLE_LABEL]
        c.check(any(m.startswith("Voulez-vous vraiment quitter le programme ?")
                    for m in message), "the quit question's message", f"got {message}")
        c.equal(self.program.poll(), None, "the program's state while the question is open")
        self.screenshot_root("e2e_quit_question")

        bx, by, bw, bh = self.window.extents(box)
        self.focus_window_at(bx + bw // 2, by + 8)
        self.xtool("xdotool", "key", "Return")
        try:
            status = self.program.wait(timeout=CHANGE_LIMIT_S)
        except subprocess.TimeoutExpired:
            status = None
        c.equal(status, 0, "the program's exit status after Enter on the quit question")

    def check_other_region_then_destroyed(self):
        """Under Swiss-French settings the program opens on the worked example with its
        dates in the regional form. Then a main window whose X window another client
        destroys ends the program, as a close request would; nothing would be left to reach
        or end it otherwise."""
        c = self.checks
        dates = [datetime.date.today().strftime("%d.%m.%Y")]
        self.start_program("talviren-fr_CH.log", region="fr_CH")
        self.connect_reader()  # the six results, so no error box stopped the start
        dates.append(datetime.date.today().strftime("%d.%m.%Y"))
        texts = self.window.texts()
        c.equal(texts["Date de naissance"], "03.05.1963", "the birth date under fr_CH")
        c.check(texts[EXAM_DATE] in dates, f"the examination date under fr_CH {dates[0]!r}",
                f"got {texts[EXAM_DATE]!r}")
        c.equal(texts["Eau corporelle totale (Hume)"], "39,875636", "Hume water under fr_CH")
        try:
            found = self.xtool("xdotool", "search", "--sync", "--onlyvisible", "--pid",
                               str(self.program.pid), "--name", "^TALVIREN Version 1.0$")
        except (subprocess.CalledProcessError, subprocess.TimeoutExpired) as e:
            c.check(False, "the program's main window appears again", str(e))
            return
        window = found.stdout.split()[0]
        # The window destroyed once it shows its first frame: its backdrop, bottom left,
        # in the window's colour (the start-up calculation is done, connect_reader saw
        # the six results).
        try:
            wait_for(lambda: self.pixel(window, 8, WINDOW_HEIGHT - 8) == WINDOW_COLOUR,
                     CHANGE_LIMIT_S, "the main window's first frame")
        except Fatal as e:
            c.check(False, "the main window shows its first frame under fr_CH", str(e))
        c.equal(self.program.poll(), None, "the program runs before its window is destroyed")
        self.xtool("xdotool", "windowclose", window)
        try:
            status = self.program.wait(timeout=CHANGE_LIMIT_S)
        except subprocess.TimeoutExpired:
            status = None
        c.equal(status, 0, "the program's exit status after its X window was destroyed")

    def pixel(self, window, x, y):
        """The colour (r, g, b) of the X window's pixel at x, y, read from the X server."""
        out = self.xtool("import", "-window", window, "-crop", f"1x1+{x}+{y}", "+repage",
                         "-depth", "8", "txt:-").stdout
        m = re.search(r"#([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})([0-9A-Fa-f]{2})\b", out)
        return tuple(int(v, 16) for v in m.groups()) if m else None

    def screenshot_root(self, name):
        path = os.path.join(self.out_dir, f"{name}.png")
        try:
            self.xtool("import", "-window", "root", path)
            say(f"screenshot: {path}")
        except (subprocess.CalledProcessError, subprocess.TimeoutExpired) as e:
            say(f"note: no screenshot {name}: {e}")

    def run(self):
        self.watch = XWatch(self.session, self.xwatch_path)
        dates = [datetime.date.today().strftime("%d/%m/%Y")]
        self.start_program()
        self.connect_reader()
        dates.append(datetime.date.today().strftime("%d/%m/%Y"))
        self.check_window()
        self.check_start_focus()
        self.screenshot("e2e_start")
        start_texts = self.window.texts()
        self.check_worked_example(dates)
        self.check_buttons()
        self.check_reset(start_texts)
        self.screenshot("e2e_after_nouveau")
        self.check_calculate_without_birth_date()
        self.check_typed_birth_date()
        self.screenshot("e2e_typed_and_calculated")
        self.check_bell()
        self.check_chart_click()
        self.check_fading_line()
        self.check_quit()
        self.check_other_region_then_destroyed()


def missing(args):
    tools = missing_tools(("Xvfb", "dbus-daemon", "dbus-send", "xdotool", "xprop", "import"),
                          at_spi_bus=True)
    if not os.access(args.xwatch, os.X_OK):
        tools.append(f"{args.xwatch} (built with the tests from xwatch.c; libxi-dev, "
                     "libxtst-dev)")
    return tools


def main():
    return test_main(
        __doc__.splitlines()[0], "e2e-logs", OVERALL_LIMIT_S,
        missing=missing,
        servers=lambda log_dir: [XSession(log_dir=log_dir)],
        make_run=lambda session, args: Run(session, args.program, args.out, args.xwatch),
        start_errors=(SessionError,),
        after_failure=lambda run: run.window is not None and run.screenshot_root("e2e_failure"),
        options=(("--xwatch", "the X server watcher (xwatch, built from xwatch.c)"),))


if __name__ == "__main__":
    sys.exit(main())
