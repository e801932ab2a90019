"""The Windows installer as a doctor meets it, under French settings, and what it installs,
read through Windows itself (wininspect.py) and from the files:

  - started where TALVIREN is installed, it asks in French whether to remove that version
    first; "Oui" (Enter) does, then its pages follow, each read and answered with Enter:
    welcome, licence (the program's copyright), folder, Start-menu folder, end; no English
    word of CPack or NSIS on any;
  - the Start-menu folder TALVIREN holds "TALVIREN" and "Désinstaller TALVIREN";
  - talviren.exe carries its manifest (Common Controls 6, asInvoker, per-monitor DPI
    awareness version 2) and its French version information (peresources.py);
  - "Désinstaller TALVIREN", started from the Start menu, asks in French and removes the
    program, its folder and its Start-menu entries.
Each page is saved as a picture (installer-*.png) in the output folder.
"""

import glob
import os
import subprocess
import xml.etree.ElementTree as ElementTree

import peresources
from e2ecommon import Fatal, wait_for
from wininspect import texts

PAGE_LIMIT_S = 60
OTHER_PAGE_LIMIT_S = 10
INSTALLER = "Installation de TALVIREN"
UNINSTALLER = "Désinstallation de TALVIREN"
COPYRIGHT = "Copyright © 2026 Docteur VARLANDE. Tous droits réservés."
# CPack's and NSIS's own English, none of which may show.
ENGLISH = ("CPack", "No license", "License", "Uninstall", "already installed", "Install ",
           "Next", "Back", "Cancel", "Welcome", "Click", "Choose", "Nullsoft", "Finish",
           "Close", "Yes", "No ")
# The pages in their order: a name, the texts each shows (its buttons among them).
INSTALL_PAGES = (
    ("question", ("TALVIREN est déjà installé.\n\nVoulez-vous désinstaller l'ancienne version "
                  "avant d'installer la nouvelle ?", "&Oui", "&Non", "Annuler")),
    ("welcome", ("Bienvenue dans le programme d'installation de TALVIREN", "&Suivant >")),
    ("licence", ("Licence utilisateur", "J'a&ccepte", "< &Précédent")),
    ("folder", ("Choisissez le dossier d'installation", "C:\\Program Files\\TALVIREN")),
    ("start-menu", ("Choisissez un dossier dans le menu Démarrer", "TALVIREN", "&Installer")),
    ("end", ("Fin de l'installation de TALVIREN", "&Fermer")),
)
UNINSTALL_PAGES = (
    ("confirm", ("Désinstaller TALVIREN", "Supprimer TALVIREN de votre ordinateur.",
                 "&Désinstaller")),
    ("end", ("Désinstallation terminée", "&Fermer")),
)
START_MENU = ("ProgramData", "Microsoft", "Windows", "Start Menu", "Programs", "TALVIREN")
SHORTCUTS = {"TALVIREN.lnk": "talviren.exe", "Désinstaller TALVIREN.lnk": "uninstall.exe"}


class Installation:
    def __init__(self, run):
        self.run = run
        self.checks = run.checks
        self.inspector = run.inspector()

    # -- the pages -------------------------------------------------------------------------

    def x_window(self, title):
        """The X window of the visible window of that title (NSIS adds a blank to its pages'
        title), or None."""
        found = self.run.xdotool("search", "--onlyvisible", "--name", f"^{title} ?$")
        return found[0] if found else None

    def page_texts(self, title):
        """The texts of the visible window of that title (the dialog of an NSIS page or its
        question box), or None."""
        found = self.inspector.visible(title)
        return ([found[0]["title"]] + texts(found[0])) if found else None

    def go_through(self, title, pages, shot_prefix):
        c = self.checks
        before = None
        limit = PAGE_LIMIT_S
        for name, expected in pages:
            def shown():
                now = self.page_texts(title)
                return now if now and now != before and expected[0] in "\n".join(now) else None
            try:
                now = wait_for(shown, limit, f"the {name} page")
            except Fatal as e:
                now = self.page_texts(title)
                if not now or now == before:
                    c.check(False, f"{title}: the {name} page", f"{e}; last {now}")
                    return False
                # Another page, or this one in another tongue: it is read and answered as
                # this one, and the next are not waited for as long.
                limit = OTHER_PAGE_LIMIT_S
            window = self.x_window(title)
            if window:
                self.run.screenshot(f"{shot_prefix}-{name}.png", self.run.geometry(window))
            joined = "\n".join(now)
            missing = [t for t in expected if t not in joined]
            english = [w for w in ENGLISH if w in joined]
            c.check(not missing and not english, f"{title}: the {name} page speaks French",
                    f"missing {missing}, English {english} in {now}")
            if name == "licence":
                c.check(COPYRIGHT in joined and "CPack" not in joined,
                        "the licence page shows the program's copyright", f"{now}")
            before = now
            if window:
                self.run.xdotool("key", "--window", window, "Return")
        return True

    # -- the checks ------------------------------------------------------------------------

    def reinstall(self):
        """The installer, started again over the installed program, answered with Enter."""
        c = self.checks
        installer = self.run.windows_path(os.path.abspath(self.run.args.installer))
        process = self.run.session.spawn("installer", ["wine", installer], env=self.run.env)
        if self.go_through(INSTALLER, INSTALL_PAGES, "installer"):
            try:
                status = process.wait(timeout=PAGE_LIMIT_S)
            except subprocess.TimeoutExpired:
                status = None
            c.equal(status, 0, "the installer's exit status after 'Fermer'")
        self.check_start_menu()

    def start_menu_folder(self):
        return os.path.join(self.run.prefix, "drive_c", *START_MENU)

    def check_start_menu(self):
        c = self.checks
        folder = self.start_menu_folder()
        found = sorted(os.path.basename(p) for p in glob.glob(os.path.join(folder, "*")))
        c.equal(found, sorted(SHORTCUTS), "the Start-menu folder TALVIREN's entries")
        for name, target in SHORTCUTS.items():
            path = os.path.join(folder, name)
            if not os.path.exists(path):
                continue
            with open(path, "rb") as f:
                data = f.read().lower()
            c.check(target.encode() in data or target.encode("utf-16-le") in data,
                    f"the Start-menu entry {name[:-4]!r} starts {target}")

    def check_program_resources(self):
        c = self.checks
        exe = os.path.join(self.run.prefix, "drive_c", "Program Files", "TALVIREN", "bin",
                           "talviren.exe")
        text = peresources.manifest(exe)
        c.check(text is not None, "talviren.exe has an application manifest")
        if text:
            ns = {"v1": "urn:schemas-microsoft-com:asm.v1", "v3": "urn:schemas-microsoft-com:asm.v3",
                  "ws": "http://schemas.microsoft.com/SMI/2005/WindowsSettings",
                  "ws16": "http://schemas.microsoft.com/SMI/2016/WindowsSettings"}
            root = ElementTree.fromstring(text)
            controls = root.find("v1:dependency/v1:dependentAssembly/v1:assemblyIdentity", ns)
            c.check(controls is not None
                    and controls.get("name") == "Microsoft.Windows.Common-Controls"
                    and controls.get("version") == "6.0.0.0",
                    "the manifest asks for the common controls of version 6",
                    f"{controls.attrib if controls is not None else None}")
            level = root.find(".//v3:requestedExecutionLevel", ns)
            c.equal(level.get("level") if level is not None else None, "asInvoker",
                    "the manifest's execution level")
            aware = root.find(".//ws16:dpiAwareness", ns)
            c.check(aware is not None and aware.text.split(",")[0].strip() == "PerMonitorV2",
                    "the manifest makes the process aware of each monitor's DPI (version 2)",
                    f"{aware.text if aware is not None else None}")
            legacy = root.find(".//ws:dpiAware", ns)
            c.equal(legacy.text if legacy is not None else None, "true/pm",
                    "the manifest's per-monitor DPI awareness before Windows 10")
        info = peresources.version_info(exe)
        c.check(info is not None, "talviren.exe has version information")
        if info:
            c.equal(info["file"], (1, 0, 0, 0), "the file version")
            c.equal(info["product"], (1, 0, 0, 0), "the product version")
            c.equal(info["translations"], [(0x040C, 1200)], "the version's language (French)")
            strings = info["tables"].get("040C04B0", {})
            for key, value in (("ProductName", "TALVIREN"), ("ProductVersion", "1.0"),
                               ("FileVersion", "1.0"), ("CompanyName", "Docteur VARLANDE"),
                               ("FileDescription",
                                "TALVIREN, estimation de la composition corporelle"),
                               ("LegalCopyright",
                                "© 2026 Docteur VARLANDE. Tous droits réservés."),
                               ("OriginalFilename", "talviren.exe")):
                c.equal(strings.get(key), value, f"the version's {key}")

    def uninstall(self):
        """"Désinstaller TALVIREN" from the Start menu, answered with Enter."""
        c = self.checks
        shortcut = self.run.windows_path(os.path.join(self.start_menu_folder(),
                                                      "Désinstaller TALVIREN.lnk"))
        # The uninstaller starts a copy of itself and ends: its windows are waited for.
        self.run.session.spawn("uninstaller", ["wine", "start", shortcut], env=self.run.env)
        if not self.go_through(UNINSTALLER, UNINSTALL_PAGES, "uninstaller"):
            return
        root = os.path.join(self.run.prefix, "drive_c", "Program Files", "TALVIREN")
        try:
            wait_for(lambda: not self.inspector.visible(UNINSTALLER), PAGE_LIMIT_S,
                     "the uninstaller closed")
        except Fatal:
            pass
        left = [p for p in (root, self.start_menu_folder()) if os.path.exists(p)]
        c.check(not left, "the uninstaller removes the program and its Start-menu folder",
                f"still there: {left}")
