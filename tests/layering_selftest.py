#!/usr/bin/env python3
"""The layering check refuses what the graph forbids, wherever it is written.

    layering_selftest.py <source-root>

Copies the source tree's C++ files and its graph (layers.json) into a temporary folder,
checks that the copy passes, then adds one include (or one file) at a time and checks that
layering.py fails and names the added line as path:line: text. Exit 1 on any case it lets
through.
"""
import io
import os
import shutil
import sys
import tempfile
from contextlib import redirect_stdout

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import layering  # noqa: E402

# (folder, line added to its first C++ file, or to a new file when the name is given)
REFUSED = [
    ("ondemand", '#include "app/startup.h"', None),
    ("ondemand", '#include "assessment/regional.h"', None),
    ("resources/render", '#include "report/pagekit.h"', None),
    ("fuzz", '#include "desktop/failure.h"', None),
    ("packaging", '#include "core/composition.h"', None),
    ("core", "#include <QString>", None),
    ("core", "#include <QtCore/qglobal.h>", None),
    ("core", "#include <fontconfig/fontconfig.h>", None),
    ("core", '#include "desktop/fonts.h"', None),
    ("widgets", '#include "assessment/regional.h"', None),
    ("widgets", '#include "fonts.h"', None),
    ("report", '#include "app/startup.h"', None),
    ("charts", '#include "widgets/picture.h"', None),
    ("desktop", '#include "widgets/picture.h"', None),
    ("desktop", '#include "charts/barchart.h"', None),
    ("widgets", '#include "charts/barchart.h"', None),
    ("app", "#include <desktop/fonts.h>", None),
    ("tests/widgets", '#include "report/pagekit.h"', None),
    ("tests/core", '#include "desktop/fonts.h"', None),
    ("bench", '#include "../fuzz/fuzzcheck.h"', None),
    ("newfolder", '#include "core/composition.h"', "thing.cpp"),
    ("tests/tools", "#include <cstdio>", "helper.cpp"),
    ("tests/e2e", "#include \"app/startup.h\"", None),
    ("resources", '#include "desktop/fonts.h"', "loose.cpp"),
]

# Includes the graph allows, added the same way: the copy must still pass.
ALLOWED = [
    ("core", "#include <boost/multiprecision/cpp_bin_float.hpp>", None),
    ("core", "#include <string_view>", None),
    ("report", '#include "core/composition.h"', None),
    ("charts", '#include "desktop/failure.h"', None),
    ("assessment", '#include "charts/barchart.h"', None),
    ("ondemand", '#include "report/printsystem.h"', None),
    ("resources/render", '#include "ondemand/svgpicture.h"', None),
    ("tests/report", '#include "../support/fakeprintsystem.h"', None),
    ("fuzz", '#include "fuzzcheck.h"', None),
]


def copy_tree(source, target):
    for rel in layering.code_files(source):
        os.makedirs(os.path.join(target, os.path.dirname(rel)), exist_ok=True)
        shutil.copy(os.path.join(source, rel), os.path.join(target, rel))
    shutil.copy(os.path.join(source, "layers.json"), os.path.join(target, "layers.json"))


def run(root):
    out = io.StringIO()
    saved = sys.argv
    sys.argv = ["layering.py", root]
    try:
        with redirect_stdout(out):
            code = layering.main()
    finally:
        sys.argv = saved
    return code, out.getvalue()


def add_line(root, folder, line, new_file):
    """Adds line and returns the path:line: text the check should name."""
    directory = os.path.join(root, folder)
    os.makedirs(directory, exist_ok=True)
    if new_file:
        name = new_file
    else:
        name = sorted(n for n in os.listdir(directory) if n.endswith(layering.CODE))[0]
    path = os.path.join(directory, name)
    existing = open(path, encoding="utf-8").read() if os.path.exists(path) else ""
    if existing and not existing.endswith("\n"):
        existing += "\n"
    with open(path, "w", encoding="utf-8") as f:
        f.write(existing + line + "\n")
    rel = f"{folder}/{name}"
    if layering.rule_for(layering.load_rules(os.path.join(root, "layers.json"))[0], rel) is None:
        return f"{rel}:1: code in a folder the graph does not name"
    return f"{rel}:{existing.count(chr(10)) + 1}: {line}"


def main():
    source = os.path.abspath(sys.argv[1])
    faults = []
    with tempfile.TemporaryDirectory() as pristine:
        copy_tree(source, pristine)
        code, out = run(pristine)
        if code != 0:
            print(out)
            print("the unchanged tree does not pass")
            return 1
        for folder, line, new_file in REFUSED + ALLOWED:
            refused = (folder, line, new_file) in REFUSED
            with tempfile.TemporaryDirectory() as root:
                shutil.copytree(pristine, root, dirs_exist_ok=True)
                named = add_line(root, folder, line, new_file)
                code, out = run(root)
            if refused and (code != 1 or named not in out):
                faults.append(f"not refused: {folder}: {line}\n{out}")
            elif not refused and code != 0:
                faults.append(f"refused though allowed: {folder}: {line}\n{out}")
            else:
                print(f"ok: {folder}: {line} ({'refused' if refused else 'allowed'})")
    for fault in faults:
        print(fault)
    print(f"layering self-test: {len(REFUSED) + len(ALLOWED)} cases, {len(faults)} wrong")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
