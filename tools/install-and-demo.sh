#!/usr/bin/env bash
# From a fresh Debian 12 machine to the plug-in playing: installs the Debian packages the build
# needs (as root, see tools/setup-debian.sh), builds the plug-in and the command-line host,
# installs the plug-in where Linux hosts look for VST2 plug-ins (~/.vst) and plays a demo pattern
# through the installed copy, printing every MIDI event it sends.
# Environment: VURE_BUILD (build folder, default ./build), VURE_JOBS (parallel jobs).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/.." && pwd)"
build="${VURE_BUILD:-$root/build}"
jobs="${VURE_JOBS:-$(nproc)}"

"$here/setup-debian.sh" base

cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build "$build" -j "$jobs" --target VarnexVure_VST vure-host

plugin="$HOME/.vst/Varnex Vure.so"
mkdir -p "$HOME/.vst"
cp "$build/VarnexVure_artefacts/Release/VST/Varnex Vure.so" "$plugin.new"
mv -f "$plugin.new" "$plugin"
echo
echo "Installed $plugin"

host="$build/tools/vure-host/vure-host"
echo
echo "What a host sees of its parameters:"
"$host" --plugin "$plugin" --list-parameters | sed 's/^/  /'

echo
echo "One bar of the demo pattern at 120 BPM, 48 kHz (sample, MIDI bytes in hex):"
events="$("$host" --state "$here/vure-host/demo.davedade" --bars 1 --bpm 120 --rate 48000)"
if [ -n "$events" ]; then
    printf '%s\n' "$events" | sed 's/^/  /'
fi
echo "$(printf '%s' "$events" | grep -c . || true) MIDI events."
