#!/usr/bin/env bash
# The editor in Ardour 7 with its GUI, on a private Xvfb display with openbox: ten Ardour starts,
# each opening the editor as soon as the session has loaded while two processes keep Ardour's
# cores busy, each checked for a plug-in window of the editor's whole size with its bottom panel
# painted; then a step click marks the session modified, and closing the editor with a lane menu
# open leaves Ardour running (tests/ardour/gui-check.sh). The pictures of every opening stay in
# $VURE_BUILD/ardour-gui.
set -euo pipefail
plugin="$VURE_BUILD/VarnexVure_artefacts/Release/VST/Varnex Vure.so"

if [ ! -f "$plugin" ]; then
    if [ ! -f "$VURE_BUILD/build.ninja" ]; then
        cmake -S "$VURE_ROOT" -B "$VURE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release
    fi
    cmake --build "$VURE_BUILD" -j "$VURE_JOBS" --target VarnexVure_VST
fi

rm -rf "$VURE_BUILD/ardour-gui"
exec "$VURE_ROOT/tools/gui/run-in-xvfb.sh" --time-limit 900 \
    "$VURE_ROOT/tests/ardour/gui-check.sh" --openings 10 --screenshots "$VURE_BUILD/ardour-gui" "$plugin"
