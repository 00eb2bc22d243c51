#!/usr/bin/env bash
# Runs a Windows console program under wine64, headless, in a private wine prefix.
#
# Usage: tools/windows/wine.sh WINEPREFIX PROGRAM.exe [ARGS...]
#        tools/windows/wine.sh WINEPREFIX --fresh-user   (empties the Windows user's folders)
#        tools/windows/wine.sh WINEPREFIX --stop         (ends that prefix's wineserver)
#
# The prefix is created on first use. Wine links the Windows user's Documents and the like to the
# Linux home folder, so wine runs with a home folder of its own beside the prefix (WINEPREFIX.home)
# and never touches the real one. Wine's console ends lines with CR LF; the CRs are stripped from
# the program's output so that it compares with a Linux program's line for line. The output
# appears once the program has ended.
set -euo pipefail
prefix="${1:?usage: wine.sh WINEPREFIX PROGRAM.exe [ARGS...] | --fresh-user | --stop}"
shift
mkdir -p "$prefix" "$prefix.home"
export WINEPREFIX="$(cd "$prefix" && pwd)"
export HOME="$WINEPREFIX.home"
unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_DOCUMENTS_DIR DISPLAY WAYLAND_DISPLAY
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
        # What a program left in the user's folders (settings, default states, temporary files),
        # as if a new user ran it; wine's own entries stay.
        find "$HOME" -mindepth 1 -delete
        for folder in "$WINEPREFIX"/drive_c/users/*/AppData/{Roaming,Local,LocalLow} "$WINEPREFIX"/drive_c/users/*/Temp; do
            [ -d "$folder" ] && find "$folder" -mindepth 1 -maxdepth 1 ! -name Microsoft -exec rm -rf {} +
        done
        exit 0
        ;;
esac

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    # Its only complaint, a missing 32-bit rundll32, is harmless for 64-bit programs.
    "$wine" wineboot -u >/dev/null 2>&1
    wineserver -w
fi
if ! grep -q '^"Graphics"="null"' "$WINEPREFIX/user.reg"; then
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
"$wine" "$@" >"$output" 2>"$errors" || status=$?
tr -d '\r' <"$output"
tr -d '\r' <"$errors" >&2
rm -f "$output" "$errors"
exit "$status"
