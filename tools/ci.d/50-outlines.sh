#!/usr/bin/env bash
# The committed outline tables (number labels, step numbers, section captions) are exactly what the generator makes
# from their faces, and they are constant data: loading the library runs no code for them.
set -euo pipefail
source "$VURE_ROOT/tools/ci.d/lib/build.sh"
build_main vure_outlinegen vure_lookandfeel vure_panels

status=0
if ! cmake --build "$VURE_BUILD" --target vure_check_outlines; then
    for file in lookandfeel/NumberOutlinePaths.cpp lookandfeel/StepNumberOutlines.cpp panels/CaptionOutlines.cpp; do
        committed="$VURE_ROOT/$file"
        regenerated="$VURE_BUILD/tools/outlinegen/$(basename "$file")"
        if [ -f "$regenerated" ] && ! cmp -s "$committed" "$regenerated"; then
            diff -u "$committed" "$regenerated" | cut -c1-240 | head -40 || true
            echo "$file is not what the generator makes:" \
                 "build the target vure_outlines and commit the result" >&2
        fi
    done
    exit 1
fi

for file in lookandfeel/NumberOutlinePaths lookandfeel/StepNumberOutlines panels/CaptionOutlines; do
    object="$(find "$VURE_BUILD/$(dirname "$file")" -name "$(basename "$file").cpp.o" | head -n 1)"
    if [ -z "$object" ]; then
        echo "no object file of $file.cpp in $VURE_BUILD/$(dirname "$file")" >&2
        status=1
        continue
    fi
    if readelf -S -W "$object" | grep -Eq '\.(init_array|ctors)'; then
        echo "$file.cpp has a static initialiser: the tables must be constant data" >&2
        status=1
    fi
done
[ "$status" = 0 ] && echo "Outline tables match the generator and need no static initialisation."
exit $status
