#!/usr/bin/env bash
# Measures what the editor costs in a real window: the host tool opens it on a private Xvfb
# display (with openbox) with the demo pattern, and the CPU time of its main thread, where the
# plug-in's timers and painting run, is read from /proc over a span of seconds, once with the
# transport rolling and once at rest. With a second build, each round runs both at the same time,
# so that the comparison holds however busy the machine is.
#
# Usage: tools/gui/measure-idle.sh [--seconds N] [--rounds N] BUILD [OTHER_BUILD]
#   BUILD, OTHER_BUILD  Linux CMake builds with vure-host and "Varnex Vure.so" built
#   --seconds           the span measured in each run (default 15), after 4 s of start-up
#   --rounds            runs of each kind (default 3)
# Prints one line per run: the main thread's and the X server's share of one core, in per cent.
# The main thread also runs the host tool's own event loop (its idle calls every 10 ms), which
# the runs at rest show; the editor's cost while playing is the difference.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"

seconds=15
rounds=3
while [ $# -gt 0 ]; do
    case "$1" in
        --seconds) seconds="${2:?--seconds needs a number}"; shift 2 ;;
        --rounds) rounds="${2:?--rounds needs a number}"; shift 2 ;;
        --one-run) shift; break ;;
        -*) echo "measure-idle.sh: unknown option $1" >&2; exit 2 ;;
        *) break ;;
    esac
done

# One run, on the display run-in-xvfb.sh made: MEASURE_OUT BUILD HOST-OPTIONS...
if [ "${MEASURE_ONE_RUN:-}" = 1 ]; then
    out="$1"; build="$2"; shift 2
    "$build/tools/vure-host/vure-host" --plugin "$build/VarnexVure_artefacts/Release/VST/Varnex Vure.so" \
        --state "$root/tools/vure-host/demo.davedade" "$@" --wait $(( (seconds + 6) * 1000 )) > /dev/null 2>&1 &
    host=$!
    sleep 4
    # The X server is the one that run-in-xvfb.sh (this script's grandparent) started.
    xserver=$(pgrep -P "$(ps -o ppid= $PPID | tr -d ' ')" -x Xvfb || true)
    ticks() { awk '{ print $14 + $15 }' "$1"; }
    host0=$(ticks /proc/$host/task/$host/stat)
    x0=$( [ -n "$xserver" ] && ticks /proc/$xserver/stat || echo 0)
    sleep "$seconds"
    host1=$(ticks /proc/$host/task/$host/stat)
    x1=$( [ -n "$xserver" ] && ticks /proc/$xserver/stat || echo 0)
    wait $host || true
    awk -v h=$((host1 - host0)) -v x=$((x1 - x0)) -v hz="$(getconf CLK_TCK)" -v s="$seconds" \
        'BEGIN { printf "main %5.2f %%  X server %5.2f %%\n", 100 * h / hz / s, 100 * x / hz / s }' > "$out"
    exit 0
fi

[ $# -ge 1 ] || { echo "usage: measure-idle.sh [--seconds N] [--rounds N] BUILD [OTHER_BUILD]" >&2; exit 2; }
builds=()
for b in "$@"; do
    [ -x "$b/tools/vure-host/vure-host" ] || { echo "measure-idle.sh: no vure-host in $b" >&2; exit 1; }
    builds+=("$(cd "$b" && pwd)")
done

work="$(mktemp -d "${TMPDIR:-/tmp}/vure-measure.XXXXXX")"
trap 'rm -rf "$work"' EXIT

for mode in --roll --editor; do
    label=$([ "$mode" = --roll ] && echo "playing" || echo "at rest")
    for round in $(seq "$rounds"); do
        for i in "${!builds[@]}"; do
            MEASURE_ONE_RUN=1 "$here/run-in-xvfb.sh" --time-limit $((seconds + 60)) \
                "$0" --seconds "$seconds" --one-run "$work/$i" "${builds[$i]}" "$mode" &
        done
        wait
        for i in "${!builds[@]}"; do
            echo "$label  ${builds[$i]}  $(cat "$work/$i")"
        done
    done
done
