#!/usr/bin/env bash
# The real-host check: Debian's Ardour 7 scans the freshly built plug-in, builds a session with it,
# saves it, loads it again and plays it against the command-line host (tests/ardour/run-check.sh).
#
# Stage 10 has built the plug-in and the host tool in a whole run; only what is out of date (or
# missing, when this stage runs alone) is built here.
set -euo pipefail
source "$VURE_ROOT/tools/ci.d/lib/build.sh"
build_main VarnexVure_VST vure-host
exec "$VURE_ROOT/tests/ardour/run-check.sh" "$VURE_BUILD/VarnexVure_artefacts/Release/VST/Varnex Vure.so" \
    "$VURE_BUILD/tools/vure-host/vure-host"
