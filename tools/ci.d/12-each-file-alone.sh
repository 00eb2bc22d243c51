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
launcher="$VURE_ROOT/tools/compile-alone.sh"

# The build tool knows nothing of the launcher: when it changed, every file is checked afresh.
if [ -d "$build" ] && ! cmp -s "$launcher" "$build/compile-alone.sh.used"; then
    rm -rf "$build"
fi

CC=clang CXX=clang++ cmake -S "$VURE_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVURE_UNITY=OFF -DVURE_PCH=OFF -DVURE_CCACHE=OFF -DVURE_BUILD_FUZZ=ON \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" > /dev/null
cp "$launcher" "$build/compile-alone.sh.used"

# The project's own sources in the compile commands (not the framework's modules or the generated
# data), each with its object file (which follows "-o" in the command).
mapfile -t entries < <(awk -v root="$VURE_ROOT/" -v build="$build/" '
    /^  "command": / { object = $0; sub(/.* -o /, "", object); sub(/ .*/, "", object) }
    /^  "file": / {
        file = $0; sub(/^  "file": "/, "", file); sub(/"$/, "", file)
        if (index(file, root) == 1 && index(file, build) != 1) print substr(file, length(root) + 1) "\t" object
    }' "$build/compile_commands.json")
objects=()
declare -A compiled=()
for entry in "${entries[@]}"; do
    compiled["${entry%%$'\t'*}"]=1
    objects+=("${entry#*$'\t'}")
done

# They are every C++ source of the project but those only the Windows build compiles: a file the
# configuration here leaves out would go unchecked.
windows_only=(tools/vure-host/EditorWindowWin32.cpp)
for file in "${windows_only[@]}"; do compiled["$file"]=1; done
if git -C "$VURE_ROOT" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    sources="$(git -C "$VURE_ROOT" ls-files '*.cpp')"
    missing=()
    while IFS= read -r file; do
        [ -n "${compiled[$file]:-}" ] || missing+=("$file")
    done <<< "$sources"
    if [ ${#missing[@]} -ne 0 ]; then
        echo "not compiled in $build (a Windows-only file belongs in windows_only here):" >&2
        printf '    %s\n' "${missing[@]}" >&2
        exit 1
    fi
else
    echo "$VURE_ROOT is no git work tree: whether every source file is checked is not known."
fi
if [ ${#objects[@]} -eq 0 ]; then
    echo "no source file of the project in $build/compile_commands.json" >&2
    exit 1
fi

cmake --build "$build" -j "$VURE_JOBS" --target "${objects[@]}" -- -k 0
echo "${#objects[@]} files compile on their own."
