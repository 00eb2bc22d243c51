#!/usr/bin/env bash
# The plug-in in a real host: Debian's Ardour 7, with no display and nothing of the user's home.
#  1. Ardour's VST scanner sees "Varnex Vure" with MIDI in and out, no audio input and a stereo output.
#  2. A session with a MIDI track holding the plug-in lists its twelve parameters by name; every
#     parameter gets a value of its own and the session is saved (create-session.lua).
#  3. A new process loads the session: the values come back (reload-session.lua).
#  4. The stored plug-in state is changed in the saved session file and the session is loaded
#     again: the changed value comes back, so the reload really goes through the plug-in's own
#     state restore and not only through values the host keeps for itself.
#  5. With the command-line host given: the demo pattern goes into the session as the stored
#     state, Ardour plays two bars at 120 BPM and captures the plug-in's MIDI, and the capture
#     holds the same events as the command-line host's run, at the same distances from the first
#     (within 100 samples: Ardour's own latency shifts the capture as a whole).
# Usage: tests/ardour/run-check.sh [PATH/TO/Varnex Vure.so [PATH/TO/vure-host]]
#        (default: the build folder's plug-in, and no play check)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
plugin="${1:-$here/../../build/VarnexVure_artefacts/Release/VST/Varnex Vure.so}"
vure_host="${2:-}"

if [ ! -f "$plugin" ]; then
    echo "No plug-in at $plugin: build it first." >&2
    exit 1
fi

scanner="$(dpkg -L ardour 2>/dev/null | grep '/ardour-vst-scanner$' | head -n 1 || true)"
if [ -z "$scanner" ] || [ ! -x "$scanner" ] || ! command -v ardour7-lua >/dev/null; then
    echo "Ardour 7 is not installed (Debian package ardour)." >&2
    exit 1
fi

work="$(mktemp -d "${TMPDIR:-/tmp}/vure-ardour.XXXXXX")"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/plugins" "$work/config/ardour7/scripts" "$work/cache" "$work/home" "$work/sessions"
# The session finds Lua DSP scripts in the configuration folder.
cp "$here/dsp/vure-midi-capture.lua" "$work/config/ardour7/scripts/"

# Ardour looks only in LXVST_PATH, keeps its configuration and scan cache in the XDG folders, and
# the plug-in keeps its settings under HOME: all of them private to this run.
export LXVST_PATH="$work/plugins" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" HOME="$work/home"
# No display, for certain: the plug-in's framework opens the X display DISPLAY names, and :0 when
# DISPLAY is unset or empty. Whatever X server holds :0 then (another session's, another test's
# Xvfb) and goes away during the check ends Ardour with "X connection to :0.0 broken". A name whose
# display number is no number belongs to no X server: opening it fails before any connection is
# tried, and the plug-in runs without a display, as in the unit tests.
export DISPLAY=:vure-headless
unset WAYLAND_DISPLAY
installed="$work/plugins/Varnex Vure.so"
cp "$plugin" "$installed"
# The session only reads the scanner's cache, and only an entry newer than the binary; the cache
# keeps whole seconds.
touch -d '-10 seconds' "$installed"

passed=0
failed=0
check() {   # check DESCRIPTION COMMAND...
    local what="$1"; shift
    if "$@"; then
        passed=$((passed + 1)); echo "PASS: $what"
    else
        failed=$((failed + 1)); echo "FAIL: $what"
    fi
}

# ---- 1. the scanner
scan="$(LD_LIBRARY_PATH="$(dirname "$scanner")" "$scanner" -f -v "$installed" 2>&1)" || true
info="$(printf '%s\n' "$scan" | grep -m 1 '<VST2Info ' || true)"
echo "scanner: ${info#"${info%%[![:space:]]*}"}"
attribute() { printf '%s\n' "$info" | sed -n "s/.* $1=\"\([^\"]*\)\".*/\1/p"; }
check "the scanner reports the plug-in" test -n "$info"
check "named \"Varnex Vure\"" test "$(attribute name)" = "Varnex Vure"
check "no audio input" test "$(attribute n_inputs)" = 0
check "a stereo output" test "$(attribute n_outputs)" = 2
check "MIDI in" test "$(attribute n_midi_inputs)" = 1
check "MIDI out" test "$(attribute n_midi_outputs)" = 1
check "not an instrument" test "$(attribute is_instrument)" = 0

# ---- 2 to 4: sessions, each in its own process (a second close in one process hangs).
run_lua() {   # run_lua LOG SCRIPT ARGS...: passes when the script ends with "N passed, 0 failed"
    local log="$1" script="$2"; shift 2
    local status=0
    stdbuf -oL timeout 300 ardour7-lua "$here/$script" "$here" "$@" >"$log" 2>&1 || status=$?
    if [ "$script" = create-session.lua ]; then
        grep -E '^(FAIL|streams|parameter [0-9]+:|[0-9]+ passed)' "$log" | sed 's/^/    /' || true
    else
        grep -E '^(FAIL|[0-9]+ passed)' "$log" | sed 's/^/    /' || true
    fi
    if [ "$status" -ne 0 ] || ! tail -n 5 "$log" | grep -qE '^[0-9]+ passed, 0 failed$'; then
        echo "    (exit status $status; the log follows)"
        sed 's/^/    | /' "$log"
        return 1
    fi
}

session="$work/sessions/check"
check "a session with the plug-in is built and saved" run_lua "$work/create.log" create-session.lua "$session" check
check "the values come back when the session is loaded" run_lua "$work/reload.log" reload-session.lua "$session" check

# Change Master Length (host index 2) from 0.25 to 0.75 inside the stored chunk only; the text
# keeps its length, so the chunk's length field stays right.
session_file="$session/check.ardour"
changed_chunk() {
    local stored
    stored="$(sed -n 's/.*<chunk program="0">\([^<]*\)<\/chunk>.*/\1/p' "$session_file" | head -n 1)"
    [ -n "$stored" ] || return 1
    printf '%s' "$stored" | base64 -d | LC_ALL=C sed 's/<PARAM id="A_d" value="0.25"\/>/<PARAM id="A_d" value="0.75"\/>/' | base64 -w 0
}
if new_chunk="$(changed_chunk)" && [ -n "$new_chunk" ] && printf '%s' "$new_chunk" | base64 -d | LC_ALL=C grep -aq 'id="A_d" value="0.75"'; then
    sed -i "s|<chunk program=\"0\">[^<]*</chunk>|<chunk program=\"0\">$new_chunk</chunk>|" "$session_file"
    check "a changed stored state is what the reload restores" run_lua "$work/changed.log" reload-session.lua "$session" check 2=0.75
else
    check "the saved session holds the plug-in's chunk with Master Length 0.25" false
fi

# ---- 5. playing, against the command-line host's run of the same state
replace_chunk() {   # replace_chunk FILE: the session's stored plug-in state becomes FILE's bytes
    local encoded
    encoded="$(base64 -w 0 "$1")"
    sed -i "s|<chunk program=\"0\">[^<]*</chunk>|<chunk program=\"0\">$encoded</chunk>|" "$session_file"
}
same_events() {   # same_events REFERENCE CAPTURED: lines "sample bytes..."
    awk 'NR == FNR { ref[++n] = $0; next }
         { cap[++m] = $0 }
         END {
             printf "    the host tool sent %d events, Ardour captured %d\n", n, m
             if (m < n) exit 1
             split (ref[1], r0, " "); split (cap[1], c0, " ")
             for (i = 1; i <= n; i++) {
                 split (ref[i], r, " "); split (cap[i], c, " ")
                 if (substr (ref[i], length (r[1]) + 1) != substr (cap[i], length (c[1]) + 1)) {
                     printf "    event %d: Ardour has \"%s\", the host tool \"%s\"\n", i, cap[i], ref[i]; bad = 1
                 }
                 d = (c[1] - c0[1]) - (r[1] - r0[1]); if (d < 0) d = -d
                 if (d > 100) { printf "    event %d is %d samples off\n", i, d; bad = 1 }
             }
             exit bad
         }' "$1" "$2"
}
if [ -n "$vure_host" ]; then
    demo="$here/../../tools/vure-host/demo.davedade"
    if "$vure_host" --plugin "$installed" --state "$demo" --bars 2 --bpm 120 --rate 48000 \
           --save-state "$work/demo.chunk" >"$work/reference.txt" 2>"$work/reference.log"; then
        replace_chunk "$work/demo.chunk"
        check "Ardour plays the demo pattern" run_lua "$work/play.log" play-session.lua "$session" check 2
        sed -n 's/^event //p' "$work/play.log" >"$work/captured.txt"
        check "Ardour's capture holds the host tool's events" same_events "$work/reference.txt" "$work/captured.txt"
    else
        cat "$work/reference.log"
        check "the host tool plays the demo pattern" false
    fi
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
