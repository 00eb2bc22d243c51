#!/usr/bin/env bash
# A short run of the benchmarks, to keep them working and to put their figures into the CI log.
# Nothing is asserted about the times; but every benchmark program is there, holds benchmarks and
# runs them without an error, or the stage fails: a run of no benchmark would pass on nothing.
#
# Stage 10 has built them in a whole run; only what is out of date (or missing, when this stage
# runs alone) is built here. A new benchmark program is added to the list below.
set -euo pipefail
source "$VURE_ROOT/tools/ci.d/lib/build.sh"
programs=(vure_bench vure_bench_vst2)

build_main "${programs[@]}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for name in "${programs[@]}"; do
    bench="$VURE_BUILD/bench/$name"
    if [ ! -x "$bench" ]; then
        echo "the benchmark program $bench is missing" >&2
        exit 1
    fi
    listed="$("$bench" --benchmark_list_tests=true)"
    if [ -z "$listed" ]; then
        echo "$name holds no benchmark" >&2
        exit 1
    fi
    # A benchmark that ends with SkipWithError (a plug-in that did not open, say) leaves the
    # program's status at 0 and says so only in its line.
    "$bench" --benchmark_min_time=0.05 | tee "$work/$name.txt"
    if grep -q 'ERROR OCCURRED' "$work/$name.txt"; then
        echo "$name: a benchmark ended with an error" >&2
        exit 1
    fi
done
