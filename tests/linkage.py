#!/usr/bin/env python3
"""The program starts without the libraries it needs only to print or to draw a vector
picture: the executable does not link Qt's print support, Qt's SVG renderer or libXtst,
and the on-demand module beside it links the first two.

    linkage.py <program> <module>

Exit 0 when both hold, 1 otherwise, 77 (skipped) without readelf.
"""
import shutil
import subprocess
import sys

LOADED_ON_DEMAND = ("libQt6PrintSupport.so", "libQt6Svg.so", "libXtst.so")
IN_THE_MODULE = ("libQt6PrintSupport.so", "libQt6Svg.so")


def needed(path):
    out = subprocess.run(["readelf", "-d", path], check=True, capture_output=True,
                         text=True).stdout
    return [line.split("[", 1)[1].rstrip("]").strip()
            for line in out.splitlines() if "(NEEDED)" in line]


def main():
    if shutil.which("readelf") is None:
        print("readelf is missing (binutils)")
        return 77
    program, module = sys.argv[1], sys.argv[2]
    faults = []
    program_needs = needed(program)
    for lib in LOADED_ON_DEMAND:
        if any(n.startswith(lib) for n in program_needs):
            faults.append(f"{program} links {lib}")
    module_needs = needed(module)
    for lib in IN_THE_MODULE:
        if not any(n.startswith(lib) for n in module_needs):
            faults.append(f"{module} does not link {lib}")
    for fault in faults:
        print(fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
