#!/usr/bin/env bash
# The Debian packages only the Windows build and its test need (make windows,
# make test-windows); make test's own list stays in scripts/packages.txt.
set -euo pipefail
packages=(cmake ninja-build dpkg-dev perl g++-mingw-w64-x86-64-posix
          qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-translations-l10n nsis
          wine wine64 xvfb xauth xdotool imagemagick poppler-utils cups printer-driver-cups-pdf)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
((${#missing[@]})) || exit 0
echo "== installing: ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
    echo "Run as root, or install: ${missing[*]}" >&2
    exit 1
fi
DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}" ||
    { apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"; }
