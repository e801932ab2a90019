#!/usr/bin/env python3
"""End-to-end check of printing from the real TALVIREN executable through a real CUPS
server that the test starts itself (cupsserver.py: its own configuration, port and spool,
never the machine's cupsd), with a cups-pdf printer as the default.

The program runs on a private desktop (xsession.py: Xvfb, D-Bus, AT-SPI); the test clicks
"Imprimer" and then "Oui" in the question box with real pointer clicks (xdotool) and reads
the boxes over AT-SPI. The program reaches the server through a relay (cupsserver.py:
DelayingRelay), which can hold back the server's replies or leave nothing listening.

  1. the worked example prints on a queue whose default is two copies: the server takes
     one job named " Aperçu avant impression" that asks for one copy, its document is one
     A4 page with the sheet's texts, and cups-pdf writes it as a PDF (also turned into a
     PNG in the output folder, to look at);
  2. a stopped printer (cupsdisable) takes the page into its queue, and the default error
     box says "L'imprimante est arrêtée. La page sera imprimée dès qu'elle sera remise en
     marche."; once the printer is enabled again the page prints;
  3. each failure, set up on the server while the program runs, shows its message in the
     default error box and prints nothing:
       its queue rejecting jobs (cupsreject)       "Imprimante sélectionnée incorrecte."
       the default removed, another one remaining  "Aucune imprimante par défaut sélectionnée."
       no printer at all                           "Aucune imprimante n'est installée."
       the print server down (nothing listening)   "Le service d'impression ne répond pas.
                                                    Rien n'a été imprimé."
  4. after the failures, a printer made default again prints again;
  5. print servers that stop answering part-way, each of which gets "Le service
     d'impression ne répond pas. Rien n'a été imprimé." and prints nothing: a port that
     accepts connections and closes them at once, from the start or once the printers are
     listed; the connection cut once the whole page has gone through the relay and before
     the server has it all, the port then refusing connections, or answering again, when
     the job left without its page is cancelled; cupsd killed as the page is about to go;
  6. a slow print server (each reply held back 2 s): while the job is under way the window
     answers an AT-SPI read and repaints the e-mail link on hover; once the quit question
     has been answered "Oui" meanwhile, a line over the window says that the program ends
     after the print, and keys, "Nouveau" and "Quitter" change nothing and ask nothing
     (checked once the pointer's move that follows them has repainted the link); the
     program ends once the job has reached the server;
  7. started again with TMPDIR naming no folder, then a file, the program prints all the
     same; with no temporary folder at all (TMPDIR naming none, /tmp read-only in a mount
     namespace of its own), the error box says why and nothing prints.

Exit status: 0 all checks passed, 1 a check failed (a print server that does not start
included), 77 a tool the test needs is missing or, not being root, cupsd cannot run the
cups-pdf backend.
"""

import glob
import os
import re
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from cupsserver import (CupsError, CupsServer, DelayingRelay,  # noqa: E402
                        cups_pdf_output_folder, unavailable)
from e2ecommon import (RESULT_FIELDS, Checks, Fatal, atspi_application, extents,  # noqa: E402
                       missing_tools, program_environment, say, test_main, wait_for, walk)
from xsession import SessionError, XSession  # noqa: E402

OVERALL_LIMIT_S = 270
APPEAR_LIMIT_S = 30
CHANGE_LIMIT_S = 15
PRINT_LIMIT_S = 60

WINDOW_WIDTH = 769
WINDOW_HEIGHT = 566
PRINT_BUTTON = (515 + 24, 120 + 24)  # the "Imprimer" picture's centre, in the window
QUIT_BUTTON = (683 + 24, 120 + 24)  # the "Quitter" picture's centre
NEW_BUTTON = (403 + 24, 120 + 24)  # the "Nouveau" picture's centre
SURNAME_FIELD = (248 + 20, 127 + 8)  # inside the surname field
EMAIL_LINK = (271, 528, 227, 22)  # the footer's e-mail link: left, top, width, height
LINK_HOVER_COLOUR = (255, 255, 128)  # its text on hover (RGB(255, 255, 232) otherwise)
SLOW_REPLY_S = 2.0
TITLE = " Aperçu avant impression"
QUESTION = "Imprimer le contenu de la fiche en cours ?"
QUIT_QUESTION = "Voulez-vous vraiment quitter le programme ?"
STOPPED = ("L'imprimante est arrêtée. La page sera imprimée dès qu'elle sera remise en "
           "marche.")
UNREACHABLE = "Le service d'impression ne répond pas. Rien n'a été imprimé."
CLOSING_NOTICE = ("Impression en cours : le programme se fermera dès que la page sera "
                  "transmise.")
NO_TEMPORARY_FOLDER = ("Aucun dossier temporaire n'est accessible en écriture "
                       "(/nonexistent/talviren, /tmp). Rien n'a été imprimé.")
ERROR_CAPTION = "TALVIREN Version 1.0"
A4_POINTS = (595.28, 841.89)


def pdf_pages_and_size(path):
    out = subprocess.run(["pdfinfo", path], capture_output=True, text=True, timeout=30).stdout
    pages, size = 0, None
    for line in out.splitlines():
        if line.startswith("Pages:"):
            pages = int(line.split()[1])
        if line.startswith("Page size:"):
            parts = line.split()
            size = (float(parts[2]), float(parts[4]))
    return pages, size


def pdf_complete(path):
    """The PDF file ends with its end-of-document mark: its writer is done with it."""
    with open(path, "rb") as f:
        f.seek(0, os.SEEK_END)
        f.seek(max(0, f.tell() - 64))
        return f.read().rstrip().endswith(b"%%EOF")


def pdf_text(path):
    return subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True,
                          text=True, timeout=30).stdout


def word_box_mm(path, word):
    """The box (left, top, right, bottom) in millimetres of the first such word, or None."""
    html = subprocess.run(["pdftotext", "-bbox", path, "-"], capture_output=True, text=True,
                          timeout=30).stdout
    m = re.search(r'<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">'
                  + re.escape(word) + "</word>", html)
    return tuple(float(v) * 25.4 / 72 for v in m.groups()) if m else None


def read_pnm(data):
    """(width, height, pixel bytes) of a binary PNM picture (P5 grey or P6 RGB, 8 bits)."""
    fields, at = [], 0
    while len(fields) < 4 and at < len(data):  # magic, width, height, maximum
        while data[at:at + 1].isspace():
            at += 1
        start = at
        while at < len(data) and not data[at:at + 1].isspace():
            at += 1
        fields.append(data[start:at])
    if len(fields) < 4 or at >= len(data):  # no picture at all
        return 0, 0, b""
    return int(fields[1]), int(fields[2]), data[at + 1:]


def grey_pixels(path, dpi=20):
    """The first page as grey bytes (pdftoppm's PGM), without its header."""
    data = subprocess.run(["pdftoppm", "-r", str(dpi), "-gray", "-singlefile", path],
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, timeout=60).stdout
    return read_pnm(data)[2]


def page_difference(a, b):
    """The mean difference of two pages' grey levels (0 to 255) at a low resolution."""
    pa, pb = grey_pixels(a), grey_pixels(b)
    if not pa or len(pa) != len(pb):
        return 255.0
    return sum(abs(x - y) for x, y in zip(pa, pb)) / len(pa)


def comes_true(predicate, what, limit=CHANGE_LIMIT_S):
    """Whether predicate() comes true within limit seconds."""
    try:
        wait_for(predicate, limit, what)
        return True
    except Fatal:
        return False


def screen_pixels(env, x, y, w, h):
    """(width, height, RGB bytes) of a piece of the screen (ImageMagick's import, PPM)."""
    data = subprocess.run(["import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage",
                           "-depth", "8", "ppm:-"], env=env, stdout=subprocess.PIPE,
                          stderr=subprocess.DEVNULL, timeout=20, check=True).stdout
    return read_pnm(data)


class Run:
    def __init__(self, session, cups, relay, program, out_dir):
        self.session = session
        self.cups = cups
        self.relay = relay
        self.program_path = program
        self.out_dir = out_dir
        self.checks = Checks()
        self.program = None
        self.app = None
        self.P = None

    def xtool(self, *argv):
        return subprocess.run(list(argv), env=self.session.env, check=True, timeout=20,
                              capture_output=True, text=True)

    def click(self, x, y):
        self.xtool("xdotool", "mousemove", str(x), str(y), "click", "1")

    def start_program(self, log_name="talviren-print.log", wrapper=(), **extra):
        env = self.relay.env(self.cups.env(program_environment(self.session, **extra)))
        self.log_path = os.path.join(self.out_dir, log_name)
        log = open(self.log_path, "wb")
        self.program = self.session.spawn("talviren", [*wrapper, self.program_path], env=env,
                                          stdout=log, stderr=subprocess.STDOUT)
        log.close()

    def quit_program(self):
        """"Quitter", "Oui", and the program's end."""
        fx, fy, _, _ = extents(self.P, self.frame())
        self.click(fx + QUIT_BUTTON[0], fy + QUIT_BUTTON[1])
        _, yes = wait_for(lambda: self.box_with_button("Oui"), CHANGE_LIMIT_S,
                          "the quit question")
        self.press(yes)
        wait_for(lambda: self.program.poll() is not None, CHANGE_LIMIT_S, "the program's end")

    def connect_reader(self):
        self.P, self.app = atspi_application(self.session, self.program, APPEAR_LIMIT_S)
        wait_for(self.frame, APPEAR_LIMIT_S, "the main window")
        wait_for(lambda: len(self.result_texts()) == 6, APPEAR_LIMIT_S, "the six results")

    def frame(self):
        for child in self.app:
            if child is not None and extents(self.P, child)[2:] == (WINDOW_WIDTH, WINDOW_HEIGHT):
                return child
        return None

    def field_text(self, name):
        """The text of the field of that name; None when there is none (or no window)."""
        for node in walk(self.frame() or []):
            if node.name == name and node.getRole() in (self.P.ROLE_TEXT, self.P.ROLE_ENTRY):
                return node.queryText().getText(0, -1)
        return None

    def result_texts(self):
        """The six result fields' texts, in their order; empty ones left out."""
        roles = (self.P.ROLE_TEXT, self.P.ROLE_ENTRY)
        by_name = {n.name: n for n in walk(self.frame() or []) if n.getRole() in roles}
        texts = []
        for name in RESULT_FIELDS:
            node = by_name.get(name)
            text = node.queryText().getText(0, -1) if node is not None else ""
            if text.strip():
                texts.append(text)
        return texts

    def box_with_button(self, button):
        for window in self.app:
            if window is None:
                continue
            for node in walk(window):
                if node.getRole() == self.P.ROLE_PUSH_BUTTON and node.name == button:
                    return window, node
        return None

    def labels(self, window):
        return [n.name for n in walk(window) if n.getRole() == self.P.ROLE_LABEL]

    def press(self, node):
        x, y, w, h = extents(self.P, node)
        self.click(x + w // 2, y + h // 2)

    def imprimer_oui(self):
        """Clicks "Imprimer", checks the question, clicks "Oui"."""
        c = self.checks
        fx, fy, _, _ = extents(self.P, self.frame())
        self.click(fx + PRINT_BUTTON[0], fy + PRINT_BUTTON[1])
        box, yes = wait_for(lambda: self.box_with_button("Oui"), CHANGE_LIMIT_S,
                            "the print question")
        c.check(box.name == "Confirmation" and
                any(t.startswith(QUESTION) for t in self.labels(box)),
                "'Imprimer' asks the print question", f"{box.name}: {self.labels(box)}")
        self.press(yes)
        wait_for(lambda: self.box_with_button("Oui") is None, CHANGE_LIMIT_S,
                 "the question closing")

    def outcome_handled(self):
        """Returns once the program has handled the outcome of its print run, which opened
        the last box: the program answers the screen reader from its event loop, so by
        the answer to a question asked after the box closed the box's loop has ended, and
        by the answer to the next one the handler that opened it has returned. The box
        comes with the run's outcome, after the run's last request to the print server has
        been answered, and the server keeps a job's document from the moment it accepts
        the job: its spool then holds every job the run sent."""
        for _ in range(2):
            if self.frame() is None:
                raise Fatal("the main window is gone from the AT-SPI desktop")

    def print_run_over(self):
        """Returns once the program's print run is over, every job it made in the server's
        spool: a click on "Imprimer" starts nothing while a page is being produced, so the
        print question coming up at last is that sign. The question is answered "Non"."""
        fx, fy, _, _ = extents(self.P, self.frame())

        def question():
            self.click(fx + PRINT_BUTTON[0], fy + PRINT_BUTTON[1])
            try:  # a click the program ignored while printing is made again
                return wait_for(lambda: self.box_with_button("Non"), 1.0, "the print question")
            except Fatal:
                return None

        _, no = wait_for(question, PRINT_LIMIT_S, "the print question once the run is over")
        self.press(no)
        wait_for(lambda: self.box_with_button("Non") is None, CHANGE_LIMIT_S,
                 "the question closing")

    def expect_box(self, message, what):
        """After "Imprimer" and "Oui": the default error box says message; answers it."""
        c = self.checks
        self.imprimer_oui()
        try:
            box, ok = wait_for(lambda: self.box_with_button("OK"), CHANGE_LIMIT_S,
                               f"the error box ({what})")
        except Fatal as e:
            c.check(False, f"{what}: the error box", str(e))
            return
        c.check(box.name == ERROR_CAPTION and message in self.labels(box),
                f"{what}: the error box says {message!r}", f"{box.name}: {self.labels(box)}")
        self.press(ok)
        wait_for(lambda: self.box_with_button("OK") is None, CHANGE_LIMIT_S,
                 "the error box closing")

    def expect_error(self, message, what):
        c = self.checks
        jobs_before = len(self.cups.job_files())
        self.expect_box(message, what)
        self.outcome_handled()
        c.check(len(self.cups.job_files()) == jobs_before, f"{what}: nothing printed",
                f"{len(self.cups.job_files()) - jobs_before} new job(s)")

    def expect_unanswered(self, what, fault, restore=None):
        """fault() set on the relay, then "Imprimer" and "Oui": the error box says that the
        print service does not answer, the fault has been met and nothing has printed. The
        relay is reset, and restore() (a print server started again) run, before the
        outcome is read, once the print run is over."""
        c = self.checks
        jobs_before = len(self.cups.job_files())
        printed_before = len(self.cups.printed_jobs())
        met_before = self.relay.faults_met
        fault()
        self.expect_box(UNREACHABLE, what)
        met = self.relay.faults_met > met_before
        self.relay.reset()
        if restore is not None:
            restore()
        self.print_run_over()
        c.check(met, f"{what}: the fault was met")
        c.check(len(self.cups.job_files()) == jobs_before and
                len(self.cups.printed_jobs()) == printed_before,
                f"{what}: nothing printed",
                f"{len(self.cups.job_files()) - jobs_before} new document(s), printed "
                f"{self.cups.printed_jobs()[printed_before:]}")

    def unanswered_prints(self):
        """Print servers that stop answering part-way through a print."""
        c = self.checks
        self.expect_unanswered("a port that accepts connections and closes them at once",
                               self.relay.close_at_once)
        self.expect_unanswered("the port closing connections at once after listing the "
                               "printers", self.relay.close_after_listing)
        what = "the connection cut once the whole page has been sent, the server answering"
        self.expect_unanswered(what, lambda: self.relay.cut_after_page(refuse=False))
        c.check(self.cups.pending_jobs() == [], f"{what}: the job left without its page is "
                "cancelled", f"pending {self.cups.pending_jobs()}")
        # The job left without its page where the server no longer answered: the test's
        # to cancel.
        what = "the connection cut once the whole page has been sent, then refused"
        self.expect_unanswered(what, self.relay.cut_after_page)
        self.cups.run("cancel", "-a", check=False)
        what = "cupsd killed as the page is about to go"
        self.expect_unanswered(what, lambda: self.relay.cut_at_document(self.cups.kill),
                               restore=self.cups.restart)
        self.cups.run("cancel", "-a", check=False)
        self.cups.wait_until_idle(PRINT_LIMIT_S)

    def expect_printed(self, what):
        """After "Imprimer" and "Oui": no box, and the page prints."""
        c = self.checks
        jobs_before = len(self.cups.job_files())
        printed_before = len(self.cups.printed_jobs())
        self.imprimer_oui()

        def outcome():
            found = self.box_with_button("OK")
            if found:
                return found
            return len(self.cups.job_files()) > jobs_before

        try:
            found = wait_for(outcome, PRINT_LIMIT_S, "the job reaching the server")
        except Fatal as e:
            c.check(False, f"{what}: the server takes the job", str(e))
            return
        if found is not True:
            box, ok = found
            c.check(False, f"{what}: the server takes the job, with no box",
                    f"{box.name}: {self.labels(box)}")
            self.press(ok)
            return
        self.print_run_over()
        records = self.printed_after(printed_before, "the page printing",
                                     f"{what}: the page prints")
        if records is not None:
            c.check(len(records) == printed_before + 1 and records[-1][1] == TITLE,
                    f"{what}: the page prints", f"{records}")

    def temporary_folders(self):
        """TMPDIR naming no folder, then a file: the page prints all the same, and Qt says
        nothing of a temporary file it could not open; no temporary folder at all: the
        error box says so."""
        c = self.checks
        a_file = os.path.join(self.cups.path("home"), "a-file")
        with open(a_file, "w") as f:
            f.write("not a folder\n")
        for what, folder, log in (("TMPDIR naming no folder", "/nonexistent/talviren",
                                   "talviren-no-tmpdir.log"),
                                  ("TMPDIR naming a file", a_file, "talviren-tmpdir-file.log")):
            self.start_program(log, TMPDIR=folder)
            self.connect_reader()
            self.expect_printed(what)
            self.quit_program()
            with open(self.log_path, encoding="utf-8", errors="replace") as f:
                said = f.read()
            c.check("temporary file" not in said, f"{what}: nothing said of a temporary file",
                    said.strip())
        # /tmp read-only in a mount namespace of the program's own (its display and buses
        # are sockets, which it still reaches).
        read_only_tmp = ("unshare", "--mount", "--propagation", "private", "sh", "-c",
                         'mount --bind /tmp /tmp && mount -o remount,bind,ro /tmp && '
                         'exec "$0"')
        jobs_before = len(self.cups.job_files())
        self.start_program("talviren-no-temporary-folder.log", wrapper=read_only_tmp,
                           TMPDIR="/nonexistent/talviren")
        self.connect_reader()
        what = "no temporary folder at all"
        self.expect_box(NO_TEMPORARY_FOLDER, what)
        self.outcome_handled()
        c.check(len(self.cups.job_files()) == jobs_before and self.cups.pending_jobs() == [],
                f"{what}: nothing printed",
                f"{len(self.cups.job_files()) - jobs_before} job(s), pending "
                f"{self.cups.pending_jobs()}")
        self.quit_program()

    def expect_queued(self, what):
        """A stopped printer: the page waits in its queue, and prints once it is enabled."""
        c = self.checks
        jobs_before = len(self.cups.job_files())
        printed_before = len(self.cups.printed_jobs())
        self.expect_box(STOPPED, what)
        try:
            wait_for(lambda: len(self.cups.job_files()) > jobs_before, CHANGE_LIMIT_S,
                     "the job reaching the server")
        except Fatal as e:
            c.check(False, f"{what}: the server takes the job", str(e))
            self.cups.run("cupsenable", "PDF")
            return
        c.check(len(self.cups.job_files()) == jobs_before + 1 and
                len(self.cups.pending_jobs()) == 1 and
                len(self.cups.printed_jobs()) == printed_before,
                f"{what}: one job waits in the queue, nothing printed yet",
                f"{len(self.cups.job_files()) - jobs_before} job(s), pending "
                f"{self.cups.pending_jobs()}, printed {self.cups.printed_jobs()}")
        self.cups.run("cupsenable", "PDF")
        records = self.printed_after(printed_before, "the queued page printing",
                                     f"{what}: the page prints once the printer is enabled")
        if records is None:
            return
        c.check(len(records) == printed_before + 1 and records[-1][1] == TITLE,
                f"{what}: the page prints once the printer is enabled", f"{records}")

    def printed_after(self, printed_before, waiting_for, failure):
        """The server's printed-job records once it is idle with a page printed beyond
        printed_before; None (and the failure checked) when none comes."""
        try:
            self.cups.wait_until_idle(PRINT_LIMIT_S)
            wait_for(lambda: len(self.cups.printed_jobs()) > printed_before, PRINT_LIMIT_S,
                     waiting_for)
        except (Fatal, CupsError) as e:
            self.checks.check(False, failure, str(e))
            return None
        return self.cups.printed_job_records()

    def expect_page(self, what, results):
        c = self.checks
        jobs_before = len(self.cups.job_files())
        out_folder = cups_pdf_output_folder()
        started = time.time()
        self.imprimer_oui()
        try:
            wait_for(lambda: len(self.cups.job_files()) > jobs_before, PRINT_LIMIT_S,
                     "the job reaching the server")
            self.print_run_over()
            self.cups.wait_until_idle(PRINT_LIMIT_S)
        except (Fatal, CupsError) as e:
            c.check(False, f"{what}: the server takes one job", str(e))
            return
        files = self.cups.job_files()
        c.check(len(files) == jobs_before + 1, f"{what}: the server takes one job",
                f"{len(files) - jobs_before} job(s)")
        try:
            wait_for(lambda: len(self.cups.printed_jobs()) >= len(files), PRINT_LIMIT_S,
                     "the job in the page log")
        except Fatal as e:
            c.check(False, f"{what}: the job printed", str(e))
            return
        jobs = self.cups.printed_job_records()
        c.check(bool(jobs) and jobs[-1][1] == TITLE, f"{what}: the job is named {TITLE!r}",
                f"{jobs}")
        # The queue's default may be more; the job asks for one.
        c.check(bool(jobs) and jobs[-1][2] == "1", f"{what}: one copy printed", f"{jobs}")
        document = files[-1]
        pages, size = pdf_pages_and_size(document)
        c.check(pages == 1 and size and abs(size[0] - A4_POINTS[0]) < 1 and
                abs(size[1] - A4_POINTS[1]) < 1,
                f"{what}: the document is one A4 page", f"{pages} page(s), {size}")
        text = pdf_text(document)
        # A result wider than its box prints its leading characters.
        expected = ["COMPOSITION", "Rozoded", "03/05/1963", "Masculin", "170", "70",
                    "Evaluation de la composition corporelle", "Formule de HUME",
                    "Formule de WATSON", "TALVIREN Version 1.0"] + [r[:9] for r in results]
        missing = [t for t in expected if t not in text]
        c.check(not missing, f"{what}: the page shows the worked example", f"missing {missing}")
        # On the printer's page too the surname's box ends at 177.5 mm, 54.2 mm from the top.
        box = word_box_mm(document, "COMPOSITION")
        c.check(box is not None and abs(box[2] - 177.5) < 0.5 and abs(box[1] - 54.2) < 0.5,
                f"{what}: the surname at its place on the sheet", f"{box}")

        # cups-pdf's own PDF of the job: its configuration decides the folder. Ghostscript
        # writes it under its final name, so it counts once its end of document has come.
        def written():
            found = [p for p in glob.glob(os.path.join(out_folder, "*.pdf"))
                     if os.path.getmtime(p) >= started - 1 and "avant_impression" in p]
            newest = sorted(found, key=os.path.getmtime)[-1] if found else None
            return newest if newest and pdf_complete(newest) else None

        try:
            output = wait_for(written, PRINT_LIMIT_S, f"cups-pdf's PDF in {out_folder}")
        except Fatal as e:
            c.check(False, f"{what}: cups-pdf writes the page", str(e))
            return
        # cups-pdf distils the page again (its text is no longer readable): it is to look
        # like the document handed over.
        pages, size = pdf_pages_and_size(output)
        difference = page_difference(document, output)
        c.check(pages == 1 and size and abs(size[1] - A4_POINTS[1]) < 1 and difference < 8,
                f"{what}: cups-pdf writes the one page",
                f"{output}: {pages} page(s), {size}, mean difference {difference:.1f}")
        kept = os.path.join(self.out_dir, "e2e_printed.pdf")
        shutil.move(output, kept)
        subprocess.run(["pdftoppm", "-r", "100", "-png", "-singlefile", kept,
                        os.path.join(self.out_dir, "e2e_printed")],
                       stderr=subprocess.DEVNULL, timeout=60)
        say(f"printed page: {kept} and e2e_printed.png")

    def link_hovered(self, frame_at):
        """The e-mail link shows its hover colour on the screen."""
        fx, fy = frame_at
        x, y, w, h = EMAIL_LINK
        _, _, rgb = screen_pixels(self.session.env, fx + x, fy + y, w, h)
        r0, g0, b0 = LINK_HOVER_COLOUR
        return any(abs(rgb[i] - r0) < 24 and abs(rgb[i + 1] - g0) < 24 and
                   abs(rgb[i + 2] - b0) < 24 for i in range(0, len(rgb) - 2, 3))

    def hover_link(self, frame_at):
        """The pointer onto the e-mail link: whether the link shows its hover colour."""
        fx, fy = frame_at
        x, y, w, h = EMAIL_LINK
        self.xtool("xdotool", "mousemove", str(fx + x + w // 2), str(fy + y + h // 2))
        return comes_true(lambda: self.link_hovered(frame_at), "the link's hover colour")

    def slow_print_and_quit(self):
        """Each of the server's replies held back: the window answers while the job is
        under way; once the quit question has been answered meanwhile it takes no input,
        says so, and the program ends once the job is out."""
        c = self.checks
        what = "a slow print server"
        jobs_before = len(self.cups.job_files())
        printed_before = len(self.cups.printed_jobs())
        fx, fy, _, _ = extents(self.P, wait_for(self.frame, CHANGE_LIMIT_S, "the main window"))
        self.click(fx + SURNAME_FIELD[0], fy + SURNAME_FIELD[1])  # the surname takes keys
        self.xtool("xdotool", "key", "End")
        self.click(fx + 10, fy + 60)  # the pointer away from the link, on the header
        c.check(not self.link_hovered((fx, fy)), "the e-mail link in its own colour to begin with")
        self.relay.set_delay(SLOW_REPLY_S)
        self.imprimer_oui()

        def under_way():
            return len(self.cups.job_files()) == jobs_before and self.program.poll() is None

        # An AT-SPI read of the window, then a hover repainting the link, each answered
        # while the job has not reached the server yet.
        try:
            results = self.result_texts()
        except Exception as e:  # a program that does not answer leaves the read failing
            results = [f"no answer: {e!r}"]
        c.check(len(results) == 6 and under_way(),
                f"{what}: the window answers an AT-SPI read while the job is under way",
                f"{results}, {len(self.cups.job_files()) - jobs_before} new job(s)")
        hovered = self.hover_link((fx, fy))
        c.check(hovered and under_way(),
                f"{what}: the window repaints the link on hover while the job is under way",
                f"hovered {hovered}, {len(self.cups.job_files()) - jobs_before} new job(s)")

        # A key typed into the surname reaches it while the job is under way.
        self.xtool("xdotool", "type", "--delay", "30", "x")
        typed = comes_true(lambda: self.field_text("Nom") == "COMPOSITIONX",
                           "the key typed into the surname")
        c.check(typed and under_way(), f"{what}: the window takes keys while the job is "
                "under way", f"surname {self.field_text('Nom')!r}")

        # The quit question, answered "Oui" while the job is under way.
        self.click(fx + QUIT_BUTTON[0], fy + QUIT_BUTTON[1])
        try:
            box, yes = wait_for(lambda: self.box_with_button("Oui"), CHANGE_LIMIT_S,
                                "the quit question")
        except Fatal as e:
            c.check(False, f"{what}: 'Quitter' asks the quit question", str(e))
            return
        c.check(any(t.startswith(QUIT_QUESTION) for t in self.labels(box)),
                f"{what}: 'Quitter' asks the quit question", f"{self.labels(box)}")
        self.press(yes)
        noticed = comes_true(lambda: CLOSING_NOTICE in self.labels(self.frame()),
                             "the line saying that the program ends after the print")
        c.check(noticed and under_way(), f"{what}: once 'Oui' is answered, a line over the "
                f"window says {CLOSING_NOTICE!r}", f"{self.labels(self.frame())}")
        self.no_input_after_quit(what, (fx, fy), under_way)
        try:
            wait_for(lambda: self.program.poll() is not None, PRINT_LIMIT_S,
                     "the program ending after the job")
        except Fatal as e:
            c.check(False, f"{what}: the program ends once the job is out", str(e))
            return
        c.check(self.program.returncode == 0 and
                len(self.cups.job_files()) == jobs_before + 1,
                f"{what}: the program ends once the job has reached the server",
                f"status {self.program.returncode}, "
                f"{len(self.cups.job_files()) - jobs_before} new job(s)")
        self.relay.set_delay(0)
        records = self.printed_after(printed_before, "the page printing",
                                     f"{what}: the page prints")
        if records is None:
            return
        c.check(records[-1][1:] == (TITLE, "1"), f"{what}: the page prints, one copy",
                f"{records}")

    def no_input_after_quit(self, what, frame_at, under_way):
        """After "Oui" to the quit question: a typed key, "Nouveau" and "Quitter" change
        nothing and ask nothing. The pointer's move onto the e-mail link that follows them
        repaints the link: by then the program has handled them."""
        c = self.checks
        fx, fy = frame_at
        results = self.result_texts()
        self.xtool("xdotool", "type", "--delay", "30", "yz")
        self.click(fx + NEW_BUTTON[0], fy + NEW_BUTTON[1])
        self.click(fx + QUIT_BUTTON[0], fy + QUIT_BUTTON[1])
        self.xtool("xdotool", "key", "BackSpace")
        self.xtool("xdotool", "mousemove", str(fx + 10), str(fy + 60))
        c.check(not self.link_hovered(frame_at), "the e-mail link in its own colour before "
                "the move onto it")
        handled = self.hover_link(frame_at)
        c.check(handled and under_way(), f"{what}: the input after 'Oui' has been handled "
                "while the job is under way", f"hovered {handled}")
        c.check(self.field_text("Nom") == "COMPOSITIONX" and self.result_texts() == results,
                f"{what}: after 'Oui', keys and 'Nouveau' change nothing",
                f"surname {self.field_text('Nom')!r}, results {self.result_texts()}")
        c.check(self.box_with_button("Non") is None and self.box_with_button("Oui") is None,
                f"{what}: after 'Oui', 'Quitter' asks nothing")

    def run(self):
        c = self.checks
        self.cups.add_pdf_printer("PDF", default=True)
        self.cups.run("lpadmin", "-p", "PDF", "-o", "copies-default=2")
        self.start_program()
        self.connect_reader()
        results = self.result_texts()
        c.check(len(results) == 6, "the worked example's six results", f"{results}")

        self.expect_page("the worked example, the queue's default two copies", results)

        self.cups.run("cupsdisable", "PDF")
        self.expect_queued("a stopped printer")

        self.cups.run("cupsreject", "PDF")
        self.expect_error("Imprimante sélectionnée incorrecte.", "a queue rejecting jobs")
        self.cups.run("cupsaccept", "PDF")

        self.cups.add_pdf_printer("Autre")
        self.cups.remove_printer("PDF")
        c.check(self.cups.default_printer() is None, "the server has no default printer left")
        self.expect_error("Aucune imprimante par défaut sélectionnée.",
                          "the default removed, another printer remaining")

        self.cups.remove_printer("Autre")
        self.expect_error("Aucune imprimante n'est installée.", "no printer at all")

        self.relay.stop_listening()
        self.expect_error(UNREACHABLE, "the print server down")
        self.relay.listen()

        # A printer installed while the program runs is seen at the next print.
        self.cups.add_pdf_printer("PDF", default=True)
        self.expect_page("a printer added while the program runs", results)

        self.unanswered_prints()
        self.slow_print_and_quit()
        self.temporary_folders()


def missing(args):
    """The tools the test needs, and what a private CUPS server with a cups-pdf printer
    needs here."""
    reasons = missing_tools(("Xvfb", "dbus-daemon", "dbus-send", "xdotool", "import",
                             "pdfinfo", "pdftotext", "pdftoppm"))
    reason = unavailable()
    return reasons + [f"a private CUPS server: {reason}"] if reason else reasons


def servers(log_dir):
    """The print server, the relay in front of it, the desktop; each is started before the
    next is made, so the relay takes the server's port."""
    cups = CupsServer(log_dir=log_dir)
    yield cups
    yield DelayingRelay(cups.port, lifetime=OVERALL_LIMIT_S)
    yield XSession(log_dir=log_dir)


def main():
    return test_main(
        __doc__.splitlines()[0], "e2e-print-logs", OVERALL_LIMIT_S, missing, servers,
        make_run=lambda cups, relay, session, args: Run(session, cups, relay, args.program,
                                                        args.out),
        start_errors=(SessionError, CupsError), reported=(Fatal, CupsError))


if __name__ == "__main__":
    sys.exit(main())
