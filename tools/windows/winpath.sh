#!/usr/bin/env bash
# Prints the Windows path under which wine shows a Linux file (wine maps / to drive Z:).
# Usage: tools/windows/winpath.sh PATH
set -euo pipefail
path="$(realpath -m "${1:?usage: winpath.sh PATH}")"
printf 'Z:%s\n' "${path//\//\\}"
