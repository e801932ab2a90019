#!/usr/bin/env python3
"""Two builds of the same source, in two folders, on two different days, give the same
Debian package, byte for byte.

  reproducible_test.py --source SRC --work DIR [--jobs N] [--days D] [--compare DEB]

The source's files in SRC as git sees them (tracked, or new and not ignored), as they
stand in its working tree, are copied twice: to
DIR/a/talviren and DIR/second-build/source-copy (two paths of different lengths). Each
copy is configured by the preset "default" without the tests and without ccache (each
build compiles everything itself), its package's files are built (the target
package_files) and packaged by CPack; the second copy, build and packaging run D days
later (default 100) under faketime. The two .deb files must be equal (cmp); when they are
not, the members and files that differ are named. --compare DEB (or a folder holding one)
also compares the build tree's own package and says whether it is the same, for
information.

Exit status: 0 passed, 1 the packages differ or a build failed, 77 skipped (git,
faketime or cpack missing, or SRC is not a git checkout).
"""

import argparse
import filecmp
import glob
import os
import shutil
import subprocess
import sys
import time

SKIP = 77


def say(text):
    print(text, flush=True)


def tracked_files(source):
    answer = subprocess.run(["git", "-C", source, "ls-files", "-z", "--cached", "--others",
                             "--exclude-standard"], capture_output=True)
    if answer.returncode != 0:
        return None
    # A file deleted in the working tree is not copied.
    return [name for name in answer.stdout.decode().split("\0")
            if name and os.path.lexists(os.path.join(source, name))]


def build_package(source, names, folder, jobs, faketime_days=None):
    """Copies, configures, builds and packages in folder; the .deb's path, or None."""
    prefix = ["faketime", "-f", f"+{faketime_days}d"] if faketime_days else []
    log_path = folder + ".log"
    started = time.monotonic()
    os.makedirs(folder)
    with open(log_path, "w") as log:
        # cp gives the copies the build's day as their time, as a fresh checkout has.
        steps = [
            ["cp", "--parents", "--no-dereference", "--target-directory", folder, *names],
            ["cmake", "--preset", "default", "-DTALVIREN_BUILD_TESTS=OFF",
             "-DTALVIREN_CCACHE=OFF"],
            ["cmake", "--build", "build", "-j", str(jobs), "--target", "package_files"],
            ["cpack", "-G", "DEB", "--config", "build/CPackConfig.cmake"],
            ["date", "-R"],
        ]
        for step in steps:
            log.write(f"$ {' '.join(step[:6])}\n")
            log.flush()
            done = subprocess.run(prefix + step, cwd=source if step[0] == "cp" else folder,
                                  stdout=log, stderr=subprocess.STDOUT,
                                  env=dict(os.environ, CCACHE_DISABLE="1"))
            if done.returncode != 0:
                log.close()
                with open(log_path) as f:
                    say(f.read()[-3000:])
                say(f"FAIL: {' '.join(step[:4])} failed in {folder} (log {log_path})")
                return None
    with open(log_path) as f:
        day = f.read().splitlines()[-1]
    debs = glob.glob(os.path.join(folder, "build", "talviren_*.deb"))
    say(f"built {os.path.relpath(debs[0], os.path.dirname(os.path.dirname(folder)))} in "
        f"{time.monotonic() - started:.0f} s, on the build's clock {day}")
    return debs[0] if len(debs) == 1 else None


def differences(deb_a, deb_b, work):
    """The members of the two packages, and the files inside them, that differ."""
    found = []
    for deb, name in ((deb_a, "x-a"), (deb_b, "x-b")):
        root = os.path.join(work, name)
        shutil.rmtree(root, ignore_errors=True)
        os.makedirs(os.path.join(root, "ar"))
        subprocess.run(["ar", "x", os.path.abspath(deb)], cwd=os.path.join(root, "ar"),
                       check=True)
        subprocess.run(["dpkg-deb", "-R", deb, os.path.join(root, "tree")], check=True)
    for part in ("ar", "tree"):
        a, b = os.path.join(work, "x-a", part), os.path.join(work, "x-b", part)
        for top, _, files in os.walk(a):
            for name in files:
                path_a = os.path.join(top, name)
                path_b = os.path.join(b, os.path.relpath(path_a, a))
                if not os.path.exists(path_b) or not filecmp.cmp(path_a, path_b, shallow=False):
                    found.append(os.path.relpath(path_a, a))
    listing = [subprocess.run(["dpkg-deb", "--contents", d], capture_output=True,
                              text=True).stdout for d in (deb_a, deb_b)]
    if listing[0] != listing[1]:
        found.append("the file list (names, modes, owners or times)")
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--source", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--jobs", type=int, default=4)
    parser.add_argument("--days", type=int, default=100)
    parser.add_argument("--compare", help="another .deb, or its folder, to compare, for information")
    args = parser.parse_args()
    missing = [t for t in ("git", "faketime", "cpack", "dpkg-deb", "ar") if not shutil.which(t)]
    if missing:
        say(f"SKIP: missing tools: {' '.join(missing)} (scripts/packages.txt lists them)")
        return SKIP
    names = tracked_files(args.source)
    if names is None:
        say(f"SKIP: {args.source} is not a git checkout: no list of the source's files")
        return SKIP
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    first = build_package(args.source, names, os.path.join(args.work, "a", "talviren"),
                          args.jobs)
    second = build_package(args.source, names,
                           os.path.join(args.work, "second-build", "source-copy"), args.jobs,
                           faketime_days=args.days)
    if not first or not second:
        return 1
    same = subprocess.run(["cmp", first, second], capture_output=True, text=True)
    say(f"$ cmp {os.path.relpath(first, args.work)} {os.path.relpath(second, args.work)}"
        f"  -> status {same.returncode} {same.stdout.strip()}")
    status = 0
    if same.returncode == 0:
        say("PASS: the two builds' packages are byte-identical")
    else:
        say("FAIL: the two builds' packages differ in: "
            + "; ".join(differences(first, second, args.work)))
        status = 1
    others = (glob.glob(os.path.join(args.compare, "talviren_*.deb"))
              if args.compare and os.path.isdir(args.compare) else [args.compare or ""])
    for other in filter(os.path.isfile, others):
        tree = subprocess.run(["cmp", "-s", first, other]).returncode == 0
        say(f"note: the build tree's own package {other} is "
            f"{'the same' if tree else 'not the same (its tree may be configured otherwise)'}")
    return status


if __name__ == "__main__":
    sys.exit(main())
