#!/usr/bin/env bash
# Every source file and every header of the project compiles on its own. The other builds compile
# our libraries and programs in batches of files (VURE_UNITY): there a file that lacks an include, or
# uses what another file of its batch brought in (a helper, a using-declaration, a macro), compiles,
# and fails the day the batches are made differently. A header is only ever read after whatever
# its includer included before it, so one that lacks an include of its own fails first in the file
# that someday includes it first. Here clang compiles each file alone, syntax only
# (tools/compile-alone.sh, which also says what its precompiled headers can hide), in a build
# folder of its own configured without batches, with the fuzzers, whose files the other builds
# batch as well, and with every header a target lists as a file of that target
# (VURE_HEADERS_ALONE). Files only the Windows build compiles (the host tool's Win32 window, the
# file tests under wine) are compiled alone there already.
set -euo pipefail
build="$VURE_BUILD-alone"
launcher="$VURE_ROOT/tools/compile-alone.sh"

# The build tool knows nothing of the launcher: when it changed, every file is checked afresh.
if [ -d "$build" ] && ! cmp -s "$launcher" "$build/compile-alone.sh.used"; then
    rm -rf "$build"
fi

CC=clang CXX=clang++ cmake -S "$VURE_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DVURE_UNITY=OFF -DVURE_PCH=OFF -DVURE_CCACHE=OFF -DVURE_BUILD_FUZZ=ON -DVURE_HEADERS_ALONE=ON \
    -DCMAKE_CXX_COMPILER_LAUNCHER="$launcher" > /dev/null
cp "$launcher" "$build/compile-alone.sh.used"

# The project's own sources and headers in the compile commands (not the framework's modules or
# the generated data), each with its object file (which follows "-o" in the command).
mapfile -t entries < <(awk -v root="$VURE_ROOT/" -v build="$build/" '
    /^  "command": / { object = $0; sub(/.* -o /, "", object); sub(/ .*/, "", object) }
    /^  "file": / {
        file = $0; sub(/^  "file": "/, "", file); sub(/"$/, "", file)
        if (index(file, root) == 1 && index(file, build) != 1) print substr(file, length(root) + 1) "\t" object
    }' "$build/compile_commands.json")
objects=()
headers=0
declare -A compiled=() file_of=()
for entry in "${entries[@]}"; do
    file="${entry%%$'\t'*}"
    object="${entry#*$'\t'}"
    compiled["$file"]=1
    file_of["$object"]="$file"
    objects+=("$object")
    [[ "$file" != *.h ]] || headers=$((headers + 1))
done

# They are every C++ source and header of the project but those only the Windows build compiles:
# a file the configuration here leaves out would go unchecked. (A header is checked with the
# target that lists it among its sources: one no target lists is missing here.)
windows_only=(tools/vure-host/EditorWindowWin32.cpp tests/windows/FileTestMain.cpp tests/windows/FileStatusTests.cpp
    tests/windows/UserFileTests.cpp tests/windows/TestFiles.h)
for file in "${windows_only[@]}"; do compiled["$file"]=1; done
if git -C "$VURE_ROOT" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
    sources="$(git -C "$VURE_ROOT" ls-files '*.cpp' '*.h')"
    missing=()
    while IFS= read -r file; do
        [ -n "${compiled[$file]:-}" ] || missing+=("$file")
    done <<< "$sources"
    if [ ${#missing[@]} -ne 0 ]; then
        echo "not compiled in $build (a header belongs among the sources of the target whose" \
             "options it is compiled with; a Windows-only file belongs in windows_only here):" >&2
        printf '    %s\n' "${missing[@]}" >&2
        exit 1
    fi
else
    echo "$VURE_ROOT is no git work tree: whether every source file and header is checked is not known."
fi
if [ ${#objects[@]} -eq 0 ] || [ "$headers" -eq 0 ]; then
    echo "no source file or no header of the project in $build/compile_commands.json" >&2
    exit 1
fi

# The build tool's errors come first; the files that failed are named again at the end.
log="$build/alone.log"
if ! cmake --build "$build" -j "$VURE_JOBS" --target "${objects[@]}" -- -k 0 2>&1 | tee "$log"; then
    echo "these files do not compile on their own:" >&2
    sed -n 's/^FAILED: \([^ ]*\).*/\1/p' "$log" | while IFS= read -r object; do
        echo "    ${file_of[$object]:-$object}" >&2
    done
    exit 1
fi
echo "$((${#objects[@]} - headers)) source files and $headers headers compile on their own."
