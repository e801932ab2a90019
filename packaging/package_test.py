#!/usr/bin/env python3
"""Checks of TALVIREN's Debian package, in two steps that share a work folder:

  package_test.py check   --cpack CPACK --config CPackConfig.cmake --version V --work DIR
  package_test.py install --work DIR

check: builds the package with CPack into DIR and reads it the way a package manager, a
desktop and a Debian maintainer would: dpkg-deb --info (name, version, architecture, the
dependencies dpkg-shlibdeps found and those added by hand, each named once, cups and
qt6-wayland recommended), dpkg-deb --contents (exactly the expected files, all under
/usr, owned by root), every time stamp in the package (the changelog's, as
dpkg-parsechangelog reads it), no build folder named in any file, both ELF files through
hardening-check, the desktop entry key by key and through desktop-file-validate, the
metainfo's fields and appstreamcli validate --no-net, the README's screenshot's size
against the metainfo's, the PNG icons' sizes, the manual page (its header, NAME and
SYNOPSIS lines, its sections, what it says a user needs, rendered by man without a
warning), and lintian, which must report no error, no warning and no information tag
outside LINTIAN_INFO_ALLOWED.

install (root only): installs the package with apt-get install ./....deb, starts the
installed program the way the menu does (the desktop entry's Exec line, under a
private Xvfb and D-Bus session), waits for its window, checks its WM_CLASS against the
desktop entry's StartupWMClass, its size, a few pixels of the worked example and, over
AT-SPI, the worked example's first result, the window's title and the author's name and
address; then removes the package and compares the files under /usr with those before.
It also starts the installed program with no display (its exit status and line, as the
installed manual page gives them), and compares the README's screenshot with the
installed program's window where it shows the title band and the author's name and
address (`make screenshots` takes it again). One install runs at a time on a machine (a
lock in /run/lock), so runs from several checkouts wait for each other.

Exit status: 0 passed, 1 a check failed, 77 skipped (a tool is missing, or not root).
"""

import argparse
import contextlib
import errno
import email.utils
import fcntl
import glob
import gzip
import io
import os
import re
import shlex
import shutil
import struct
import subprocess
import sys
import tarfile
import tempfile
import time
import xml.etree.ElementTree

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
# Dependencies the program loads without linking them (translations, fonts), and a few
# dpkg-shlibdeps must find. libqt6printsupport6 and libqt6svg6 come from the on-demand
# module alone, which the executable does not link.
ADDED_DEPENDS = ("qt6-translations-l10n", "fonts-liberation")
SHLIB_DEPENDS = ("libc6", "libqt6core6", "libqt6gui6", "libqt6widgets6", "libqt6printsupport6",
                 "libqt6svg6")
# The installed desktop entry, key by key.
DESKTOP_ENTRY = {
    "Type": "Application",
    "Name": "TALVIREN",
    "GenericName": "Composition corporelle",
    "Comment": "Estimer l'eau corporelle totale, la masse maigre et la masse grasse d'un patient",
    "Keywords": "eau corporelle;masse maigre;masse grasse;Hume;Watson;examen médical;",
    "Exec": "talviren",
    "Icon": APP_ID,
    "Terminal": "false",
    "Categories": "Science;MedicalSoftware;",
    "StartupNotify": "true",
    "StartupWMClass": "TALVIREN",
}
# The metainfo's fields (the release's version and date are the package's and the
# changelog's).
METAINFO = {
    "id": APP_ID,
    "name": "TALVIREN",
    "summary": "Estimer la composition corporelle d’un patient",
    "launchable": ("desktop-id", f"{APP_ID}.desktop"),
}
# Lintian's information tags the package may carry, each with its reason. Every other I:,
# every W: and every E: fails the check.
LINTIAN_INFO_ALLOWED = {
}
# hardening-check's checks that cannot pass, per file, with the reason.
HARDENING_SKIPS = {
    # Debian 12's own start files (crt1.o, crti.o) carry no IBT/SHSTK property, so no
    # program linked on it has one, whatever its own objects are compiled with; Debian 12's
    # dpkg-buildflags does not ask for -fcf-protection either.
    "*": ("--nocfprotection",),
    # The module's only libc calls that have a checked form are memmove calls of
    # libstdc++'s containers, whose sizes are known only at run time: _FORTIFY_SOURCE
    # (with which it is built, as the executable's checked calls show) cannot check them,
    # so hardening-check finds "only unprotected functions". Lintian does not tag it.
    "module": ("--nofortify",),
}
# The manual page: its sections, and what it must tell a user, as man renders it.
MANUAL_SECTIONS = ("NOM", "SYNOPSIS", "DESCRIPTION", "UTILISATION", "IMPRESSION",
                   "CODE DE RETOUR", "FICHIERS", "VOIR AUSSI", "AUTEUR")
MANUAL_SAYS = (
    # the formula and About windows have no close button
    "Les fenêtres des formules et « A propos » n'ont pas de bouton de fermeture : un clic "
    "droit n'importe où dans la fenêtre la ferme.",
    # printing's needs, and each printer message
    "par le serveur d'impression CUPS (paquet cups)",
    "qu'une imprimante par défaut soit choisie",
    "Aucune imprimante n'est installée.",
    "Aucune imprimante par défaut sélectionnée.",
    "Imprimante sélectionnée incorrecte.",
    "L'imprimante est arrêtée. La page sera imprimée dès qu'elle sera remise en marche.",
    "Le service d'impression ne répond pas. Rien n'a été imprimé.",
    # the exit status and the messages with no display
    "rend 0 quand l'utilisateur le quitte",
    "rend 1 et écrit sur la sortie d'erreur",
    "TALVIREN ne peut pas démarrer : aucun écran n'est disponible pour ouvrir sa fenêtre.",
    "TALVIREN ne peut pas démarrer : la plateforme Wayland de Qt n'est pas installée "
    "(paquet qt6-wayland).",
)
ICONS_NAMED = f"/usr/share/icons/hicolor/*/apps/{APP_ID}.*"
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
    kwargs.setdefault("text", True)
    return subprocess.run(argv, check=check, timeout=timeout, capture_output=True, **kwargs)


def need_tools(*names):
    missing = [n for n in names if shutil.which(n) is None]
    if missing:
        raise Skip(f"missing tools: {' '.join(missing)} (scripts/packages.txt lists them)")


def the_deb(work):
    debs = glob.glob(os.path.join(work, f"{PACKAGE}_*.deb"))
    return debs[0] if len(debs) == 1 else None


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
    need_tools("dpkg-deb", "dpkg", "dpkg-parsechangelog", "lintian", "desktop-file-validate",
               "appstreamcli", "hardening-check", "man")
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
    depends = relation_list(field("Depends"))
    for name in ADDED_DEPENDS + SHLIB_DEPENDS:
        c.check(name in depends, f"Depends names {name}", field("Depends"))
    twice = sorted({n for n in depends if depends.count(n) > 1})
    c.check(not twice, "Depends names each package once", f"twice: {' '.join(twice)}")
    for name in ("cups", "qt6-wayland"):
        c.check(name in relation_list(field("Recommends")), f"Recommends names {name}",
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
    release = changelog_release(args.changelog)
    check_reproducible_parts(c, deb, root, release, (args.source_dir, args.build_dir))
    check_hardening(c, root, args.module)
    check_desktop_files(c, root, args.version, release, args.screenshot)
    check_manual(c, root, release, files)
    check_lintian(c, deb)
    return c


def relation_list(field):
    """The package names of a Depends-like field, alternatives included, in their order."""
    return [re.split(r"[\s(:]", part.strip(), 1)[0]
            for part in re.split(r"[,|]", field) if part.strip()]


def changelog_release(changelog):
    """The release's time (seconds since 1970) and date (YYYY-MM-DD), as dpkg reads the
    changelog."""
    def field(name):
        return run(["dpkg-parsechangelog", "-l", changelog, "-S", name]).stdout.strip()
    when = email.utils.parsedate_to_datetime(field("Date"))
    return int(field("Timestamp")), when.strftime("%Y-%m-%d")


def ar_members(deb):
    """The ar archive's members: (name, mtime, data)."""
    with open(deb, "rb") as f:
        data = f.read()
    members, at = [], 8
    while at + 60 <= len(data):
        header = data[at:at + 60]
        size = int(header[48:58])
        members.append((header[:16].decode().strip().rstrip("/"), int(header[16:28]),
                        data[at + 60:at + 60 + size]))
        at += 60 + size + (size % 2)
    return members


def check_reproducible_parts(c, deb, root, release, build_folders):
    """Every time stamp in the package is the release's, and no file names the folders it
    was built in."""
    epoch, _ = release
    late = []
    for name, mtime, data in ar_members(deb):
        if mtime != epoch:
            late.append(f"{name} {mtime}")
        if name.endswith((".tar.gz", ".tar.xz", ".tar.zst", ".tar")):
            with tarfile.open(fileobj=io.BytesIO(data)) as tar:
                late += [f"{name}:{m.name} {int(m.mtime)}" for m in tar if m.mtime != epoch]
    c.check(not late, f"every time stamp in the package is the changelog's ({epoch})",
            "; ".join(late[:10]))
    named = []
    folders = [os.fsencode(f) for f in build_folders if f]
    for top, _, names in os.walk(root):
        for name in names:
            path = os.path.join(top, name)
            if os.path.isfile(path) and not os.path.islink(path):
                with open(path, "rb") as f:
                    data = f.read()
                named += [f"{os.path.relpath(path, root)} names {f.decode()}"
                          for f in folders if f in data]
    c.check(not named, "no file in the package names a folder it was built in",
            "; ".join(named))


def check_hardening(c, root, module):
    """hardening-check on both ELF files, every check but those HARDENING_SKIPS gives up."""
    for what, path in (("executable", "usr/bin/talviren"), ("module", module)):
        skips = HARDENING_SKIPS["*"] + HARDENING_SKIPS.get(what, ())
        answer = run(["hardening-check", *skips, os.path.join(root, path)], check=False)
        print(answer.stdout.strip())
        c.check(answer.returncode == 0,
                f"hardening-check {' '.join(skips)} passes on the {what} /{path}",
                answer.stdout.strip() + answer.stderr.strip())


def check_lintian(c, deb):
    lint = run(["lintian", "--pedantic", "--display-info", deb], check=False)
    tags = [line for line in lint.stdout.splitlines() if re.match(r"^[EWIPXO]: ", line)]
    for line in tags:
        say(f"lintian {line}")
    summary = {k: sum(t.startswith(k + ":") for t in tags) for k in "EWIP"}
    say("lintian summary: " + ", ".join(f"{k} {v}" for k, v in summary.items()))

    def tag(line):
        return line.split(": ", 2)[2].split()[0] if line.count(": ") >= 2 else line

    refused = [t for t in tags if t[0] in "EW"
               or (t[0] == "I" and tag(t) not in LINTIAN_INFO_ALLOWED)]
    c.check(lint.returncode == 0 and not refused,
            "lintian reports no error, no warning, no information tag outside the allow-list",
            "\n".join(refused) or lint.stderr.strip())


def check_desktop_files(c, root, version, release, screenshot):
    """The desktop entry, the metainfo and the icons as the package ships them."""
    desktop = os.path.join(root, f"usr/share/applications/{APP_ID}.desktop")
    metainfo = os.path.join(root, f"usr/share/metainfo/{APP_ID}.metainfo.xml")
    valid = run(["desktop-file-validate", desktop], check=False)
    c.check(valid.returncode == 0 and not valid.stdout.strip(),
            "desktop-file-validate accepts the desktop entry", valid.stdout + valid.stderr)
    entry = desktop_entry(desktop)
    for key in sorted(DESKTOP_ENTRY.keys() | entry.keys()):
        c.check(entry.get(key) == DESKTOP_ENTRY.get(key),
                f"the desktop entry's {key} is {DESKTOP_ENTRY.get(key)!r}",
                f"got {entry.get(key)!r}")
    argv = shlex.split(entry.get("Exec", ""))
    c.check(bool(argv) and os.access(os.path.join(root, "usr/bin", argv[0]), os.X_OK),
            "Exec starts the packaged executable from the PATH", entry.get("Exec", ""))

    validated = run(["appstreamcli", "validate", "--no-net", "--explain", metainfo],
                    check=False)
    print(validated.stdout.strip())
    c.check(validated.returncode == 0, "appstreamcli validate --no-net accepts the metainfo",
            validated.stdout + validated.stderr)
    component = xml.etree.ElementTree.parse(metainfo).getroot()

    def text(tag):
        found = component.find(tag)
        return None if found is None else (found.text or "").strip()

    launchable = component.find("launchable")
    got = {
        "id": text("id"),
        "name": text("name"),
        "summary": text("summary"),
        "launchable": None if launchable is None else (launchable.get("type"),
                                                       (launchable.text or "").strip()),
    }
    for key, expected in METAINFO.items():
        c.check(got[key] == expected, f"the metainfo's {key} is {expected!r}",
                f"got {got[key]!r}")
    releases = [(r.get("version"), r.get("date")) for r in component.iter("release")]
    c.check(releases[:1] == [(version, release[1])],
            f"the metainfo's latest release is {version} of {release[1]} (the changelog's)",
            f"got {releases}")
    image = component.find("screenshots/screenshot/image")
    shown = None if image is None else (int(image.get("width", 0)),
                                        int(image.get("height", 0)))
    c.check(shown == png_size(screenshot),
            f"the metainfo's screenshot has the size of {os.path.basename(screenshot)}",
            f"metainfo {shown}, picture {png_size(screenshot)}")

    for side in ICON_SIDES:
        png = os.path.join(root, f"usr/share/icons/hicolor/{side}x{side}/apps/{APP_ID}.png")
        c.check(png_size(png) == (side, side), f"the {side} x {side} icon is {side} x {side}",
                str(png_size(png)))


def rendered_manual(path, width=1000):
    """The manual page as man renders it (its warnings on), with blanks run together, and
    man's warnings."""
    env = dict(os.environ, LC_ALL="C.UTF-8", MANWIDTH=str(width), MAN_KEEP_FORMATTING="")
    env.pop("MANPAGER", None)
    answer = run(["man", "--warnings", "-l", path], check=False, env=dict(env, PAGER="cat"))
    return re.sub(r"\s+", " ", answer.stdout), answer.returncode, answer.stderr.strip()


def check_manual(c, root, release, files):
    """The manual page's header, NAME and SYNOPSIS lines, its sections and what it says."""
    page = os.path.join(root, "usr/share/man/man1/talviren.1.gz")
    with gzip.open(page, "rt", encoding="utf-8") as f:
        lines = f.read().splitlines()
    header = next((shlex.split(line) for line in lines if line.startswith(".TH ")), [])
    c.check(header[1:4] == ["TALVIREN", "1", release[1]],
            f"the manual page is headed TALVIREN, section 1, of {release[1]}", str(header))
    sections = [line[4:].strip('"') for line in lines if line.startswith(".SH ")]
    c.check(sections == list(MANUAL_SECTIONS), "the manual page's sections",
            f"got {sections}")

    def after(section):
        at = lines.index(f".SH {section}") if f".SH {section}" in lines else len(lines) - 1
        return lines[at + 1] if at + 1 < len(lines) else ""

    c.check(after("NOM").startswith("talviren \\- "), "NAME reads talviren - ...",
            after("NOM"))
    c.check(after("SYNOPSIS") == ".B talviren", "SYNOPSIS reads talviren",
            after("SYNOPSIS"))
    text, status, warnings = rendered_manual(page)
    c.check(status == 0 and not warnings, "man -l renders the manual page without a warning",
            warnings)
    for said in MANUAL_SAYS:
        c.check(said in text, f"the manual page says {said!r}")
    # The icons by one pattern, the documentation by its folder, every other file by its path.
    doc = "usr/share/doc/talviren/"
    unnamed = [f for f in sorted(files) if "/icons/" not in f and f"/{f}" not in text
               and not (f.startswith(doc) and f"/{doc}" in text)]
    c.check(not unnamed and ICONS_NAMED in text,
            "the manual page names every file the package installs",
            f"not named: {unnamed}" + ("" if ICONS_NAMED in text else f", {ICONS_NAMED}"))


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
            start_without_display(c)
            start_installed(c, args)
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


def start_installed(c, args):
    work = args.work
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

        title = xtool("xprop", "-id", window, "WM_NAME").stdout
        c.check(f'= "TALVIREN Version {args.version}"' in title,
                f"the window's title is TALVIREN Version {args.version}", title.strip())
        hume, shown = read_texts(session, process)
        c.check(hume == HUME_WATER, f"over AT-SPI, the Hume water field shows {HUME_WATER}",
                repr(hume))
        for text in (f"Logiciel développé par le {args.author}", args.email):
            c.check(text in shown, f"over AT-SPI, the main window shows {text!r}")
        pixels = window_pixels(xtool, work, x, y, size)
        for (px, py), colour, what in PIXELS:
            got = pixels(px, py)
            c.check(max(abs(a - b) for a, b in zip(got, colour)) <= PIXEL_TOLERANCE,
                    f"{what} at {px}, {py} is RGB{colour}", f"got RGB{got}")
        check_screenshot(c, work, args.screenshot)
        c.check(process.poll() is None, "the installed program is still running")


def read_texts(session, process):
    """As a screen reader reads them once the worked example is there: the Hume water
    field's text (None when it does not come) and the names of everything shown."""
    try:
        pyatspi, app = atspi_application(session, process, APPEAR_LIMIT_S)
    except Fatal:
        return None, set()

    def hume_water():
        for node in walk(app):
            if node.name == HUME_WATER_FIELD and node.getRole() in (pyatspi.ROLE_TEXT,
                                                                   pyatspi.ROLE_ENTRY):
                text = node.queryText()
                return text.getText(0, text.characterCount)
        return None

    try:
        hume = wait_for(hume_water, APPEAR_LIMIT_S, "the Hume water", interval=0.2)
    except Fatal:
        return None, set()
    return hume, {node.name for node in walk(app)}


# The README's and the metainfo's screenshot against the installed program's window, where
# both show what does not change with the day: the title band and the footer with the
# author's name and address. The examination date (the day of the shot) differs.
SCREENSHOT_REGIONS = (
    ((0, 0, 769, 105), "the title band"),
    ((0, 500, 769, 66), "the footer (the author's name and address)"),
)
# A pixel differs when a channel differs by more than this; a region matches when at most
# this share of its pixels differs (the same program on the same fonts gives 0).
SCREENSHOT_CHANNEL_TOLERANCE = 48
SCREENSHOT_DIFFERING_SHARE = 0.002


def region_pixels(picture, region):
    x, y, w, h = region
    return run(["convert", picture, "-crop", f"{w}x{h}+{x}+{y}", "+repage", "-depth", "8",
                "rgb:-"], text=False).stdout


def check_screenshot(c, work, screenshot):
    installed = os.path.join(work, "installed-main-window.png")
    for region, what in SCREENSHOT_REGIONS:
        a, b = region_pixels(screenshot, region), region_pixels(installed, region)
        if not c.check(len(a) == len(b) == region[2] * region[3] * 3,
                       f"the screenshot and the window both hold {what}"):
            continue
        differing = sum(max(abs(a[i] - b[i]), abs(a[i + 1] - b[i + 1]), abs(a[i + 2] - b[i + 2]))
                        > SCREENSHOT_CHANNEL_TOLERANCE for i in range(0, len(a), 3))
        share = differing / (region[2] * region[3])
        c.check(share <= SCREENSHOT_DIFFERING_SHARE,
                f"{os.path.relpath(screenshot, os.path.dirname(HERE))} shows {what} as the "
                "installed program does",
                f"{differing} pixels differ ({share:.1%}): take it again with make screenshots")


def start_without_display(c):
    """The installed program with no display: its exit status and its one line, which the
    installed manual page gives."""
    env = {"PATH": CLEAN_PATH, "LC_ALL": "C.UTF-8", "HOME": os.environ.get("HOME", "/root")}
    done = subprocess.run(["/usr/bin/talviren"], env=env, capture_output=True, text=True,
                          timeout=60, stdin=subprocess.DEVNULL, cwd="/")
    lines = done.stderr.strip().splitlines()
    say(f"without a display: status {done.returncode}, {done.stderr.strip()!r}")
    manual, _, _ = rendered_manual("/usr/share/man/man1/talviren.1.gz")
    c.check(done.returncode == 1 and "rend 1" in manual,
            "without a display the program ends with status 1, as its manual page says",
            f"status {done.returncode}")
    c.check(len(lines) == 1 and lines[0] in manual,
            "without a display the program writes one line, which its manual page quotes",
            done.stderr)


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
    parser.add_argument("--changelog", help="the Debian changelog the package holds")
    parser.add_argument("--screenshot", help="the README's and the metainfo's screenshot")
    parser.add_argument("--author", help="the author's name, as the program shows it")
    parser.add_argument("--email", help="the author's address, as the program shows it")
    parser.add_argument("--source-dir", help="the source folder, named by no packaged file")
    parser.add_argument("--build-dir", help="the build folder, named by no packaged file")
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
