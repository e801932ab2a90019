#!/usr/bin/env bash
# run-tests.sh [BUILD_FOLDER [JOBS]]
# Builds the ordinary tree given as $1 (default build, configured by the preset "default")
# and runs every test of it: unit, static, e2e, package and platforms (CTest labels). Then
# the reliability gates: every test program and the end-to-end test built by clang with
# AddressSanitizer and UndefinedBehaviorSanitizer (preset "sanitize", folder
# build-sanitize), run together with the libFuzzer targets (test `fuzz`, a minute of
# fuzzing shared by the targets side by side). The sanitizer tree is configured only when
# it has no cache or the presets changed, and it is built while the ordinary tests run, at
# a lower priority so that the tests keep the processor they need. Each phase's time is
# printed at its end.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-build}
jobs=${2:-$(nproc 2>/dev/null || echo 2)}
test_jobs=$jobs
((test_jobs > 6)) && test_jobs=6
export QT_QPA_PLATFORM=offscreen

phase() {
    local name=$1 start=$SECONDS
    shift
    echo "== $name"
    "$@"
    echo "== $name: $((SECONDS - start)) s"
}

sanitize_build() {
    cd "$root"
    local cache=build-sanitize/CMakeCache.txt start=$SECONDS
    if [[ ! -f $cache || CMakePresets.json -nt $cache ]]; then
        cmake --preset sanitize >/dev/null
    fi
    cmake --build --preset sanitize -j "$jobs"
    echo "== sanitizer build: $((SECONDS - start)) s, beside the tests"
}

phase "build" cmake --build "$build" -j "$jobs"

# The sanitizer build beside the ordinary tests, in a process group of its own (job
# control on while it starts) so that a failed test run ends it too.
mkdir -p "$root/build-sanitize"
sanitize_log=$root/build-sanitize/build.log
export -f sanitize_build
export root jobs
sanitize_start=$SECONDS
set -m
nice -n 10 bash -c sanitize_build >"$sanitize_log" 2>&1 &
sanitize_pid=$!
set +m
trap 'kill -- -"$sanitize_pid" 2>/dev/null || true' EXIT

phase "tests" ctest --test-dir "$build" --output-on-failure -j "$test_jobs"

echo "== sanitizer build (started with the tests)"
sanitize_status=0
wait "$sanitize_pid" || sanitize_status=$?
trap - EXIT
cat "$sanitize_log"
echo "== sanitizer build done $((SECONDS - sanitize_start)) s after the start of the tests"
((sanitize_status == 0)) || exit "$sanitize_status"

cd "$root"
phase "sanitizer tests and fuzzing" ctest --preset sanitize -j "$test_jobs"

# The Windows build under wine (make test-windows, tests/windows/), when Qt for Windows is
# in its cache; make windows builds that cache (some 80 CPU-minutes), never make test.
if bash "$root/scripts/windows/build-qt.sh" --print-prefix >/dev/null; then
    phase "Windows build under wine" make --no-print-directory -C "$root" test-windows \
        BUILD="$build" JOBS="$jobs"
else
    echo "test-windows SKIPPED: Qt for Windows is not in its cache (make windows builds it)"
fi
