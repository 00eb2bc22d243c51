#pragma once

// Shared by the MIDI file tests: patterns set up through the main tree and the parameters as the
// editor sets them, and readers of a rendered sequence.

#include "EngineTestSupport.h"

#include <cmath>
#include <vector>

namespace MidiFileTest
{
    inline juce::MemoryBlock contentsOf (const juce::File& file)
    {
        juce::MemoryBlock block;
        file.loadFileAsData (block);
        return block;
    }

    using EngineTest::setTree;

    /** One event of a sequence or of live output, at its position in ticks. */
    struct TickEvent
    {
        double tick = 0.0;
        juce::MidiMessage message;
    };

    inline std::vector<TickEvent> eventsOf (const juce::MidiMessageSequence& sequence)
    {
        std::vector<TickEvent> result;

        for (int i = 0; i < sequence.getNumEvents(); ++i)
        {
            const auto& m = sequence.getEventPointer (i)->message;
            result.push_back ({ m.getTimeStamp(), m });
        }

        return result;
    }

    inline juce::String describe (const std::vector<TickEvent>& events, size_t limit = 80)
    {
        juce::String text;

        for (size_t i = 0; i < events.size() && i < limit; ++i)
            text << "\n  " << juce::String (events[i].tick, 4) << "  "
                 << juce::String::toHexString (events[i].message.getRawData(), events[i].message.getRawDataSize());

        if (events.size() > limit)
            text << "\n  ... " << (int) (events.size() - limit) << " more";

        return text;
    }

    /** The ticks per sample of the file at a tempo and sample rate: 960 per quarter note. */
    inline double ticksPerSample (double tempo, double sampleRate)
    {
        return 960.0 / (60.0 / std::max (tempo, 10.0) * std::max (sampleRate, 1000.0));
    }

    /** Plays one block at the tempo so the live engine tells the model the host tempo, then stops
        the transport again and rewinds it. */
    inline void tellHostTempo (HostHarness& host, double bpm)
    {
        auto& transport = host.playHead.state;
        transport.bpm = bpm;
        transport.playing = true;
        host.processBlock (16);
        transport.playing = false;
        host.processBlock (16);
        transport.ppq = 0.0;
        transport.timeInSamples = 0;
    }

    inline bool isNoteOn (const juce::MidiMessage& m) { return m.isNoteOn (false); }
    inline bool isNoteOff (const juce::MidiMessage& m) { return m.isNoteOff (true); }

    /** Every note-on of the events has its note-off after it, per channel and pitch. */
    inline ::testing::AssertionResult everyNoteEnded (const std::vector<TickEvent>& events)
    {
        std::map<int, int> sounding;

        for (const auto& e : events)
        {
            const auto key = e.message.getChannel() * 128 + e.message.getNoteNumber();

            if (isNoteOn (e.message))
                ++sounding[key];
            else if (isNoteOff (e.message) && sounding[key] > 0)
                --sounding[key];
        }

        for (const auto& [key, count] : sounding)
            if (count != 0)
                return ::testing::AssertionFailure() << count << " note(s) " << key % 128 << " left sounding:"
                                                     << describe (events);

        return ::testing::AssertionSuccess();
    }
}
