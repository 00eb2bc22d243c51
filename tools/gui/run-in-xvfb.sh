#!/usr/bin/env bash
# Runs a command on a private X display: an Xvfb server of its own with the openbox window manager
# (JUCE's windows can abort on a bare X server without one). Both are started here and ended when
# the command ends, however it ends; the command itself has a time limit.
#
# Usage: tools/gui/run-in-xvfb.sh [--time-limit SECONDS] [--screen WxHxDEPTH] COMMAND [ARGS...]
#   --time-limit  seconds the command may run before it and its children are ended (default 900)
#   --screen      the virtual screen (default 1920x1200x24)
# The command sees DISPLAY set to the private display. Its exit status is this script's (124 when
# the time ran out).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

time_limit=900
screen=1920x1200x24
while [ $# -gt 0 ]; do
    case "$1" in
        --time-limit) time_limit="${2:?--time-limit needs seconds}"; shift 2 ;;
        --screen) screen="${2:?--screen needs WxHxDEPTH}"; shift 2 ;;
        --) shift; break ;;
        -*) echo "run-in-xvfb.sh: unknown option $1" >&2; exit 2 ;;
        *) break ;;
    esac
done
[ $# -gt 0 ] || { echo "usage: run-in-xvfb.sh [--time-limit SECONDS] [--screen WxHxDEPTH] COMMAND [ARGS...]" >&2; exit 2; }
for program in Xvfb openbox xprop timeout; do
    command -v "$program" > /dev/null || { echo "run-in-xvfb.sh: $program is missing (tools/setup-debian.sh gui)" >&2; exit 1; }
done

work="$(mktemp -d "${TMPDIR:-/tmp}/vure-xvfb.XXXXXX")"
xvfb_pid=""
wm_pid=""
command_pid=""

# Ends a process this script started: politely, then for good after a few seconds.
end_process() {
    local pid="$1" waited=0
    kill "$pid" 2> /dev/null || return 0
    while kill -0 "$pid" 2> /dev/null && [ "$waited" -lt 50 ]; do
        sleep 0.1
        waited=$((waited + 1))
    done
    kill -9 "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
}

cleanup() {
    # timeout passes the signal on to the command's whole process group.
    [ -z "$command_pid" ] || end_process "$command_pid"
    [ -z "$wm_pid" ] || end_process "$wm_pid"
    [ -z "$xvfb_pid" ] || end_process "$xvfb_pid"
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Xvfb picks a free display number itself and writes it out once clients can connect, so two of
# these scripts (or other X servers on the machine) never race for a number. Only local clients
# can connect: no TCP.
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3> "$work/display" > "$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    kill -0 "$xvfb_pid" 2> /dev/null || break
    sleep 0.1
done
if [ ! -s "$work/display" ]; then
    echo "run-in-xvfb.sh: Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
DISPLAY=":$(tr -d '[:space:]' < "$work/display")"
export DISPLAY

# openbox with the project's small configuration (no key or mouse bindings of its own, so
# modifier clicks reach the editor), its session and cache files in the scratch folder.
mkdir -p "$work/config" "$work/cache"
XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
    openbox --sm-disable --config-file "$here/openbox-rc.xml" > "$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
    # The window manager announces itself on the root window once it manages windows.
    if xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'; then
        break
    fi
    kill -0 "$wm_pid" 2> /dev/null || break
    sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'; then
    echo "run-in-xvfb.sh: openbox did not start:" >&2
    cat "$work/openbox.log" >&2
    exit 1
fi

# timeout puts the command in a process group of its own and ends the whole group when the time
# runs out, so no child of the command outlives it. It runs in the background so that a signal to
# this script is handled at once (the cleanup ends it), not after the command.
status=0
timeout --kill-after=10 "$time_limit" "$@" &
command_pid=$!
wait "$command_pid" || status=$?
command_pid=""
if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
    echo "run-in-xvfb.sh: the command did not end within $time_limit s and was stopped" >&2
fi
exit "$status"
