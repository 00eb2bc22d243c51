#!/usr/bin/env bash
# The real-host check: Debian's Ardour 7 scans the freshly built plug-in, builds a session with it,
# saves it, loads it again and plays it against the command-line host (tests/ardour/run-check.sh).
set -euo pipefail
exec "$VURE_ROOT/tests/ardour/run-check.sh" "$VURE_BUILD/VarnexVure_artefacts/Release/VST/Varnex Vure.so" \
    "$VURE_BUILD/tools/vure-host/vure-host"
