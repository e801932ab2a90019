#!/usr/bin/env bash
# build.sh HOST_BUILD [WINDOWS_BUILD]   (make windows)
# TALVIREN for Windows, cross-built with mingw-w64: Qt for Windows from its cache (built
# there first when missing, build-qt.sh), the program and its tests with the project's
# CMake files (cmake/mingw-w64.cmake), the build machine's picture and icon renderers taken
# from HOST_BUILD, then the installer WINDOWS_BUILD/talviren-<version>-win64.exe (CPack,
# NSIS). WINDOWS_BUILD defaults to build-windows. Jobs: JOBS (default 4).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
host=$(cd "$1" && pwd)
out=${2:-build-windows}
jobs=${JOBS:-4}

bash "$here/install-tools.sh"
qt=$(bash "$here/build-qt.sh")
echo "== Qt for Windows: $qt"

start=$(date +%s)
mkdir -p "$out"
cmake -S "$root" -B "$out" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DTALVIREN_QT_WINDOWS="$qt" -DTALVIREN_HOST_TOOLS="$host" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTALVIREN_PLATFORM_CHECK=OFF \
    ${TALVIREN_WERROR:+-DTALVIREN_WERROR=$TALVIREN_WERROR} >"$out/configure.log" 2>&1 ||
    { tail -40 "$out/configure.log"; exit 1; }
cmake --build "$out" -j "$jobs"
(cd "$out" && cpack -G NSIS >cpack.log 2>&1) || { tail -40 "$out/cpack.log"; exit 1; }
end=$(date +%s)
installer=$(ls "$out"/talviren-*-win64.exe)
echo "== $installer ($(du -h "$installer" | cut -f1)), program and installer built in $((end - start)) s"
