#!/usr/bin/env bash
# The Linux build of the plug-in, its tests and tools, and the unit tests.
set -euo pipefail
cmake -S "$VURE_ROOT" -B "$VURE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$VURE_BUILD" -j "$VURE_JOBS"
# A label or a test discovery that finds nothing is a failure, not a run of no tests.
ctest --test-dir "$VURE_BUILD" --output-on-failure -j "$VURE_JOBS" -L unit --no-tests=error
