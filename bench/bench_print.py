#!/usr/bin/env python3
"""Print timings against a real CUPS server: starts a private one (tests/e2e/cupsserver.py:
its own configuration, free port and spool, never the machine's cupsd) with a cups-pdf
printer as its default, and runs bench_print --cups against it, so that "&Oui" to the page
handed over includes the submission to CUPS.

    bench/bench_print.py [build-folder]        (default: build)

The PDF files cups-pdf writes for the runs (in its configured folder, ~/PDF on Debian) are
removed afterwards.
"""

import glob
import os
import subprocess
import sys
import time

here = os.path.dirname(os.path.abspath(__file__))
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(here, "..", "tests", "e2e"))

from cupsserver import CupsServer, cups_pdf_output_folder, unavailable  # noqa: E402


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else "build"
    program = os.path.join(build, "bench", "bench_print")
    if not os.access(program, os.X_OK):
        print(f"no {program}: build the 'benchmarks' target first", file=sys.stderr)
        return 1
    reason = unavailable()
    if reason:
        print(f"no private CUPS server: {reason}", file=sys.stderr)
        return 1
    started = time.time()
    with CupsServer() as cups:
        cups.add_pdf_printer("PDF", default=True)
        env = cups.env()
        env["QT_QPA_PLATFORM"] = "offscreen"
        result = subprocess.run([program, "--cups"], env=env, capture_output=True, text=True,
                                timeout=600)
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
