#!/usr/bin/env bash
# Every C++ file of the project follows the committed .clang-format (JUCE's style).
set -euo pipefail
"$VURE_ROOT/tools/format.sh" --check
