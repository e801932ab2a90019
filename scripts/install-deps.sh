#!/usr/bin/env bash
# install-deps.sh GROUP...
# Installs the Debian packages of the named groups of scripts/packages.txt (build, package,
# test, windows: see there) that are missing. Runs apt-get directly as root, through sudo
# otherwise.
#
# While another program holds the package manager's lock (a desktop's automatic updates
# hold it for minutes after boot), it says so once and waits for it, at most
# TALVIREN_APT_LOCK_WAIT seconds in all (default 600); then it gives up with apt-get's own
# message. apt-get waits for dpkg's lock itself (DPkg::Lock::Timeout), not for those of its
# package lists and downloads: for those it is run again every 2 s.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
list=$here/packages.txt
mapfile -t groups < <(sed -n 's/^\[\([a-z]*\)\]$/\1/p' "$list")
(($#)) || { echo "usage: $0 GROUP... (groups: ${groups[*]})" >&2; exit 2; }
for g in "$@"; do
    [[ " ${groups[*]} " == *" $g "* ]] ||
        { echo "install-deps.sh: no group [$g] in $list (groups: ${groups[*]})" >&2; exit 2; }
done
mapfile -t wanted < <(awk -v asked=" $* " '
    /^\[[a-z]+\]$/ { group = substr($0, 2, length($0) - 2); next }
    /^[[:space:]]*(#|$)/ { next }
    index(asked, " " group " ") { print $1 }' "$list" | sort -u)
mapfile -t present < <(dpkg-query -W -f='${Package} ${Status}\n' "${wanted[@]}" 2>/dev/null |
    awk '/ install ok installed$/ { print $1 }')
missing=()
for p in "${wanted[@]}"; do
    [[ " ${present[*]} " == *" $p "* ]] || missing+=("$p")
done
((${#missing[@]} == 0)) && exit 0
echo "Installing missing Debian packages ($*): ${missing[*]}"
if [[ $(id -u) -eq 0 ]]; then
    run=()
elif command -v sudo >/dev/null 2>&1; then
    run=(sudo)
else
    echo "error: these Debian packages are missing and neither root nor sudo is available:" >&2
    echo "  ${missing[*]}" >&2
    echo "Install them with: apt-get install ${missing[*]}" >&2
    exit 1
fi

deadline=$((SECONDS + ${TALVIREN_APT_LOCK_WAIT:-600}))
said=0
held=$(mktemp)
trap 'rm -f "$held"' EXIT
# apt_get ARGUMENT...: apt-get, waiting for the package manager's locks until the deadline.
apt_get() {
    local status
    while true; do
        set +e
        "${run[@]}" env DEBIAN_FRONTEND=noninteractive \
            apt-get -o DPkg::Lock::Timeout=$((deadline > SECONDS ? deadline - SECONDS : 0)) "$@" \
            2>&1 | awk -v said=$said -v held="$held" -v left=$((deadline - SECONDS)) '
            /^Waiting for cache lock|Could not get lock|Unable to (acquire|lock)/ {
                if (!said) {
                    sub(/^(E: |Waiting for cache lock: )/, "")
                    print "== another program holds the package manager'\''s lock (" $0 \
                          "): waiting for it, at most " left " s"
                    said = 1
                }
                print > held
                locked = 1
                next
            }
            { print; fflush() }
            END { exit locked ? 3 : 0 }'
        status=("${PIPESTATUS[@]}")
        set -e
        ((status[0] == 0)) && return 0
        if ((status[1] == 3)); then
            said=1
            if ((SECONDS < deadline)); then
                sleep 2
                continue
            fi
            tail -n 2 "$held" >&2
            echo "install-deps.sh: the package manager's lock was not free within" \
                 "${TALVIREN_APT_LOCK_WAIT:-600} s" >&2
        fi
        return 1
    done
}
apt_get update -q
apt_get install -y -q --no-install-recommends "${missing[@]}"
