#!/usr/bin/env bash
# install-deps.sh against fake apt-get, dpkg-query and sudo (first on the PATH): it installs
# what a group lacks, waits for the package manager's lock while another program holds it
# (saying so once, passing apt-get a bounded DPkg::Lock::Timeout), gives up past
# TALVIREN_APT_LOCK_WAIT with apt-get's message, and refuses a group that does not exist.
# Exit status 1 on a failed check.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() { # check NAME CONDITION...
    local name=$1
    shift
    if "$@"; then echo "PASS: $name"; else echo "FAIL: $name"; failures=$((failures + 1)); fi
}

mkdir -p "$work/bin"
# Nothing is installed but cmake.
cat >"$work/bin/dpkg-query" <<'FAKE'
#!/bin/bash
for p in "${@:3}"; do
    [[ $p == cmake ]] && echo "cmake install ok installed" || echo "$p unknown ok not-installed"
done
FAKE
# apt-get: the first $LOCKED_CALLS calls find the lock held, as apt-get update does (it
# does not wait itself); every call is logged.
cat >"$work/bin/apt-get" <<'FAKE'
#!/bin/bash
echo "$*" >>"$FAKE_LOG"
calls=$(wc -l <"$FAKE_LOG")
if ((calls <= LOCKED_CALLS)); then
    echo "Reading package lists..."
    echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (unattended-upgr)" >&2
    echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
    exit 100
fi
echo "apt-get $1 done"
FAKE
printf '#!/bin/bash\nexec "$@"\n' >"$work/bin/sudo"
chmod +x "$work/bin/"*

run_deps() { # run_deps LOCKED_CALLS WAIT GROUP...: install-deps.sh's output in $work/out
    local locked=$1 wait=$2
    shift 2
    : >"$work/log"
    PATH="$work/bin:$PATH" FAKE_LOG=$work/log LOCKED_CALLS=$locked TALVIREN_APT_LOCK_WAIT=$wait \
        bash "$here/install-deps.sh" "$@" >"$work/out" 2>&1
}

run_deps 0 60 build
status=$?
check "a free lock: status 0" test $status -eq 0
installed=" $(grep ' install ' "$work/log") "
check "a free lock: the build group's missing packages are installed" \
    bash -c "[[ '$installed' == *' g++ '* && '$installed' == *' qt6-base-dev '* ]]"
check "a free lock: neither cmake (installed) nor another group's package is asked for" \
    bash -c "[[ '$installed' != *' cmake '* && '$installed' != *' xvfb '* ]]"
check "a free lock: apt-get is given a bounded DPkg::Lock::Timeout" \
    grep -q -- "-o DPkg::Lock::Timeout=[1-9][0-9]* install" "$work/log"
check "a free lock: no word of waiting" bash -c "! grep -q 'waiting' '$work/out'"

run_deps 2 60 build
status=$?
check "a lock held for two tries: status 0" test $status -eq 0
check "a lock held for two tries: apt-get update is run again until it gets it" \
    test "$(grep -c ' update' "$work/log")" -eq 3
check "a lock held for two tries: it says once that it waits, naming the holder" \
    test "$(grep -c "holds the package manager's lock (Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (unattended-upgr)): waiting for it, at most" "$work/out")" -eq 1

run_deps 1000 3 build
status=$?
check "a lock held past the limit: status 1" test $status -eq 1
check "a lock held past the limit: it says it gave up, with apt-get's message" \
    bash -c "grep -q 'lock was not free within 3 s' '$work/out' && grep -q 'Unable to lock directory' '$work/out'"
check "a lock held past the limit: nothing is installed" bash -c "! grep -q install '$work/log'"

run_deps 0 60 nosuchgroup
status=$?
check "an unknown group: status 2, naming it" \
    bash -c "test $status -eq 2 && grep -q 'no group \[nosuchgroup\]' '$work/out'"

((failures == 0))
