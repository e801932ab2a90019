#!/usr/bin/env bash
# Runs every test of the build folder given as $1 (default build).
set -euo pipefail
build=${1:-build}
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc 2>/dev/null || echo 2)"
