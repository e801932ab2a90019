#!/usr/bin/env python3
"""Checks every #include of the source tree against the folders' allowed graph.

    layering.py <source-root> [<graph>]

The graph is layers.json at the source root unless another file is named; CMake links the
libraries by the same file. Every folder holding C++ code is read, build trees (a folder
with a CMakeCache.txt, or with CMakeFiles while CMake is still configuring it) and .git
excepted. A file is checked by the rule of the longest folder of the graph that holds it:

    <library>        itself, its 'links' and its 'headers'; with 'qt': false nothing but the
                     standard library and Boost in angle brackets
    <other folder>   the same, for the folders that are no library (tools, fuzz, benchmarks)
    tests/<library>  what <library> may, <library> itself and tests/support
    tests/support    every library

A quoted include names a file from the source root ("charts/barchart.h"); a file beside it
only where the folder's rule says 'beside' (tests, fuzz targets, benchmarks), and
tests/support only where it says 'support' (tests, benchmarks). A project folder is never
included in angle brackets. A file in a folder the graph does not name is refused. Each
offending line is named as path:line: text. Exit 1 on any.
"""
import json
import os
import re
import sys

CODE = (".h", ".hh", ".hpp", ".inl", ".c", ".cc", ".cpp", ".cxx", ".mm")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')

# The standard library's headers: what a folder without Qt may include besides Boost.
STANDARD = set("""
algorithm any array atomic barrier bit bitset cassert ccomplex cctype cerrno cfenv cfloat
charconv chrono cinttypes ciso646 climits clocale cmath codecvt compare complex concepts
condition_variable coroutine csetjmp csignal cstdarg cstdbool cstddef cstdint cstdio cstdlib
cstring ctgmath ctime cuchar cwchar cwctype deque exception execution expected filesystem
format forward_list fstream functional future initializer_list iomanip ios iosfwd iostream
istream iterator latch limits list locale map memory memory_resource mutex new numbers
numeric optional ostream queue random ranges ratio regex scoped_allocator semaphore set
shared_mutex source_location span sstream stack stdexcept stop_token streambuf string
string_view syncstream system_error thread tuple type_traits typeindex typeinfo
unordered_map unordered_set utility valarray variant vector version
""".split())


class Rule:
    """What the files of one folder may include."""

    def __init__(self, name, own, entry, libraries):
        self.name = name
        self.allowed = set(own) | set(entry.get("links", [])) | set(entry.get("headers", []))
        unknown = self.allowed - libraries
        if unknown:
            raise ValueError(f"layers.json: {name} names unknown libraries {sorted(unknown)}")
        self.qt = entry.get("qt", True)
        self.beside = entry.get("beside", False)
        self.support = entry.get("support", False)


def load_rules(graph_path):
    with open(graph_path, encoding="utf-8") as f:
        graph = json.load(f)
    libraries = set(graph["libraries"])
    rules = {}
    for name, entry in graph["libraries"].items():
        rules[name] = Rule(name, {name}, entry, libraries)
        tests = dict(entry, qt=True, beside=True, support=True)
        rules[f"tests/{name}"] = Rule(f"tests/{name}", {name}, tests, libraries)
    rules["tests/support"] = Rule("tests/support", libraries, {"beside": True}, libraries)
    for name, entry in graph.get("others", {}).items():
        top = name.split("/")[0]
        rules[name] = Rule(name, {top} & libraries, entry, libraries)
    return rules, libraries


def rule_for(rules, rel):
    """The rule of the longest folder of the graph holding rel, or None."""
    folder = os.path.dirname(rel)
    while folder:
        if folder in rules:
            return rules[folder]
        folder = os.path.dirname(folder)
    return None


def check_line(rule, libraries, rel, name, kind):
    """Why this include is refused, or None."""
    top = name.split("/")[0]
    if kind == "<":
        if top in libraries or top == "tests":
            return "project headers are included with quotes"
        if not rule.qt and name not in STANDARD and top != "boost":
            return f"{rule.name}/ may include only the standard library and Boost"
        return None
    if top in libraries:
        if top not in rule.allowed:
            return f"{rule.name}/ may not know {top}/"
        return None
    if name.endswith(".moc"):
        return None
    target = os.path.normpath(os.path.join(os.path.dirname(rel), name)).replace(os.sep, "/")
    if rule.support and (target.startswith("tests/support/") or name.startswith("tests/support/")):
        return None
    if rule.beside and os.path.dirname(target) == os.path.dirname(rel):
        return None
    if rule.beside or rule.support:
        return "only files beside it" + (" or in tests/support/" if rule.support else "")
    return "write includes from the source root"


def check_file(root, rel, rules, libraries):
    rule = rule_for(rules, rel)
    if rule is None:
        return [f"{rel}:1: code in a folder the graph does not name (layers.json)"]
    faults = []
    with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
        for number, line in enumerate(f, 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            kind, name = m.groups()
            why = check_line(rule, libraries, rel, name.strip(), kind)
            if why:
                faults.append(f"{rel}:{number}: {line.strip()}  ({why})")
    return faults


def code_files(root):
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames[:] = sorted(
            d for d in dirnames
            if d not in (".git", "__pycache__")
            and not any(os.path.exists(os.path.join(dirpath, d, mark))
                        for mark in ("CMakeCache.txt", "CMakeFiles")))
        for name in sorted(filenames):
            if name.endswith(CODE):
                yield os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    root = os.path.abspath(sys.argv[1])
    graph = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "layers.json")
    rules, libraries = load_rules(graph)
    faults = []
    checked = 0
    for rel in code_files(root):
        faults.extend(check_file(root, rel, rules, libraries))
        checked += 1
    for fault in faults:
        print(fault)
    print(f"layering: {checked} files, {len(faults)} forbidden includes")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
