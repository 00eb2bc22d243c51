#!/usr/bin/env bash
# Plays the same states through the Linux library and the Windows DLL (under wine), each driven by
# its own build of vure-host, and requires the same MIDI, event for event, for every transport and
# block size below. The state each one saves must load in the other and save back byte-identical,
# and play the same again.
#
# Usage: tools/windows/compare-midi.sh LINUX_BUILD WINDOWS_BUILD [STATE...]
#   LINUX_BUILD    the Linux CMake build (with vure-host and "Varnex Vure.so" built)
#   WINDOWS_BUILD  the folder tools/windows/build.sh built into
#   STATE          state files to play (default: the demo pattern, a pattern that uses every
#                  deterministic lane with its own length and direction, swing and two CC lanes, a
#                  state whose globals, pattern and scale are all away from their defaults; then,
#                  under the first transport only, a preset file that the Linux library's preset
#                  writer saved)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"

linux_build="$(cd "${1:?usage: compare-midi.sh LINUX_BUILD WINDOWS_BUILD [STATE...]}" && pwd)"
windows_build="$(cd "${2:?usage: compare-midi.sh LINUX_BUILD WINDOWS_BUILD [STATE...]}" && pwd)"
shift 2
states=("$@")
linux_saved_preset=""
if [ ${#states[@]} -eq 0 ]; then
    # The unit tests prove that loading the preset and saving it with "Save Preset" rewrites the
    # same bytes, so it is what the Linux library writes; it holds the second pattern, so one
    # transport is enough to show that the DLL reads it.
    linux_saved_preset="$root/tests/fixtures/presets/linux-saved.davedade"
    states=("$root/tools/vure-host/demo.davedade" "$root/tests/fixtures/platform-compare.davedade"
            "$root/tests/fixtures/state/loaded-globals.davedade" "$linux_saved_preset")
fi

linux_host="$linux_build/tools/vure-host/vure-host"
linux_plugin="$linux_build/VarnexVure_artefacts/Release/VST/Varnex Vure.so"
windows_host="$windows_build/plugin/tools/vure-host/vure-host.exe"
windows_plugin="$windows_build/plugin/VarnexVure_artefacts/Release/VST/Varnex Vure.dll"
wine_prefix="$windows_build/wineprefix"
for file in "$linux_host" "$linux_plugin" "$windows_host" "$windows_plugin"; do
    [ -f "$file" ] || { echo "missing $file" >&2; exit 1; }
done

work="$windows_build/compare-midi"
rm -rf "$work"
mkdir -p "$work"

# Each run starts as a new user would: no settings, no default state, nothing in the temporary
# folder, so that nothing but the state and the transport decides what is played.
play_linux() {
    local home="$work/linux-home"
    rm -rf "$home"
    mkdir -p "$home/.config" "$home/.local/share"
    env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        "$linux_host" --plugin "$linux_plugin" "$@"
}

play_windows() {
    "$here/wine.sh" "$wine_prefix" --fresh-user
    "$here/wine.sh" "$wine_prefix" "$windows_host" --plugin "$("$here/winpath.sh" "$windows_plugin")" "$@"
}

winpath() { "$here/winpath.sh" "$1"; }

# tempo, time signature, sample rate, block size, bars: block sizes that split steps at odd places,
# one that holds many steps, and a single-sample one.
transports=(
    "120 4/4 48000 512 4"
    "97.5 7/8 44100 333 3"
    "174 3/4 96000 64 2"
    "60 4/4 48000 4096 2"
    "133 4/4 44100 1 1"
)

failures=0
cases=0
total_events=0
total_notes=0

fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

same_midi() {
    local what="$1" expected="$2" actual="$3"
    if ! cmp -s "$expected" "$actual"; then
        fail "$what"
        diff "$expected" "$actual" | head -n 20 || true
    fi
}

for state in "${states[@]}"; do
    name="$(basename "$state")"
    for transport in "${transports[@]}"; do
        if [ "$state" = "$linux_saved_preset" ] && [ "$transport" != "${transports[0]}" ]; then
            continue
        fi
        read -r bpm timesig rate block bars <<<"$transport"
        cases=$((cases + 1))
        case_dir="$work/$cases"
        mkdir -p "$case_dir"
        label="$name at $bpm BPM $timesig, $rate Hz, blocks of $block, $bars bars"
        play=(--bpm "$bpm" --timesig "$timesig" --rate "$rate" --block "$block" --bars "$bars")

        play_linux --state "$state" "${play[@]}" --save-state "$case_dir/linux.chunk" > "$case_dir/linux.txt"
        play_windows --state "$(winpath "$state")" "${play[@]}" \
            --save-state "$(winpath "$case_dir/windows.chunk")" > "$case_dir/windows.txt"
        same_midi "Windows and Linux play $label differently" "$case_dir/linux.txt" "$case_dir/windows.txt"

        # Each loads the state the other saved, plays it the same and saves it back unchanged.
        play_windows --state "$(winpath "$case_dir/linux.chunk")" "${play[@]}" \
            --save-state "$(winpath "$case_dir/linux-in-windows.chunk")" > "$case_dir/linux-in-windows.txt"
        play_linux --state "$case_dir/windows.chunk" "${play[@]}" \
            --save-state "$case_dir/windows-in-linux.chunk" > "$case_dir/windows-in-linux.txt"
        same_midi "Windows plays the Linux state of $label differently" "$case_dir/linux.txt" "$case_dir/linux-in-windows.txt"
        same_midi "Linux plays the Windows state of $label differently" "$case_dir/windows.txt" "$case_dir/windows-in-linux.txt"
        cmp -s "$case_dir/linux.chunk" "$case_dir/linux-in-windows.chunk" \
            || fail "the Linux state of $label does not save back byte-identical from Windows"
        cmp -s "$case_dir/windows.chunk" "$case_dir/windows-in-linux.chunk" \
            || fail "the Windows state of $label does not save back byte-identical from Linux"
        [ -s "$case_dir/linux.chunk" ] || fail "Linux saved no state for $label"

        events=$(wc -l < "$case_dir/linux.txt")
        notes=$(grep -c -E '^[0-9]+ 9[0-9A-F] [0-7][0-9A-F] ([1-7][0-9A-F]|0[1-9A-F])$' "$case_dir/linux.txt" || true)
        total_events=$((total_events + events))
        total_notes=$((total_notes + notes))
        chunks="the same"
        cmp -s "$case_dir/linux.chunk" "$case_dir/windows.chunk" || chunks="different"
        echo "$label: $events events ($notes notes) the same on both; saved states $chunks ($(stat -c %s "$case_dir/linux.chunk") bytes)"
    done
done

echo "$cases cases, $total_events events ($total_notes notes) compared"
if [ "$total_notes" -eq 0 ]; then
    # Both patterns have gates on: silence means neither build plays, and nothing was compared.
    fail "no case played a note; the MIDI comparison is empty"
fi

"$here/wine.sh" "$wine_prefix" --stop
if [ "$failures" -ne 0 ]; then
    echo "$failures failed; the runs are in $work"
    exit 1
fi
rm -rf "$work"
echo "Windows DLL and Linux library play and save alike"
