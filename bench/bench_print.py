#!/usr/bin/env python3
"""Print timings against a real CUPS server: starts a private one (tests/e2e/cupsserver.py:
its own configuration, free port and spool, never the machine's cupsd) with a cups-pdf
printer as its default, and runs bench_print --cups against it, so that "&Oui" to the page
handed over includes the submission to CUPS.

    bench/bench_print.py [build-folder] [--relay SECONDS] [--runs N]   (default: build)

With --relay the program reaches the server through a relay that holds back each of the
server's replies for that long (tests/e2e/cupsserver.py: DelayingRelay), a slow print
server: the longest GUI-thread stall is then the figure to watch. --runs N sets the number
of measured prints (bench_print's default, 20, without it).

The PDF files cups-pdf writes for the runs (in its configured folder, ~/PDF on Debian) are
removed afterwards.
"""

import argparse
import glob
import os
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))

from cupsserver import (CupsServer, DelayingRelay, cups_pdf_output_folder,  # noqa: E402
                        unavailable)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default="build")
    parser.add_argument("--relay", type=float, default=None, metavar="SECONDS")
    parser.add_argument("--runs", type=int, default=None)
    args = parser.parse_args()
    build = args.build
    program = os.path.join(build, "bench", "bench_print")
    if not os.access(program, os.X_OK):
        print(f"no {program}: build the 'benchmarks' target first", file=sys.stderr)
        return 1
    reason = unavailable()
    if reason:
        print(f"no private CUPS server: {reason}", file=sys.stderr)
        return 1
    started = time.time()
    argv = [program, "--cups"] + ([f"--runs={args.runs}"] if args.runs else [])
    with CupsServer() as cups, DelayingRelay(cups.port, delay=args.relay or 0.0,
                                              lifetime=3600) as relay:
        cups.add_pdf_printer("PDF", default=True)
        env = relay.env(cups.env()) if args.relay is not None else cups.env()
        env["QT_QPA_PLATFORM"] = "offscreen"
        if args.relay is not None:
            print(f"each reply of the print server held back {args.relay:g} s")
        result = subprocess.run(argv, env=env, capture_output=True, text=True, timeout=1800)
        print(result.stdout, end="")
        if result.returncode != 0:
            print(result.stderr, file=sys.stderr)
        try:
            cups.wait_until_idle(120)
        except Exception as e:  # only the clean-up depends on it
            print(f"note: {e}", file=sys.stderr)
        jobs = len(cups.job_files())
    print(f"jobs taken by the private CUPS server: {jobs}")
    for path in glob.glob(os.path.join(cups_pdf_output_folder(), "*avant_impression*.pdf")):
        if os.path.getmtime(path) >= started - 1:
            os.remove(path)
    return result.returncode


if __name__ == "__main__":
    sys.exit(main())
