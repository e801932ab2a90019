#!/usr/bin/env bash
# wine-run.sh PROGRAM.exe [ARGUMENT...]
# Runs a cross-built Windows program under wine: the CTest emulator of the Windows build
# (cmake/mingw-w64.cmake). Qt's DLLs and mingw-w64's runtime are found through WINEPATH
# (TALVIREN_QT_WINDOWS, the Qt prefix, is written by the build into each test's
# environment); Qt finds its plugins beside its DLLs. The prefix is TALVIREN_WINEPREFIX
# when set (one per run of tests/windows/run.sh, shared by its tests), else a fresh one,
# removed afterwards. Wine's own debug output is off; the exit status is passed on.
# Wine hands no QT_* variable of the environment to Windows programs: QT_QPA_PLATFORM and
# the offscreen platform's font folder (Qt for Windows draws text there with FreeType;
# Debian's Liberation fonts) are set in the prefix's own environment instead. A Qt Test
# program writes its log to a file (-o; its standard output does not reach us), shown
# afterwards. Wine's own output goes to a file too, shown afterwards: the prefix's server
# and services, started by whichever test comes first, live on after it and would hold
# CTest's pipe of that test open until the last test of the prefix has ended. A program
# still running after TALVIREN_WINE_LIMIT seconds (120: five times the longest test on a
# loaded machine) is ended, and what it wrote so far is shown, before CTest's own limit
# (300 s) would end this script without a word; a Qt Test program whose log does not end
# with its last line has failed, whatever wine says.
set -uo pipefail
program=$1
shift
qt=${TALVIREN_QT_WINDOWS:?the Qt for Windows prefix}
PATH=$PATH:/usr/lib/wine
own=
if [[ -n "${TALVIREN_WINEPREFIX:-}" ]]; then
    export WINEPREFIX=$TALVIREN_WINEPREFIX
else
    own=$(mktemp -d "${TMPDIR:-/tmp}/talviren-wine.XXXXXX")
    export WINEPREFIX=$own/prefix
fi
cleanup() {
    if [[ -n "$own" ]]; then
        wineserver -k >/dev/null 2>&1
        wineserver -w >/dev/null 2>&1
        rm -rf "$own"
    fi
}
trap cleanup EXIT
# French regional settings, as on the doctors' machines: wine takes them from the Unix
# locale of each of its processes (the machine may have none but C, so it is made here,
# once per prefix). Every wine process of the prefix gets them, winepath too: one started
# under other settings would rewrite the prefix's regional settings for all.
locales=$WINEPREFIX/../talviren-locale
french=(env LOCPATH="$locales" LC_ALL=fr_FR.UTF-8 LANG=fr_FR.UTF-8)
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Every wine command writes to a file, never to a pipe of ours, and leaves the lock's file
# behind: the prefix's server and services, started by whichever command comes first, live
# on after it with what it had open.
windows_path() {
    local path
    path=$(mktemp "${TMPDIR:-/tmp}/talviren-winepath.XXXXXX")
    "${french[@]}" winepath -w "$1" >"$path" 2>/dev/null </dev/null 9>&-
    cat "$path"
    rm -f "$path"
}
# The locale and the prefix's own environment, set up by one test at a time (CTest runs
# several at once), the environment written again when it changes.
settings="QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-} QT_QPA_FONTDIR=/usr/share/fonts/truetype/liberation"
(
    flock 9
    if [[ ! -d "$locales/fr_FR.UTF-8" ]]; then
        rm -rf "$locales.new"
        mkdir -p "$locales.new"
        localedef -i fr_FR -f UTF-8 "$locales.new/fr_FR.UTF-8" >/dev/null 2>&1
        mv "$locales.new" "$locales"
    fi
    if [[ "$(cat "$WINEPREFIX/.talviren-environment" 2>/dev/null)" != "$settings" ]]; then
        # A new prefix is made first, and its server ended, so that nothing of its making
        # runs while the settings are written; they are read back before they count as set.
        if [[ ! -f "$WINEPREFIX/system.reg" ]]; then
            "${french[@]}" wineboot -i >/dev/null 2>&1 </dev/null 9>&-
            wineserver -w >/dev/null 2>&1 </dev/null 9>&-
        fi
        fontdir=$(windows_path /usr/share/fonts/truetype/liberation)
        for _ in 1 2 3; do
            if [[ -n "${QT_QPA_PLATFORM:-}" ]]; then
                "${french[@]}" wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /t REG_SZ /f \
                    /d "$QT_QPA_PLATFORM"
            else
                "${french[@]}" wine reg delete 'HKCU\Environment' /v QT_QPA_PLATFORM /f
            fi >/dev/null 2>&1 </dev/null 9>&-
            "${french[@]}" wine reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /t REG_SZ /f \
                /d "$fontdir" >/dev/null 2>&1 </dev/null 9>&-
            "${french[@]}" wine reg query 'HKCU\Environment' >"$WINEPREFIX.environment" \
                2>/dev/null </dev/null 9>&-
            written=$(tr -d '\r' <"$WINEPREFIX.environment")
            if grep -q "QT_QPA_FONTDIR .*REG_SZ *${fontdir//\\/\\\\}\$" <<<"$written" &&
                if [[ -n "${QT_QPA_PLATFORM:-}" ]]; then
                    grep -q "QT_QPA_PLATFORM .*REG_SZ *${QT_QPA_PLATFORM}\$" <<<"$written"
                else
                    ! grep -q "QT_QPA_PLATFORM" <<<"$written"
                fi
            then
                echo "$settings" >"$WINEPREFIX/.talviren-environment"
                break
            fi
        done
    fi
) 9>"$WINEPREFIX.lock"
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
export WINEPATH="$(windows_path "$qt/bin");$(windows_path "$gcc_dir");$(windows_path /usr/x86_64-w64-mingw32/lib)"
args=("$@")
name=$(basename "$program")
log=
if [[ "$name" == tst_* ]] && [[ " $* " != *" -o "* ]]; then
    log=$(mktemp "${TMPDIR:-/tmp}/talviren-test-log.XXXXXX")
    args+=(-o "$(windows_path "$log"),txt")
fi
limit=${TALVIREN_WINE_LIMIT:-120}
# One run of the program: its output and log shown, the status as the program's.
run_once() {
    local output finished=1
    output=$(mktemp "${TMPDIR:-/tmp}/talviren-wine-output.XXXXXX")
    "${french[@]}" timeout --kill-after=10 "$limit" \
        wine "$program" "${args[@]}" >"$output" 2>&1 </dev/null
    status=$?
    cat "$output"
    rm -f "$output"
    if [[ -n "$log" ]]; then
        cat "$log"
        grep -q '^\*\*\*\*\*\*\*\*\* Finished testing of ' "$log" || finished=0
        : >"$log"
    fi
    if ((status == 124 || status == 137)); then
        echo "wine-run.sh: $name still running after $limit s: ended" >&2
    elif ((status == 0 && !finished)); then
        # Wine says 0 for a program whose server went away under it.
        echo "wine-run.sh: $name ended without finishing its tests" >&2
        status=1
    fi
}
run_once
# Now and then wine leaves a Qt program waiting in its first event loop for a timer that
# never comes (every core busy, several programs starting on the prefix together): a
# test program ended at the limit runs once more (its name noted beside the prefix, for
# run.sh to tell). A test that hangs by itself hangs twice.
if [[ -n "$log" ]] && ((status == 124 || status == 137)); then
    echo "wine-run.sh: $name runs once more" >&2
    echo "$name" >>"$WINEPREFIX.again"
    run_once
fi
[[ -n "$log" ]] && rm -f "$log"
exit $status
