#!/usr/bin/env python3
"""The README's and the metainfo's screenshot, taken from the built program (make
screenshots):

  screenshots.py --program build/talviren [--out packaging/screenshots/main-window.png]

The program runs on a private Xvfb with French regional settings, as the package test
starts it, its clock set to the release's day (the Debian changelog's date, 10:00, by
libfaketime), so that its examination date and the worked example's age are the same
whenever the picture is taken again. Once the worked example is there (read over AT-SPI)
and two grabs of the window in a row are the same, the last one is saved. The package test
compares it with the installed program's window where it shows the title and the
author's name and address (package_test.py).
"""

import argparse
import email.utils
import glob
import os
import re
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "e2e"))

from e2ecommon import program_environment, say  # noqa: E402
from package_test import read_texts  # noqa: E402
from xsession import XSession  # noqa: E402

WINDOW_CLASS = "TALVIREN"
LIMIT_S = 60


def release_day():
    """The release's day, from the changelog's first trailer line."""
    with open(os.path.join(HERE, "changelog.in"), encoding="utf-8") as f:
        trailer = next(line for line in f if line.startswith(" -- "))
    return email.utils.parsedate_to_datetime(trailer.split(">", 1)[1].strip()).date()


def grab(session, window, path):
    subprocess.run(["import", "-window", window, path], env=session.env, check=True,
                   timeout=LIMIT_S)
    return subprocess.run(["convert", path, "rgb:-"], capture_output=True, check=True).stdout


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--program", required=True)
    parser.add_argument("--out", default=os.path.join(HERE, "screenshots", "main-window.png"))
    args = parser.parse_args()
    missing = [t for t in ("Xvfb", "dbus-daemon", "xdotool", "import", "convert")
               if shutil.which(t) is None]
    libfaketime = next(iter(glob.glob("/usr/lib/*/faketime/libfaketime.so.1")), None)
    if not libfaketime:
        missing.append("libfaketime (faketime)")
    if missing:
        say(f"screenshots: missing tools {' '.join(missing)} (make screenshots installs them)")
        return 1
    day = release_day()
    clock = f"@{day.isoformat()} 10:00:00"
    work = os.path.join(os.path.dirname(os.path.abspath(args.program)), "screenshots")
    os.makedirs(work, exist_ok=True)
    with XSession(with_accessibility=True, log_dir=work) as session:
        # libfaketime itself rather than its faketime wrapper, which would run the program
        # as a child: the screen reader finds the program by its process.
        env = program_environment(session, LD_PRELOAD=libfaketime, FAKETIME=clock)
        process = session.spawn("talviren", [os.path.abspath(args.program)], env=env, cwd=work)
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--class",
                                f"^{WINDOW_CLASS}$"], env=session.env, capture_output=True,
                               text=True, timeout=LIMIT_S).stdout.split()
        if len(found) != 1:
            say(f"screenshots: no window of class {WINDOW_CLASS} (found {found}, "
                f"status {process.poll()})")
            return 1
        window = found[0]
        hume, shown = read_texts(session, process)
        if hume is None:
            say("screenshots: the worked example did not come")
            return 1
        shot = os.path.join(work, "main-window.png")
        previous, deadline = None, time.monotonic() + LIMIT_S
        while True:
            pixels = grab(session, window, shot)
            if pixels == previous or time.monotonic() > deadline:
                break
            previous = pixels
            time.sleep(0.2)
        os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
        shutil.copyfile(shot, args.out)
        size = subprocess.run(["identify", "-format", "%wx%h", args.out], capture_output=True,
                              text=True).stdout
        texts = sorted(t for t in shown if re.search(r"@|développé", t or ""))
        say(f"{args.out}: {size}, at {clock[1:]}, showing {texts}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
