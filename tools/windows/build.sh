#!/usr/bin/env bash
# Builds the plug-in on Linux as a 64-bit Windows VST2 DLL, with the Windows test programs. The
# Debian packages it needs are installed first (tools/setup-debian.sh base windows).
#
# Usage: tools/windows/build.sh [BUILD_DIR] [JOBS]
#
# BUILD_DIR (default build/windows) receives the target libraries in deps/ (kept between builds),
# the CMake build in plugin/ and the wine prefix its tests run in (ctest --test-dir BUILD_DIR/plugin).
# The DLL is plugin/VarnexVure_artefacts/Release/VST/Varnex Vure.dll.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"

build="${1:-$root/build/windows}"
jobs="${2:-$(nproc)}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"

"$root/tools/setup-debian.sh" base windows
"$here/build-deps.sh" "$build/deps" "$jobs"

# ctest runs the Windows test programs through this, under wine in the build's own prefix.
cat > "$build/wine-run" <<EOF
#!/bin/sh
exec "$here/wine.sh" "$build/wineprefix" "\$@"
EOF
chmod +x "$build/wine-run"

launcher=()
if command -v ccache >/dev/null; then
    launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

cmake -S "$root" -B "$build/plugin" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DVURE_WINDOWS_DEPS="$build/deps" \
    -DVURE_BUILD_TESTS=ON \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$build/wine-run" \
    "${launcher[@]}"
cmake --build "$build/plugin" -j "$jobs"
echo "Built: $build/plugin/VarnexVure_artefacts/Release/VST/Varnex Vure.dll"
