#!/usr/bin/env bash
# The plug-in's editor in Ardour 7 with its GUI, as a musician opens it: on the X display given
# (DISPLAY, a private one with a window manager: tools/gui/run-in-xvfb.sh), driven with xdotool.
#  1. A session with a MIDI track holding the plug-in is built headless (create-session.lua, as the
#     real-host check does), opened once in the GUI with the mixer shown and saved so.
#  2. Openings: Ardour starts with the session, pinned to two cores on which two spinning
#     processes run, and the editor is opened from the mixer strip (a double-click on the plug-in)
#     as soon as the session has loaded. A few seconds later the plug-in's own X window (the
#     innermost in the editor's window) must be the editor's size, 1205 x 574 at scale 1 with the
#     global settings shown (or taller, filled by the editor, where Ardour made it so), inside
#     windows that hold all of it, and the global settings at the bottom must be painted (pixels
#     of a screenshot of the screen where the bottom panel draws). Every opening is tried and
#     counted; the check fails unless all were whole.
#  3. In the last Ardour: a click on a gate step marks the session modified (a "*" leads the main
#     window's title); a lane menu is opened and the editor's window closed (as its close button
#     does) with the menu open: Ardour carries on, and the editor opens again at its size.
# Usage: tests/ardour/gui-check.sh [--openings N] [--screenshots DIR] PATH/TO/Varnex\ Vure.so
#   --openings     Ardour starts with an opening of the editor (default 10)
#   --screenshots  where the pictures of every opening stay (default: a temporary folder, removed)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

openings=10
screenshots=""
while [ $# -gt 0 ]; do
    case "$1" in
        --openings) openings="${2:?--openings needs a number}"; shift 2 ;;
        --screenshots) screenshots="${2:?--screenshots needs a folder}"; shift 2 ;;
        -*) echo "gui-check.sh: unknown option $1" >&2; exit 2 ;;
        *) break ;;
    esac
done
plugin="${1:?usage: gui-check.sh [--openings N] [--screenshots DIR] PATH/TO/Varnex Vure.so}"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

[ -f "$plugin" ] || fail "no plug-in at $plugin: build it first"
[ "$openings" -ge 1 ] 2> /dev/null || fail "--openings needs a number of at least 1, not \"$openings\""
scanner="$(dpkg -L ardour 2> /dev/null | grep '/ardour-vst-scanner$' | head -n 1 || true)"
ardour="$(command -v ardour7 || command -v ardour || true)"
if [ -z "$ardour" ] || [ -z "$scanner" ] || ! command -v ardour7-lua > /dev/null; then
    fail "Ardour 7 is not installed (Debian package ardour; tools/setup-debian.sh ardour)"
fi
for program in xdotool wmctrl xwininfo xprop import convert taskset; do
    command -v "$program" > /dev/null || fail "$program is missing (tools/setup-debian.sh ardour gui)"
done
[ -n "${DISPLAY:-}" ] || fail "no X display: run this under tools/gui/run-in-xvfb.sh"
xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id' \
    || fail "no window manager on display $DISPLAY (tools/gui/run-in-xvfb.sh starts one)"

work="$(mktemp -d "${TMPDIR:-/tmp}/vure-ardour-gui.XXXXXX")"
[ -n "$screenshots" ] || screenshots="$work/screenshots"
mkdir -p "$screenshots"
screenshots="$(cd "$screenshots" && pwd)"
ardour_pid=""
spinners=()

# Ends Ardour (the one started here): politely, then for good.
stop_ardour() {
    [ -n "$ardour_pid" ] || return 0
    kill "$ardour_pid" 2> /dev/null || true
    for _ in $(seq 100); do
        kill -0 "$ardour_pid" 2> /dev/null || break
        sleep 0.1
    done
    kill -9 "$ardour_pid" 2> /dev/null || true
    wait "$ardour_pid" 2> /dev/null || true
    ardour_pid=""
}
cleanup() {
    stop_ardour
    [ ${#spinners[@]} -eq 0 ] || kill "${spinners[@]}" 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# ---- 1. the session, and Ardour's own configuration
mkdir -p "$work/plugins" "$work/config/ardour7" "$work/cache" "$work/home" "$work/sessions"
export LXVST_PATH="$work/plugins" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" HOME="$work/home"
installed="$work/plugins/Varnex Vure.so"
cp "$plugin" "$installed"
# Sessions read the scanner's cache only, and only an entry newer than the binary (in whole seconds).
touch -d '-10 seconds' "$installed"
LD_LIBRARY_PATH="$(dirname "$scanner")" "$scanner" -f "$installed" > "$work/scan.log" 2>&1 || true
ls "$work/cache/ardour7/vst/"*.v2i > /dev/null 2>&1 || { cat "$work/scan.log"; fail "Ardour's scanner did not take the plug-in in"; }

session_dir="$work/sessions/check"
if ! stdbuf -oL timeout 300 ardour7-lua "$here/create-session.lua" "$here" "$session_dir" check > "$work/create.log" 2>&1 \
    || ! tail -n 5 "$work/create.log" | grep -qE '^[0-9]+ passed, 0 failed$'; then
    sed 's/^/    | /' "$work/create.log"
    fail "the session with the plug-in was not built"
fi
session="$session_dir/check.ardour"

# No first-start wizard (Ardour has been here before), and the dummy audio backend starts by itself.
touch "$work/config/ardour7/.a7"
cat > "$work/config/ardour7/config" << EOF
<?xml version="1.0" encoding="UTF-8"?>
<Ardour>
  <Config>
    <Option name="hide-dummy-backend" value="0"/>
    <Option name="try-autostart-engine" value="1"/>
    <Option name="discover-plugins-on-start" value="0"/>
  </Config>
  <Extra>
    <AudioMIDISetup>
      <EngineStates>
        <State backend="None (Dummy)" driver="Normal Speed" device="Silence" input-device="" output-device="" sample-rate="48000" buffer-size="1024" n-periods="0" input-latency="0" output-latency="0" lm-input="" lm-output="" active="1" use-buffered-io="0" midi-option="1 in, 1 out, Silence" lru="$(date +%s)">
          <MIDIDevices/>
        </State>
      </EngineStates>
    </AudioMIDISetup>
  </Extra>
</Ardour>
EOF

# Two cores for Ardour and for two processes that keep them busy (on a two-core machine: all).
cores="$(awk '/^Cpus_allowed_list:/ { print $2 }' /proc/self/status | tr ',' '\n' \
    | awk -F- '{ last = NF > 1 ? $2 : $1; for (c = $1; c <= last; c++) print c }' | tail -n 2 | paste -sd, -)"
[ -n "$cores" ] || fail "found no cores to run Ardour on"

# window_id PATTERN: the first visible window whose name matches (extended regex), or nothing.
window_id() {
    xdotool search --onlyvisible --name "$1" 2> /dev/null | head -n 1 || true
}
# wait_for_window PATTERN SECONDS WHAT: its id, or the check fails saying what it waited for.
wait_for_window() {
    local id="" waited=0
    while [ "$waited" -lt $(($2 * 10)) ]; do
        id="$(window_id "$1")"
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$ardour_pid" 2> /dev/null || fail "Ardour ended while waiting for $3 (its log: $work/ardour.log)"
        sleep 0.1
        waited=$((waited + 1))
    done
    import -window root "$screenshots/no-window.png" 2> /dev/null || true
    sed 's/^/    | /' "$work/ardour.log" | tail -n 20 >&2
    fail "no $3 within $2 s (a window named /$1/; the screen: $screenshots/no-window.png)"
}
# origin WINDOW: its top left on the screen, "X Y".
origin() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }'
}
start_ardour() {
    taskset -c "$cores" "$ardour" --no-splash --no-announcements "$session" > "$work/ardour.log" 2>&1 &
    ardour_pid=$!
}
main_title='^\*?check - Ardour$'
editor_title='Varnex Vure \(by Tolmar\)'

echo "session: $session; Ardour runs on cores $cores"
start_ardour
main="$(wait_for_window "$main_title" 120 "Ardour main window with the session")"
# A session still loading lets keys pass unseen: they are sent again every five seconds until
# the session file says the mixer is shown.
saved_with_mixer() { grep -q 'current-tab="mixer"' "$session_dir/instant.xml" 2> /dev/null; }
for _ in $(seq 12); do
    timeout 10 xdotool windowactivate --sync "$main" key alt+m sleep 1 key ctrl+s || true
    for _ in $(seq 50); do
        saved_with_mixer && break 2
        sleep 0.1
    done
done
if ! saved_with_mixer; then
    import -window root "$screenshots/no-mixer.png" 2> /dev/null || true
    sed 's/^/    | /' "$work/ardour.log" | tail -n 20 >&2
    fail "the session was not saved with the mixer shown (the screen: $screenshots/no-mixer.png)"
fi
stop_ardour

# ---- 2. openings, on busy cores
for _ in 1 2; do
    taskset -c "$cores" sh -c 'while :; do :; done' &
    spinners+=($!)
done

# Where the plug-in sits in the mixer strip, from the main window's top left (Ardour's default
# window on a 1920 x 1200 screen), and where things are in the editor at scale 1.
strip_plugin=(304 181)
gate_step_2=(253 73)
velocity_menu_button=(1173 271)
# Pixels of the global settings at the bottom (tiles, a scale key, the first pattern button, the
# tooltip line): what they show when the bottom panel is painted.
bottom_pixels=("12,530 1A1B1E" "1190,530 1A1B1E" "700,520 27282C" "550,433 737FBC" "870,425 737FBC" "900,568 0D0D0D")

# open_editor: waits for the mixer strip to show the plug-in (its entry is drawn red), then
# double-clicks it until the editor's window shows (again every three seconds: a strip just drawn
# sometimes lets the first double-click pass, and one more on a shown editor only brings it to the
# front); prints the window's id.
open_editor() {
    local x y id="" attempt
    read -r x y < <(origin "$main")
    x=$((x + strip_plugin[0]))
    y=$((y + strip_plugin[1]))
    for _ in $(seq 300); do
        reddish "$(import -window root -crop "1x1+$x+$y" -depth 8 txt:- 2> /dev/null | grep -o '#[0-9A-F]\{6\}' | tr -d '#')" && break
        sleep 0.1
    done
    for attempt in $(seq 6); do
        xdotool mousemove "$x" "$y" click --repeat 2 --delay 60 1
        for _ in $(seq 60); do
            id="$(window_id "$editor_title")"
            if [ -n "$id" ]; then
                [ "$attempt" -eq 1 ] || echo "    the editor showed after double-click $attempt" >&2
                echo "$id"
                return 0
            fi
            sleep 0.05
        done
    done
    import -window root "$screenshots/no-editor.png" 2> /dev/null || true
    fail "the editor did not open on double-clicks at ($x, $y) (the screen: $screenshots/no-editor.png)"
}

# plugin_window EDITOR: the innermost window in the editor's window (the plug-in's own) and the
# windows around it, one a line, outermost first: "ID WIDTHxHEIGHT ABSOLUTE-X ABSOLUTE-Y".
plugin_window() {
    xwininfo -id "$1" -tree | awk '
        /^ +0x[0-9a-f]+ / {
            depth = match ($0, /[^ ]/)
            if (! match ($0, /[0-9]+x[0-9]+\+-?[0-9]+\+-?[0-9]+ +\+-?[0-9]+\+-?[0-9]+$/)) next
            n = split (substr ($0, RSTART), f, /[ +]+/)
            chain[depth] = $1 " " f[1] " " f[n - 1] " " f[n]
            for (d in chain) if (d + 0 > depth) delete chain[d]
            if (depth > deepest) { deepest = depth; line = ""; for (d = 0; d <= depth; d++) if (d in chain) line = line chain[d] "\n"; path = line }
        }
        END { printf "%s", path }'
}

# pixel FILE X,Y: the colour there, RRGGBB, or nothing (also outside the picture).
pixel() {
    convert "$1" -format "%w %h %[hex:p{$2}]" info: 2> /dev/null \
        | awk -v x="${2%,*}" -v y="${2#*,}" '$1 > x && $2 > y { print substr ($3, 1, 6) }' || true
}
# reddish COLOUR: red stands out (the plug-in's entry in the mixer strip; the strip itself is grey).
reddish() {
    [[ "$1" =~ ^[0-9A-Fa-f]{6}$ ]] || return 1
    [ $((16#${1:0:2} - 16#${1:2:2})) -ge 24 ] && [ $((16#${1:0:2} - 16#${1:4:2})) -ge 24 ]
}
# near COLOUR EXPECTED: each channel within 3.
near() {
    local a="$1" b="$2" i d
    [[ "$a" =~ ^[0-9A-Fa-f]{6}$ ]] || return 1
    for i in 0 2 4; do
        d=$(( 16#${a:$i:2} - 16#${b:$i:2} ))
        [ "${d#-}" -le 3 ] || return 1
    done
}

# check_opening NAME EDITOR: the plug-in's window shows the whole editor, painted; says why not.
# The canvas is 1205 x 574 at scale 1. Ardour itself sometimes makes the plug-in's window a few
# pixels taller than the editor asked for (to the size of its own socket, around 580 for 574); the
# editor then follows the window and paints the rows below its canvas with its background, so that
# case is whole, and counted.
taller=0
check_opening() {
    local name="$1" editor="$2" chain inner size width height x y problems="" spec colour row
    chain="$(plugin_window "$editor")"
    inner="$(tail -n 1 <<< "$chain")"
    read -r _ size x y <<< "$inner"
    width="${size%x*}"
    height="${size#*x}"
    import -window root "$work/screen.png"
    convert "$work/screen.png" -crop "${size}+${x}+${y}" +repage "$screenshots/$name.png"
    echo "    $name: the plug-in's window $size in $(head -n -1 <<< "$chain" | awk '{ print $2 }' | paste -sd ' ' -)"
    if [ "$width" != 1205 ] || ! [ "$height" -ge 574 ] 2> /dev/null; then
        problems="$problems; the plug-in's window is ${size:-missing}, not 1205x574"
    fi
    while read -r _ around _ _; do
        [ "${around%x*}" -ge "${width:-0}" ] && [ "${around#*x}" -ge "${height:-0}" ] || problems="$problems; a window around it is only $around"
    done < <(head -n -1 <<< "$chain")
    for spec in "${bottom_pixels[@]}"; do
        colour="$(pixel "$screenshots/$name.png" "${spec% *}")"
        near "$colour" "${spec#* }" || problems="$problems; pixel ${spec% *} is ${colour:-missing}, not ${spec#* }"
    done
    if [ -z "$problems" ] && [ "$height" -gt 574 ]; then
        row=$((height - 1))
        for spec in "5,$row" "600,$row" "1199,$row"; do
            colour="$(pixel "$screenshots/$name.png" "$spec")"
            near "$colour" 0D0D0D || problems="$problems; pixel $spec below the canvas is ${colour:-missing}, not the editor's background"
        done
        [ -n "$problems" ] || taller=$((taller + 1))
    fi
    [ -z "$problems" ] || { echo "      not whole${problems}"; return 1; }
}

whole=0
for opening in $(seq "$openings"); do
    start_ardour
    main="$(wait_for_window "$main_title" 180 "Ardour main window with the session (start $opening)")"
    editor="$(open_editor)"
    # The editor's start-up is over within a second; a window that falls back does so by then.
    sleep 3
    if check_opening "opening-$opening" "$editor"; then
        whole=$((whole + 1))
    fi
    [ "$opening" -eq "$openings" ] || stop_ardour
done
kill "${spinners[@]}" 2> /dev/null || true
spinners=()
echo "openings: $openings tried, $whole whole ($taller of them in a window Ardour made taller than the editor asked)"

# ---- 3. in the same Ardour: a step edit, and closing the editor with a lane menu open
failed=0
check() {   # check DESCRIPTION COMMAND...
    local what="$1"
    shift
    if "$@"; then echo "PASS: $what"; else echo "FAIL: $what"; failed=$((failed + 1)); fi
}
# The plug-in's window on the screen, from its top left.
read -r _ _ ex ey < <(plugin_window "$editor" | tail -n 1)
title_now() { xdotool getwindowname "$main" 2> /dev/null || true; }
modified_after_click() {
    local title
    title="$(title_now)"
    [ "${title#\*}" = "$title" ] || { echo "    the session was marked modified before the click: \"$title\""; return 1; }
    xdotool mousemove $((ex + gate_step_2[0])) $((ey + gate_step_2[1])) click 1
    for _ in $(seq 100); do
        [ "$(title_now)" = "*$title" ] && return 0
        sleep 0.1
    done
    echo "    the title stayed \"$(title_now)\""
    return 1
}
check "a step click marks the session modified" modified_after_click

closes_with_lane_menu_open() {
    local editor_window
    xdotool mousemove $((ex + velocity_menu_button[0])) $((ey + velocity_menu_button[1])) click 1
    sleep 1
    import -window root "$work/screen.png"
    convert "$work/screen.png" -crop "1205x574+${ex}+${ey}" +repage "$screenshots/lane-menu.png"
    # The menu's card beside the button.
    near "$(pixel "$screenshots/lane-menu.png" 1000,250)" 40434A || { echo "    no lane menu open"; return 1; }
    editor_window="$(window_id "$editor_title")"
    wmctrl -i -c "$editor_window"
    for _ in $(seq 50); do
        [ -z "$(window_id "$editor_title")" ] && break
        sleep 0.1
    done
    [ -z "$(window_id "$editor_title")" ] || { echo "    the editor's window did not close"; return 1; }
    sleep 3
    kill -0 "$ardour_pid" 2> /dev/null || { echo "    Ardour ended (its log: $(tail -n 3 "$work/ardour.log" | tr '\n' ' '))"; return 1; }
    [ -n "$(window_id "$main_title")" ] || { echo "    Ardour's main window is gone"; return 1; }
}
check "closing the editor with a lane menu open leaves Ardour running" closes_with_lane_menu_open

reopens_whole() {
    local editor
    editor="$(open_editor)"
    sleep 2
    check_opening reopened "$editor"
}
check "the editor opens again, whole" reopens_whole
stop_ardour

[ "$whole" -eq "$openings" ] || { echo "FAIL: $((openings - whole)) of $openings openings of the editor were not whole"; failed=$((failed + 1)); }
echo "screenshots: $screenshots"
[ "$failed" -eq 0 ]
