#!/usr/bin/env bash
# run.sh BUILD_FOLDER [SECONDS]
# Runs every fuzz_<name> of BUILD_FOLDER/fuzz on its seed corpus fuzz/corpus/<name>/ for a
# bounded time (SECONDS of fuzzing in all, 60 by default, shared equally), all side by side,
# one process each, then reports each one in name order. New inputs go to a scratch corpus
# in the build folder, so the seeds in the repository stay as they are. A crash, a leak, a sanitizer report, a timeout or a broken rule fails the run;
# the input is kept in BUILD_FOLDER/fuzz/artifacts/ and its path is printed.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:-build-sanitize}
total=${2:-60}
mapfile -t targets < <(find "$build/fuzz" -maxdepth 1 -type f -name 'fuzz_*' -perm -u+x | sort)
if ((${#targets[@]} == 0)); then
    echo "no fuzz target in $build/fuzz: build it with the sanitize preset (clang-14, libclang-rt-14-dev)" >&2
    exit 1
fi
each=$((total / ${#targets[@]}))
((each < 5)) && each=5
export ASAN_OPTIONS=${ASAN_OPTIONS:-halt_on_error=1:detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}
failed=0
names=()
pids=()
for exe in "${targets[@]}"; do
    name=$(basename "$exe")
    name=${name#fuzz_}
    seeds=$here/corpus/$name
    scratch=$build/fuzz/work/$name
    artifacts=$build/fuzz/artifacts/$name/
    mkdir -p "$scratch" "$artifacts"
    if [[ ! -d "$seeds" ]]; then
        echo "FAIL: $name has no seed corpus $seeds" >&2
        failed=1
        continue
    fi
    "$exe" -max_total_time="$each" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
        -print_final_stats=1 -artifact_prefix="$artifacts" "$scratch" "$seeds" \
        >"$build/fuzz/$name.log" 2>&1 &
    names+=("$name")
    pids+=("$!")
done
for i in "${!pids[@]}"; do
    name=${names[$i]}
    log=$build/fuzz/$name.log
    if wait "${pids[$i]}"; then
        runs=$(grep -oE 'stat::number_of_executed_units: *[0-9]+' "$log" | grep -oE '[0-9]+$' || echo "?")
        echo "fuzz $name: ${each} s, $runs inputs, no fault"
    else
        echo "FAIL: fuzz $name (log $log):"
        grep -E -A12 'rule broken|ERROR: |runtime error|Test unit written' "$log" | head -40
        failed=1
    fi
done
exit "$failed"
