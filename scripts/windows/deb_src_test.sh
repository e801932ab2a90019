#!/usr/bin/env bash
# The deb-src entries build-qt.sh adds for Debian's Qt sources, from fake apt folders in
# both of apt's formats: one-line (sources.list, *.list) and deb822 (*.sources), each with
# an entry of another archive that must not get a twin. Exit status 1 on a difference.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect NAME FILE EXPECTED: FILE's contents are EXPECTED ("" for no such file).
expect() {
    local got
    got=$(cat "$2" 2>/dev/null)
    if [[ $got == "$3" ]]; then
        echo "PASS: $1"
    else
        echo "FAIL: $1"
        diff <(printf '%s\n' "$3") <(printf '%s\n' "$got") | sed 's/^/    /'
        failures=$((failures + 1))
    fi
}

# One-line format only, as an older or hand-made Debian has it.
apt=$work/one-line
mkdir -p "$apt/sources.list.d"
cat >"$apt/sources.list" <<'LIST'
# the archive
deb http://deb.debian.org/debian bookworm main
deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://security.debian.org/debian-security bookworm-security main
deb-src http://deb.debian.org/debian bookworm-updates main
LIST
echo "deb [arch=amd64] https://packages.example.com/node bookworm main" >"$apt/sources.list.d/node.list"
bash "$here/build-qt.sh" --deb-src "$apt" "$work/out1"
status=$?
expect "one-line: a deb-src twin of each Debian deb line" "$work/out1/talviren-deb-src.list" \
"deb-src http://deb.debian.org/debian bookworm main
deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://security.debian.org/debian-security bookworm-security main"
expect "one-line: no deb822 file" "$work/out1/talviren-deb-src.sources" ""
[[ $status -eq 0 ]] && echo "PASS: one-line: status 0" ||
    { echo "FAIL: one-line: status $status"; failures=$((failures + 1)); }

# deb822 only, as Debian 12 installs it, with another archive's stanza beside it.
apt=$work/deb822
mkdir -p "$apt/sources.list.d"
cat >"$apt/sources.list.d/debian.sources" <<'SOURCES'
Types: deb
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
cat >"$apt/sources.list.d/node.sources" <<'SOURCES'
Types: deb
URIs: https://packages.example.com/node
Suites: nodistro
Components: main
SOURCES
bash "$here/build-qt.sh" --deb-src "$apt" "$work/out2"
expect "deb822: a deb-src stanza for each Debian stanza" "$work/out2/talviren-deb-src.sources" \
"Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg"
expect "deb822: no one-line file" "$work/out2/talviren-deb-src.list" ""

# Neither: nothing written, status 1.
apt=$work/none
mkdir -p "$apt/sources.list.d"
bash "$here/build-qt.sh" --deb-src "$apt" "$work/out3"
status=$?
[[ $status -eq 1 && -z $(ls -A "$work/out3") ]] && echo "PASS: no Debian entry: status 1, nothing written" ||
    { echo "FAIL: no Debian entry: status $status, $(ls "$work/out3")"; failures=$((failures + 1)); }

((failures == 0))
