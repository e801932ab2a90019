"""What the end-to-end and package tests share: their reporting (say, Checks, Fatal), a
limit on the whole run (limit_whole_run) and a run reported whatever breaks it off
(run_reported), a patient wait (wait_for), a walk over an accessibility tree, how the real
program is started for a screen reader to read it (program_environment, atspi_application),
the servers' context manager (Started), an end-to-end test's command line, from the
tools it needs to its exit status (missing_tools, test_main), and the main window's sheet
as the tests expect it (RESULT_FIELDS, BUTTONS, result_text and the men's water formulas),
and the program's log of the clicks it injects (CLICK_LOG_RULES, log_lines).
"""
import argparse
import contextlib
import importlib.util
import os
import shutil
import signal
import sys
import time
import traceback
from decimal import Decimal

SKIP = 77  # the exit status CTest counts as skipped (SKIP_RETURN_CODE)

AT_SPI_BUS_LAUNCHERS = ("/usr/libexec/at-spi-bus-launcher",
                        "/usr/lib/at-spi2-core/at-spi-bus-launcher")

_T0 = time.monotonic()

# -- the main window's sheet, as the tests expect it --------------------------------------

# The six result fields, by their accessible names, in the sheet's order.
RESULT_FIELDS = (
    "Eau corporelle totale (Hume)",
    "Masse maigre non hydrique (Hume)",
    "Masse grasse totale (Hume)",
    "Eau corporelle totale (Watson)",
    "Masse maigre non hydrique (Watson)",
    "Masse grasse totale (Watson)",
)
# The button row, left to right.
BUTTONS = ("Nouveau", "Calculer", "Imprimer", "Formules", "A propos", "Quitter")
# The main window's title (the error box's too) and the size of its client area.
TITLE = "TALVIREN Version 1.0"
WINDOW_SIZE = (769, 566)


def result_text(value):
    """A result as the sheet writes it when it has at most 15 significant digits:
    fixed notation, trailing zeros dropped, a comma as the decimal separator."""
    text = format(value.normalize(), "f")
    if "." in text:
        text = text.rstrip("0").rstrip(".")
    return text.replace(".", ",")


def watson_water_man(weight, height, age):
    """Watson's total body water of a man, exact in decimal: with at most eight decimal
    places the value has fewer than 15 significant digits, so the sheet shows it exactly."""
    return (
        Decimal(weight) * Decimal("0.3362")
        + Decimal("2.447")
        + Decimal(height) * Decimal("0.1074")
        - Decimal(age) * Decimal("0.09516")
    )


def hume_water_man(weight, height):
    return (
        Decimal(weight) * Decimal("0.296785")
        - Decimal("14.012934")
        + Decimal(height) * Decimal("0.194786")
    )


# The program's log of the clicks it answers a chart press with (QT_LOGGING_RULES): one
# line for each click injected, naming the way it went ("xtest", "qt"), and one for each
# injected press that came back to a chart and was recognised there.
CLICK_LOG_RULES = "talviren.click.debug=true"
PRESS_RECOGNISED = "talviren.click: injected press recognised"


def click_injected(backend):
    return f"talviren.click: click injected ({backend})"


def log_lines(path, text):
    """How many lines of the log at path are text."""
    with open(path, encoding="utf-8", errors="replace") as f:
        return sum(1 for line in f if line.strip() == text)


def say(line):
    print(f"[{time.monotonic() - _T0:6.2f} s] {line}", flush=True)


class Fatal(Exception):
    """A failure after which the remaining checks cannot run."""


def limit_whole_run(seconds):
    """From now on, a run longer than `seconds` raises Fatal wherever it stands, and SIGTERM
    ends it; either way the teardown runs on the way out. signal.alarm(0) lifts the limit."""
    def overall_limit(signum, frame):
        raise Fatal(f"the whole test took more than {seconds} s")

    signal.signal(signal.SIGALRM, overall_limit)
    signal.signal(signal.SIGTERM, lambda s, f: sys.exit(1))
    signal.alarm(seconds)


def run_reported(run, reported=(Fatal,)):
    """run.run(), a failure raised as one of `reported` counted as a failed check, any other
    (a tool or the bus failing) printed and counted too; then the limit on the whole run is
    lifted, so that the teardown is not cut short."""
    try:
        run.run()
    except reported as e:
        run.checks.check(False, str(e))
    except Exception as e:
        traceback.print_exc()
        run.checks.check(False, f"the test broke off: {e!r}")
    finally:
        signal.alarm(0)


class Checks:
    def __init__(self):
        self.failures = []
        self.count = 0

    def check(self, condition, what, detail=""):
        self.count += 1
        status = "PASS" if condition else "FAIL"
        line = f"{status}: {what}"
        if detail and not condition:
            line += f" -- {detail}"
        say(line)
        if not condition:
            self.failures.append(what)
        return condition

    def equal(self, actual, expected, what):
        return self.check(actual == expected, f"{what} is {expected!r}", f"got {actual!r}")

    def outcome(self, log_dir):
        """Prints the tally and gives the exit status: 1 when any check failed."""
        if self.failures:
            print(f"{len(self.failures)} of {self.count} checks failed; logs in {log_dir}")
            return 1
        print(f"all {self.count} checks passed")
        return 0


def wait_for(predicate, limit, what, interval=0.1):
    """The first true value of predicate() within limit seconds; Fatal otherwise."""
    deadline = time.monotonic() + limit
    while True:
        try:
            value = predicate()
        except Exception:  # the tree may be changing under us; try again
            value = None
        if value:
            return value
        if time.monotonic() > deadline:
            raise Fatal(f"{what}: not within {limit} s")
        time.sleep(interval)


def walk(node):
    for child in node:
        if child is None:
            continue
        yield child
        yield from walk(child)


def extents(pyatspi, node):
    """A node's place on the AT-SPI desktop: (x, y, width, height)."""
    e = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return (e.x, e.y, e.width, e.height)


def top_level(pyatspi, app, name, size):
    """The application's top-level window of that name and size, or None."""
    for child in app:
        if child is not None and child.name == name and extents(pyatspi, child)[2:] == size:
            return child
    return None


def program_environment(session, region="fr_FR", **extra):
    """The environment the program runs in: the session, X11, the accessibility bridge on,
    the region's settings with French texts, then extra."""
    env = session.program_environment(
        QT_QPA_PLATFORM="xcb",
        QT_ACCESSIBILITY="1",
        QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1",
        LC_ALL=f"{region}.UTF-8",
        LANG=f"{region}.UTF-8",
        LANGUAGE="fr_FR:fr",
    )
    env.update(extra)
    # Qt 6.4 never turns its bridge on when given the accessibility bus's address
    # directly; it finds the bus through the session bus (org.a11y.Bus) instead.
    env.pop("AT_SPI_BUS_ADDRESS", None)
    return env


def atspi_application(session, process, limit):
    """(pyatspi, the program's application on the AT-SPI desktop), once it is there."""
    # libatspi reads the display and the session bus from the environment when it is
    # first used, so this process takes on the private session before the import.
    os.environ.clear()
    os.environ.update(session.env)
    os.environ.pop("AT_SPI_BUS_ADDRESS", None)
    import pyatspi

    def application():
        if process.poll() is not None:
            raise Fatal(f"the program ended early with status {process.returncode}")
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.get_process_id() == process.pid:
                return app
        return None

    deadline = time.monotonic() + limit
    while True:
        app = application()
        if app is not None:
            return pyatspi, app
        if time.monotonic() > deadline:
            raise Fatal(f"the program did not appear on the AT-SPI desktop within {limit} s")
        time.sleep(0.1)


class Started:
    """A server the tests start and end (the private desktop, the print server) as a
    context manager: start() on entry, close() on the way out, also when start() itself
    fails half-way, so that nothing it started is left running."""

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()
        return False


def missing_tools(programs, at_spi_bus=False):
    """What a test needs and the machine lacks, each with the Debian package that brings it:
    the programs on the PATH, the accessibility bus launcher if asked for, and pyatspi for
    the interpreter that runs the test."""
    missing = [p for p in programs if shutil.which(p) is None]
    if at_spi_bus and not any(os.access(p, os.X_OK) for p in AT_SPI_BUS_LAUNCHERS):
        missing.append("at-spi-bus-launcher (at-spi2-core)")
    if importlib.util.find_spec("pyatspi") is None:
        missing.append(f"pyatspi for {sys.executable} (python3-pyatspi)")
    return missing


def test_main(description, log_folder, limit, missing, servers, make_run, start_errors=(),
              reported=(Fatal,), after_failure=None, options=()):
    """An end-to-end test's command line and exit status. The arguments are --program,
    --out and the test's own required options ((flag, help) pairs); args.program and
    args.out are made absolute, args.log_dir is the log folder in args.out. SKIP when
    missing(args) names a tool the machine lacks; 1 when the program is not there or a
    server does not start (start_errors, Fatal). Otherwise the servers are started
    (servers(log_dir): context managers, each entered as soon as it is given, so that a
    generator can make the next one from one already started), make_run(*servers, args)
    gives the run, which runs under the limit on the whole run, and its checks' outcome is
    the status. after_failure(run) runs while the servers are still up when a check
    failed."""
    parser = argparse.ArgumentParser(description=description)
    parser.add_argument("--program", required=True, help="the talviren executable")
    parser.add_argument("--out", default=".", help="folder for screenshots, pages and logs")
    for flag, help_text in options:
        parser.add_argument(flag, required=True, help=help_text)
    args = parser.parse_args()

    reasons = missing(args)
    if reasons:
        print("SKIP: missing " + ", ".join(reasons), flush=True)
        return SKIP
    if not os.access(args.program, os.X_OK):
        print(f"FAIL: no program at {args.program}", flush=True)
        return 1
    args.program = os.path.abspath(args.program)
    args.out = os.path.abspath(args.out)
    args.log_dir = os.path.join(args.out, log_folder)
    os.makedirs(args.log_dir, exist_ok=True)

    limit_whole_run(limit)
    run = None
    try:
        with contextlib.ExitStack() as stack:
            started = [stack.enter_context(server) for server in servers(args.log_dir)]
            run = make_run(*started, args)
            run_reported(run, reported)
            if run.checks.failures and after_failure is not None:
                after_failure(run)
    except (Fatal, *start_errors) as e:
        print(f"FAIL: the test session did not start: {e}", flush=True)
        return 1
    finally:
        signal.alarm(0)
    return run.checks.outcome(args.log_dir)
