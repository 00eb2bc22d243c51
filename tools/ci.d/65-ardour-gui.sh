#!/usr/bin/env bash
# The editor in Ardour 7 with its GUI, on a private Xvfb display with openbox: ten Ardour starts,
# each opening the editor as soon as the session has loaded while two processes keep Ardour's
# cores busy, each checked for a plug-in window of the editor's whole size with its bottom panel
# painted; then a step click marks the session modified, and closing the editor with a lane menu
# open leaves Ardour running (tests/ardour/gui-check.sh). The pictures of every opening stay in
# $VURE_BUILD/ardour-gui.
#
# Stage 10 has built the plug-in in a whole run; only what is out of date (or missing, when this
# stage runs alone) is built here.
set -euo pipefail
source "$VURE_ROOT/tools/ci.d/lib/build.sh"
plugin="$VURE_BUILD/VarnexVure_artefacts/Release/VST/Varnex Vure.so"

build_main VarnexVure_VST

rm -rf "$VURE_BUILD/ardour-gui"
exec "$VURE_ROOT/tools/gui/run-in-xvfb.sh" --time-limit 900 \
    "$VURE_ROOT/tests/ardour/gui-check.sh" --openings 10 --screenshots "$VURE_BUILD/ardour-gui" "$plugin"
