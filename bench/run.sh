#!/usr/bin/env bash
# Runs every benchmark executable (bench_*) of the build folder given as $1 (default build).
# Further arguments go to each benchmark; without any, each runs 10 repetitions and reports
# their mean, median and spread only. A benchmark whose timed work did not produce what it
# should reports an error (SkipWithError); the run then fails.
set -euo pipefail
build=${1:-build}
shift || true
if [ "$#" -eq 0 ]; then
    set -- --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
fi
found=0
errors=0
while IFS= read -r -d '' exe; do
    found=1
    echo "== $(basename "$exe")"
    out=$("$exe" "$@" 2>&1 | tee /dev/stderr)
    grep -q 'ERROR OCCURRED' <<<"$out" && errors=1
done < <(find "$build/bench" -maxdepth 1 -type f -name 'bench_*' -perm -u+x -print0 2>/dev/null | sort -z)
if [ "$found" -eq 0 ]; then
    echo "no benchmark in $build/bench: build the 'benchmarks' target (needs Google Benchmark)" >&2
    exit 1
fi
if [ "$errors" -ne 0 ]; then
    echo "a benchmark reported an error: its figure is not for the work it names" >&2
    exit 1
fi
