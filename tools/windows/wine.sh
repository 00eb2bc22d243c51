#!/usr/bin/env bash
# Runs a Windows console program under wine64, headless, in a private wine prefix.
#
# Usage: tools/windows/wine.sh WINEPREFIX PROGRAM.exe [ARGS...]
#        tools/windows/wine.sh WINEPREFIX --stop      (ends that prefix's wineserver)
#
# The prefix is created on first use. Wine's console ends lines with CR LF; the CRs are stripped
# from the program's output so that it compares with a Linux program's line for line. Arguments
# naming Linux files must be given as Windows paths (tools/windows/winpath.sh).
set -euo pipefail
prefix="${1:?usage: wine.sh WINEPREFIX PROGRAM.exe [ARGS...] | --stop}"
shift
mkdir -p "$prefix"
export WINEPREFIX="$(cd "$prefix" && pwd)"
export WINEARCH=win64
export WINEDEBUG=-all
# No Mono or Gecko install prompts: the programs need neither .NET nor a browser engine.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY

wine=wine
if [ -x /usr/lib/wine/wine64 ]; then wine=/usr/lib/wine/wine64; fi

if [ "${1:-}" = "--stop" ]; then
    wineserver -k 2>/dev/null || true
    exit 0
fi

if [ ! -f "$WINEPREFIX/system.reg" ]; then
    # Its only complaint, a missing 32-bit rundll32, is harmless for 64-bit programs.
    "$wine" wineboot -u >/dev/null 2>&1
    wineserver -w
fi

"$wine" "$@" | tr -d '\r'
