#!/usr/bin/env bash
# Lists the events of a standard MIDI file, read from the file format itself with no MIDI library
# (so it shares nothing with the plug-in's writer): a first line "format F tracks N division D",
# then one line per event, "TRACK TICK BYTES", with the absolute tick and the event's bytes in hex
# (running status written out, meta events as FF TYPE LENGTH DATA). Anything malformed ends it
# with status 1 and the reason on standard error, as a strict host would refuse the file.
#
# Usage: tools/gui/smf-events.sh FILE.mid
set -euo pipefail
file="${1:?usage: smf-events.sh FILE.mid}"
[ -f "$file" ] || { echo "smf-events.sh: no file $file" >&2; exit 1; }

od -An -v -tu1 -w1 "$file" | awk '
    function fail(why) { printf "smf-events.sh: %s at byte %d\n", why, pos > "/dev/stderr"; failed = 1; exit 1 }
    function need(n) { if (pos + n > size) fail("the file ends early") }
    function number(n,   v, i) { need(n); v = 0; for (i = 0; i < n; i++) v = v * 256 + byte[pos++]; return v }
    function tag(t,   s, i) { need(4); s = ""; for (i = 0; i < 4; i++) s = s sprintf("%c", byte[pos++]); return s == t }

    { byte[size++] = $1 + 0 }

    END {
        if (failed) exit 1
        pos = 0
        if (!tag("MThd") || number(4) != 6) fail("no header chunk")
        format = number(2); tracks = number(2); division = number(2)
        printf "format %d tracks %d division %d\n", format, tracks, division

        for (t = 0; t < tracks; t++) {
            if (!tag("MTrk")) fail("no track chunk")
            end = number(4); end += pos
            if (end > size) fail("a track longer than the file")
            tick = 0; running = 0; ended = 0

            while (pos < end && !ended) {
                delta = 0
                for (i = 0; ; i++) {
                    if (i == 4 || pos >= end) fail("a bad delta time")
                    c = byte[pos++]; delta = delta * 128 + c % 128
                    if (c < 128) break
                }
                tick += delta
                status = byte[pos]

                line = sprintf("%d %d", t, tick)

                if (status == 255) {
                    if (pos + 3 > end) fail("a short meta event")
                    metaLength = byte[pos + 2]
                    if (metaLength >= 128 || pos + 3 + metaLength > end) fail("a bad meta event length")
                    if (byte[pos + 1] == 47) ended = 1
                    for (i = 0; i < 3 + metaLength; i++) line = line sprintf(" %02X", byte[pos++])
                } else if (status == 240 || status == 247) {
                    fail("a system-exclusive event")
                } else {
                    # A data byte first: the status of the event before holds (running status).
                    if (status >= 128) { running = status; pos++ }
                    else if (running == 0) fail("a data byte without a status")
                    kind = int(running / 16)
                    data = (kind == 12 || kind == 13) ? 1 : 2
                    if (pos + data > end) fail("a short channel event")
                    line = line sprintf(" %02X", running)
                    for (i = 0; i < data; i++) line = line sprintf(" %02X", byte[pos++])
                }

                print line
            }

            if (!ended || pos != end) fail("a track that does not end with its end-of-track event")
        }

        if (pos != size) fail("bytes after the last track")
    }'
