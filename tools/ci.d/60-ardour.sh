#!/usr/bin/env bash
# The real-host check: Debian's Ardour 7 scans the freshly built plug-in, builds a session with it,
# saves it and loads it again (tests/ardour/run-check.sh).
set -euo pipefail
exec "$VURE_ROOT/tests/ardour/run-check.sh" "$VURE_BUILD/VarnexVure_artefacts/Release/VST/Varnex Vure.so"
