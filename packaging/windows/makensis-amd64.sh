#!/bin/sh
# makensis for a 64-bit installer: CPack's NSIS generator runs this instead of makensis
# (CPACK_NSIS_EXECUTABLE), which cannot pass "Target amd64-unicode" as one argument.
exec makensis "-XTarget amd64-unicode" "$@"
