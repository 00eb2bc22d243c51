#!/usr/bin/env bash
# A short run of the benchmarks built by stage 10, to keep them working and to put their figures
# into the CI log. Nothing is asserted about the times.
set -euo pipefail
for bench in "$VURE_BUILD"/bench/vure_bench*; do
    [ -x "$bench" ] || continue
    "$bench" --benchmark_min_time=0.05
done
