#!/usr/bin/env bash
# Two fuzzers (clang, libFuzzer, AddressSanitizer with UndefinedBehaviorSanitizer) side by side
# for a bounded time, one core each, seeded from hand-written inputs:
# - the parsing fuzzer feeds the readers alone, without a processor: host blobs, preset, scale
#   and settings files, and a state's main tree as the loader makes it ready and a save writes it;
#   it stops after VURE_FUZZ_RUNS runs (a million) if that comes first;
# - the state fuzzer feeds host blobs and preset files to a real processor, for what only a
#   processor reaches: the load into the live state, and a refused input changing nothing.
# Before them each fuzzer reads every input in tests/fuzz/regressions once: inputs a fuzzer stopped
# on once, and hand-made ones of their kind, kept so that every run checks them again; they seed
# both corpora too. A stage that finds none fails.
# (The state-threading tests run under ThreadSanitizer with the other sanitizer tests.)
set -euo pipefail
fuzz_seconds="${VURE_FUZZ_SECONDS:-120}"
fuzz_runs="${VURE_FUZZ_RUNS:-1000000}"

# In the address sanitizer's build folder of stage 30 (clang, address and undefined-behaviour
# sanitizers, line tables), which is configured with the fuzzers' instrumentation for this: only
# the fuzzers' own files are compiled here. When this stage runs alone it makes the folder.
fuzz_build="${VURE_BUILD}-address"
CC=clang CXX=clang++ cmake -S "$VURE_ROOT" -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVURE_SANITIZER=address -DVURE_BUILD_FUZZ=ON
cmake --build "$fuzz_build" --target vure_fuzz_state vure_fuzz_parsing -j "$VURE_JOBS"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/state" "$work/parsing"

shopt -s nullglob
regressions=("$VURE_ROOT"/tests/fuzz/regressions/*)
shopt -u nullglob
if [ ${#regressions[@]} -eq 0 ]; then
    echo "no regression input in tests/fuzz/regressions" >&2
    exit 1
fi

cp "$VURE_ROOT"/tests/fixtures/state/golden.blob "$VURE_ROOT"/tests/fixtures/state/golden.davedade "${regressions[@]}" "$work/state"/
cp "$VURE_ROOT"/tests/fuzz/seeds/* "$VURE_ROOT/tests/fixtures/scales/Bright D.varnexscl" "${regressions[@]}" "$work/parsing"/

# Each regression input once through each fuzzer (libFuzzer runs the files it is given, once
# each): it fails on the first that stops it.
failed=0
for fuzzer in parsing state; do
    log="$work/$fuzzer-regressions.log"

    if ASAN_OPTIONS=detect_leaks=0 "$fuzz_build/tests/fuzz/vure_fuzz_$fuzzer" -timeout=20 -rss_limit_mb=4096 \
        "${regressions[@]}" > "$log" 2>&1; then
        ran="$(grep -c '^Executed ' "$log" || true)"

        if [ "$ran" -ne ${#regressions[@]} ]; then
            echo "$fuzzer fuzzer ran $ran of the ${#regressions[@]} regression inputs:"
            tail -n 30 "$log"
            failed=1
        else
            echo "$fuzzer fuzzer: the $ran regression inputs pass"
        fi
    else
        echo "$fuzzer fuzzer FAILED on a regression input:"
        tail -n 60 "$log"
        failed=1
    fi
done

# The parsing fuzzer's allocations are many and small: no fill and no allocation stacks, which
# would cost more than its runs.
ASAN_OPTIONS=detect_leaks=0:malloc_context_size=0:max_malloc_fill_size=0:quarantine_size_mb=16 \
    "$fuzz_build/tests/fuzz/vure_fuzz_parsing" \
    -runs="$fuzz_runs" -max_total_time="$fuzz_seconds" -timeout=20 -rss_limit_mb=2048 -max_len=4096 \
    -detect_leaks=0 -dict="$VURE_ROOT/tests/fuzz/parsing.dict" \
    -artifact_prefix="$work/parsing/" "$work/parsing" > "$work/parsing.log" 2>&1 &
parsing=$!

ASAN_OPTIONS=detect_leaks=0 "$fuzz_build/tests/fuzz/vure_fuzz_state" \
    -max_total_time="$fuzz_seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536 \
    -artifact_prefix="$work/state/" "$work/state" > "$work/state.log" 2>&1 &
state=$!

for fuzzer in parsing state; do
    pid=$parsing
    [ "$fuzzer" = state ] && pid=$state

    if wait "$pid"; then
        echo "$fuzzer fuzzer: $(grep -E '^Done [0-9]+ runs' "$work/$fuzzer.log" || grep -E '^#[0-9]+' "$work/$fuzzer.log" | tail -n 1)"
    else
        echo "$fuzzer fuzzer FAILED:"
        tail -n 60 "$work/$fuzzer.log"
        failed=1

        # The input again, with the sanitizer's full report.
        for input in "$work/$fuzzer"/crash-* "$work/$fuzzer"/timeout-* "$work/$fuzzer"/oom-*; do
            [ -e "$input" ] || continue
            echo "---- $(basename "$input") (base64: $(base64 -w 0 "$input"))"
            ASAN_OPTIONS=detect_leaks=0 "$fuzz_build/tests/fuzz/vure_fuzz_$fuzzer" -timeout=20 "$input" 2>&1 | tail -n 60 || true
        done
    fi
done

exit "$failed"
