#!/usr/bin/env python3
"""Checks of TALVIREN's Debian package, in two steps that share a work folder:

  package_test.py check   --cpack CPACK --config CPackConfig.cmake --version V --work DIR
  package_test.py install --work DIR

check: builds the package with CPack into DIR and reads it the way a package manager
and a desktop would: dpkg-deb --info (name, version, architecture, the dependencies
dpkg-shlibdeps found and those added by hand, cups and qt6-wayland recommended),
dpkg-deb --contents (exactly the expected files, all under /usr, owned by root), the
desktop entry through
desktop-file-validate, the metainfo through appstreamcli validate --no-net, the PNG
icons' sizes, and lintian, which must report no error.

install (root only): installs the package with apt-get install ./....deb, starts the
installed program the way the menu does (the desktop entry's Exec line, under a
private Xvfb and D-Bus session), waits for its window, checks its WM_CLASS against the
desktop entry's StartupWMClass, its size, a few pixels of the worked example and, over
AT-SPI, the worked example's first result; then removes the package and compares the
files under /usr with those before. One install runs at a time on a machine (a lock
in /run/lock), so runs from several checkouts wait for each other.

Exit status: 0 passed, 1 a check failed, 77 skipped (a tool is missing, or not root).
"""

import argparse
import contextlib
import errno
import fcntl
import glob
import os
import re
import shlex
import shutil
import struct
import subprocess
import sys
import tempfile
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(os.path.dirname(HERE), "tests", "e2e"))

# The end-to-end test's reporting and its walk of an accessible tree.
from e2ecommon import (Checks, Fatal, atspi_application, program_environment,  # noqa: E402
                       say, wait_for, walk)
from xsession import XSession  # noqa: E402

SKIP = 77
PACKAGE = "talviren"
APP_ID = "fr.example.Talviren"
ICON_SIDES = (16, 24, 32, 48, 64, 128, 256)
# Dependencies the executable does not link (an image plugin, translations, fonts),
# and a few dpkg-shlibdeps must find.
ADDED_DEPENDS = ("libqt6svg6", "qt6-translations-l10n", "fonts-liberation")
# libqt6printsupport6 comes from the on-demand module alone, which the executable does not link.
SHLIB_DEPENDS = ("libc6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6printsupport6")
EXPECTED_FILES = {
    "usr/bin/talviren",
    f"usr/share/applications/{APP_ID}.desktop",
    f"usr/share/metainfo/{APP_ID}.metainfo.xml",
    f"usr/share/icons/hicolor/scalable/apps/{APP_ID}.svg",
    "usr/share/man/man1/talviren.1.gz",
    "usr/share/doc/talviren/copyright",
    "usr/share/doc/talviren/changelog.gz",
} | {f"usr/share/icons/hicolor/{s}x{s}/apps/{APP_ID}.png" for s in ICON_SIDES}

WINDOW_SIZE = (769, 566)
# Pixels of the main window (client coordinates) and the colours the worked example
# gives them: the header band, the background below it, and the water bars of both
# charts, which an empty sheet leaves unfilled.
PIXELS = (
    ((10, 50), (177, 202, 147), "header band"),
    ((10, 110), (77, 77, 57), "background below the band"),
    ((455, 260), (255, 128, 128), "Hume chart's water bar"),
    ((640, 260), (255, 128, 128), "Watson chart's water bar"),
)
PIXEL_TOLERANCE = 6
HUME_WATER_FIELD = "Eau corporelle totale (Hume)"
HUME_WATER = "39,875636"
APPEAR_LIMIT_S = 30
LOCK_PATH = "/run/lock/talviren-package-test.lock"
LOCK_LIMIT_S = 400
CLEAN_PATH = "/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin"

class Skip(Exception):
    pass


def run(argv, check=True, timeout=300, **kwargs):
    return subprocess.run(argv, check=check, timeout=timeout, capture_output=True,
                          text=True, **kwargs)


def need_tools(*names):
    missing = [n for n in names if shutil.which(n) is None]
    if missing:
        raise Skip(f"missing tools: {' '.join(missing)} (scripts/packages.txt lists them)")


def the_deb(work):
    debs = glob.glob(os.path.join(work, f"{PACKAGE}_*.deb"))
    return debs[0] if len(debs) == 1 else None


def relation_names(field):
    """The package names of a Depends-like field, alternatives included."""
    names = set()
    for part in re.split(r"[,|]", field):
        part = part.strip()
        if part:
            names.add(re.split(r"[\s(:]", part, 1)[0])
    return names


def desktop_entry(path):
    """The [Desktop Entry] group's keys."""
    keys, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                keys[key.strip()] = value.strip()
    return keys


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    return struct.unpack(">II", head[16:24])


# -- check ----------------------------------------------------------------------------


def check_package(args):
    need_tools("dpkg-deb", "dpkg", "lintian", "desktop-file-validate", "appstreamcli")
    c = Checks()
    work = args.work
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    started = time.monotonic()
    built = run([args.cpack, "-G", "DEB", "--config", args.config, "-B", work], check=False)
    if not c.check(built.returncode == 0, "cpack builds the package",
                   built.stdout[-2000:] + built.stderr[-2000:]):
        return c
    deb = the_deb(work)
    if not c.check(deb is not None, "one .deb in the work folder", str(os.listdir(work))):
        return c
    say(f"package {os.path.basename(deb)} built in {time.monotonic() - started:.1f} s")

    info = run(["dpkg-deb", "--info", deb]).stdout
    print(info)

    def field(name):
        return run(["dpkg-deb", "--field", deb, name]).stdout.strip()

    arch = run(["dpkg", "--print-architecture"]).stdout.strip()
    c.check(field("Package") == PACKAGE, f"Package: {PACKAGE}", field("Package"))
    c.check(field("Version") == args.version, f"Version: {args.version}", field("Version"))
    c.check(field("Architecture") == arch, f"Architecture: {arch}", field("Architecture"))
    depends = relation_names(field("Depends"))
    for name in ADDED_DEPENDS + SHLIB_DEPENDS:
        c.check(name in depends, f"Depends names {name}", field("Depends"))
    for name in ("cups", "qt6-wayland"):
        c.check(name in relation_names(field("Recommends")), f"Recommends names {name}",
                field("Recommends"))
    c.check(bool(field("Maintainer")) and bool(field("Description")),
            "Maintainer and Description are filled")

    contents = run(["dpkg-deb", "--contents", deb]).stdout
    print(contents)
    files, owners, modes = set(), set(), {}
    for line in contents.splitlines():
        parts = line.split(None, 5)
        if len(parts) < 6:
            continue
        mode, owner, path = parts[0], parts[1], parts[5].split(" -> ")[0]
        path = path[2:] if path.startswith("./") else path
        owners.add(owner)
        if not mode.startswith("d"):
            files.add(path)
            modes[path] = mode
    # The on-demand module's place depends on the machine's library folder.
    expected = EXPECTED_FILES | {args.module}
    c.check(files == expected, "the package holds exactly the expected files",
            f"missing {sorted(expected - files)}, extra {sorted(files - expected)}")
    c.check(modes.get(args.module) == "-rw-r--r--", "the on-demand module is mode 0644",
            modes.get(args.module, ""))
    c.check(all(p.startswith("usr/") for p in files), "every file lies under /usr")
    c.check(owners == {"root/root"}, "every entry is owned by root/root", str(owners))
    c.check(modes.get("usr/bin/talviren") == "-rwxr-xr-x", "the executable is mode 0755",
            modes.get("usr/bin/talviren", ""))

    root = os.path.join(work, "root")
    run(["dpkg-deb", "-x", deb, root])
    check_desktop_files(c, root)

    lint = run(["lintian", "--pedantic", "--display-info", deb], check=False)
    tags = [line for line in lint.stdout.splitlines() if re.match(r"^[EWIPXO]: ", line)]
    for line in tags:
        say(f"lintian {line}")
    errors = [t for t in tags if t.startswith("E: ")]
    summary = {k: sum(t.startswith(k + ":") for t in tags) for k in "EWIP"}
    say("lintian summary: " + ", ".join(f"{k} {v}" for k, v in summary.items()))
    c.check(lint.returncode == 0 and not errors, "lintian reports no error",
            "\n".join(errors) or lint.stderr.strip())
    return c


def check_desktop_files(c, root):
    """The desktop entry, the metainfo and the icons as the package ships them."""
    desktop = os.path.join(root, f"usr/share/applications/{APP_ID}.desktop")
    metainfo = os.path.join(root, f"usr/share/metainfo/{APP_ID}.metainfo.xml")
    valid = run(["desktop-file-validate", desktop], check=False)
    c.check(valid.returncode == 0 and not valid.stdout.strip(),
            "desktop-file-validate accepts the desktop entry", valid.stdout + valid.stderr)
    entry = desktop_entry(desktop)
    exec_line = entry.get("Exec", "")
    c.check("%" not in exec_line, "Exec has no field codes", exec_line)
    argv = shlex.split(exec_line)
    c.check(argv[:1] == ["talviren"] and os.access(os.path.join(root, "usr/bin", argv[0]),
                                                   os.X_OK) if argv else False,
            "Exec starts the packaged executable from the PATH", exec_line)
    c.check(entry.get("Icon") == APP_ID, f"Icon is {APP_ID}", entry.get("Icon", ""))
    c.check(entry.get("StartupWMClass") == "TALVIREN", "StartupWMClass is TALVIREN",
            entry.get("StartupWMClass", ""))
    for key in ("Name", "Comment"):
        c.check(bool(entry.get(key)), f"{key} is filled")

    validated = run(["appstreamcli", "validate", "--no-net", "--explain", metainfo],
                    check=False)
    print(validated.stdout.strip())
    c.check(validated.returncode == 0, "appstreamcli validate --no-net accepts the metainfo",
            validated.stdout + validated.stderr)
    with open(metainfo, encoding="utf-8") as f:
        text = f.read()
    c.check(f"<id>{APP_ID}</id>" in text, "the metainfo's id is the application id")
    c.check(f'<launchable type="desktop-id">{APP_ID}.desktop</launchable>' in text,
            "the metainfo launches the desktop entry")

    for side in ICON_SIDES:
        png = os.path.join(root, f"usr/share/icons/hicolor/{side}x{side}/apps/{APP_ID}.png")
        c.check(png_size(png) == (side, side), f"the {side} x {side} icon is {side} x {side}",
                str(png_size(png)))


# -- install --------------------------------------------------------------------------


@contextlib.contextmanager
def machine_lock():
    """One package install at a time on this machine, whichever checkout runs it."""
    os.makedirs(os.path.dirname(LOCK_PATH), exist_ok=True)
    with open(LOCK_PATH, "w") as lock:
        deadline = time.monotonic() + LOCK_LIMIT_S
        waited = False
        while True:
            try:
                fcntl.flock(lock, fcntl.LOCK_EX | fcntl.LOCK_NB)
                break
            except OSError as e:
                if e.errno not in (errno.EAGAIN, errno.EACCES):
                    raise
                if time.monotonic() > deadline:
                    raise RuntimeError(f"{LOCK_PATH} held for more than {LOCK_LIMIT_S} s")
                if not waited:
                    say(f"waiting for another package test ({LOCK_PATH})")
                    waited = True
                time.sleep(1)
        try:
            yield
        finally:
            fcntl.flock(lock, fcntl.LOCK_UN)


def files_under_usr():
    found = set()
    for top, dirs, names in os.walk("/usr"):
        for name in dirs + names:
            found.add(os.path.join(top, name))
    return found


def installed():
    status = run(["dpkg-query", "-W", "-f=${Status}", PACKAGE], check=False).stdout
    return status.strip() == "install ok installed"


def apt(*argv):
    """apt-get, waiting for the locks another checkout's apt-get may hold: dpkg's own
    through its timeout, the download cache's by trying again."""
    env = dict(os.environ, DEBIAN_FRONTEND="noninteractive")
    deadline = time.monotonic() + 300
    while True:
        answer = run(["apt-get", "-y", "-q", "-o", "DPkg::Lock::Timeout=300", *argv],
                     check=False, env=env, timeout=600)
        if (answer.returncode == 0 or "Could not get lock" not in answer.stderr
                or time.monotonic() > deadline):
            return answer
        say("apt-get is busy elsewhere; trying again")
        time.sleep(2)


def remove_package():
    removed = apt("remove", PACKAGE)
    status = run(["dpkg-query", "-W", "-f=${Status}", PACKAGE], check=False).stdout.strip()
    if status and "not-installed" not in status:
        apt("purge", PACKAGE)  # leftover configuration files
    return removed


def dpkg_name(path):
    """The name dpkg may know a path by: with /usr merged, many packages still list
    /bin, /sbin and /lib* files by their old names."""
    match = re.match(r"^/usr(/(?:s?bin|lib[^/]*)(?:/.*)?)$", path)
    return match.group(1) if match else path


def not_owned_by_others(paths):
    """Those of paths that no installed package other than talviren owns."""
    owned = set()
    paths = sorted(paths)
    names = sorted({n for p in paths for n in (p, dpkg_name(p))})
    for i in range(0, len(names), 200):
        answer = run(["dpkg-query", "-S", *names[i:i + 200]], check=False)
        for line in answer.stdout.splitlines():
            packages, _, path = line.partition(": ")
            if path and {p.strip().split(":")[0] for p in packages.split(",")} - {PACKAGE}:
                owned.add(path.strip())
    return [p for p in paths if p not in owned and dpkg_name(p) not in owned]


def install_and_start(args):
    if os.geteuid() != 0:
        raise Skip("installing the package needs root: the package was built and checked, "
                   "but not installed, started and removed")
    need_tools("apt-get", "dpkg-query", "Xvfb", "dbus-daemon", "xdotool", "xprop",
               "xwininfo", "import")
    deb = the_deb(args.work)
    if deb is None:
        raise Skip(f"no package in {args.work} (the package_check test builds it)")
    c = Checks()
    with machine_lock():
        if installed():
            say("note: talviren was left installed by an interrupted run; removing it first")
            remove_package()
        before = files_under_usr()
        started = time.monotonic()
        answer = apt("install", os.path.abspath(deb))
        print(answer.stdout[-3000:], answer.stderr[-2000:])
        try:
            if not c.check(answer.returncode == 0 and installed(),
                           "apt-get install ./....deb installs the package"):
                return c
            say(f"installed in {time.monotonic() - started:.1f} s")
            new = re.search(r"NEW packages will be installed:\n((?:  .*\n)+)", answer.stdout)
            if new and set(new.group(1).split()) != {PACKAGE}:
                say(f"note: apt-get also installed {sorted(set(new.group(1).split()) - {PACKAGE})}")
            listed = set(run(["dpkg-query", "-L", PACKAGE]).stdout.split())
            c.check("/usr/bin/talviren" in listed and os.access("/usr/bin/talviren", os.X_OK),
                    "/usr/bin/talviren is installed")
            start_installed(c, args.work)
        finally:
            if installed():
                started = time.monotonic()
                removed = remove_package()
                c.check(removed.returncode == 0 and not installed(),
                        "apt-get remove removes the package", removed.stderr[-2000:])
                say(f"removed in {time.monotonic() - started:.1f} s")
        after = files_under_usr()
        # Another checkout may install Debian packages meanwhile: what a package other than
        # talviren owns is theirs.
        left = not_owned_by_others(after - before)
        c.check(not left, "nothing is left behind under /usr", " ".join(left[:20]))
        gone = not_owned_by_others(p for p in before - after if not os.path.lexists(p))
        c.check(not gone, "nothing that was there before is gone from /usr",
                " ".join(gone[:20]))
    return c


def start_installed(c, work):
    entry = desktop_entry(f"/usr/share/applications/{APP_ID}.desktop")
    argv = shlex.split(entry.get("Exec", ""))
    program = shutil.which(argv[0], path=CLEAN_PATH) if argv else None
    if not c.check(program == "/usr/bin/talviren",
                   "the installed desktop entry's Exec finds /usr/bin/talviren", str(program)):
        return
    run_dir = tempfile.mkdtemp(prefix="talviren-package-run-", dir=work)
    with XSession(with_accessibility=True, log_dir=work) as session:
        env = program_environment(session, PATH=CLEAN_PATH)
        for name in ("LD_LIBRARY_PATH", "QT_PLUGIN_PATH",
                     "QT_QPA_PLATFORM_PLUGIN_PATH"):
            env.pop(name, None)
        started = time.monotonic()
        process = session.spawn("talviren-installed", [program] + argv[1:], env=env,
                                cwd=run_dir)

        def xtool(*tool_argv):
            return run(list(tool_argv), env=session.env, timeout=APPEAR_LIMIT_S + 10)

        wm_class = entry.get("StartupWMClass", "")
        try:
            found = xtool("xdotool", "search", "--sync", "--onlyvisible", "--class",
                          f"^{re.escape(wm_class)}$").stdout.split()
        except subprocess.TimeoutExpired:
            found = []
        if not c.check(len(found) == 1, f"one visible window of class {wm_class}",
                       f"found {found}, program status {process.poll()}"):
            return
        window = found[0]
        say(f"window {window} visible {time.monotonic() - started:.2f} s after the start")
        classes = xtool("xprop", "-id", window, "WM_CLASS").stdout
        c.check(re.search(rf'= "talviren", "{re.escape(wm_class)}"', classes) is not None,
                "WM_CLASS is (talviren, StartupWMClass)", classes.strip())
        c.check(xtool("xprop", "-id", window, "_NET_WM_ICON").stdout.startswith(
            "_NET_WM_ICON(CARDINAL) ="), "the window carries its icon")
        geometry = xtool("xwininfo", "-id", window).stdout
        size = tuple(int(re.search(rf"{k}: (\d+)", geometry).group(1))
                     for k in ("Width", "Height"))
        c.check(size == WINDOW_SIZE, f"the window is {WINDOW_SIZE[0]} x {WINDOW_SIZE[1]}",
                str(size))
        x, y = (int(re.search(rf"Absolute upper-left {k}: +(-?\d+)", geometry).group(1))
                for k in "XY")

        hume = read_hume_water(session, process)
        c.check(hume == HUME_WATER, f"over AT-SPI, the Hume water field shows {HUME_WATER}",
                repr(hume))
        pixels = window_pixels(xtool, work, x, y, size)
        for (px, py), colour, what in PIXELS:
            got = pixels(px, py)
            c.check(max(abs(a - b) for a, b in zip(got, colour)) <= PIXEL_TOLERANCE,
                    f"{what} at {px}, {py} is RGB{colour}", f"got RGB{got}")
        c.check(process.poll() is None, "the installed program is still running")


def read_hume_water(session, process):
    """The Hume water field's text as a screen reader reads it, once the worked example
    is there; None when it does not come."""
    try:
        pyatspi, app = atspi_application(session, process, APPEAR_LIMIT_S)
    except Fatal:
        return None

    def hume_water():
        for node in walk(app):
            if node.name == HUME_WATER_FIELD and node.getRole() in (pyatspi.ROLE_TEXT,
                                                                   pyatspi.ROLE_ENTRY):
                text = node.queryText()
                return text.getText(0, text.characterCount)
        return None

    try:
        return wait_for(hume_water, APPEAR_LIMIT_S, "the Hume water", interval=0.2)
    except Fatal:
        return None


def window_pixels(xtool, work, x, y, size):
    """The window cut out of the screen: saved as installed-main-window.png in the work
    folder, and returned as a function of client coordinates giving (r, g, b)."""
    w, h = size
    raw = os.path.join(work, "installed-main-window.rgb")
    xtool("import", "-window", "root", "-crop", f"{w}x{h}+{x}+{y}", "+repage",
          "-depth", "8", f"rgb:{raw}")
    xtool("convert", "-size", f"{w}x{h}", "-depth", "8", f"rgb:{raw}",
          os.path.join(work, "installed-main-window.png"))
    with open(raw, "rb") as f:
        data = f.read()
    os.remove(raw)

    def pixel(px, py):
        i = 3 * (py * w + px)
        return tuple(data[i:i + 3])

    return pixel


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("step", choices=("check", "install"))
    parser.add_argument("--work", required=True)
    parser.add_argument("--cpack")
    parser.add_argument("--config")
    parser.add_argument("--version")
    parser.add_argument("--module", help="the on-demand module's path in the package")
    args = parser.parse_args()
    try:
        checks = check_package(args) if args.step == "check" else install_and_start(args)
    except Skip as e:
        say(f"SKIP: {e}")
        return SKIP
    if checks.failures:
        say(f"{len(checks.failures)} check(s) failed: " + "; ".join(checks.failures))
        return 1
    say("all checks passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
