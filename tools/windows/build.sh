#!/usr/bin/env bash
# Builds the plug-in on Linux as a 64-bit Windows VST2 DLL, with the Windows test programs. The
# Debian packages it needs are installed first (tools/setup-debian.sh base windows).
#
# Usage: tools/windows/build.sh [BUILD_DIR] [JOBS]
#
# BUILD_DIR (default build/windows) receives the CMake build in plugin/ and the wine prefix its
# tests run in (ctest --test-dir BUILD_DIR/plugin). The DLL is
# plugin/VarnexVure_artefacts/Release/VST/Varnex Vure.dll.
#
# The target libraries (tools/windows/build-deps.sh) are built once per machine into the user's
# cache, in a folder named after what they are made of: that script, the toolchain file, and the
# versions of the mingw-w64 compiler and of Debian's libpng, libjpeg-turbo and mingw zlib packages.
# VURE_WINDOWS_DEPS names another folder for them.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"

build="${1:-$root/build/windows}"
jobs="${2:-$(nproc)}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"

"$root/tools/setup-debian.sh" base windows

deps="${VURE_WINDOWS_DEPS:-}"
if [ -z "$deps" ]; then
    key="$({
        cat "$here/build-deps.sh" "$root/cmake/mingw-w64-x86_64.cmake"
        dpkg-query -W -f='${source:Package} ${source:Version}\n' \
            g++-mingw-w64-x86-64-posix libpng-dev libjpeg62-turbo-dev libz-mingw-w64-dev 2> /dev/null || true
    } | sha256sum | cut -c1-16)"
    deps="${XDG_CACHE_HOME:-$HOME/.cache}/varnex-vure/windows-deps-$key"
fi
mkdir -p "$(dirname "$deps")"
# One build of them at a time: other builds on the machine wait for it and then use it.
(
    flock 9
    "$here/build-deps.sh" "$deps" "$jobs"
) 9> "$deps.lock"

# ctest runs the Windows test programs through this, under wine in the build's own prefix.
cat > "$build/wine-run" <<EOF
#!/bin/sh
exec "$here/wine.sh" "$build/wineprefix" "\$@"
EOF
chmod +x "$build/wine-run"

cmake -S "$root" -B "$build/plugin" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE=Release \
    -DVURE_WINDOWS_DEPS="$deps" \
    -DVURE_BUILD_TESTS=ON \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$build/wine-run"
cmake --build "$build/plugin" -j "$jobs"
echo "Built: $build/plugin/VarnexVure_artefacts/Release/VST/Varnex Vure.dll"
