#!/usr/bin/env bash
# Runs GUI scenarios in real windows: for each scenario file (tests/gui-window/*.scenario, the
# format is described in tests/gui-window/README.md) the plug-in's editor opens through vure-host's
# editor mode, the scenario's mouse and key actions are played on it, screenshots are taken, the
# state is saved and played, and the scenario's expectations are checked. Every run also checks
# that the state it saved loads again, saves back byte-identical and plays the same.
#
# Usage: tools/gui/run-scenarios.sh [--linux BUILD] [--windows WINDOWS_BUILD] [--screenshots DIR]
#                                   [--work DIR] SCENARIO...
#   --linux        the Linux CMake build (vure-host and "Varnex Vure.so" built)
#   --windows      the folder tools/windows/build.sh built into (the DLL and vure-host.exe, run
#                  under wine in a prefix with a display, made there on first use)
#   --screenshots  where the pictures go, as PLATFORM/SCENARIO-NAME.png (default: BUILD/screenshots)
#   --work         where each run's files go (default: BUILD/gui-window)
#   --linux-display  with both platforms: the Linux runs go to this X display (with its own
#                  window manager), at the same time as the Windows runs on DISPLAY
# It needs an X display with a window manager in DISPLAY: run it under tools/gui/run-in-xvfb.sh.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"

linux_build=""
windows_build=""
screenshots=""
work=""
linux_display=""
while [ $# -gt 0 ]; do
    case "$1" in
        --linux) linux_build="$(cd "${2:?--linux needs a build folder}" && pwd)"; shift 2 ;;
        --windows) windows_build="$(cd "${2:?--windows needs a build folder}" && pwd)"; shift 2 ;;
        --screenshots) screenshots="${2:?--screenshots needs a folder}"; shift 2 ;;
        --work) work="${2:?--work needs a folder}"; shift 2 ;;
        --linux-display) linux_display="${2:?--linux-display needs a display}"; shift 2 ;;
        -*) echo "run-scenarios.sh: unknown option $1" >&2; exit 2 ;;
        *) break ;;
    esac
done
scenarios=("$@")
if [ ${#scenarios[@]} -eq 0 ] || { [ -z "$linux_build" ] && [ -z "$windows_build" ]; }; then
    echo "usage: run-scenarios.sh [--linux BUILD] [--windows WINDOWS_BUILD] [--screenshots DIR] [--work DIR] SCENARIO..." >&2
    exit 2
fi
if [ -z "${DISPLAY:-}" ]; then
    echo "run-scenarios.sh: no X display; run it under tools/gui/run-in-xvfb.sh" >&2
    exit 2
fi
default_base="${linux_build:-$windows_build}"
screenshots="${screenshots:-$default_base/screenshots}"
work="${work:-$default_base/gui-window}"
mkdir -p "$screenshots" "$work"
screenshots="$(cd "$screenshots" && pwd)"
work="$(cd "$work" && pwd)"

platforms=()
if [ -n "$linux_build" ]; then
    linux_host="$linux_build/tools/vure-host/vure-host"
    linux_plugin="$linux_build/VarnexVure_artefacts/Release/VST/Varnex Vure.so"
    for file in "$linux_host" "$linux_plugin"; do
        [ -f "$file" ] || { echo "run-scenarios.sh: missing $file" >&2; exit 1; }
    done
    platforms+=(linux)
fi
if [ -n "$windows_build" ]; then
    windows_host="$windows_build/plugin/tools/vure-host/vure-host.exe"
    windows_plugin="$windows_build/plugin/VarnexVure_artefacts/Release/VST/Varnex Vure.dll"
    # A prefix of its own, with the display (the build's headless one cannot show windows). All
    # runs use it, one after the other, so that its wineserver stays up between them.
    display_prefix="$windows_build/wineprefix-display"
    for file in "$windows_host" "$windows_plugin"; do
        [ -f "$file" ] || { echo "run-scenarios.sh: missing $file" >&2; exit 1; }
    done
    platforms+=(windows)
fi

# Seconds one host run may take; wine starts slower, and its first run in a new prefix makes it.
linux_time_limit=120
wine_time_limit=180

# --- Running the host ---------------------------------------------------------------------------
# Paths given to the host: wine shows a Linux file under drive Z:.
host_path() {
    if [ "$platform" = windows ]; then "$root/tools/windows/winpath.sh" "$1"; else printf '%s\n' "$1"; fi
}

# place_presets DOCUMENTS : the scenario's preset folder copied into the default preset folder
# under the user's documents folder (nothing without a "presets" line).
place_presets() {
    [ -n "$presets" ] || return 0
    local target="$1/Varnex Vure/Varnex Vure Presets"
    mkdir -p "$target"
    cp -R "$presets/." "$target/"
}

# host ARGS... : one run of vure-host as a new user would start it (no settings, no default
# state, only the scenario's presets), standard output and errors to the files in $out and $err.
# With "as-user" it runs as that user, who owns the home; with "read-only-presets" the preset
# folder and everything in it is read-only; with "read-only-preset-files" its files are.
host() {
    if [ "$platform" = linux ]; then
        local home="$run_dir/home"
        local -a switch=()
        rm -rf "$home"
        mkdir -p "$home/.config" "$home/.local/share"
        place_presets "$home/Documents"
        mkdir -p "$run_dir/tmp"
        if [ -n "$as_user" ]; then
            chown -R "$as_user:$as_group" "$home" "$run_dir/tmp"
            switch=(setpriv --reuid="$as_user" --regid="$as_group" --clear-groups)
        fi
        if [ "$read_only_presets" = 1 ] && [ -d "$(preset_folder_of_run)" ]; then
            chmod -R a-w "$(preset_folder_of_run)"
        fi
        make_preset_files_read_only
        (
            [ -z "$as_user" ] || cd "$run_dir"
            env HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" TMPDIR="$run_dir/tmp" \
                timeout --kill-after=10 "$linux_time_limit" "${switch[@]}" "$run_host" --plugin "$run_plugin" "$@"
        ) > "$out" 2> "$err"
    else
        "$root/tools/windows/wine.sh" "$display_prefix" --fresh-user
        place_presets "$display_prefix/drive_c/users/$(id -un)/Documents"
        make_preset_files_read_only
        "$root/tools/windows/wine.sh" "$display_prefix" --display --time-limit "$wine_time_limit" \
            "$windows_host" --plugin "$(host_path "$windows_plugin")" "$@" > "$out" 2> "$err"
    fi
}

# make_preset_files_read_only : with "read-only-preset-files", the files of the user's preset
# folder lose their write permissions (their folders keep theirs). Wine shows such a file with the
# read-only attribute to every user, root included.
make_preset_files_read_only() {
    if [ "$read_only_preset_files" = 1 ] && [ -d "$(preset_folder_of_run)" ]; then
        find "$(preset_folder_of_run)" -type f -exec chmod a-w {} +
    fi
}

# The default preset folder under the run's user documents folder.
preset_folder_of_run() {
    if [ "$platform" = linux ]; then
        printf '%s\n' "$run_dir/home/Documents/Varnex Vure/Varnex Vure Presets"
    else
        printf '%s\n' "$display_prefix/drive_c/users/$(id -un)/Documents/Varnex Vure/Varnex Vure Presets"
    fi
}

# collect_preset_folder : the preset folder as the run just ended left it, kept as preset-folder/
# (absent when there was none), before the next run clears the user's folders.
collect_preset_folder() {
    local folder
    folder="$(preset_folder_of_run)"
    rm -rf "$run_dir/preset-folder"
    if [ -d "$folder" ]; then cp -R "$folder" "$run_dir/preset-folder"; fi
}

# kept_preset_files : the files of the kept preset folder, hidden ones included, sorted, on one line.
kept_preset_files() {
    (cd "$run_dir/preset-folder" 2> /dev/null && find . -type f | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')
}

# collect_drag_file : the "file.mid" the drag item wrote in the run just ended (in its folder of
# its own inside the temporary folder) kept as drag.mid, before the next run clears the user's
# folders.
collect_drag_file() {
    local found
    if [ "$platform" = linux ]; then
        found="$(find "$run_dir/tmp" -path '*/VarnexVure-*/file.mid' -type f 2> /dev/null | head -n 1)"
    else
        found="$(find "$display_prefix/drive_c/users" -path '*/VarnexVure-*/file.mid' -type f 2> /dev/null | head -n 1)"
    fi
    rm -f "$run_dir/drag.mid"
    if [ -n "$found" ]; then cp "$found" "$run_dir/drag.mid"; fi
}

# --- Checks on the results ----------------------------------------------------------------------
failures=()
checks=0

fail() {
    failures+=("$platform/$scenario_name: $*")
    scenario_failed=1
    echo "  FAIL: $*"
}

check() {
    checks=$((checks + 1))
}

screenshot_file() {
    printf '%s/%s/%s-%s.png\n' "$shots_root" "$platform" "$scenario_name" "$1"
}

# The hex colour "RRGGBB" of one pixel.
pixel_colour() {
    convert "$1" -format "%[hex:p{$2,$3}]" info: 2> /dev/null | cut -c1-6 | tr '[:lower:]' '[:upper:]'
}

# Per-channel distance between two "RRGGBB" colours, the largest of the three.
colour_distance() {
    local a="$1" b="$2" largest=0 i d
    for i in 0 2 4; do
        d=$((16#${a:i:2} - 16#${b:i:2}))
        d=${d#-}
        [ "$d" -gt "$largest" ] && largest=$d
    done
    echo "$largest"
}

# The share of pixels (0..100, two decimals) within fuzz per cent of a colour.
colour_share() {
    convert "$1" -alpha off -fuzz "$3%" -fill black +opaque "#$2" -fill white -opaque "#$2" \
        -format '%[fx:mean*100]' info: 2> /dev/null
}

# check_drag_file : the "file.mid" the drag item handed over, read by tools/gui/smf-events.sh (a
# reader of the file format itself), is format 1 with one track at 960 ticks per quarter note,
# starts with the tempo and names the track "Pattern Data" at tick 0; its notes are those the saved
# state plays over the same bars (the scenario renders as many bars as it plays, in 4/4: 3840
# ticks a bar). The rendering keeps no note-on in the last 0.55 % of its bars and closes the notes
# still sounding at its end; so only the notes played before those points are compared, and the
# file may end with note-offs of its own.
check_drag_file() {
    local events="$run_dir/drag-events.txt" first tempo differences
    if [ ! -f "$run_dir/drag.mid" ]; then
        fail "the drag item wrote no file.mid"
        return
    fi
    if [ "$timesig" != 4/4 ]; then
        fail "expect-drag-file-matches-play needs timesig 4/4"
        return
    fi
    if ! "$here/smf-events.sh" "$run_dir/drag.mid" > "$events" 2> "$run_dir/drag-errors.txt"; then
        fail "file.mid is no readable MIDI file: $(cat "$run_dir/drag-errors.txt")"
        return
    fi
    first="$(head -n 1 "$events")"
    [ "$first" = "format 1 tracks 1 division 960" ] \
        || fail "file.mid has \"$first\", expected format 1, one track, 960 ticks per quarter note"
    tempo="$(awk -v bpm="$bpm" 'BEGIN { t = 60000 / bpm * 1000; printf "%02X %02X %02X", int(t / 65536), int(t / 256) % 256, int(t) % 256 }')"
    [ "$(sed -n 2p "$events")" = "0 0 FF 51 03 $tempo" ] || fail "file.mid does not start with the tempo FF 51 03 $tempo"
    grep -q '^0 0 FF 03 0C 50 61 74 74 65 72 6E 20 44 61 74 61$' "$events" \
        || fail "file.mid names no track \"Pattern Data\" at tick 0"

    differences="$(awk -v bars="$bars" -v bpm="$bpm" -v rate="$rate" '
        function hex(s,   v, i) {
            v = 0
            s = toupper(s)
            for (i = 1; i <= length(s); i++) v = v * 16 + index("0123456789ABCDEF", substr(s, i, 1)) - 1
            return v
        }
        # "on CHANNEL NOTE VELOCITY" or "off CHANNEL NOTE", "" for any other event.
        function note(statusText, noteText, velocityText,   status, velocity) {
            status = hex(statusText); velocity = hex(velocityText)
            if (int(status / 16) == 9 && velocity > 0) return sprintf("on %d %d %d", status % 16, hex(noteText), velocity)
            if (int(status / 16) == 8 || int(status / 16) == 9) return sprintf("off %d %d", status % 16, hex(noteText))
            return ""
        }
        BEGIN { lastNoteOn = bars * 3840 - 21.12; end = bars * 3840 - 1.152; played = 0; written = 0 }
        # What the host heard: "SAMPLE BYTES".
        FNR == NR {
            tick = $1 * 960 * bpm / (60 * rate)
            n = note($2, $3, $4)
            split(n, part, " ")
            key = part[2] " " part[3]
            if (part[1] == "on" && tick < lastNoteOn) { sounding[key]++; playedTick[played] = tick; playedNote[played++] = n }
            else if (part[1] == "off" && tick < end && sounding[key] > 0) { sounding[key]--; playedTick[played] = tick; playedNote[played++] = n }
            next
        }
        # The file: "TRACK TICK BYTES".
        FNR > 1 && $3 != "FF" {
            n = note($3, $4, $5)
            if (n != "") { writtenTick[written] = $2; writtenNote[written++] = n }
        }
        END {
            if (played == 0) { print "the saved state plays no note in the bars rendered: nothing to compare"; exit }
            for (i = 0; i < played || i < written; i++) {
                if (i >= written) { printf "the file lacks note event %d (%s at tick %.2f)\n", i, playedNote[i], playedTick[i]; exit }
                if (i >= played) {
                    if (writtenNote[i] !~ /^off/ || writtenTick[i] >= bars * 3840) { printf "the file has note event %d (%s at tick %d) that the host did not play\n", i, writtenNote[i], writtenTick[i]; exit }
                    continue
                }
                d = writtenTick[i] - playedTick[i]
                if (writtenNote[i] != playedNote[i] || d > 1 || d < -1) {
                    printf "note event %d: the file has %s at tick %d, the host played %s at tick %.2f\n", i, writtenNote[i], writtenTick[i], playedNote[i], playedTick[i]
                    exit
                }
            }
        }' "$run_dir/saved.midi" "$events")"
    [ -z "$differences" ] || fail "file.mid is not what the host plays: $differences"
}

state_xml() {
    # A host chunk is "VC2!", a 4-byte length, the XML and a closing zero byte.
    tail -c +9 "$1" | tr -d '\0'
}

# compare_with_start changed|unchanged START AFTER WHAT: a file of the run against the start's.
compare_with_start() {
    local same=0
    cmp -s "$run_dir/$2" "$run_dir/$3" && same=1
    case "$1" in
        unchanged) [ "$same" = 1 ] || fail "the actions changed $4" ;;
        changed) [ "$same" = 0 ] || fail "the actions left $4 as it was" ;;
        *) fail "expected changed or unchanged, not \"$1\"" ;;
    esac
}

check_expectation() {
    local keyword="$1"
    shift
    check
    case "$keyword" in
        expect-size)
            local file size
            file="$(screenshot_file "$1")"
            size="$(identify -format '%wx%h' "$file" 2> /dev/null || true)"
            [ "$size" = "$2" ] || fail "screenshot $1 is ${size:-unreadable}, expected $2"
            ;;
        expect-pixel)
            local file colour expected tolerance distance
            file="$(screenshot_file "$1")"
            expected="$(tr '[:lower:]' '[:upper:]' <<< "${3#\#}")"
            tolerance="${4:-0}"
            colour="$(pixel_colour "$file" "${2%,*}" "${2#*,}")"
            if [ -z "$colour" ]; then
                fail "screenshot $1 has no pixel $2"
            else
                distance="$(colour_distance "$colour" "$expected")"
                [ "$distance" -le "$tolerance" ] || fail "pixel $2 of screenshot $1 is $colour, expected $expected (tolerance $tolerance)"
            fi
            ;;
        expect-colour)
            local file share minimum
            file="$(screenshot_file "$1")"
            minimum="${3%\%}"
            share="$(colour_share "$file" "${2#\#}" "${4:-1}")"
            if [ -z "$share" ] || ! awk -v s="$share" -v m="$minimum" 'BEGIN { exit !(s >= m) }'; then
                fail "screenshot $1 has ${share:-no}% of its pixels in colour $2, expected at least $minimum%"
            fi
            ;;
        expect-state) compare_with_start "$1" start.chunk saved.chunk "the saved state" ;;
        expect-state-match)
            state_xml "$run_dir/saved.chunk" | grep -Eq -- "$*" || fail "the saved state has nothing like /$*/"
            ;;
        expect-state-no-match)
            ! state_xml "$run_dir/saved.chunk" | grep -Eq -- "$*" || fail "the saved state has /$*/"
            ;;
        expect-midi) compare_with_start "$1" start.midi saved.midi "what the host hears" ;;
        expect-midi-match)
            grep -Eq -- "$*" "$run_dir/saved.midi" || fail "the MIDI played after the actions has no line like /$*/"
            ;;
        expect-roll-matches-play)
            # What the plug-in sent with the editor open, while the transport rolled from the start,
            # is what the same state plays without an editor, event for event and sample for sample.
            local rolled
            rolled="$(sed -n '1s/^# samples [0-9]* rolled \([0-9]*\)$/\1/p' "$run_dir/roll.midi" 2> /dev/null || true)"
            if [ "$roll" != 1 ] || [ -z "$rolled" ]; then
                fail "expect-roll-matches-play needs roll"
            elif [ "$rolled" -gt "$played_samples" ]; then
                fail "the transport rolled $rolled samples, more than the $played_samples played after it: play more bars"
            else
                # The block in which the host stopped the transport is not compared.
                tail -n +2 "$run_dir/roll.midi" | awk -v n="$rolled" '$1 < n' > "$run_dir/roll-events.midi"
                awk -v n="$rolled" '$1 < n' "$run_dir/start.midi" > "$run_dir/start-rolled.midi"
                [ -s "$run_dir/start-rolled.midi" ] || fail "nothing was played in the $rolled samples the transport rolled"
                cmp -s "$run_dir/start-rolled.midi" "$run_dir/roll-events.midi" \
                    || fail "with the editor open the plug-in sent other events than without it in the first $rolled samples"
            fi
            ;;
        expect-host-calls)
            # The plug-in's calls to the host with this opcode (from the load of the start state on,
            # as the editor run's log lists them) include these INDEX,VALUE pairs in this order,
            # others between them; without pairs, at least one such call.
            local opcode="$1" found pair matched=0
            shift
            found="$(sed -n "s/^vure-host: host call $opcode \([-0-9]*\) \([-0-9]*\) at .*/\1,\2/p" "$run_dir/editor.log")"
            if [ $# -eq 0 ]; then
                [ -n "$found" ] || fail "the plug-in never called the host with opcode $opcode"
            else
                local -a wanted=("$@")
                while IFS= read -r pair; do
                    if [ "$matched" -lt ${#wanted[@]} ] && [ "$pair" = "${wanted[$matched]}" ]; then
                        matched=$((matched + 1))
                    fi
                done <<< "$found"
                [ "$matched" -eq ${#wanted[@]} ] \
                    || fail "the plug-in's calls to the host with opcode $opcode were [$(echo $found)], not [$*] in this order"
            fi
            ;;
        expect-opening-size)
            # The host made its window this size, from the plug-in's answer at opening, and the
            # plug-in never asked it for another size (audioMasterSizeWindow, 15) afterwards.
            local opened asked
            opened="$(sed -n 's/^vure-host: editor \([0-9]*x[0-9]*\)$/\1/p' "$run_dir/editor.log" | head -n 1)"
            asked="$(sed -n "s/^vure-host: host call 15 \([0-9]*\) \([0-9]*\) at .*/\1x\2/p" "$run_dir/editor.log" | grep -vxF "${opened:-none}" || true)"
            [ "$opened" = "$1" ] || fail "the host opened the editor's window at ${opened:-no size}, expected $1"
            [ -z "$asked" ] || fail "the plug-in asked the host for the editor size [$(echo $asked)] after opening at ${opened:-no size}"
            ;;
        expect-no-host-calls)
            local calls
            calls="$(grep -c "^vure-host: host call $1 " "$run_dir/editor.log" || true)"
            [ "$calls" -eq 0 ] || fail "the plug-in called the host with opcode $1 $calls times"
            ;;
        expect-drag-file-matches-play) check_drag_file ;;
        expect-preset-file)
            [ -f "$run_dir/preset-folder/$*" ] \
                || fail "the preset folder holds no file \"$*\" after the actions (it holds: $(kept_preset_files))"
            ;;
        expect-preset-files)
            # Every file in the preset folder after the actions, hidden ones included.
            local held
            held="$(kept_preset_files)"
            [ "$held" = "$*" ] || fail "the preset folder holds \"$held\" after the actions, expected \"$*\""
            ;;
        expect-platforms-alike)
            # The Windows picture against the Linux one of the same moment (checked on the Windows
            # run, when both platforms run).
            if [ "$platform" = windows ] && [ -n "$linux_build" ]; then
                local linux_file differing
                linux_file="$screenshots/linux/$scenario_name-$1.png"
                if ! wait_for_linux_run; then
                    fail "screenshot $1 is not compared: $linux_run_missing"
                elif [ ! -f "$linux_file" ]; then
                    fail "screenshot $1 is not compared: the Linux run of this scenario made no such screenshot"
                else
                    differing="$(compare -metric AE -fuzz 1% "$linux_file" "$(screenshot_file "$1")" null: 2>&1 || true)"
                    if ! [[ "$differing" =~ ^[0-9]+$ ]] || [ "$differing" -gt "${2:-0}" ]; then
                        fail "screenshot $1 differs from the Linux one in ${differing} pixels (at most ${2:-0} allowed)"
                    fi
                fi
            fi
            ;;
        *) fail "unknown expectation $keyword" ;;
    esac
}

# --- Running as another user -------------------------------------------------------------------
# why_not_as_user USER : why the host cannot run as USER here; nothing when it can.
why_not_as_user() {
    if ! command -v setpriv > /dev/null; then
        echo "setpriv is missing"
    elif ! id -u "$1" > /dev/null 2>&1; then
        echo "there is no user $1"
    elif ! setpriv --reuid="$1" --regid="$(id -g "$1")" --clear-groups true 2> /dev/null; then
        echo "this runner cannot switch to user $1 (that needs root)"
    fi
}

# stage_for_user : the run's files in a folder of its own that the user can reach, whatever the
# permissions of the build folder and its parents: copies of the host, the plug-in and the start
# state, and the run's folder and pictures, owned by the user. keep_staged_run brings them back.
# In /tmp itself, which every user can reach (a TMPDIR of the runner's may be private). False
# when the user still cannot run the host there.
stage_for_user() {
    staging="$(mktemp -d /tmp/vure-as-user.XXXXXX)"
    chmod 755 "$staging"
    mkdir -p "$staging/bin" "$staging/run" "$staging/screenshots/$platform"
    cp "$linux_host" "$staging/bin/vure-host"
    cp "$linux_plugin" "$staging/bin/Varnex Vure.so"
    if [ -n "$state" ]; then
        cp "$state" "$staging/bin/start-state"
        state="$staging/bin/start-state"
    fi
    chmod -R a+rX "$staging/bin"
    chown -R "$as_user:$as_group" "$staging/run" "$staging/screenshots"
    run_host="$staging/bin/vure-host"
    run_plugin="$staging/bin/Varnex Vure.so"
    run_dir="$staging/run"
    shots_root="$staging/screenshots"
    setpriv --reuid="$as_user" --regid="$as_group" --clear-groups test -x "$run_host" -a -r "$run_plugin" -a -w "$run_dir"
}

keep_staged_run() {
    [ -n "$staging" ] || return 0
    rm -rf "${work:?}/$platform/$scenario_name"
    cp -R "$staging/run" "$work/$platform/$scenario_name"
    find "$staging/screenshots/$platform" -name '*.png' -exec cp {} "$screenshots/$platform/" \;
    rm -rf "$staging"
    staging=""
}

# --- One scenario on one platform ---------------------------------------------------------------
run_scenario() {
    staging=""
    run_scenario_steps "$@"
    keep_staged_run
}

run_scenario_steps() {
    local file="$1"
    local folder
    folder="$(cd "$(dirname "$file")" && pwd)"
    scenario_name="$(basename "$file" .scenario)"
    scenario_failed=0

    local state="" presets="" pending="" canvas=1205 bars=2 bpm=120 timesig=4/4 rate=48000 block=512
    local scenario_platforms="linux windows" keyword rest line name
    local -a params=() actions=() expectations=() shots=()
    roll=0
    as_user=""
    as_group=""
    read_only_presets=0
    read_only_preset_files=0
    run_host="${linux_host:-}"
    run_plugin="${linux_plugin:-}"
    shots_root="$screenshots"

    while IFS= read -r line || [ -n "$line" ]; do
        line="${line%%#*}"
        # Without the blanks around it; the keyword, and the rest of the line after the blanks.
        line="${line#"${line%%[![:space:]]*}"}"
        line="${line%"${line##*[![:space:]]}"}"
        [ -n "$line" ] || continue
        keyword="${line%%[[:space:]]*}"
        rest="${line#"$keyword"}"
        rest="${rest#"${rest%%[![:space:]]*}"}"
        case "$keyword" in
            platforms) scenario_platforms="$rest" ;;
            pending) pending="${rest:-no reason given}" ;;
            state) state="$folder/$rest" ;;
            presets) presets="$folder/$rest" ;;
            param) params+=(--param "$rest") ;;
            canvas) canvas="$rest" ;;
            play) bars="$rest" ;;
            bpm) bpm="$rest" ;;
            timesig) timesig="$rest" ;;
            rate) rate="$rest" ;;
            block) block="$rest" ;;
            roll) roll=1 ;;
            as-user) as_user="$rest" ;;
            read-only-presets) read_only_presets=1 ;;
            read-only-preset-files) read_only_preset_files=1 ;;
            screenshot)
                # The picture's path is known once the run's folders are (below).
                shots+=("${rest%@*}")
                actions+=(--screenshot "$rest")
                ;;
            wait | move | move-by | press | release | right-press | right-release | click | right-click | \
                quick-click | quick-right-click | double-click | drag | right-drag | drag-by | right-drag-by | \
                scroll | modifiers | key | type)
                actions+=("--$keyword" "$rest")
                ;;
            expect-*) expectations+=("$line") ;;
            *)
                echo "$file: unknown line \"$line\"" >&2
                failures+=("$platform/$scenario_name: unknown line \"$line\"")
                return
                ;;
        esac
    done < "$file"

    if ! grep -qw "$platform" <<< "$scenario_platforms"; then
        return
    fi
    echo "== $platform/$scenario_name"
    if [ -n "$pending" ]; then
        echo "  SKIP (pending: $pending)"
        skipped=$((skipped + 1))
        return
    fi
    if [ -n "$as_user" ]; then
        if [ "$platform" != linux ]; then
            fail "as-user is for the Linux runs only (platforms linux)"
            return
        fi
        local why_not
        why_not="$(why_not_as_user "$as_user")"
        if [ -n "$why_not" ]; then
            # In CI the runner is made to make every run: one it cannot make there is a fault of
            # the runner, not a run to leave out.
            if [ -n "${CI:-}" ]; then
                fail "as-user $as_user: $why_not; in CI (CI is set) every run must be made"
                return
            fi
            # Not run, so not passed either: counted apart.
            echo "  SKIP (as-user $as_user: $why_not)"
            skipped_unrunnable=$((skipped_unrunnable + 1))
            unrunnable+=("$platform/$scenario_name: as-user $as_user: $why_not")
            return
        fi
        as_group="$(id -g "$as_user")"
    fi

    local started=$SECONDS
    run_dir="$work/$platform/$scenario_name"
    rm -rf "$run_dir"
    mkdir -p "$run_dir" "$screenshots/$platform"
    # Only this scenario's own pictures: a pattern would also take those of a scenario whose name
    # starts with this one's (preset-next and preset-next-broken).
    for name in "${shots[@]}"; do rm -f "$(screenshot_file "$name")"; done
    if [ -n "$as_user" ] && ! stage_for_user; then
        fail "user $as_user cannot reach the run's folder $staging"
        return
    fi
    out="$run_dir/out.txt"
    err="$run_dir/err.txt"

    # Each action is a pair: the screenshots' now get their paths.
    local i spec at
    for ((i = 0; i < ${#actions[@]}; i += 2)); do
        [ "${actions[i]}" = --screenshot ] || continue
        spec="${actions[i + 1]}"
        name="${spec%@*}"
        at=""
        [ "$name" = "$spec" ] || at="@${spec##*@}"
        actions[i + 1]="$(host_path "$(screenshot_file "$name")")$at"
    done

    local start=() play=(--bpm "$bpm" --timesig "$timesig" --rate "$rate" --block "$block" --bars "$bars")
    if [ -n "$state" ]; then start=(--state "$(host_path "$state")"); fi
    played_samples="$(awk -v b="$bars" -v t="$timesig" -v bpm="$bpm" -v r="$rate" \
        'BEGIN { split(t, s, "/"); printf "%d", b * s[1] * 4 / s[2] * 60 / bpm * r }')"

    # The start: the state as loaded, saved and played without an editor.
    if ! host "${start[@]}" "${params[@]}" "${play[@]}" --save-state "$(host_path "$run_dir/start.chunk")"; then
        fail "the run without an editor failed: $(tail -n 5 "$err")"
        return
    fi
    cp "$out" "$run_dir/start.midi"

    # The editor: opened, acted on, closed; then the state is saved and played.
    local editor=(--editor --canvas "$canvas")
    if [ "$roll" = 1 ]; then editor+=(--roll --roll-midi "$(host_path "$run_dir/roll.midi")"); fi
    local attempt status
    for attempt in 1 2; do
        status=0
        host "${start[@]}" "${params[@]}" "${editor[@]}" "${actions[@]}" "${play[@]}" \
            --save-state "$(host_path "$run_dir/saved.chunk")" || status=$?
        # Under wine a run can hang at start-up (the platform's flake, not the plug-in's): once more.
        if [ "$status" -eq 124 ] && [ "$platform" = windows ] && [ "$attempt" = 1 ]; then
            echo "  the run under wine timed out; once more"
            continue
        fi
        break
    done
    cp "$out" "$run_dir/saved.midi"
    cp "$err" "$run_dir/editor.log"
    collect_drag_file
    collect_preset_folder
    # Xlib's default handler prints the error and ends the host; a handler that returns would let
    # it carry on. Either way the plug-in acted on a window it must not touch.
    if grep -q '^X Error of failed request' "$err"; then
        fail "the host got an X error: $(grep -A 2 '^X Error of failed request' "$err" | tr -s ' \n' ' ')"
        return
    fi
    if [ "$status" -ne 0 ]; then
        fail "the run with the editor failed ($status): $(tail -n 5 "$err")"
        return
    fi

    check
    [ -s "$run_dir/saved.chunk" ] || fail "the run with the editor saved no state"
    local name
    for name in "${shots[@]}"; do
        check
        identify "$(screenshot_file "$name")" > /dev/null 2>&1 || fail "screenshot $name is missing or not a picture"
    done

    # The saved state loads again, saves back byte-identical and plays the same.
    if ! host --state "$(host_path "$run_dir/saved.chunk")" "${play[@]}" --save-state "$(host_path "$run_dir/reloaded.chunk")"; then
        fail "the saved state does not load again: $(tail -n 5 "$err")"
        return
    fi
    cp "$out" "$run_dir/reloaded.midi"
    check
    cmp -s "$run_dir/saved.chunk" "$run_dir/reloaded.chunk" || fail "the saved state does not save back byte-identical"
    check
    cmp -s "$run_dir/saved.midi" "$run_dir/reloaded.midi" || fail "the saved state plays differently after loading it again"

    local expectation words
    for expectation in "${expectations[@]}"; do
        read -r -a words <<< "$expectation"
        check_expectation "${words[@]}"
    done

    if [ "$scenario_failed" = 0 ]; then
        echo "  PASS in $((SECONDS - started)) s ($(wc -l < "$run_dir/saved.midi") events played; screenshots: ${shots[*]:-none})"
    else
        echo "  the run's files are in $work/$platform/$scenario_name; the host said:"
        sed 's/^/    /' "$run_dir/editor.log" | tail -n 20
    fi
}

stop_wine() {
    if [ -n "$windows_build" ]; then
        "$root/tools/windows/wine.sh" "$display_prefix" --stop
    fi
}
trap stop_wine EXIT

# Runs every scenario on one platform. Each one ended leaves a mark in $work/PLATFORM.ended/.
run_platform() {
    platform="$1"
    rm -rf "$work/$platform.ended"
    mkdir -p "$work/$platform.ended"
    local scenario
    for scenario in "${scenarios[@]}"; do
        run_scenario "$scenario"
        touch "$work/$platform.ended/$(basename "$scenario" .scenario)"
    done
}

# wait_for_linux_run : when the Linux runs go on beside the Windows ones, waits until the Linux run
# of the current scenario has ended (its pictures are what the Windows ones are compared with).
# Fails, with the reason in linux_run_missing, when the Linux runs ended without it or it has not
# ended within linux_run_wait seconds; after such a time-out the Linux runs are not waited for
# again.
linux_runs=""
linux_run_wait=600
linux_runs_stuck=""
wait_for_linux_run() {
    [ -n "$linux_runs" ] || return 0
    local started=$SECONDS
    while [ ! -e "$work/linux.ended/$scenario_name" ]; do
        if [ -n "$linux_runs_stuck" ]; then
            linux_run_missing="the Linux runs stopped coming (timed out waiting at $linux_runs_stuck)"
            return 1
        fi
        if ! kill -0 "$linux_runs" 2> /dev/null; then
            # Its mark may have come just before the end.
            [ -e "$work/linux.ended/$scenario_name" ] && return 0
            linux_run_missing="the Linux runs ended before this scenario's Linux run"
            return 1
        fi
        if [ $((SECONDS - started)) -ge "$linux_run_wait" ]; then
            linux_runs_stuck="$scenario_name"
            linux_run_missing="timed out after $linux_run_wait s waiting for the Linux run of this scenario"
            return 1
        fi
        sleep 0.5
    done
}

skipped=0
skipped_unrunnable=0
unrunnable=()
if [ -n "$linux_display" ] && [ ${#platforms[@]} -eq 2 ]; then
    # Two displays: the Linux runs in the background, their output kept and shown after the
    # Windows runs (which take longer); their counts and failures come back through a file.
    rm -rf "$work/linux.ended" "$work/linux.summary"
    (
        export DISPLAY="$linux_display"
        run_platform linux
        {
            echo "$checks $skipped $skipped_unrunnable"
            if [ ${#unrunnable[@]} -ne 0 ]; then printf 'SKIP %s\n' "${unrunnable[@]}"; fi
            if [ ${#failures[@]} -ne 0 ]; then printf '%s\n' "${failures[@]}"; fi
        } > "$work/linux.summary"
    ) > "$work/linux.log" 2>&1 &
    linux_runs=$!
    run_platform windows
    # The Linux runs get the same time again to end after the Windows runs; then they are stopped,
    # so that a Linux run that never ends fails this as such.
    started=$SECONDS
    while kill -0 "$linux_runs" 2> /dev/null && [ -z "$linux_runs_stuck" ] && [ $((SECONDS - started)) -lt "$linux_run_wait" ]; do
        sleep 0.5
    done
    if kill -0 "$linux_runs" 2> /dev/null; then
        kill -KILL "$linux_runs" 2> /dev/null || true
        if [ -n "$linux_runs_stuck" ]; then
            failures+=("linux: the runs were stopped (no Linux run came for $linux_run_wait s at $linux_runs_stuck)")
        else
            failures+=("linux: the runs had not ended $linux_run_wait s after the Windows runs and were stopped")
        fi
    fi
    wait "$linux_runs" || true
    echo "---- the Linux runs, made at the same time on a display of their own:"
    cat "$work/linux.log"
    if [ -s "$work/linux.summary" ]; then
        read -r linux_checks linux_skipped linux_unrunnable < "$work/linux.summary"
        checks=$((checks + linux_checks))
        skipped=$((skipped + linux_skipped))
        skipped_unrunnable=$((skipped_unrunnable + linux_unrunnable))
        while IFS= read -r line; do
            case "$line" in
                "SKIP "*) unrunnable+=("${line#SKIP }") ;;
                *) failures+=("$line") ;;
            esac
        done < <(tail -n +2 "$work/linux.summary")
    else
        failures+=("linux: the runs ended without their summary")
    fi
else
    for platform in "${platforms[@]}"; do
        run_platform "$platform"
    done
fi

echo "${#platforms[@]} platforms, ${#scenarios[@]} scenarios ($skipped runs skipped as pending), $checks checks; screenshots in $screenshots"
# A run that could not be made here (no such user, no way to switch to it) passed nothing.
if [ ${#unrunnable[@]} -ne 0 ]; then
    printf 'SKIPPED, NOT RUN: %s\n' "${unrunnable[@]}"
fi
if [ ${#failures[@]} -ne 0 ]; then
    printf 'FAIL: %s\n' "${failures[@]}"
    exit 1
fi
if [ "$skipped_unrunnable" -ne 0 ]; then
    echo "The GUI scenarios that ran passed; $skipped_unrunnable runs were skipped, not run (above)."
else
    echo "All GUI scenarios passed."
fi
