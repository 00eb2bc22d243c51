#!/usr/bin/env bash
# Persistence beyond the unit tests:
#  1. the state fuzzer (clang, libFuzzer, AddressSanitizer) feeds host blobs and preset files,
#     seeded from the hand-written fixtures, for a bounded time;
#  2. the state-threading tests under ThreadSanitizer (its own build folder; other stages that need
#     a thread-sanitizer build of the tests may reuse "${VURE_BUILD}-tsan").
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

tsan_build="${VURE_BUILD}-tsan"
cmake -S "$VURE_ROOT" -B "$tsan_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVURE_SANITIZER=thread
cmake --build "$tsan_build" --target vure_tests -j "$VURE_JOBS"
TSAN_OPTIONS="halt_on_error=1" "$tsan_build/tests/vure_tests" --gtest_filter='StateThreads.*'
