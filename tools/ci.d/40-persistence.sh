#!/usr/bin/env bash
# The state fuzzer (clang, libFuzzer, AddressSanitizer) feeds host blobs and preset files, seeded
# from the hand-written fixtures, for a bounded time. (The state-threading tests run under
# ThreadSanitizer with the other sanitizer tests.)
set -euo pipefail
fuzz_seconds="${VURE_FUZZ_SECONDS:-120}"

fuzz_build="${VURE_BUILD}-fuzz"
CC=clang CXX=clang++ cmake -S "$VURE_ROOT" -B "$fuzz_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVURE_BUILD_FUZZ=ON \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,address" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address" \
    -DCMAKE_MODULE_LINKER_FLAGS="-fsanitize=address"
cmake --build "$fuzz_build" --target vure_fuzz_state -j "$VURE_JOBS"

corpus="$(mktemp -d)"
trap 'rm -rf "$corpus"' EXIT
cp "$VURE_ROOT"/tests/fixtures/state/golden.blob "$VURE_ROOT"/tests/fixtures/state/golden.davedade "$corpus"/
ASAN_OPTIONS=detect_leaks=0 "$fuzz_build/tests/fuzz/vure_fuzz_state" \
    -max_total_time="$fuzz_seconds" -timeout=20 -rss_limit_mb=4096 -max_len=65536 \
    -artifact_prefix="$corpus/" "$corpus"
