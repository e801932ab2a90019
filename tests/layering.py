#!/usr/bin/env python3
"""Checks every #include of the source tree against the folders' allowed arrows.

    layering.py <source-root> [--arrows]

Each folder may include its own headers and those of the folders it may know about:

    core        standard C++ and Boost only (no Qt header either)
    widgets     Qt only
    product     Qt only (the product's constants)
    assessment  core, widgets, product
    report      core, widgets, product
    reference   widgets, product
    app         everything
    ondemand    widgets, report (the interfaces it implements)
    tests/<f>   what <f> may, <f> itself and tests/support
    bench       everything (the soak drives the whole program), tests/support

A quoted include names a file from the source root ("widgets/barchart.h") or, for tests,
a file beside it or in tests/support; an include of a project folder written any other
way is refused too. Each offending line is named as path:line: text. Exit 1 on any.
"""
import os
import re
import sys

FOLDERS = ("core", "widgets", "product", "assessment", "report", "reference", "app", "ondemand",
           "resources")
KNOWS = {
    "core": set(),
    "widgets": set(),
    "product": set(),
    "assessment": {"core", "widgets", "product"},
    "report": {"core", "widgets", "product"},
    "reference": {"widgets", "product"},
    "app": {"core", "widgets", "product", "assessment", "report", "reference"},
    "ondemand": {"widgets", "report"},
}
NO_QT = {"core"}
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')


def allowed_for(rel):
    """(the folder's name, the folders it may include, whether Qt is refused), or None."""
    parts = rel.split("/")
    if parts[0] in KNOWS:
        return parts[0], {parts[0]} | KNOWS[parts[0]], parts[0] in NO_QT
    if parts[0] == "tests" and len(parts) > 2:
        unit = parts[1]
        if unit == "support":
            return "tests/support", set(KNOWS), False
        if unit in KNOWS:
            return f"tests/{unit}", {unit} | KNOWS[unit], False
        return None
    if parts[0] == "bench":
        return "bench", set(KNOWS), False
    return None


def check_file(root, rel):
    rules = allowed_for(rel)
    if rules is None:
        return []
    folder, allowed, no_qt = rules
    faults = []
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, name = m.groups()
            where = f"{rel}:{number}: {line.strip()}"
            if kind == "<":
                if no_qt and re.match(r"Q[A-Za-z]*(/|$)", name):
                    faults.append(f"{where}  ({folder}/ may not include Qt)")
                elif name.split("/")[0] in FOLDERS:
                    faults.append(f"{where}  (project headers are included with quotes)")
                continue
            top = name.split("/")[0]
            if top in FOLDERS:
                if top not in allowed:
                    faults.append(f"{where}  ({folder}/ may not know {top}/)")
                continue
            if rel.startswith("tests/") or rel.startswith("bench/"):
                # A file beside the test, or the shared test helpers.
                target = os.path.normpath(os.path.join(os.path.dirname(rel), name))
                if target.startswith("tests/support/") or os.path.dirname(target) == os.path.dirname(rel):
                    continue
                if name.endswith(".moc"):
                    continue
                faults.append(f"{where}  (only files beside it or in tests/support/)")
                continue
            if name.endswith(".moc"):
                continue
            faults.append(f"{where}  (write includes from the source root)")
    return faults


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    root = os.path.abspath(sys.argv[1])
    faults = []
    checked = 0
    for top in ("core", "widgets", "product", "assessment", "report", "reference", "app", "tests",
                "bench"):
        for dirpath, dirnames, filenames in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(filenames):
                if name.endswith((".h", ".cpp")):
                    rel = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                    faults.extend(check_file(root, rel))
                    checked += 1
    for fault in faults:
        print(fault)
    print(f"layering: {checked} files, {len(faults)} forbidden includes")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
