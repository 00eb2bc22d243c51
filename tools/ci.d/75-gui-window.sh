#!/usr/bin/env bash
# The editor in real windows: the host tool opens it on a private Xvfb display with openbox, for
# the Linux library and for the Windows DLL under wine, and plays the scenarios of
# tests/gui-window on it (clicks, drags, screenshots, then the saved state and the MIDI checked).
# First, on a display of their own, the window tests of the Linux library (tests/host: two
# instances' editors side by side, and what the host hears as one closes).
# The screenshots stay in $VURE_BUILD/screenshots as build artefacts. The Linux runs and the
# Windows runs go on at the same time, each on a display of its own: the outer display is handed
# to the scenario runner as the Linux one, the inner one (DISPLAY there) is wine's.
#
# It runs after stage 70 and uses the builds of stages 10 and 70; only what is out of date (or
# missing, when this stage runs alone) is built.
set -euo pipefail
source "$VURE_ROOT/tools/ci.d/lib/build.sh"
root="$VURE_ROOT"
windows="$VURE_BUILD/windows"

build_main vure-host VarnexVure_VST vure_vst2_window_tests

if [ -f "$windows/plugin/build.ninja" ]; then
    cmake --build "$windows/plugin" -j "$VURE_JOBS" --target vure-host VarnexVure_VST
else
    "$root/tools/windows/build.sh" "$windows" "$VURE_JOBS"
fi

# The runner's rule for a run it cannot make (here, as a user that does not exist): in CI it fails,
# elsewhere it is reported as not run. CI runs as root, where the real "as-user" scenario runs, so
# only a run made impossible on purpose shows the rule holds. No host starts for it.
gate="$(mktemp -d)"
trap 'rm -rf "$gate"' EXIT
printf 'platforms linux\nas-user vure-no-such-user\n' > "$gate/unrunnable.scenario"
run_unrunnable() {
    DISPLAY="${DISPLAY:-:vure-unused}" "$root/tools/gui/run-scenarios.sh" --linux "$VURE_BUILD" \
        --work "$gate/work" --screenshots "$gate/screenshots" "$gate/unrunnable.scenario" > "$gate/out.txt" 2>&1
}
if CI=true run_unrunnable || ! grep -q 'FAIL: linux/unrunnable: as-user vure-no-such-user: .*in CI' "$gate/out.txt"; then
    cat "$gate/out.txt"
    echo "with CI set, the scenario runner must fail a run it cannot make, with the reason" >&2
    exit 1
fi
if ! CI="" run_unrunnable || ! grep -q '^SKIPPED, NOT RUN: linux/unrunnable: as-user vure-no-such-user' "$gate/out.txt"; then
    cat "$gate/out.txt"
    echo "without CI, the scenario runner must report a run it cannot make as not run, and pass" >&2
    exit 1
fi
echo "The scenario runner fails a run it cannot make in CI, and reports it as not run elsewhere."

xvfb="$root/tools/gui/run-in-xvfb.sh"
"$xvfb" --time-limit 300 "$VURE_BUILD/tests/host/vure_vst2_window_tests"

rm -rf "$VURE_BUILD/screenshots"
"$xvfb" --time-limit 1500 bash -c 'exec "$1" --time-limit 1500 "$2" --linux-display "$DISPLAY" "${@:3}"' _ \
    "$xvfb" "$root/tools/gui/run-scenarios.sh" --linux "$VURE_BUILD" --windows "$windows" \
    --screenshots "$VURE_BUILD/screenshots" "$root"/tests/gui-window/*.scenario
