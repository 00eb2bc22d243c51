#!/usr/bin/env bash
# The real-time code and the state handling under ThreadSanitizer, and under AddressSanitizer with
# UndefinedBehaviorSanitizer: each in its own build folder next to the main one, running the tests
# of the engine, the row engines, the block processing, the scale data (among them the long
# multi-threaded run), the data model, the state requests from other threads, the MIDI export
# (rendered on the message thread while the audio thread plays), and the reading of numbers from
# text in every form it takes (long exponents and mantissas). Under AddressSanitizer also the
# editor closing while a lane menu, a direction pop-up or a question is still open, and one of two
# editors closing while each has a menu or a question open, and a slider bound to a stored text.
#
# Both builds use clang, which compiles these instrumented builds several times faster than GCC
# (the main build of stage 10 is GCC's), and compile only the test files that hold the tests they
# run: the program vure_sanitizer_tests, made from the filter. Each checks that it holds every
# test the filter selects in the full unit-test program of stage 10, and that every part of the
# filter selects at least one test there: a part that selects nothing (a suite renamed or gone)
# would leave its tests out of the sanitizers without a word.
set -euo pipefail

tests='Engine*:RowEngines*:BlockProcessing*:MidiInQueue*:UndoGrouping*:ScaleData*:NoteNames*:Processor*:GlobalData*:StateThreads*:StateLoad*:HostNotices.*:StateFormat*:StateFiles*:Pattern*:MidiFile*:MidiSequenceWriter*:NumberText*'
guiTests='LaneMenu.NeverOutlivesItsOwner:LaneHeader.ClosingTheEditorWithAPopUpOrMenuOpenLeavesNothingBehind:EditorQuestions.AreAnsweredByTheirButtonsAndGoWithTheEditor:TwoEditors.ClosingOneEndsOnlyItsOwnPopUps:VoParamAttacher.SlidersReadStoredTextsAsNumbersBeyondTheRangeWhenLong'

# Without address-space randomisation where possible: some kernels place mappings where the
# ThreadSanitizer runtime does not expect them.
norandom=()
if command -v setarch > /dev/null && setarch "$(uname -m)" -R true 2> /dev/null; then
    norandom=(setarch "$(uname -m)" -R)
fi

export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1"
export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_init_order=1:check_initialization_order=1"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"

# The names a test program holds under a filter, one "Suite.Name" a line. Its status is the
# program's: callers keep the list in a variable first, so that a listing that fails is seen
# (inside comm's process substitutions it would not be).
list_tests() {
    "${norandom[@]}" "$1" --gtest_filter="$2" --gtest_list_tests \
        | awk '/^[^ ]/ { suite = $1; next } /^  [^ ]/ { print suite $1 }' | sort
}

# The full unit-test program is what the sanitizer programs are checked against. Stage 10 has
# built it in a whole run; when this stage runs alone it is built here (or brought up to date,
# so that it holds the tests of these sources).
full="$VURE_BUILD/tests/vure_tests"
source "$VURE_ROOT/tools/ci.d/lib/build.sh"
build_main vure_tests

for sanitizer in thread address; do
    filter="$tests"
    [ "$sanitizer" = address ] && filter="$tests:$guiTests"

    # The address build carries the fuzzers' instrumentation: stage 40 builds them in its folder.
    fuzz=OFF
    [ "$sanitizer" = address ] && fuzz=ON

    build="$VURE_BUILD-$sanitizer"
    CC=clang CXX=clang++ cmake -S "$VURE_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVURE_SANITIZER="$sanitizer" -DVURE_SANITIZER_TESTS="$filter" -DVURE_BUILD_FUZZ="$fuzz"
    cmake --build "$build" -j "$VURE_JOBS" --target vure_sanitizer_tests
    program="$build/tests/vure_sanitizer_tests"

    if ! selected="$(list_tests "$full" "$filter")"; then
        echo "listing the tests of $full failed" >&2
        exit 1
    fi
    if ! held="$(list_tests "$program" "$filter")"; then
        echo "listing the tests of $program failed" >&2
        exit 1
    fi

    # Every part of the filter (before a negative part after '-'; gtest's * and ? are the
    # shell's) names tests of vure_tests.
    IFS=: read -r -a parts <<< "${filter%%-*}"
    for part in "${parts[@]}"; do
        found=0
        while IFS= read -r name; do
            if [[ "$name" == $part ]]; then found=1; break; fi
        done <<< "$selected"
        if [ "$found" = 0 ]; then
            echo "the $sanitizer sanitizer's filter part \"$part\" selects no test of vure_tests" >&2
            exit 1
        fi
    done

    missing="$(comm -23 <(printf '%s\n' "$selected") <(printf '%s\n' "$held"))"
    if [ -n "$missing" ]; then
        echo "vure_sanitizer_tests lacks tests its filter selects in vure_tests:" >&2
        echo "$missing" >&2
        echo "(their files are picked by the TEST, TEST_F or TEST_P lines that declare them)" >&2
        exit 1
    fi
    echo "vure_sanitizer_tests holds the $(wc -l <<< "$held") tests its filter selects in vure_tests."

    "${norandom[@]}" "$program" --gtest_filter="$filter"
done
