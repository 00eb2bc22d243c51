// The sequence writer of the MIDI export on its own: ticks, tempo event, the end of the recording
// and the closing of the notes still sounding there, resynchronisation and publishing.

#include "MidiFileTestSupport.h"

#include "core/MidiFileGenerator.h"

using namespace MidiFileTest;

namespace
{
    void startRender (MidiSequenceWriter& writer, double sampleRate, double tempo, int bars)
    {
        writer.prepare (sampleRate);
        writer.setTempo (tempo, bars);
    }

    juce::MidiBuffer bufferOf (std::initializer_list<std::pair<int, juce::MidiMessage>> events)
    {
        juce::MidiBuffer buffer;

        for (const auto& [position, message] : events)
            buffer.addEvent (message, position);

        return buffer;
    }

    /** Feeds empty blocks that follow the position until the counter reaches the sample. */
    void advanceTo (MidiSequenceWriter& writer, juce::int64 sample, double quarterNotesPerSample, int blockSize = 512)
    {
        while (writer.getSampleCounter() < sample)
        {
            const auto n = (int) std::min<juce::int64> (blockSize, sample - writer.getSampleCounter());
            writer.addBlock ({}, (double) writer.getSampleCounter() * quarterNotesPerSample, n);
        }
    }

    juce::MidiMessage noteOn (int note) { return juce::MidiMessage::noteOn (1, note, (juce::uint8) 100); }
    juce::MidiMessage noteOff (int note) { return juce::MidiMessage::noteOff (1, note); }
    juce::MidiMessage cc (int value) { return juce::MidiMessage::controllerEvent (1, 74, value); }

    std::vector<TickEvent> noteOffsOf (const juce::MidiMessageSequence& sequence)
    {
        std::vector<TickEvent> result;

        for (const auto& e : eventsOf (sequence))
            if (isNoteOff (e.message))
                result.push_back (e);

        return result;
    }
}

TEST (MidiSequenceWriter, TempoTicksAndTheEndFollowTempoRateAndBars)
{
    struct Case
    {
        double tempo, rate;
        int bars;
        juce::uint8 tempoBytes[3];
    };

    // Microseconds per quarter note = 60000 / max(tempo, 10) x 1000, truncated.
    const Case cases[] = {
        { 120.0, 44100.0, 1, { 0x07, 0xa1, 0x20 } }, // 500000
        { 60.0, 48000.0, 1, { 0x0f, 0x42, 0x40 } },  // 1000000: no host tempo yet
        { 133.0, 44100.0, 4, { 0x06, 0xe2, 0x37 } }, // 451127
        { 4.0, 48000.0, 2, { 0x5b, 0x8d, 0x80 } },   // 6000000: 10 BPM at least
        { 0.0, 500.0, 3, { 0x5b, 0x8d, 0x80 } },     // and 1000 Hz at least for the ticks
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.tempo) + " BPM, " + juce::String (c.rate) + " Hz, " + juce::String (c.bars) + " bars");

        MidiSequenceWriter writer;
        startRender (writer, c.rate, c.tempo, c.bars);

        EXPECT_DOUBLE_EQ (writer.getTicksPerSample(), 960.0 / (60.0 / std::max (c.tempo, 10.0) * std::max (c.rate, 1000.0)));
        EXPECT_NEAR (writer.getLastNoteOnTick(), (c.bars - 1) * 3840.0 + 3818.88, 1e-9);
        EXPECT_NEAR (writer.getEndTick(), (c.bars - 1) * 3840.0 + 3838.848, 1e-9);

        // The render starts with the tempo event alone, building and recording.
        const auto& building = writer.getBuildingSequence();
        ASSERT_EQ (building.getNumEvents(), 1);
        const auto& tempo = building.getEventPointer (0)->message;
        EXPECT_EQ (tempo.getTimeStamp(), 0.0);
        const juce::uint8 expected[] = { 0xff, 0x51, 0x03, c.tempoBytes[0], c.tempoBytes[1], c.tempoBytes[2] };
        ASSERT_EQ (tempo.getRawDataSize(), 6);
        EXPECT_EQ (std::memcmp (tempo.getRawData(), expected, 6), 0);
        EXPECT_TRUE (writer.isBuilding());
        EXPECT_TRUE (writer.isRecording());
    }
}

TEST (MidiSequenceWriter, EventsAreTimedByTheirSampleSinceTheStartOfTheRender)
{
    MidiSequenceWriter writer;
    startRender (writer, 44100.0, 120.0, 2);
    const auto tps = 960.0 / 22050.0;

    writer.addBlock (bufferOf ({ { 0, cc (1) }, { 0, noteOn (60) }, { 300, noteOff (60) } }), 0.0, 512);
    writer.addBlock (bufferOf ({ { 7, cc (2) }, { 7, noteOn (62) } }), 512.0 / 22050.0, 512);
    writer.addBlock (bufferOf ({ { 0, noteOff (62) } }), 1024.0 / 22050.0, 512);
    writer.publish();

    const auto events = eventsOf (writer.getFinishedSequence());
    ASSERT_EQ (events.size(), 7u) << describe (events);

    const double ticks[] = { 0.0, 0.0, 0.0, 300 * tps, 519 * tps, 519 * tps, 1024 * tps };
    const int statuses[] = { 0xff, 0xb0, 0x90, 0x80, 0xb0, 0x90, 0x80 };

    for (size_t i = 0; i < events.size(); ++i)
    {
        EXPECT_NEAR (events[i].tick, ticks[i], 1e-9) << i;
        EXPECT_EQ (events[i].message.getRawData()[0], statuses[i]) << i; // equal times keep their order
    }

    EXPECT_FALSE (writer.isBuilding());
    EXPECT_EQ (writer.getSampleCounter(), 1536);
}

TEST (MidiSequenceWriter, LateNoteOnsAreDroppedAndTheFirstEventAtTheEndClosesTheRecording)
{
    MidiSequenceWriter writer;
    startRender (writer, 48000.0, 120.0, 1); // 25 samples per tick
    const auto t = 1.0 / 24000.0;

    // Last note-on tick 3818.88 = sample 95472; end tick 3838.848 = sample 95971.2.
    advanceTo (writer, 95000, t);
    writer.addBlock (bufferOf ({ { 100, noteOff (50) }, // 3804: an unmatched note-off is kept
                                 { 400, noteOn (60) },  // 3816
                                 { 470, noteOff (60) }, // 3818.8
                                 { 473, noteOn (61) },  // 3818.92: too late to start
                                 { 480, cc (5) } }),    // 3819.2
                     95000 * t, 900);

    EXPECT_TRUE (writer.isRecording());
    writer.addBlock (bufferOf ({ { 0, noteOn (62) }, // 3836: too late to start
                                 { 68, cc (6) },     // 3838.72
                                 { 72, cc (7) },     // 3838.88: at the end, closes
                                 { 80, noteOff (61) } }),
                     95900 * t, 900);

    EXPECT_FALSE (writer.isRecording());
    EXPECT_TRUE (writer.isBuilding());

    // The next block publishes, whatever it holds.
    writer.addBlock (bufferOf ({ { 0, noteOn (70) } }), 96800 * t, 1000);
    EXPECT_FALSE (writer.isBuilding());

    const auto events = eventsOf (writer.getFinishedSequence());
    const double ticks[] = { 0.0, 3804.0, 3816.0, 3818.8, 3819.2, 3838.72 };
    ASSERT_EQ (events.size(), std::size (ticks)) << describe (events);

    for (size_t i = 0; i < events.size(); ++i)
        EXPECT_NEAR (events[i].tick, ticks[i], 1e-6) << i;
}

TEST (MidiSequenceWriter, TheCloseEndsEveryNoteStillSoundingJustBeforeTheEnd)
{
    // One bar at 120 BPM and 44.1 kHz: the end tick is 3838.848, the close at floor(it) - 10 = 3828.
    struct Case
    {
        const char* name;
        std::vector<std::pair<int, juce::MidiMessage>> lastBlock; // in the block from sample 82000
        std::vector<std::pair<double, int>> expectedNoteOffs;     // tick, note: in file order
    };

    const auto tps = 960.0 / 22050.0;
    const auto tickAt = [tps] (int offset) { return (82000 + offset) * tps; };

    const Case cases[] = {
        // The note-on is the last event when the end arrives.
        { "a note still sounding", { { 100, cc (1) }, { 100, noteOn (60) } }, { { 3828.0, 60 } } },

        // Controller messages after the note-on, more of them than the closing block holds.
        { "controller messages after the note-on",
          { { 100, noteOn (60) }, { 200, cc (1) }, { 300, cc (2) }, { 400, cc (3) } },
          { { 3828.0, 60 } } },

        // A slide: both notes sound, the later one's note-off comes first.
        { "two overlapping notes",
          { { 100, noteOn (60) }, { 200, cc (1) }, { 200, noteOn (64) } },
          { { 3828.0, 64 }, { 3828.0, 60 } } },

        // A note that ended is not ended twice; the one after it is.
        { "one ended, one sounding",
          { { 100, noteOn (60) }, { 150, noteOff (60) }, { 200, noteOn (62) }, { 300, cc (4) } },
          { { tickAt (150), 60 }, { 3828.0, 62 } } },

        { "nothing sounding", { { 100, noteOn (60) }, { 150, noteOff (60) }, { 300, cc (4) } }, { { tickAt (150), 60 } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);

        MidiSequenceWriter writer;
        startRender (writer, 44100.0, 120.0, 1);
        advanceTo (writer, 82000, 1.0 / 22050.0);

        juce::MidiBuffer block;
        for (const auto& [position, message] : c.lastBlock)
            block.addEvent (message, position);

        writer.addBlock (block, 82000 / 22050.0, 6000);
        ASSERT_TRUE (writer.isRecording());

        // The release at the end of the bars: one event past the end tick.
        writer.addBlock (bufferOf ({ { 300, noteOff (60) } }), 88000 / 22050.0, 512);
        EXPECT_FALSE (writer.isRecording());
        writer.publish();

        const auto offs = noteOffsOf (writer.getFinishedSequence());
        ASSERT_EQ (offs.size(), c.expectedNoteOffs.size()) << describe (eventsOf (writer.getFinishedSequence()));

        for (size_t i = 0; i < offs.size(); ++i)
        {
            EXPECT_NEAR (offs[i].tick, c.expectedNoteOffs[i].first, 1e-9) << i;
            EXPECT_EQ (offs[i].message.getNoteNumber(), c.expectedNoteOffs[i].second) << i;
            EXPECT_EQ (offs[i].message.getRawData()[0], 0x80);
            EXPECT_EQ (offs[i].message.getVelocity(), 0);
        }

        EXPECT_TRUE (everyNoteEnded (eventsOf (writer.getFinishedSequence())));
    }
}

TEST (MidiSequenceWriter, EveryWayTheRecordingEndsEndsTheNotes)
{
    const auto t = 1.0 / 22050.0;

    {
        SCOPED_TRACE ("an empty block past the end");
        MidiSequenceWriter writer;
        startRender (writer, 44100.0, 120.0, 1);
        writer.addBlock (bufferOf ({ { 10, noteOn (60) } }), 0.0, 512);
        advanceTo (writer, 88064, t);
        writer.addBlock ({}, 88064 * t, 512); // starts at 3833.9 ticks
        EXPECT_TRUE (writer.isRecording());
        writer.addBlock ({}, 88576 * t, 512); // starts at 3856.1 ticks
        EXPECT_FALSE (writer.isRecording());

        const auto offs = noteOffsOf (writer.getBuildingSequence());
        ASSERT_EQ (offs.size(), 1u);
        EXPECT_EQ (offs[0].tick, 3828.0);
    }

    {
        SCOPED_TRACE ("published before the end");
        MidiSequenceWriter writer;
        startRender (writer, 44100.0, 120.0, 1);
        writer.addBlock (bufferOf ({ { 10, noteOn (60) } }), 0.0, 512);
        writer.publish();
        EXPECT_FALSE (writer.isRecording());
        EXPECT_TRUE (everyNoteEnded (eventsOf (writer.getFinishedSequence())));
    }
}

TEST (MidiSequenceWriter, PublishingKeepsOnlyRendersThatAddedSomething)
{
    MidiSequenceWriter writer;
    startRender (writer, 48000.0, 120.0, 1);
    writer.addBlock (bufferOf ({ { 5, noteOn (60) }, { 50, noteOff (60) } }), 0.0, 512);
    writer.publish();
    ASSERT_EQ (writer.getFinishedSequence().getNumEvents(), 3);

    // A render with nothing but its tempo event leaves the finished sequence as its reset left it:
    // empty.
    writer.setTempo (120.0, 1);
    EXPECT_EQ (writer.getFinishedSequence().getNumEvents(), 0);
    writer.addBlock ({}, 0.0, 512);
    writer.publish();
    EXPECT_EQ (writer.getFinishedSequence().getNumEvents(), 0);
    EXPECT_FALSE (writer.isBuilding());

    // Publishing twice changes nothing.
    writer.publish();
    EXPECT_EQ (writer.getFinishedSequence().getNumEvents(), 0);
}

TEST (MidiSequenceWriter, ResynchronisationPutsTheCounterAtThePosition)
{
    // 512-sample blocks at 44.1 kHz and 120 BPM (22050 samples per quarter note), one bar: a
    // position held at 4 - 512 / 22050 quarter notes, while the counter has gone on to 88064.
    MidiSequenceWriter writer;
    startRender (writer, 44100.0, 120.0, 1);
    const auto t = 1.0 / 22050.0;

    for (int k = 0; k < 172; ++k)
        writer.addBlock ({}, k * 512 * t, 512);

    ASSERT_EQ (writer.getSampleCounter(), 88064);

    const auto heldBack = 4.0 - 512.0 / 22050.0;
    writer.addBlock (bufferOf ({ { 0, cc (1) } }), heldBack, 512);
    EXPECT_NEAR (writer.getBuildingSequence().getEventPointer (1)->message.getTimeStamp(), 87688 * 960.0 / 22050.0, 1e-9);
    EXPECT_EQ (writer.getSampleCounter(), 87688 + 512);

    // The counter has now passed the beat boundary that the position lies just before. It is
    // still put back to the position (87688), not a whole beat ahead of it (109738).
    writer.addBlock (bufferOf ({ { 0, cc (2) } }), heldBack, 136);
    EXPECT_NEAR (writer.getBuildingSequence().getEventPointer (2)->message.getTimeStamp(), 87688 * 960.0 / 22050.0, 1e-9);
    EXPECT_EQ (writer.getSampleCounter(), 87688 + 136);

    // Positions within 0.08 of a beat, or 0.02 before one, leave the counter alone.
    writer.addBlock ({}, 3.0 + 0.05, 10);
    EXPECT_EQ (writer.getSampleCounter(), 87688 + 146);
    writer.addBlock ({}, 2.0 + 0.985, 10);
    EXPECT_EQ (writer.getSampleCounter(), 87688 + 156);
}

TEST (MidiSequenceWriter, APositionThatMovesWithTheCounterNeverMovesIt)
{
    struct Case
    {
        double tempo, rate;
        int block;
    };
    const Case cases[] = { { 133.0, 44100.0, 500 }, { 97.5, 96000.0, 333 }, { 10.0, 8000.0, 4096 }, { 177.7f, 48000.0, 64 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.tempo) + " BPM");
        MidiSequenceWriter writer;
        startRender (writer, c.rate, c.tempo, 16);
        const auto t = 1.0 / (c.rate / (c.tempo / 60.0));

        for (juce::int64 done = 0; done < (juce::int64) (c.rate * 20);)
        {
            ASSERT_EQ (writer.getSampleCounter(), done);
            writer.addBlock ({}, (double) done * t, c.block);
            done += c.block;
        }
    }
}

TEST (MidiSequenceWriter, CountsSamplesPast32Bits)
{
    // 1024 bars at 10 BPM and 1 MHz are 24.6 billion samples.
    MidiSequenceWriter writer;
    startRender (writer, 1.0e6, 10.0, 1024);
    const auto t = 1.0 / 6.0e6;

    for (int k = 0; k < 3; ++k)
        writer.addBlock ({}, (double) writer.getSampleCounter() * t, 1 << 30);

    const auto counter = writer.getSampleCounter();
    EXPECT_EQ (counter, 3LL << 30);

    writer.addBlock (bufferOf ({ { 5, noteOn (60) } }), (double) counter * t, 512);
    const auto& events = writer.getBuildingSequence();
    ASSERT_EQ (events.getNumEvents(), 2);
    EXPECT_NEAR (events.getEventPointer (1)->message.getTimeStamp(), (double) (counter + 5) * 960.0 / 6.0e6, 1e-6);
}
