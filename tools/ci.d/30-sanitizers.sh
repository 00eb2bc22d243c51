#!/usr/bin/env bash
# The real-time code and the state handling under ThreadSanitizer, and under AddressSanitizer with
# UndefinedBehaviorSanitizer: each in its own build folder next to the main one, running the tests
# of the engine, the row engines, the block processing, the scale data (among them the long
# multi-threaded run), the data model, the state requests from other threads, and the MIDI export
# (rendered on the message thread while the audio thread plays). Under AddressSanitizer also the
# editor closing while a lane menu, a direction pop-up or a question is still open.
set -euo pipefail

tests='Engine*:RowEngines*:BlockProcessing*:MidiInQueue*:UndoGrouping*:ScaleData*:NoteNames*:Processor*:GlobalData*:StateThreads*:StateLoad*:HostNotices.*:StateFormat*:StateFiles*:Pattern*:MidiFile*:MidiSequenceWriter*'
guiTests='LaneMenu.NeverOutlivesItsOwner:LaneHeader.ClosingTheEditorWithAPopUpOrMenuOpenLeavesNothingBehind:EditorQuestions.AreAnsweredByTheirButtonsAndGoWithTheEditor'

# Without address-space randomisation where possible: some kernels place mappings where the
# ThreadSanitizer runtime does not expect them.
norandom=()
if command -v setarch > /dev/null && setarch "$(uname -m)" -R true 2> /dev/null; then
    norandom=(setarch "$(uname -m)" -R)
fi

for sanitizer in thread address; do
    build="$VURE_BUILD-$sanitizer"
    cmake -S "$VURE_ROOT" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVURE_SANITIZER="$sanitizer"
    cmake --build "$build" -j "$VURE_JOBS" --target vure_tests
done

TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
    "${norandom[@]}" "$VURE_BUILD-thread/tests/vure_tests" --gtest_filter="$tests"

ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:strict_init_order=1:check_initialization_order=1" \
UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1" \
    "${norandom[@]}" "$VURE_BUILD-address/tests/vure_tests" --gtest_filter="$tests:$guiTests"
