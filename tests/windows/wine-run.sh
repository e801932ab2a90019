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
# Debian's Liberation fonts) are set in the prefix's own environment instead. A Qt Test program writes its log to a file (-o; its standard
# output does not reach us), shown afterwards.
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
windows_path() { "${french[@]}" winepath -w "$1" 2>/dev/null; }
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
            "${french[@]}" wineboot -i >/dev/null 2>&1
            wineserver -w >/dev/null 2>&1
        fi
        fontdir=$(windows_path /usr/share/fonts/truetype/liberation)
        for _ in 1 2 3; do
            if [[ -n "${QT_QPA_PLATFORM:-}" ]]; then
                "${french[@]}" wine reg add 'HKCU\Environment' /v QT_QPA_PLATFORM /t REG_SZ /f \
                    /d "$QT_QPA_PLATFORM"
            else
                "${french[@]}" wine reg delete 'HKCU\Environment' /v QT_QPA_PLATFORM /f
            fi >/dev/null 2>&1
            "${french[@]}" wine reg add 'HKCU\Environment' /v QT_QPA_FONTDIR /t REG_SZ /f \
                /d "$fontdir" >/dev/null 2>&1
            written=$("${french[@]}" wine reg query 'HKCU\Environment' 2>/dev/null | tr -d '\r')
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
log=
if [[ "$(basename "$program")" == tst_* ]] && [[ " $* " != *" -o "* ]]; then
    log=$(mktemp "${TMPDIR:-/tmp}/talviren-test-log.XXXXXX")
    args+=(-o "$(windows_path "$log"),txt")
fi
"${french[@]}" wine "$program" "${args[@]}"
status=$?
if [[ -n "$log" ]]; then
    cat "$log"
    rm -f "$log"
fi
exit $status
