#!/usr/bin/env bash
# Runs a Windows console program under wine64, headless, in a private wine prefix.
#
# Usage: tools/windows/wine.sh WINEPREFIX [--display] [--time-limit SECONDS] PROGRAM.exe [ARGS...]
#        tools/windows/wine.sh WINEPREFIX --fresh-user   (empties the Windows user's folders)
#        tools/windows/wine.sh WINEPREFIX --stop         (ends that prefix's wineserver)
#
# --display runs the program with windows on the X display in $DISPLAY instead. A headless prefix
# cannot show windows (JUCE's first window crashes on wine's null display driver), so such a
# prefix is a second one of its own, made with the display. Wine's desktop stays bound to the
# display its server started on: a run on another display ends that server first, and whoever
# ends the display ends the server too (--stop).
# --time-limit ends the program (and the prefix's wineserver) when it runs longer; a crashed
# program under wine never ends by itself. The exit status is then 124.
#
# The prefix is created on first use. Wine links the Windows user's Documents and the like to the
# Linux home folder, so wine runs with a home folder of its own beside the prefix (WINEPREFIX.home)
# and never touches the real one. Wine's console ends lines with CR LF; the CRs are stripped from
# the program's output so that it compares with a Linux program's line for line. The output
# appears once the program has ended.
set -euo pipefail
prefix="${1:?usage: wine.sh WINEPREFIX [--display] [--time-limit SECONDS] PROGRAM.exe [ARGS...] | --fresh-user | --stop}"
shift
display=0
time_limit=""
while [ $# -gt 0 ]; do
    case "$1" in
        --display) display=1; shift ;;
        --time-limit) time_limit="${2:?--time-limit needs seconds}"; shift 2 ;;
        *) break ;;
    esac
done
if [ "$display" = 1 ] && [ -z "${DISPLAY:-}" ]; then
    echo "wine.sh: --display needs an X display in DISPLAY (tools/gui/run-in-xvfb.sh makes one)" >&2
    exit 2
fi
mkdir -p "$prefix" "$prefix.home"
export WINEPREFIX="$(cd "$prefix" && pwd)"
export HOME="$WINEPREFIX.home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_DOCUMENTS_DIR WAYLAND_DISPLAY
if [ "$display" = 0 ]; then unset DISPLAY; fi
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko install prompts: the programs need neither .NET nor a browser engine.
export WINEDLLOVERRIDES="mscoree,mshtml="

wine=wine
if [ -x /usr/lib/wine/wine64 ]; then wine=/usr/lib/wine/wine64; fi

case "${1:-}" in
    --stop)
        wineserver -k 2>/dev/null || true
        exit 0
        ;;
    --fresh-user)
        # What a program left in the user's folders (settings, default states, presets, temporary
        # files), as if a new user ran it; wine's own entries stay.
        find "$HOME" -mindepth 1 -delete
        for folder in "$WINEPREFIX"/drive_c/users/*/AppData/{Roaming,Local,LocalLow} "$WINEPREFIX"/drive_c/users/*/Temp \
            "$WINEPREFIX"/drive_c/users/*/Documents; do
            [ -d "$folder" ] && find "$folder" -mindepth 1 -maxdepth 1 ! -name Microsoft -exec rm -rf {} +
        done
        exit 0
        ;;
esac

if [ "$display" = 1 ] && [ "$(cat "$WINEPREFIX/.vure-display-server" 2>/dev/null || true)" != "$DISPLAY" ]; then
    # Wine's desktop stays bound to the display its server started on: a server left from a run
    # on another display (which may be gone) is ended first. On the same display the next run
    # reuses it while it lingers, and starts seconds faster.
    wineserver -k 2>/dev/null || true
    printf '%s\n' "$DISPLAY" > "$WINEPREFIX/.vure-display-server"
fi
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    if [ "$display" = 1 ]; then touch "$WINEPREFIX/.vure-display-prefix"; fi
    # Its only complaint, a missing 32-bit rundll32, is harmless for 64-bit programs.
    "$wine" wineboot -u >/dev/null 2>&1
    wineserver -w
    if [ "$display" = 1 ]; then
        # A crash prints its backtrace and ends the program instead of waiting in a dialog.
        "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
        wineserver -w
    fi
fi
if [ "$display" = 1 ]; then
    if [ ! -f "$WINEPREFIX/.vure-display-prefix" ]; then
        echo "wine.sh: $WINEPREFIX is a headless prefix; windows need a prefix of their own" >&2
        exit 2
    fi
elif [ -f "$WINEPREFIX/.vure-display-prefix" ]; then
    echo "wine.sh: $WINEPREFIX shows windows on a display; run it with --display" >&2
    exit 2
elif ! grep -q '^"Graphics"="null"' "$WINEPREFIX/user.reg"; then
    # Without a display wine creates no windows at all, and JUCE's hidden message window is where
    # its timers and asynchronous updates arrive. Wine's null display driver gives windows without
    # an X server.
    "$wine" reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
    wineserver -w
fi

# The program writes to files, not to this script's output: wine's helper processes (winedevice
# and the like) inherit the program's standard handles and outlive it by seconds, and a reader of
# a pipe would wait for them.
output="$(mktemp)"
errors="$(mktemp)"
status=0
if [ -n "$time_limit" ]; then
    timeout --kill-after=5 "$time_limit" "$wine" "$@" >"$output" 2>"$errors" || status=$?
    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        echo "wine.sh: $1 did not end within $time_limit s and was stopped" >>"$errors"
        status=124
        wineserver -k 2>/dev/null || true
    fi
else
    "$wine" "$@" >"$output" 2>"$errors" || status=$?
fi
tr -d '\r' <"$output"
tr -d '\r' <"$errors" >&2
rm -f "$output" "$errors"
exit "$status"
