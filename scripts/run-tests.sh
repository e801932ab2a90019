#!/usr/bin/env bash
# Runs every test of the build folder given as $1 (default build), then the reliability
# gates: the AddressSanitizer + UndefinedBehaviorSanitizer build of every test program and
# of the end-to-end test (CMake preset "sanitize", folder build-sanitize, clang), and the
# libFuzzer targets for a bounded time. The Windows and AArch64 digit check is a CTest test
# of the ordinary build (tests/core/platforms). Each phase's time is printed at its end.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-build}
jobs=$(nproc 2>/dev/null || echo 2)
((jobs > 6)) && jobs=6
export QT_QPA_PLATFORM=offscreen

phase() {
    local name=$1 start=$SECONDS
    shift
    echo "== $name"
    "$@"
    echo "== $name: $((SECONDS - start)) s"
}

phase "tests" ctest --test-dir "$build" --output-on-failure -j "$jobs"

cd "$root"
phase "sanitizer build" bash -c "cmake --preset sanitize >/dev/null && cmake --build --preset sanitize -j $jobs"
phase "sanitizer tests" ctest --preset sanitize -j "$jobs"
phase "fuzzing" bash fuzz/run.sh build-sanitize
