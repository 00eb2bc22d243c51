#!/usr/bin/env bash
# The committed icons of the control looks are exactly what the icon generator makes from its
# designs, and they are constant data: loading the library runs no code for them.
set -euo pipefail
source "$VURE_ROOT/tools/ci.d/lib/build.sh"
build_main vure_icongen vure_lookandfeel

if ! cmake --build "$VURE_BUILD" --target vure_check_icon_paths; then
    for name in IconPaths.h IconPaths.cpp; do
        diff -u "$VURE_ROOT/lookandfeel/$name" "$VURE_BUILD/tools/icongen/generated/$name" | head -40 || true
    done
    echo "lookandfeel/IconPaths.* are not what the generator makes:" \
         "build the target vure_icon_paths and commit the result" >&2
    exit 1
fi

object="$(find "$VURE_BUILD/lookandfeel" -name 'IconPaths.cpp.o' | head -n 1)"
if [ -z "$object" ]; then
    echo "no object file of IconPaths.cpp in $VURE_BUILD/lookandfeel" >&2
    exit 1
fi
if readelf -S -W "$object" | grep -Eq '\.(init_array|ctors)'; then
    echo "IconPaths.cpp has a static initialiser: the icons must be constant data" >&2
    exit 1
fi

# A picture of every icon for the CI artefacts.
cmake --build "$VURE_BUILD" --target vure_icon_sheet
echo "Icons match the generator and need no static initialisation."
