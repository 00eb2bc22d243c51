#pragma once

// Shared by the engine tests: a way to set up the lanes through the main tree, the notes the
// plug-in played, and a reference sequencer computed in double precision from the engine's
// formulas (clock division rates, the 5 ms increment ramp, the 512-point swing table, the tick
// scale, the step length constants and the note length rule), independently of the engine code.

#include "harness/HostHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <vector>

namespace EngineTest
{
    //==============================================================================
    /** A note as the plug-in played it: note-on and the matching note-off at absolute samples. */
    struct PlayedNote
    {
        juce::int64 on = 0;
        juce::int64 off = -1; // -1: no note-off seen
        int pitch = 0;
        int velocity = 0;
        int channel = 1;
    };

    /** Note-on and note-off by status byte: the engine pairs every note-on message with a
        note-off message, whatever the velocity (a velocity of 0 is what a range at 0 asks for). */
    inline bool isNoteOnMessage (const juce::MidiMessage& m) { return m.getRawDataSize() == 3 && (m.getRawData()[0] & 0xf0) == 0x90; }
    inline bool isNoteOffMessage (const juce::MidiMessage& m) { return m.getRawDataSize() == 3 && (m.getRawData()[0] & 0xf0) == 0x80; }

    inline std::vector<PlayedNote> notesOf (const std::vector<TimedMidi>& events)
    {
        std::vector<PlayedNote> notes;
        std::map<int, std::vector<size_t>> open; // pitch -> indices of notes still on

        for (const auto& e : events)
        {
            const auto& m = e.message;

            if (isNoteOnMessage (m))
            {
                open[m.getNoteNumber()].push_back (notes.size());
                notes.push_back ({ e.samplePosition, -1, m.getNoteNumber(), m.getVelocity(), m.getChannel() });
            }
            else if (isNoteOffMessage (m))
            {
                auto& stack = open[m.getNoteNumber()];

                if (! stack.empty())
                {
                    notes[stack.front()].off = e.samplePosition;
                    stack.erase (stack.begin());
                }
            }
        }

        return notes;
    }

    inline int countNoteOns (const std::vector<TimedMidi>& events)
    {
        int n = 0;
        for (const auto& e : events)
            n += isNoteOnMessage (e.message) ? 1 : 0;
        return n;
    }

    inline int countNoteOffs (const std::vector<TimedMidi>& events)
    {
        int n = 0;
        for (const auto& e : events)
            n += isNoteOffMessage (e.message) ? 1 : 0;
        return n;
    }

    /** Every note-on has had its note-off, per pitch and channel, and no note-off came first. */
    inline ::testing::AssertionResult everyNoteEnded (const std::vector<TimedMidi>& events)
    {
        std::map<int, int> sounding;

        for (const auto& e : events)
        {
            const auto key = e.message.getChannel() * 128 + e.message.getNoteNumber();

            if (isNoteOnMessage (e.message))
                ++sounding[key];
            else if (isNoteOffMessage (e.message) && --sounding[key] < 0)
                return ::testing::AssertionFailure() << "note-off without note-on at " << e.samplePosition
                                                     << ": " << e.message.getDescription();
        }

        for (const auto& [key, count] : sounding)
            if (count != 0)
                return ::testing::AssertionFailure() << count << " note(s) " << key % 128 << " left sounding";

        return ::testing::AssertionSuccess();
    }

    //==============================================================================
    /** Sets a main-tree property, as a bound control does. */
    inline void setTree (HostHarness& host, const juce::String& id, const juce::var& value)
    {
        host.processor().mainTree.setProperty (id, value, nullptr);
    }

    /** Gate on every step, pitch step s = semitone s (so a note's pitch names the lane step that
        played it: 24 + s), full velocity range. */
    inline void setUpStepLanes (HostHarness& host)
    {
        for (int s = 0; s < 16; ++s)
        {
            setTree (host, "B_c" + juce::String (s), 1);
            setTree (host, "C_c" + juce::String (s), (double) (s + 1) / 48.0);
        }
    }

    inline int stepOfPitch (int pitch) { return pitch - 24; }

    //==============================================================================
    // The reference, in double precision.

    /** Step length of clock "A_b" 0..13 in whole notes. */
    inline double stepWholeNotes (int clock)
    {
        static const double k[] = { 1.0, 1.0 / 2, 1.0 / 3, 1.0 / 4, 1.0 / 6, 1.0 / 8, 1.0 / 12, 1.0 / 16,
                                    1.0 / 24, 1.0 / 32, 1.0 / 48, 1.0 / 64, 1.0 / 96, 1.0 / 128 };
        return k[clock];
    }

    /** The step length constants (step seconds at 1 BPM) the note lengths are defined with. */
    inline double stepSecondsAtOneBpm (int clock)
    {
        static const double k[] = { 240.0, 120.0, 80.0, 60.0, 40.0, 30.0, 20.0, 15.0,
                                    (double) 9.999999f, 7.5, (double) 4.9999995f, 3.75, (double) 2.4999995f, 1.875 };
        return k[clock];
    }

    inline double swingRatioFor (double swing)
    {
        if (swing == 0.0)
            return 1.0;

        const auto t = (swing * swing * (swing >= 0 ? 1.0 : -1.0) + 1.0) * 0.5;
        return 0.51 + (1.49 - 0.51) * t;
    }

    /** The 512-point swing table with its interpolated lookup. */
    struct SwingTable
    {
        explicit SwingTable (double ratio) : table (513)
        {
            for (int i = 0; i < 512; ++i)
            {
                const auto e = i / 511.0 * 8.0;
                const auto f = e - std::floor (e);
                const auto u = 2.0 * f;
                const auto base = 2.0 * (e - f);
                const auto y = u < ratio ? u / ratio : 1.0 + (u - ratio) / (2.0 - ratio);
                table[(size_t) i] = (y + base) / 16.0;
            }

            table[512] = table[0];
        }

        double apply (double x) const
        {
            const auto pos = juce::jlimit (0.0, 1.0, x) * 511.0;
            const auto i = (int) pos;
            return table[(size_t) i] + (table[(size_t) i + 1] - table[(size_t) i]) * (pos - i);
        }

        std::vector<double> table;
    };

    struct ReferenceNote
    {
        juce::int64 on;
        juce::int64 off; // -1 when the note is not long enough to exist
        int step;
    };

    /** Plays the clock block by block as the host hands it over: the phase is locked to the host
        position through the tempo-independent advance per beat, moves on by the increment (which
        ramps linearly over floor(rate x 0.005) samples when it changes), goes through the swing
        table and the tick scale; a note starts where the step changes, lasts the step length times
        master length times the swing share of its step, plus one sample, and ends a sample before
        the next note at the latest. */
    class ReferenceSequencer
    {
    public:
        ReferenceSequencer (double rate, int clockIndex, double swingAmount, double length)
            : sampleRate (rate), clock (clockIndex), ratio (swingRatioFor (swingAmount)),
              swingTable (ratio), masterLength (length),
              rampLength ((int) std::floor (rate * 0.005))
        {
            cyclesPerBeat = 1.0 / (64.0 * stepWholeNotes (clock));
        }

        void playBlock (int length, double ppq, double bpm)
        {
            const auto target = cyclesPerBeat * std::max (bpm, 10.0) / 60.0 / sampleRate;

            if (! started)
            {
                incCurrent = incTarget = target;
                countdown = 0;
            }
            else if (target != incTarget)
            {
                incTarget = target;
                countdown = rampLength;
                incStep = (incTarget - incCurrent) / rampLength;
            }

            auto cycles = std::abs (ppq) * cyclesPerBeat;
            const auto locked = cycles - std::floor (cycles);
            auto relocated = ! started;

            if (started)
            {
                auto d = locked - phase;
                d -= std::round (d);
                relocated = std::abs (d) > (rampLength + 2) * std::max (incCurrent, incTarget);
            }

            phase = locked;
            auto leading = true;
            auto expected = current;
            auto reachBehind = 7;

            for (int j = 0; j < length; ++j)
            {
                double inc = incTarget;

                if (countdown > 0)
                {
                    --countdown;
                    incCurrent = countdown > 0 ? incCurrent + incStep : incTarget;
                    inc = incCurrent;
                }

                phase += inc;
                phase -= std::floor (phase);

                const auto swung = swingTable.apply (phase == 0.0 ? 1.0 : phase);
                auto step = (int) std::floor (swung * 3839.78 / 240.0) % 16;

                if (j == 0 && relocated)
                {
                    expected = (int) std::floor (swung * 16.0);
                    reachBehind = 1;
                }

                if (leading && expected >= 0 && expected < 16)
                {
                    const auto behind = (expected - step + 16) % 16;

                    if (behind >= 1 && behind <= reachBehind)
                        step = expected;
                    else
                        leading = false;
                }

                if (step != current)
                {
                    current = step;
                    addNote (position + j, j == 0 && step == 0 ? 1 : 0, step, bpm);
                }
            }

            blockStarts.push_back (position);
            position += length;
            started = true;
        }

        /** The notes, their ends placed as the block boundaries of the rendering place them. */
        std::vector<ReferenceNote> finishedNotes() const
        {
            auto result = notes;

            for (size_t i = 0; i < result.size(); ++i)
            {
                auto& n = result[i];

                if (n.off < 0)
                    continue;

                if (i + 1 < result.size() && result[i + 1].on <= n.off)
                    n.off = result[i + 1].on - 1;
                else if (std::binary_search (blockStarts.begin(), blockStarts.end(), n.off) || n.off == position)
                    n.off -= 1; // due on a block's first sample: ends on the last one before
            }

            return result;
        }

        juce::int64 samplesPlayed() const { return position; }

    private:
        void addNote (juce::int64 at, int shift, int step, double bpm)
        {
            const auto stepSamples = (1.0 / std::max (bpm, 10.0)) * stepSecondsAtOneBpm (clock) * sampleRate;
            const auto share = (step % 2 != 0) ? 2.0 - ratio : ratio;
            const auto d = std::floor (stepSamples * masterLength * share);
            const auto on = at + shift;
            notes.push_back ({ on, d >= 1.0 ? on + (juce::int64) d + 1 : -1, step });
        }

        double sampleRate;
        int clock;
        double ratio;
        SwingTable swingTable;
        double masterLength;
        int rampLength;
        double cyclesPerBeat = 0.0;

        bool started = false;
        double incCurrent = 0.0, incTarget = 0.0, incStep = 0.0;
        int countdown = 0;
        double phase = 0.0;
        int current = -1;
        juce::int64 position = 0;
        std::vector<juce::int64> blockStarts;
        std::vector<ReferenceNote> notes;
    };

    /** Compares played notes with the reference: same count, same steps, note-on and note-off
        each within tolerance samples. Step 0 gets one sample more: a step 0 that begins on a
        block's first sample starts on its second, so single-precision rounding that moves the
        wrap across a block edge moves the note by two. */
    inline ::testing::AssertionResult matchesReference (const std::vector<PlayedNote>& played,
                                                        const std::vector<ReferenceNote>& expected,
                                                        int tolerance = 1)
    {
        if (played.size() != expected.size())
        {
            auto failure = ::testing::AssertionFailure() << played.size() << " notes played, " << expected.size() << " expected;";

            for (size_t i = 0; i < std::max (played.size(), expected.size()) && i < 40; ++i)
            {
                failure << "\n  ";
                if (i < played.size())
                    failure << "played " << played[i].on << ".." << played[i].off << " step " << stepOfPitch (played[i].pitch);
                if (i < expected.size())
                    failure << "   expected " << expected[i].on << ".." << expected[i].off << " step " << expected[i].step;
            }

            return failure;
        }

        for (size_t i = 0; i < played.size(); ++i)
        {
            const auto& p = played[i];
            const auto& e = expected[i];

            const auto allowed = tolerance + (e.step == 0 ? 1 : 0);

            if (stepOfPitch (p.pitch) != e.step || std::abs (p.on - e.on) > allowed
                || (e.off >= 0 && std::abs (p.off - e.off) > allowed))
                return ::testing::AssertionFailure() << "note " << i << ": played step " << stepOfPitch (p.pitch)
                                                     << " at " << p.on << ".." << p.off << ", expected step " << e.step
                                                     << " at " << e.on << ".." << e.off;
        }

        return ::testing::AssertionSuccess();
    }
}
