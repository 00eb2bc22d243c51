#!/usr/bin/env bash
# Every source file of the project compiles on its own. The other builds compile our libraries and
# programs in batches of files (VURE_UNITY): there a file that lacks an include, or uses what
# another file of its batch brought in (a helper, a using-declaration, a macro), compiles, and
# fails the day the batches are made differently. Here clang compiles each file alone, syntax only
# (tools/compile-alone.sh, which also says what its precompiled headers can hide), in a build
# folder of its own configured without batches, with the fuzzers, whose files the other builds
# batch as well. Files only the Windows build compiles (the host tool's Win32 window) are compiled
# alone there already.
set -euo pipefail
build="$VURE_BUILD-alone"

CC=clang CXX=clang++ cmake -S "$VURE_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVURE_UNITY=OFF -DVURE_PCH=OFF -DVURE_CCACHE=OFF -DVURE_BUILD_FUZZ=ON \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$VURE_ROOT/tools/compile-alone.sh" > /dev/null

# The object files of the project's own sources, from the compile commands (an object follows
# "-o" in the command; its source is the entry's file): not those of the framework's modules or
# of the generated data.
mapfile -t objects < <(awk -v root="$VURE_ROOT/" -v build="$build/" '
    /^  "command": / { object = $0; sub(/.* -o /, "", object); sub(/ .*/, "", object) }
    /^  "file": / {
        file = $0; sub(/^  "file": "/, "", file); sub(/"$/, "", file)
        if (index(file, root) == 1 && index(file, build) != 1) print object
    }' "$build/compile_commands.json")
if [ ${#objects[@]} -eq 0 ]; then
    echo "no source file of the project in $build/compile_commands.json" >&2
    exit 1
fi

cmake --build "$build" -j "$VURE_JOBS" --target "${objects[@]}" -- -k 0
echo "${#objects[@]} files compile on their own."
