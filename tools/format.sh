#!/usr/bin/env bash
# Formats the project's C++ sources with Debian's clang-format and the committed .clang-format.
# Usage: tools/format.sh [--check]   (--check changes nothing and fails on any file out of style)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"

mapfile -t files < <(git ls-files -- '*.cpp' '*.h' ':!:third_party/**')

if [ "${1:-}" = "--check" ]; then
    clang-format --dry-run --Werror "${files[@]}"
    echo "All ${#files[@]} C++ files follow .clang-format."
else
    clang-format -i "${files[@]}"
fi
