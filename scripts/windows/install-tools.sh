#!/usr/bin/env bash
# The Debian packages the Windows build and its test need (make windows, make
# test-windows): the groups [build] and [windows] of scripts/packages.txt, installed by
# scripts/install-deps.sh (apt-get as root, through sudo otherwise).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
exec bash "$here/../install-deps.sh" build windows
