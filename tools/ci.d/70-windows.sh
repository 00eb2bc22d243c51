#!/usr/bin/env bash
# The 64-bit Windows DLL: cross-built with mingw-w64, its exports and imports checked, and driven
# under wine64 by the Windows builds of the host tool and the VST2-interface test.
set -euo pipefail
root="$VURE_ROOT"
build="$VURE_BUILD/windows"
dll="$build/plugin/VarnexVure_artefacts/Release/VST/Varnex Vure.dll"

"$root/tools/windows/build.sh" "$build" "$VURE_JOBS"
"$root/tools/windows/check-dll.sh" "$dll"
