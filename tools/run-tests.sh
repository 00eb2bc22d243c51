#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test stage in tools/ci.d in order.
# Usage: tools/run-tests.sh [--no-setup] [stage-name-pattern]
# With a pattern only the stages whose names contain it run; a pattern that names no stage is an
# error, not a run of nothing that passes.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"

setup=1
if [ "${1:-}" = "--no-setup" ]; then setup=0; shift; fi
pattern="${1:-}"
if [ $# -gt 1 ]; then
    echo "usage: tools/run-tests.sh [--no-setup] [stage-name-pattern]" >&2
    exit 2
fi

stages=()
for stage in "$here"/ci.d/*.sh; do
    name="$(basename "$stage" .sh)"
    if [ -n "$pattern" ] && [[ "$name" != *$pattern* ]]; then continue; fi
    stages+=("$stage")
done
if [ ${#stages[@]} -eq 0 ]; then
    echo "No stage matches \"$pattern\"; the stages are:" >&2
    for stage in "$here"/ci.d/*.sh; do echo "    $(basename "$stage" .sh)" >&2; done
    exit 2
fi

if [ "$setup" = 1 ]; then "$here/setup-debian.sh"; fi

export VURE_ROOT="$root"
export VURE_BUILD="${VURE_BUILD:-$root/build}"
export VURE_JOBS="${VURE_JOBS:-$(nproc)}"

failed=()
for stage in "${stages[@]}"; do
    name="$(basename "$stage" .sh)"
    echo "==== stage $name"
    start=$(date +%s)
    if bash "$stage"; then
        echo "==== stage $name passed in $(( $(date +%s) - start )) s"
    else
        echo "==== stage $name FAILED after $(( $(date +%s) - start )) s"
        failed+=("$name")
    fi
done

if [ ${#failed[@]} -ne 0 ]; then
    echo "Failed stages: ${failed[*]}"
    exit 1
fi
echo "All stages passed."
