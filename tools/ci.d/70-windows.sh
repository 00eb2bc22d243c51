#!/usr/bin/env bash
# The 64-bit Windows DLL: cross-built with mingw-w64, its exports and imports checked, the Windows
# builds of the host tool and the VST2-interface test run against it under wine64, the file base's
# tests run on real files and links under wine, and its MIDI and saved states compared with the
# Linux library's.
set -euo pipefail
root="$VURE_ROOT"
build="$VURE_BUILD/windows"
dll="$build/plugin/VarnexVure_artefacts/Release/VST/Varnex Vure.dll"

trap '"$root/tools/windows/wine.sh" "$build/wineprefix" --stop' EXIT

"$root/tools/windows/build.sh" "$build" "$VURE_JOBS"
"$root/tools/windows/check-dll.sh" "$dll"

# The same interface checks and host-tool run as on Linux, and the file tests, each program under wine.
ctest --test-dir "$build/plugin" --output-on-failure --no-tests=error

# The Linux side of the comparison (already built when the Linux stage ran first).
source "$root/tools/ci.d/lib/build.sh"
build_main vure-host VarnexVure_VST
"$root/tools/windows/compare-midi.sh" "$VURE_BUILD" "$build"
