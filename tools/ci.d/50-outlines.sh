#!/usr/bin/env bash
# The committed number outline tables are exactly what the generator makes from the Light face,
# and they are constant data: loading the library runs no code for them.
set -euo pipefail
cmake -S "$VURE_ROOT" -B "$VURE_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
cmake --build "$VURE_BUILD" -j "$VURE_JOBS" --target vure_outlinegen vure_lookandfeel

committed="$VURE_ROOT/lookandfeel/NumberOutlinePaths.cpp"
regenerated="$VURE_BUILD/tools/outlinegen/NumberOutlinePaths.cpp"
if ! cmake --build "$VURE_BUILD" --target vure_check_number_outlines; then
    if [ -f "$regenerated" ]; then
        diff -u "$committed" "$regenerated" | cut -c1-240 | head -40 || true
    fi
    echo "lookandfeel/NumberOutlinePaths.cpp is not what the generator makes:" \
         "build the target vure_number_outlines and commit the result" >&2
    exit 1
fi

object="$(find "$VURE_BUILD/lookandfeel" -name 'NumberOutlinePaths.cpp.o' | head -n 1)"
if [ -z "$object" ]; then
    echo "no object file of NumberOutlinePaths.cpp in $VURE_BUILD/lookandfeel" >&2
    exit 1
fi
if readelf -S -W "$object" | grep -Eq '\.(init_array|ctors)'; then
    echo "NumberOutlinePaths.cpp has a static initialiser: the tables must be constant data" >&2
    exit 1
fi
echo "Number outline tables match the generator and need no static initialisation."
