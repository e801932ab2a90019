#!/usr/bin/env python3
"""End-to-end test of TALVIREN for Windows: its installer and the installed program under
wine, on a private X server (xsession.py), printing to a private CUPS server with a
cups-pdf default printer (cupsserver.py), in a fresh wine prefix, under French settings.

    e2e_windows.py --installer talviren-1.0-win64.exe --linux build/talviren --out DIR

No screen reader reaches a wine program: the program is driven with real key presses and
pointer clicks (xdotool; wine's windows are X windows), and tells what it showed through
its test-only switch --test-dump (app/widgetdump.h), written when it ends normally.

  1. the installer installs silently (/S): the program, its module, Qt's DLLs and plugins,
     qt.conf, Qt's French texts, mingw-w64's runtime, an uninstaller, a Start-menu entry
     "TALVIREN" that starts the program;
  2. the first frame: every control of the main window at its place in the Linux
     program's window, within 2 px; the pictures, drawn from the same renderings, at the
     same places on the screenshots (fonts may differ);
  3. a press on a chart is answered by one click, sent through SendInput: the chart gets
     the press and the injected one, no more;
  4. a birth date typed with real keys, then "Calculer": the worked example's six digits;
  5. "Imprimer", then "Oui": through the Windows spooler, the server takes one job named
     " Aperçu avant impression", one A4 page with the sheet's texts;
  6. "A propos": its web address, clicked, is handed to the shell (wine's browser hook,
     a logging handler here, receives it); "Formules" shows the formula card;
  7. "Quitter", then Enter: the quit question's "Oui" ends the program (status 0);
  8. started again with no printer on the server: "Imprimer", "Oui" gives the message
     "Aucune imprimante n'est installée.";
  9. the printed page: the same sheet printed by the Linux program, and by the Windows
     program again with wine's screen at 144 DPI; each Windows page (96 and 144 DPI)
     against the Linux page, region by region and word by word, as text and without a
     bitmap (printedpage.py).
The installer and what Windows reads of the program (installation.py): the manifest and
the version information of talviren.exe; the installer started again over the installed
program, its reinstall question and pages read in French and answered with Enter; the
Start-menu entries; at the end "Désinstaller TALVIREN" from the Start menu.
Every letter of the main window's texts, on the first frame, against the same window
drawn by Qt's FreeType font engine (textareas.py); the reference windows owned by the
main window, without task bar buttons, and the process aware of each monitor's DPI, as
Windows reports them (wininspect.py).
Screenshots (main window, printed page, the two reference windows, the installer's pages)
and the print jobs go to DIR.

Exit status: 0 all checks passed, 1 a check failed, 77 a tool is missing.
"""

import argparse
import datetime
import glob
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

from cupsserver import CupsError, CupsServer, unavailable  # noqa: E402
from e2ecommon import Checks, Fatal, limit_whole_run, run_reported, say, wait_for  # noqa: E402
from xsession import SessionError, XSession  # noqa: E402

import printedpage  # noqa: E402
import textareas  # noqa: E402
from installation import Installation  # noqa: E402
from wininspect import Inspector  # noqa: E402

SKIP = 77
OVERALL_LIMIT_S = 900
APPEAR_LIMIT_S = 60
PRINT_LIMIT_S = 90

TITLE = "TALVIREN Version 1.0"
JOB_NAME = " Aperçu avant impression"
NO_PRINTER = "Aucune imprimante n'est installée."
QUESTION = "Imprimer le contenu de la fiche en cours ?"
WEB_ADDRESS = "https://www.example.org"
# The image buttons' centres in the main window (48 x 48 pictures at y = 120).
BUTTONS = {"Calculer": (483, 144), "Imprimer": (539, 144), "Formules": (595, 144),
           "A propos": (651, 144), "Quitter": (707, 144)}
# tests/support/workedexamples.h, "man 170/70, 37": the default sheet born 37 years ago.
EXAMPLE_AGE = 37
EXAMPLE_RESULTS = {
    "Eau corporelle totale (Hume)": "39,875636",
    "Masse maigre non hydrique (Hume)": "54,6241589041096",
    "Masse grasse totale (Hume)": "15,3758410958904",
    "Eau corporelle totale (Watson)": "40,71808",
    "Masse maigre non hydrique (Watson)": "55,7781917808219",
    "Masse grasse totale (Watson)": "14,2218082191781",
}
# Texts of the sheet the printed page carries (printedpage.py compares every word with the
# Linux page's).
PAGE_TEXTS = ("Evaluation de la composition corporelle", "COMPOSITION", "Rozoded",
              "Formule de HUME", "Eau corporelle totale", "39,875636", "40,71808",
              "55,778191780", "Logiciel développé par le Docteur VARLANDE")
A4_POINTS = (595, 842)
TOOLS = ("wine", "wineboot", "wineserver", "xdotool", "import", "compare", "convert", "gs",
         "localedef", "pdftotext", "x86_64-w64-mingw32-gcc-posix")
# The reference windows' titles, as Windows lists them.
REFERENCE_TITLES = {"A propos": " A propos", "Formules": "FormuleForm"}


def read_dump(path):
    with open(path, encoding="utf-8") as f:
        return [json.loads(line) for line in f if line.strip()]


WINDOW_SIZE = (769, 566)


def main_window_widgets(dump):
    """The main window (the top-level window of its size) and its widgets."""
    name = next((w["name"] for w in dump if w.get("window") == w.get("name") is not None
                 and (w["width"], w["height"]) == WINDOW_SIZE), None)
    return [w for w in dump if "name" in w and w.get("window") == name]


class Run:
    def __init__(self, args):
        self.args = args
        self.out = os.path.abspath(args.out)
        self.checks = Checks()
        self.work = tempfile.mkdtemp(prefix="talviren-windows-e2e-")
        self.prefix = os.path.join(self.work, "prefix")
        self.session = None
        self.cups = None
        self.env = None
        self._inspector = None

    # -- wine ------------------------------------------------------------------------------

    def windows_path(self, path):
        return subprocess.run(["winepath", "-w", path], env=self.env, capture_output=True,
                              text=True, timeout=60).stdout.strip()

    def wine(self, *argv, limit=120):
        return subprocess.run(["wine", *argv], env=self.env, capture_output=True, text=True,
                              errors="replace", timeout=limit)

    def french_locale(self):
        """fr_FR.UTF-8 for wine's regional settings, made into a folder of this run."""
        folder = os.path.join(self.work, "locale")
        os.makedirs(folder)
        subprocess.run(["localedef", "-i", "fr_FR", "-f", "UTF-8",
                        os.path.join(folder, "fr_FR.UTF-8")], check=True,
                       capture_output=True, timeout=120)
        return folder

    def prepare_prefix(self):
        os.makedirs(self.prefix)
        self.env = self.session.program_environment(
            WINEPREFIX=self.prefix, WINEDEBUG="-all", WINEARCH="win64",
            WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d",
            LOCPATH=self.french_locale(), LANG="fr_FR.UTF-8", LC_ALL="fr_FR.UTF-8",
            HOME=os.path.join(self.work, "home"), **self.cups_env())
        os.makedirs(self.env["HOME"])
        subprocess.run(["wineboot", "-i"], env=self.env, capture_output=True, timeout=180)
        # wine's browser and mail hooks: a handler that logs what it is handed.
        self.browser_log = os.path.join(self.work, "browser.log")
        handler = os.path.join(self.work, "browser.sh")
        with open(handler, "w") as f:
            f.write(f'#!/bin/sh\nprintf "%s\\n" "$*" >>"{self.browser_log}"\n')
        os.chmod(handler, 0o755)
        for value in ("Browsers", "Mailers"):
            self.wine("reg", "add", r"HKCU\Software\Wine\WineBrowser", "/v", value,
                      "/t", "REG_SZ", "/d", handler, "/f")

    def cups_env(self):
        env = self.cups.env({})
        env.pop("HOME", None)
        return env

    def inspector(self):
        """What Windows knows of the desktop's windows (wininspect.py), made once."""
        if self._inspector is None:
            self._inspector = Inspector(self.work, self.env)
        return self._inspector

    # -- the X side ------------------------------------------------------------------------

    def xdotool(self, *argv):
        return subprocess.run(["xdotool", *argv], env=self.env, capture_output=True,
                              text=True, timeout=30).stdout.split()

    def windows_named(self, name):
        return self.xdotool("search", "--onlyvisible", "--name", f"^{name}$")

    def geometry(self, window):
        values = dict(line.split("=", 1) for line in subprocess.run(
            ["xdotool", "getwindowgeometry", "--shell", window], env=self.env,
            capture_output=True, text=True, timeout=30).stdout.split())
        return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))

    def wait_window(self, name, count=1, limit=APPEAR_LIMIT_S):
        return wait_for(lambda: len(self.windows_named(name)) >= count and
                        self.windows_named(name), limit, f"a window named {name!r}")

    def new_window(self, before, limit=APPEAR_LIMIT_S):
        """A visible top-level window that was not there before (a box, a reference
        window); found on the screen's root, as wine maps its windows there."""
        def fresh():
            now = set(self.xdotool("search", "--onlyvisible", "--maxdepth", "1",
                                   "--name", "."))
            return sorted(now - before)
        return wait_for(fresh, limit, "a new window")[-1]

    def visible_windows(self):
        return set(self.xdotool("search", "--onlyvisible", "--maxdepth", "1", "--name", "."))

    def click(self, x, y, button=1):
        self.xdotool("mousemove", "--sync", str(x), str(y))
        self.xdotool("click", str(button))

    def key(self, *keys):
        self.xdotool("key", "--delay", "40", *keys)

    def screenshot(self, name, box):
        x, y, w, h = box
        path = os.path.join(self.out, name)
        subprocess.run(["import", "-display", self.env["DISPLAY"], "-window", "root",
                        "-crop", f"{w}x{h}+{x}+{y}", "+repage", path], check=True,
                       capture_output=True, timeout=60)
        return path

    # -- the programs ----------------------------------------------------------------------

    def start_linux(self, dump):
        env = self.session.program_environment(
            QT_QPA_PLATFORM="xcb", LC_ALL="fr_FR.UTF-8", LANG="fr_FR.UTF-8",
            LOCPATH=self.env["LOCPATH"])
        return self.session.spawn("linux-program", [self.args.linux, "--test-dump", dump],
                                  env=env)

    def start_windows(self, dump, name, *arguments):
        exe = r"C:\Program Files\TALVIREN\bin\talviren.exe"
        # TALVIREN_WINEDEBUG: wine's debug channels for the program (its log in DIR).
        env = dict(self.env, WINEDEBUG=os.environ.get("TALVIREN_WINEDEBUG", "-all"))
        return self.session.spawn(name, ["wine", exe, "--test-dump",
                                         self.windows_path(dump), *arguments], env=env)

    def quit(self, process, window, what):
        """"Quitter", then Enter on the question's default button "Oui"."""
        x, y, _, _ = self.geometry(window)
        before = self.visible_windows()
        self.click(x + BUTTONS["Quitter"][0], y + BUTTONS["Quitter"][1])
        self.new_window(before)
        self.key("Return")
        try:
            status = process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            raise Fatal(f"{what} still runs after the quit question was answered")
        return status

    # -- the checks ------------------------------------------------------------------------

    def check_installation(self):
        c = self.checks
        result = self.wine(self.windows_path(os.path.abspath(self.args.installer)), "/S",
                           limit=300)
        c.equal(result.returncode, 0, "the installer's exit status with /S")
        root = os.path.join(self.prefix, "drive_c", "Program Files", "TALVIREN")
        expected = ["bin/talviren.exe", "bin/talviren-ondemand.dll", "bin/Qt6Core.dll",
                    "bin/Qt6Gui.dll", "bin/Qt6Widgets.dll", "bin/Qt6PrintSupport.dll",
                    "bin/platforms/qwindows.dll", "bin/styles/qwindowsvistastyle.dll",
                    "bin/qt.conf", "bin/translations/qtbase_fr.qm", "bin/libstdc++-6.dll",
                    "bin/libgcc_s_seh-1.dll", "bin/libwinpthread-1.dll", "Uninstall.exe"]
        missing = [p for p in expected if not os.path.exists(os.path.join(root, p))]
        c.check(not missing, "the installed files", f"missing {missing}")
        links = [p for p in glob.glob(os.path.join(self.prefix, "drive_c", "**", "*.lnk"),
                                      recursive=True)
                 if os.path.basename(p) == "TALVIREN.lnk" and "Start Menu" in p]
        c.check(bool(links), "a Start-menu entry TALVIREN.lnk",
                "none under drive_c")
        if links:
            with open(links[0], "rb") as f:
                data = f.read()
            c.check(b"talviren.exe" in data.lower() or "talviren.exe".encode("utf-16-le")
                    in data.lower(), "the Start-menu entry starts talviren.exe")
        if missing:
            raise Fatal("the program is not installed")

    def linux_frame(self):
        """The Linux program's first frame and widget places, to compare with."""
        dump = os.path.join(self.out, "linux.jsonl")
        process = self.start_linux(dump)
        window = self.wait_window(TITLE)[0]
        time.sleep(0)  # the window is mapped; its first frame is drawn with the mapping
        wait_for(lambda: self.geometry(window)[2] == 769, APPEAR_LIMIT_S, "its size")
        self.linux_box = self.geometry(window)
        self.settle()
        self.linux_png = self.screenshot("linux-main.png", self.linux_box)
        status = self.quit(process, window, "the Linux program")
        self.checks.equal(status, 0, "the Linux program's exit status")
        self.linux_dump = read_dump(dump)

    def settle(self):
        """Waits until two screenshots a little apart are the same: the window is drawn."""
        def same():
            a = subprocess.run(["import", "-display", self.env["DISPLAY"], "-window", "root",
                                "rgb:-"], capture_output=True, timeout=60).stdout
            time.sleep(0.3)
            b = subprocess.run(["import", "-display", self.env["DISPLAY"], "-window", "root",
                                "rgb:-"], capture_output=True, timeout=60).stdout
            return a == b
        wait_for(same, APPEAR_LIMIT_S, "a steady screen", interval=0.2)

    def compare_pictures(self, windows_png):
        """Each picture of the main window at the same place on both screenshots: the
        best match within 2 px, found by moving the Windows crop."""
        c = self.checks
        pictures = [w for w in main_window_widgets(self.linux_dump)
                    if w["class"] in ("talviren::Picture", "talviren::ImageButton")
                    and w["width"] > 4]
        c.check(len(pictures) >= 8, "the main window's pictures are in the dump",
                f"{len(pictures)}")
        others = [w for w in main_window_widgets(self.linux_dump)
                  if w["class"] not in ("talviren::Picture", "talviren::ImageButton",
                                        "talviren::HeaderPanel")
                  and (w["width"], w["height"]) != WINDOW_SIZE
                  and w["width"] > 0 and w["name"]]

        def covered(p):
            return any(o["x"] < p["x"] + p["width"] and p["x"] < o["x"] + o["width"] and
                       o["y"] < p["y"] + p["height"] and p["y"] < o["y"] + o["height"]
                       for o in others)
        for p in pictures:
            if covered(p):
                # Texts lie over it, and fonts differ: its place is the layout check's.
                continue
            best = None
            for dx in range(-3, 4):
                for dy in range(-3, 4):
                    x, y = p["x"] + dx, p["y"] + dy
                    if x < 0 or y < 0:
                        continue
                    result = subprocess.run(
                        ["compare", "-metric", "AE", "-fuzz", "12%",
                         f"{self.linux_png}[{p['width']}x{p['height']}+{p['x']}+{p['y']}]",
                         f"{windows_png}[{p['width']}x{p['height']}+{x}+{y}]", "null:"],
                        capture_output=True, text=True, timeout=60)
                    try:
                        differing = float(result.stderr.split()[0])
                    except (IndexError, ValueError):
                        continue
                    if best is None or differing < best[0]:
                        best = (differing, dx, dy)
            area = p["width"] * p["height"]
            c.check(best is not None and best[0] <= area * 0.02 and abs(best[1]) <= 2
                    and abs(best[2]) <= 2,
                    f"picture {p['name']} at its place on the Windows screen",
                    f"best match {best} of {area} pixels")

    def compare_layout(self, windows_dump):
        c = self.checks
        # (At the end every window is hidden: all of the main window's widgets count.)
        linux = [w for w in main_window_widgets(self.linux_dump) if w["name"]]
        windows = {(w["name"], w["class"]): w for w in main_window_widgets(windows_dump)}
        off = []
        for w in linux:
            other = windows.get((w["name"], w["class"]))
            if other is None:
                off.append(f"{w['name']} ({w['class']}) missing")
                continue
            if any(abs(w[k] - other[k]) > 2 for k in ("x", "y", "width", "height")):
                off.append(f"{w['name']}: Linux {w['x']},{w['y']} {w['width']}x{w['height']}"
                           f" Windows {other['x']},{other['y']} {other['width']}x"
                           f"{other['height']}")
        c.check(len(linux) > 30 and not off,
                f"the main window's {len(linux)} controls within 2 px of the Linux places",
                "; ".join(off[:12]))

    def field_centre(self, accessible):
        for w in main_window_widgets(self.linux_dump):
            if w["accessible"] == accessible and w["class"].startswith("talviren::"):
                return w["x"] + w["width"] // 2, w["y"] + w["height"] // 2
        raise Fatal(f"no field {accessible!r} in the Linux dump")

    def hume_chart(self, dump):
        """The Hume chart: the left one of the two bar charts."""
        charts = sorted((w for w in main_window_widgets(dump)
                         if w["class"].endswith("BarChart")), key=lambda w: w["x"])
        if len(charts) != 2:
            raise Fatal(f"not two bar charts in the dump: {charts}")
        return charts[0]

    def wait_job(self, count):
        def jobs():
            done = self.cups.printed_jobs()
            return len(done) >= count and done
        try:
            return wait_for(jobs, PRINT_LIMIT_S, "the print job on the server")
        except Fatal:
            return self.cups.printed_jobs()

    def check_page(self, jobs):
        c = self.checks
        c.equal(len(jobs), 1, "one job on the server")
        if not jobs:
            return
        c.equal(jobs[-1][1], JOB_NAME, "the job's name")
        files = self.cups.job_files()
        c.check(bool(files), "the job's document in the server's spool")
        if not files:
            return
        document = files[-1]
        shutil.copy(document, os.path.join(self.out, "windows-job.ps"))
        pages = os.path.join(self.work, "page-%d.png")
        subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m",
                        "-r60", f"-sOutputFile={pages}", document], capture_output=True,
                       timeout=120)
        rendered = sorted(glob.glob(os.path.join(self.work, "page-*.png")))
        c.equal(len(rendered), 1, "one printed page")
        if rendered:
            shutil.copy(rendered[0], os.path.join(self.out, "windows-page.png"))
        pdf = os.path.join(self.work, "page.pdf")
        subprocess.run(["gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pdfwrite",
                        f"-sOutputFile={pdf}", document], capture_output=True, timeout=120)
        info = subprocess.run(["pdfinfo", pdf], capture_output=True, text=True,
                              timeout=60).stdout
        size = next((line.split(":", 1)[1].split() for line in info.splitlines()
                     if line.startswith("Page size:")), [])
        c.check(len(size) >= 3 and abs(float(size[0]) - A4_POINTS[0]) < 2
                and abs(float(size[2]) - A4_POINTS[1]) < 2, "the page is A4", f"{size}")
        text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True,
                              text=True, timeout=60).stdout
        with open(os.path.join(self.out, "windows-page.txt"), "w") as f:
            f.write(text)
        missing = [t for t in PAGE_TEXTS if t not in text]
        c.check(not missing, "the page carries the sheet's texts", f"missing {missing}")

    def windows_session(self):
        c = self.checks
        dump = os.path.join(self.out, "windows.jsonl")
        process = self.start_windows(dump, "windows-program")
        window = self.wait_window(TITLE)[0]
        wait_for(lambda: self.geometry(window)[2] == 769, APPEAR_LIMIT_S, "its size")
        box = self.geometry(window)
        self.settle()
        windows_png = self.screenshot("windows-main.png", box)
        self.compare_pictures(windows_png)
        x0, y0 = box[0], box[1]

        # A press on the Hume chart, answered by one injected click.
        chart = self.hume_chart(self.linux_dump)
        self.click(x0 + chart["x"] + chart["width"] // 2, y0 + chart["y"] + chart["height"] // 2)

        # The birth date, typed: Tab from the first name selects its whole text.
        fx, fy = self.field_centre("Prénom")
        self.click(x0 + fx, y0 + fy)
        year = datetime.date.today().year - EXAMPLE_AGE
        self.key("Tab")
        self.xdotool("type", "--delay", "40", f"0101{year}")
        bx, by = BUTTONS["Calculer"]
        self.click(x0 + bx, y0 + by)

        # "Imprimer", "Oui".
        before = self.visible_windows()
        bx, by = BUTTONS["Imprimer"]
        self.click(x0 + bx, y0 + by)
        self.new_window(before)
        self.key("Return")
        self.check_page(self.wait_job(1))

        # The reference windows.
        for button, shot in (("A propos", "windows-about.png"),
                             ("Formules", "windows-formules.png")):
            before = self.visible_windows()
            bx, by = BUTTONS[button]
            self.click(x0 + bx, y0 + by)
            reference = self.new_window(before)
            rbox = self.geometry(reference)
            self.settle()
            self.screenshot(shot, rbox)
            self.check_owned(REFERENCE_TITLES[button])
            if button == "A propos":
                self.click_web_address(rbox)
            # A right click closes a reference window.
            self.click(rbox[0] + 10, rbox[1] + rbox[3] - 10, button=3)
            wait_for(lambda: reference not in self.visible_windows(), APPEAR_LIMIT_S,
                     f"the {button} window closed")

        status = self.quit(process, window, "the Windows program")
        c.equal(status, 0, "the Windows program's exit status after 'Oui'")
        result = read_dump(dump)
        self.compare_layout(result)
        fields = {w["accessible"]: w["text"] for w in main_window_widgets(result)
                  if w["accessible"] in EXAMPLE_RESULTS}
        for name, digits in EXAMPLE_RESULTS.items():
            c.equal(fields.get(name), digits, f"{name} after 'Calculer'")
        boxes = [w for w in result if "box" in w]
        c.check(any(b["text"].rstrip() == QUESTION for b in boxes),
                "the print question was shown",
                f"{boxes}")
        clicks = next((w["clicks"] for w in result if "clicks" in w), None)
        c.equal(clicks, "sendinput", "synthetic clicks go through SendInput")
        c.equal(self.hume_chart(result)["presses"], 2,
                "the chart got the press and one injected click")

    def check_owned(self, title):
        """The reference window of that title is owned by the main window, so that it has
        no task bar button; the main window is aware of each monitor's DPI."""
        c = self.checks
        windows = self.inspector().windows()
        main = next((w for w in windows if w["visible"] and w["title"] == TITLE), None)
        shown = next((w for w in windows if w["visible"] and w["title"] == title), None)
        if not c.check(main and shown, f"Windows lists the main window and {title!r}",
                       f"{[w['title'] for w in windows if w['visible']]}"):
            return
        c.check(shown["owner"] == main["window"] and not shown["taskbar"],
                f"{title.strip()!r} is owned by the main window, without a task bar button",
                f"{shown}")
        c.equal(main["dpi_awareness"], 2, "the main window's DPI awareness (per monitor)")

    def caption_letters(self):
        """The Windows program's first frame (windows-main.png) shows every letter of the
        main window's texts that the same window drawn by Qt's FreeType engine shows."""
        c = self.checks
        dump = os.path.join(self.out, "windows-freetype.jsonl")
        process = self.start_windows(dump, "windows-program-freetype", "-platform",
                                     "windows:fontengine=freetype")
        window = self.wait_window(TITLE)[0]
        wait_for(lambda: self.geometry(window)[2] == 769, APPEAR_LIMIT_S, "its size")
        self.settle()
        reference_png = self.screenshot("windows-main-freetype.png", self.geometry(window))
        self.quit(process, window, "the Windows program on FreeType")
        shot = textareas.Picture(os.path.join(self.out, "windows-main.png"))
        reference = textareas.Picture(reference_png)
        areas = textareas.text_areas(main_window_widgets(read_dump(dump)), reference)
        missing = []
        for name, text, box in areas:
            runs = textareas.missing_letters(shot, reference, box)
            if runs:
                missing.append(f"{name} {text!r}: nothing at columns {runs} of {box}")
        c.check(len(areas) > 40 and not missing,
                f"every letter of the main window's {len(areas)} text areas shows",
                "; ".join(missing))

    def click_web_address(self, box):
        c = self.checks
        about = [w for w in self.linux_about if w["class"] == "talviren::LinkLabel"
                 and f"<{WEB_ADDRESS}" in w["text"]]
        if not about:
            c.check(False, "the About window's web address in the Linux dump")
            return
        link = about[0]
        self.click(box[0] + link["x"] + link["width"] // 2,
                   box[1] + link["y"] + link["height"] // 2)

        def logged():
            try:
                with open(self.browser_log, encoding="utf-8") as f:
                    return f.read().split()
            except OSError:
                return []
        try:
            got = wait_for(logged, APPEAR_LIMIT_S, "the address at the browser hook")
        except Fatal:
            got = []
        c.check(any(a.rstrip("/") == WEB_ADDRESS for a in got),
                "the web address handed to the shell", f"{got}")

    def no_printer_session(self):
        c = self.checks
        self.cups.remove_printer("PDF")
        dump = os.path.join(self.out, "windows-noprinter.jsonl")
        process = self.start_windows(dump, "windows-program-2")
        window = self.wait_window(TITLE)[0]
        wait_for(lambda: self.geometry(window)[2] == 769, APPEAR_LIMIT_S, "its size")
        x0, y0, _, _ = self.geometry(window)
        before = self.visible_windows()
        bx, by = BUTTONS["Imprimer"]
        self.click(x0 + bx, y0 + by)
        question = self.new_window(before)
        self.key("Return")
        wait_for(lambda: question not in self.visible_windows(), APPEAR_LIMIT_S,
                 "the question answered")
        message = self.new_window(before)
        self.settle()
        self.screenshot("windows-no-printer.png", self.geometry(message))
        self.key("Return")
        wait_for(lambda: message not in self.visible_windows(), APPEAR_LIMIT_S,
                 "the message closed")
        status = self.quit(process, window, "the Windows program")
        c.equal(status, 0, "the Windows program's exit status, second run")
        boxes = [w for w in read_dump(dump) if "box" in w]
        c.check(any(b["text"] == NO_PRINTER for b in boxes),
                "the no-printer message", f"{boxes}")

    # -- the printed page against the Linux program's (printedpage.py) ---------------------

    def print_sheet(self, start, scale, job_file):
        """Starts a program (start(dump)) whose window is `scale` times the Linux one, fills
        in its sheet as windows_session does (the birth date typed, "Calculer"), prints it
        ("Imprimer", "Oui"), ends it, and copies the job's document to DIR/job_file."""
        jobs_before = len(self.cups.printed_jobs())
        process = start(os.path.join(self.work, job_file + ".jsonl"))
        window = self.wait_window(TITLE)[0]
        wait_for(lambda: abs(self.geometry(window)[2] - WINDOW_SIZE[0] * scale) <= 2,
                 APPEAR_LIMIT_S, f"its size at {scale} times the Linux window's")
        x0, y0, _, _ = self.geometry(window)
        self.settle()

        def press(x, y):
            self.click(x0 + round(x * scale), y0 + round(y * scale))
        press(*self.field_centre("Prénom"))
        self.key("Tab")
        self.xdotool("type", "--delay", "40", f"0101{datetime.date.today().year - EXAMPLE_AGE}")
        press(*BUTTONS["Calculer"])
        before = self.visible_windows()
        press(*BUTTONS["Imprimer"])
        self.new_window(before)
        self.key("Return")
        jobs = self.wait_job(jobs_before + 1)
        before = self.visible_windows()
        press(*BUTTONS["Quitter"])
        self.new_window(before)
        self.key("Return")
        try:
            process.wait(timeout=60)
        except subprocess.TimeoutExpired:
            raise Fatal(f"the program printing {job_file} still runs after the quit question")
        if not self.checks.check(len(jobs) == jobs_before + 1, f"the page of {job_file} printed",
                                 f"{len(jobs) - jobs_before} new job(s)"):
            return None
        kept = os.path.join(self.out, job_file)
        shutil.copy(self.cups.job_files()[-1], kept)
        return kept

    def start_linux_printing(self, dump):
        env = self.cups.env(self.session.program_environment(
            QT_QPA_PLATFORM="xcb", LC_ALL="fr_FR.UTF-8", LANG="fr_FR.UTF-8",
            LOCPATH=self.env["LOCPATH"]))
        return self.session.spawn("linux-printing", [self.args.linux, "--test-dump", dump],
                                  env=env)

    def set_screen_dpi(self, dpi):
        """Wine's screen resolution (LogPixels) for the programs started from now on."""
        self.wine("reg", "add", r"HKCU\Control Panel\Desktop", "/v", "LogPixels", "/t",
                  "REG_DWORD", "/d", str(dpi), "/f")
        written = self.wine("reg", "query", r"HKCU\Control Panel\Desktop", "/v",
                            "LogPixels").stdout
        if f"0x{dpi:x}" not in written.lower():
            raise Fatal(f"wine's LogPixels not set to {dpi}: {written!r}")

    def printed_pages(self):
        """The Windows page printed at 96 DPI (windows_session's job) and at 144 DPI
        against the Linux program's page of the same sheet, region by region, word by word,
        and the job's own form (printedpage.compare)."""
        self.cups.add_pdf_printer("PDF", default=True)
        linux = self.print_sheet(self.start_linux_printing, 1, "linux-job.pdf")
        if linux is None:
            return
        windows = os.path.join(self.out, "windows-job.ps")
        if self.checks.check(os.path.exists(windows), "the Windows page at 96 DPI was kept"):
            printedpage.compare(linux, windows, "at 96 DPI", self.checks.check)
        self.set_screen_dpi(144)
        windows = self.print_sheet(lambda dump: self.start_windows(dump, "windows-program-144"),
                                   1.5, "windows-job-144.ps")
        if windows:
            printedpage.compare(linux, windows, "at 144 DPI", self.checks.check)

    def run(self):
        os.makedirs(self.out, exist_ok=True)
        self.cups = CupsServer(log_dir=self.out)
        self.cups.start()
        self.cups.add_pdf_printer("PDF", default=True)
        self.session = XSession(with_accessibility=False, log_dir=self.out)
        self.session.start()
        say(f"display {self.session.display}, CUPS on port {self.cups.port}")
        self.prepare_prefix()
        say("wine prefix ready")
        self.check_installation()
        say("installed")
        installation = Installation(self)
        installation.check_program_resources()
        installation.reinstall()
        say("installed again, through the installer's pages")
        self.linux_frame()
        self.linux_about = self.linux_reference_dump()
        self.windows_session()
        self.caption_letters()
        self.no_printer_session()
        self.printed_pages()
        installation.uninstall()

    def linux_reference_dump(self):
        """The About window's widgets as the Linux program places them (its dump lists
        the hidden reference windows too, built on first showing: so it is shown once)."""
        dump = os.path.join(self.out, "linux-about.jsonl")
        process = self.start_linux(dump)
        window = self.wait_window(TITLE)[0]
        x0, y0, _, _ = self.geometry(window)
        before = self.visible_windows()
        bx, by = BUTTONS["A propos"]
        self.click(x0 + bx, y0 + by)
        reference = self.new_window(before)
        rbox = self.geometry(reference)
        self.settle()
        self.screenshot("linux-about.png", rbox)
        self.click(rbox[0] + 10, rbox[1] + rbox[3] - 10, button=3)
        wait_for(lambda: reference not in self.visible_windows(), APPEAR_LIMIT_S,
                 "the About window closed")
        self.quit(process, window, "the Linux program")
        about = read_dump(dump)
        main = {w["window"] for w in main_window_widgets(about)}
        window_name = next((w["window"] for w in about
                            if w.get("class") == "talviren::LinkLabel"
                            and f"<{WEB_ADDRESS}" in w.get("text", "")
                            and w["window"] not in main), None)
        return [w for w in about if w.get("window") == window_name]

    def close(self):
        if self.env:
            subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True, timeout=60)
        if self.session:
            self.session.close()
        if self.cups:
            self.cups.close()
        shutil.rmtree(self.work, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--installer", required=True)
    parser.add_argument("--linux", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()
    missing = [t for t in TOOLS if not shutil.which(t)] + ([unavailable()] if unavailable()
                                                           else [])
    if missing:
        say(f"SKIPPED: missing {missing} (scripts/windows/install-tools.sh installs them)")
        return SKIP
    limit_whole_run(OVERALL_LIMIT_S)
    run = Run(args)
    try:
        run_reported(run, (Fatal, CupsError, SessionError, subprocess.TimeoutExpired))
    finally:
        run.close()
    return run.checks.outcome(args.out)


if __name__ == "__main__":
    sys.exit(main())
