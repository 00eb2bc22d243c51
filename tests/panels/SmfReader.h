/*
 * Parses a whole standard MIDI file from a byte buffer into its header fields and per-track lists
 * of events with absolute ticks, and classifies note-on and note-off events. read walks a single
 * position through the buffer: first the header chunk, then exactly trackCount track chunks, each
 * decoded event by event from a delta time and a status byte. At the first malformed step it
 * returns the partly filled File with error set and the byte offset reached, so callers check
 * error before trusting format, division or tracks.
 */
#pragma once

// A reader of standard MIDI files written for the tests from the file format itself, sharing no code
// with the writer under test (juce::MidiFile): chunks, variable-length delta times, running status,
// meta and system-exclusive events. It refuses anything malformed, as a strict host would.

#include <cstdint>
#include <string>
#include <vector>

namespace SmfReader
{
    struct Event
    {
        long tick = 0;                   // absolute, from the deltas
        std::vector<std::uint8_t> bytes; // status byte first (running status expanded), meta: FF type data
    };

    struct File
    {
        // Stays -1 when the header chunk itself is rejected.
        int format = -1;
        int trackCount = 0;
        int division = 0;
        std::vector<std::vector<Event>> tracks;
        std::string error; // empty when the whole file was read
    };

    inline File read (const std::uint8_t* data, size_t size)
    {
        File f;
        size_t pos = 0;

        // Returns a copy of f, so the tracks read before the failure stay in the result; pos in
        // the message is where reading stopped.
        auto fail = [&] (const std::string& why) {
            f.error = why + " at byte " + std::to_string (pos);
            return f;
        };
        auto has = [&] (size_t n) { return pos + n <= size; };
        // Reads n bytes big-endian and advances pos, so callers check has first; 00 00 01 E0 gives
        // 480.
        auto be = [&] (size_t n) {
            std::uint32_t v = 0;
            for (size_t i = 0; i < n; ++i)
                v = (v << 8) | data[pos++];
            return v;
        };
        auto tag = [&] (const char* expected) {
            if (! has (4) || std::string (reinterpret_cast<const char*> (data + pos), 4) != expected)
                return false;
            pos += 4;
            return true;
        };

        // The header length must be exactly 6; short-circuiting keeps be from reading before has
        // has checked the bytes.
        if (! tag ("MThd") || ! has (4) || be (4) != 6 || ! has (6))
            return fail ("bad header chunk");

        f.format = (int) be (2);
        f.trackCount = (int) be (2);
        f.division = (int) be (2);

        for (int t = 0; t < f.trackCount; ++t)
        {
            if (! tag ("MTrk") || ! has (4))
                return fail ("bad track chunk");

            const auto length = be (4);
            // All reading inside this track stays below end, which is checked against the file
            // size before any event is read.
            const auto end = pos + length;

            if (end > size)
                return fail ("track longer than the file");

            std::vector<Event> events;
            long tick = 0;
            // Running status starts afresh in each track, so a data byte at the start of a track
            // fails even if the previous track left a status.
            std::uint8_t running = 0;
            bool ended = false;

            while (pos < end && ! ended)
            {
                std::uint32_t delta = 0;
                // Up to four bytes of seven bits each, the high bit meaning another byte follows:
                // 0x81 0x00 gives 128, and a fifth byte fails.
                for (int i = 0;; ++i)
                {
                    if (i == 4 || pos >= end)
                        return fail ("bad delta time");
                    const auto b = data[pos++];
                    delta = (delta << 7) | (b & 0x7f);
                    if ((b & 0x80) == 0)
                        break;
                }
                tick += (long) delta;

                Event e;
                e.tick = tick;
                auto status = data[pos];

                if (status == 0xff)
                {
                    if (pos + 3 > end)
                        return fail ("short meta event");
                    const auto type = data[pos + 1];
                    const auto len = data[pos + 2]; // every meta event of these files is short
                    // A length byte with its high bit set would begin a multi-byte length, which
                    // this reader refuses rather than decodes.
                    if ((len & 0x80) != 0 || pos + 3 + len > end)
                        return fail ("bad meta length");
                    e.bytes.assign (data + pos, data + pos + 3 + len);
                    pos += 3 + (size_t) len;
                    // The end-of-track event is still stored, and it stops the loop even if bytes
                    // remain in the chunk.
                    ended = type == 0x2f;
                }
                else if (status == 0xf0 || status == 0xf7)
                {
                    return fail ("unexpected system-exclusive event");
                }
                else
                {
                    // A new status byte is consumed and remembered; a data byte here reuses the
                    // remembered status and is left in place as the first data byte.
                    if ((status & 0x80) != 0)
                    {
                        running = status;
                        ++pos;
                    }
                    else if (running == 0)
                    {
                        return fail ("data byte without a status");
                    }

                    const auto kind = running & 0xf0;
                    // Program change (0xC0) and channel pressure (0xD0) carry one data byte; the
                    // other channel kinds carry two.
                    const size_t dataBytes = (kind == 0xc0 || kind == 0xd0) ? 1 : 2;

                    if (pos + dataBytes > end)
                        return fail ("short channel event");

                    e.bytes.push_back (running);
                    e.bytes.insert (e.bytes.end(), data + pos, data + pos + dataBytes);
                    pos += dataBytes;
                }

                events.push_back (e);
            }

            // Rejects a track that ran out before its end-of-track event, and one with bytes after
            // it inside the chunk.
            if (! ended || pos != end)
                return fail ("track does not end with its end-of-track event");

            f.tracks.push_back (events);
        }

        // Bytes beyond the declared track count are refused.
        if (pos != size)
            return fail ("bytes after the last track");

        return f;
    }

    inline bool isNoteOn (const Event& e) { return (e.bytes[0] & 0xf0) == 0x90 && e.bytes.size() == 3 && e.bytes[2] > 0; }

    inline bool isNoteOff (const Event& e)
    {
        // A note-on with velocity 0 counts as a note-off, and isNoteOn excludes it, so a
        // three-byte note event is exactly one of the two.
        return e.bytes.size() == 3 && ((e.bytes[0] & 0xf0) == 0x80 || ((e.bytes[0] & 0xf0) == 0x90 && e.bytes[2] == 0));
    }
}
