"""What Windows knows of the windows on a wine desktop: wininspect.c, cross-built here with
mingw-w64 and run under wine in the tests' prefix.

    inspector = Inspector(work_folder, wine_environment)
    for window in inspector.windows():   # the top-level windows, each with its "controls"
        ...
"""

import json
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))
COMPILER = "x86_64-w64-mingw32-gcc-posix"  # g++-mingw-w64-x86-64-posix brings it


class Inspector:
    def __init__(self, work, env):
        self.env = env
        self.exe = os.path.join(work, "wininspect.exe")
        self.out = os.path.join(work, "wininspect.jsonl")
        self.out_windows = subprocess.run(["winepath", "-w", self.out], env=env,
                                          capture_output=True, text=True,
                                          timeout=60).stdout.strip()
        if not os.path.exists(self.exe):
            subprocess.run([COMPILER, "-O1", "-o", self.exe, os.path.join(HERE, "wininspect.c"),
                            "-luser32"], check=True, capture_output=True, timeout=120)

    def windows(self):
        """The top-level windows, in Z order, each a dict with its visible "controls"."""
        if os.path.exists(self.out):
            os.remove(self.out)
        # No pipes: a process wine starts on the way (its desktop's) would hold them open.
        subprocess.run(["wine", self.exe, self.out_windows], env=self.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=60)
        windows = []
        with open(self.out, encoding="utf-8") as f:
            for line in f:
                item = json.loads(line)
                if "window" in item:
                    item["controls"] = []
                    windows.append(item)
                elif windows:
                    windows[-1]["controls"].append(item)
        return windows

    def visible(self, title_part):
        """The visible top-level windows whose title holds title_part."""
        return [w for w in self.windows() if w["visible"] and title_part in w["title"]]


def texts(window):
    """The texts of a window's visible controls, those that are words (not a picture's
    resource number)."""
    return [c["text"] for c in window["controls"]
            if c["text"].strip() and not c["text"].startswith("\uffff")]
