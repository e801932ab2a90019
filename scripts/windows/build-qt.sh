#!/usr/bin/env bash
# build-qt.sh [--print-prefix | --deb-src APT_DIR OUT_DIR]
# Qt for Windows, cross-built with mingw-w64 from Debian's own Qt sources (qt6-base, then
# qt6-svg on top), into a cache outside the source tree:
#   ${TALVIREN_CACHE:-~/.cache/talviren}/qt-<version>-<options hash>/
# The hash covers the configure options below, so changing one builds a new cache beside
# the old one. The build runs only when that folder lacks its completion mark; otherwise
# the script prints the prefix, after trying Qt's SVG module again if it is missing.
# --print-prefix prints the prefix without building (exit 1 when the cache is not complete).
# --deb-src writes the deb-src entries it would add for APT_DIR's Debian archive entries
# into OUT_DIR (see deb_src below), and nothing else.
# Jobs: QT_JOBS (default 8). Log of each step: <cache>/work-<hash>/*.log.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
cache=${TALVIREN_CACHE:-$HOME/.cache/talviren}
jobs=${QT_JOBS:-8}

# The version is Debian's: the host tools (moc, rcc, uic from qt6-base-dev-tools) must be
# the same release as the sources built for Windows.
qt_version=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools 2>/dev/null | sed 's/+.*//; s/-.*//')
[[ -n "$qt_version" ]] || qt_version=6.4.2

# Only what the program links: Core, Gui, Widgets, PrintSupport (+ Test for the cross-built
# tests), the windows and offscreen platform plugins, the windowsvista style; then Svg.
# Qt's own copies of zlib, libpng, harfbuzz, pcre2. Debian's source drops the wintab header
# (tablet events off); the windows platform plugin of 6.4 needs OpenGL (dynamic). Direct2D
# stays on: without it 6.4 leaves out the DirectWrite font engine, which the Windows print
# engine calls.
qtbase_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_tabletevent=OFF
    -DINPUT_opengl=dynamic
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_jpeg=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_network=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_testlib=ON
    -DFEATURE_printsupport=ON
    -DFEATURE_style_windowsvista=ON
)
qtsvg_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
)
# The compilers: mingw-w64's POSIX-thread flavour (std::thread, std::future).
cross=(
    -DCMAKE_SYSTEM_NAME=Windows
    -DCMAKE_SYSTEM_PROCESSOR=AMD64
    -DCMAKE_C_COMPILER=x86_64-w64-mingw32-gcc-posix
    -DCMAKE_CXX_COMPILER=x86_64-w64-mingw32-g++-posix
    -DCMAKE_RC_COMPILER=x86_64-w64-mingw32-windres
    -DCMAKE_FIND_ROOT_PATH=/usr/x86_64-w64-mingw32
    -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER
    -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY
    -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
)
hash=$(printf '%s\n' "$qt_version" "${cross[@]}" "${qtbase_options[@]}" -- "${qtsvg_options[@]}" |
    sha256sum | cut -c1-12)
prefix=$cache/qt-$qt_version-$hash
work=$cache/work-$qt_version-$hash
sources=$cache/sources
mark=$prefix/.talviren-complete

# deb_src APT_DIR OUT_DIR: deb-src twins of APT_DIR's entries for Debian's archive (those
# whose address names debian: the mirrors, security, snapshots), in both of apt's formats:
# the one-line entries of sources.list and sources.list.d/*.list into
# OUT_DIR/talviren-deb-src.list, the deb822 stanzas of sources.list.d/*.sources into
# OUT_DIR/talviren-deb-src.sources. A file left empty is removed. Status 1 when APT_DIR has
# no such entry.
deb_src() {
    local apt=$1 out=$2 list=$2/talviren-deb-src.list sources=$2/talviren-deb-src.sources
    local one_line=() deb822=()
    [[ -f $apt/sources.list ]] && one_line+=("$apt/sources.list")
    for f in "$apt"/sources.list.d/*.list; do
        [[ -f $f && $f != "$list" ]] && one_line+=("$f")
    done
    for f in "$apt"/sources.list.d/*.sources; do
        [[ -f $f && $f != "$sources" ]] && deb822+=("$f")
    done
    mkdir -p "$out"
    : >"$list"
    : >"$sources"
    ((${#one_line[@]})) && awk '$1 == "deb" && tolower($0) ~ /debian/ { $1 = "deb-src"; print }' \
        "${one_line[@]}" >>"$list"
    # One stanza a paragraph; its Types line becomes deb-src when it has deb.
    ((${#deb822[@]})) && awk 'BEGIN { RS = ""; ORS = "\n\n" }
        tolower($0) ~ /(^|\n)uris:[^\n]*debian/ && $0 ~ /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t]|\n|$)/ {
            sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' \
        "${deb822[@]}" >>"$sources"
    [[ -s $list ]] || rm -f "$list"
    [[ -s $sources ]] || rm -f "$sources"
    [[ -f $list || -f $sources ]]
}
if [[ "${1:-}" == --deb-src ]]; then
    deb_src "$2" "$3"
    exit
fi
if [[ "${1:-}" == --print-prefix ]]; then
    echo "$prefix"
    [[ -f "$mark" ]]
    exit
fi
mkdir -p "$work" "$sources"
# fetch PACKAGE: its unpacked source folder (apt-get source, once for every option set).
fetch() {
    if ! ls -d "$sources/$1"-*/ >/dev/null 2>&1; then
        echo "== apt-get source $1" >&2
        (cd "$sources" && apt-get source "$1") >"$work/source-$1.log" 2>&1 ||
            { cat "$work/source-$1.log" >&2; return 1; }
    fi
    ls -d "$sources/$1"-*/ | head -1
}
# The compiler cache, when there is one, only speeds up a rebuild with other options.
launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
# Qt's SVG module on top, when Debian's archive hands out its source; without it the
# program draws the recordings of its pictures made at build time (ondemand/). Tried again
# on every later call while it is missing. Status 1 when its source cannot be fetched.
build_svg() {
    local svg_src
    svg_src=$(fetch qt6-svg) || {
        echo "== qtsvg's source could not be fetched; the program uses its recorded pictures" >&2
        return 1
    }
    echo "== configuring and building qtsvg (log: $work/qtsvg-*.log)" >&2
    rm -rf "$work/build-qtsvg"
    cmake -G Ninja -S "$svg_src" -B "$work/build-qtsvg" "${launcher[@]}" \
        -DCMAKE_TOOLCHAIN_FILE="$prefix/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" "${qtsvg_options[@]}" \
        >"$work/qtsvg-configure.log" 2>&1 || { tail -40 "$work/qtsvg-configure.log" >&2; exit 1; }
    cmake --build "$work/build-qtsvg" -j "$jobs" >"$work/qtsvg-build.log" 2>&1 ||
        { tail -40 "$work/qtsvg-build.log" >&2; exit 1; }
    cmake --install "$work/build-qtsvg" >"$work/qtsvg-install.log" 2>&1 ||
        { tail -40 "$work/qtsvg-install.log" >&2; exit 1; }
}
if [[ -f "$mark" ]]; then
    if [[ ! -d "$prefix/lib/cmake/Qt6Svg" ]]; then
        build_svg || true
    fi
    echo "$prefix"
    exit 0
fi

# The tools only this build needs are installed here, not by make test (the group [windows]
# of scripts/packages.txt).
bash "$here/install-tools.sh" >&2

# Debian's sources: deb-src twins of the machine's own archive entries, once, in either of
# apt's formats; as root, through sudo otherwise.
if ! apt-cache showsrc qt6-base 2>/dev/null | grep -q '^Version:'; then
    as_root=()
    [[ $(id -u) -eq 0 ]] || as_root=(sudo)
    echo "== adding deb-src entries for Debian's archive" >&2
    entries=$(mktemp -d)
    deb_src /etc/apt "$entries" ||
        { echo "build-qt.sh: no entry for Debian's archive in /etc/apt" >&2; exit 1; }
    "${as_root[@]}" cp "$entries"/* /etc/apt/sources.list.d/
    rm -rf "$entries"
    "${as_root[@]}" apt-get update >&2
fi

cd "$work"
start=$(date +%s)
base_src=$(fetch qt6-base)


echo "== configuring qtbase $qt_version for Windows (log: $work/qtbase-configure.log)" >&2
rm -rf "$work/build-qtbase" "$prefix"
cmake -G Ninja -S "$base_src" -B "$work/build-qtbase" "${cross[@]}" "${launcher[@]}" \
    -DCMAKE_INSTALL_PREFIX="$prefix" "${qtbase_options[@]}" \
    >"$work/qtbase-configure.log" 2>&1 || { tail -40 "$work/qtbase-configure.log" >&2; exit 1; }
echo "== building qtbase with $jobs jobs (log: $work/qtbase-build.log)" >&2
cmake --build "$work/build-qtbase" -j "$jobs" >"$work/qtbase-build.log" 2>&1 ||
    { tail -40 "$work/qtbase-build.log" >&2; exit 1; }
cmake --install "$work/build-qtbase" >"$work/qtbase-install.log" 2>&1 ||
    { tail -40 "$work/qtbase-install.log" >&2; exit 1; }

svg_note="qtsvg built"
build_svg || svg_note="qtsvg not built: its source could not be fetched"

end=$(date +%s)
printf 'Qt %s for Windows, options %s, built in %d s with %d jobs on %s; %s\n' \
    "$qt_version" "$hash" $((end - start)) "$jobs" "$(hostname)" "$svg_note" \
    >"$prefix/.talviren-build-info"
touch "$mark"
echo "== Qt for Windows ready in $((end - start)) s: $prefix" >&2
echo "$prefix"
