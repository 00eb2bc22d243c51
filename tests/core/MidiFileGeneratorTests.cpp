// The offline render of the MIDI export through the processor: the render's numbers, robustness
// against any tempo, rate, block size and bar count, no note left sounding, no disturbance of live
// playback, and the same notes as live playback.

#include "MidiFileTestSupport.h"

#include <atomic>
#include <thread>

using namespace MidiFileTest;

namespace
{
    MidiFileGenerator& generatorOf (HostHarness& host)
    {
        return host.processor().midiFileGenerator;
    }

    /** Renders as the export panels do: reset, then generate. */
    std::vector<TickEvent> exportBars (HostHarness& host, int bars)
    {
        auto& generator = generatorOf (host);
        generator.reset();
        generator.generate (bars);
        return eventsOf (generator.getSequence());
    }

    std::vector<TickEvent> noteOnsOf (const std::vector<TickEvent>& events)
    {
        std::vector<TickEvent> result;

        for (const auto& e : events)
            if (isNoteOn (e.message))
                result.push_back (e);

        return result;
    }

    int microsecondsPerQuarterNote (const std::vector<TickEvent>& events)
    {
        if (events.empty() || ! events[0].message.isTempoMetaEvent())
            return -1;

        return juce::roundToInt (events[0].message.getTempoSecondsPerQuarterNote() * 1.0e6);
    }

    /** A pattern of its own in every playing lane: lanes of different lengths and directions, slides,
        a CC lane, different velocities. Nothing random. */
    void setUpMixedLanes (HostHarness& host)
    {
        for (int s = 0; s < 16; ++s)
        {
            const auto id = juce::String (s);
            setTree (host, "B_c" + id, (s % 5 == 3) ? 0 : 1);
            setTree (host, "C_c" + id, ((s * 7) % 24 + 13) / 48.0);
            setTree (host, "F_c" + id, 0.3 + 0.04 * s);
            setTree (host, "J_c" + id, (s == 1 || s == 6) ? 1 : 0);
            setTree (host, "K_c" + id, s * 9);
        }

        setTree (host, "B_a", 12); // thirteen gate steps, forward
        setTree (host, "C_a", 4);  // five pitch steps, backward
        setTree (host, "C_b", 1);
        setTree (host, "F_a", 6); // seven velocity steps, ping-pong
        setTree (host, "F_b", 2);
        setTree (host, "J_a", 7); // eight slide steps, ping-pong with repeats
        setTree (host, "J_b", 3);
        setTree (host, "K_a", 10); // eleven CC steps, forward
        host.setParameter ("K_y", 21.0f);
    }

    //==============================================================================
    /** What the export must hold for live output over the same bars: the events converted to
        ticks, note-ons in the last 21.12 ticks dropped, nothing from the end tick on, and every
        note still sounding then ended at floor(end tick) - 10 (or just after its start), the later
        note-ons' note-offs first. */
    std::vector<TickEvent> expectedExport (const std::vector<TimedMidi>& live, double tempo, double rate, int bars)
    {
        const auto tps = ticksPerSample (tempo, rate);
        const auto lastNoteOn = (bars - 1) * 3840.0 + 0.9945 * 3840.0;
        const auto end = (bars - 1) * 3840.0 + 0.9997 * 3840.0;

        std::vector<TickEvent> result;
        std::map<int, int> sounding;

        for (const auto& e : live)
        {
            const auto tick = (double) e.samplePosition * tps;

            if (tick >= end)
                break;

            const auto key = e.message.getChannel() * 128 + e.message.getNoteNumber();

            if (isNoteOn (e.message))
            {
                if (tick >= lastNoteOn)
                    continue;

                ++sounding[key];
            }
            else if (isNoteOff (e.message) && sounding[key] > 0)
            {
                --sounding[key];
            }

            result.push_back ({ tick, e.message });
        }

        for (auto i = (int) result.size(); --i >= 0;)
        {
            const auto& m = result[(size_t) i].message;
            const auto key = m.getChannel() * 128 + m.getNoteNumber();

            if (! isNoteOn (m) || sounding[key] <= 0)
                continue;

            --sounding[key];
            const auto offTick = std::max (std::floor (end) - 10.0, result[(size_t) i].tick + 0.05);
            const auto place = std::upper_bound (result.begin(), result.end(), offTick,
                                                 [] (double t, const TickEvent& x) { return t < x.tick; });
            result.insert (place, TickEvent { offTick, juce::MidiMessage::noteOff (m.getChannel(), m.getNoteNumber()) });
        }

        return result;
    }

    ::testing::AssertionResult sameEvents (const std::vector<TickEvent>& exported, const std::vector<TickEvent>& expected)
    {
        auto failure = [&] (const juce::String& what) {
            return ::testing::AssertionFailure() << what << "\nexported:" << describe (exported, 60)
                                                 << "\nexpected:" << describe (expected, 60);
        };

        if (exported.size() != expected.size())
            return failure (juce::String ((int) exported.size()) + " events exported, " + juce::String ((int) expected.size()) + " expected");

        for (size_t i = 0; i < exported.size(); ++i)
        {
            const auto& a = exported[i].message;
            const auto& b = expected[i].message;

            if (std::abs (exported[i].tick - expected[i].tick) > 1.0e-6
                || a.getRawDataSize() != b.getRawDataSize()
                || std::memcmp (a.getRawData(), b.getRawData(), (size_t) a.getRawDataSize()) != 0)
                return failure ("event " + juce::String ((int) i) + " differs");
        }

        return ::testing::AssertionSuccess();
    }
}

//==============================================================================
TEST (MidiFileGenerator, OneBarAt120BpmAnd44100Hz)
{
    HostHarness host;
    host.prepare (44100.0, 512);
    EngineTest::setUpStepLanes (host);
    tellHostTempo (host, 120.0);

    const auto events = exportBars (host, 1);
    const auto& writer = generatorOf (host).getWriter();

    EXPECT_EQ (microsecondsPerQuarterNote (events), 500000); // FF 51 03 07 A1 20
    EXPECT_DOUBLE_EQ (writer.getTicksPerSample(), 960.0 / 22050.0);
    EXPECT_NEAR (writer.getLastNoteOnTick(), 3818.88, 1e-9);
    EXPECT_NEAR (writer.getEndTick(), 3838.848, 1e-9);

    // The bars, 88200 samples, and one more block that ends the last notes.
    EXPECT_EQ (writer.getSampleCounter(), 88200 + 512);

    // Sixteen steps of 240 ticks, each note half a step long (master length 0.5).
    const auto ons = noteOnsOf (events);
    ASSERT_EQ (ons.size(), 16u) << describe (events);

    for (int s = 0; s < 16; ++s)
    {
        EXPECT_NEAR (ons[(size_t) s].tick, 240.0 * s, 0.5) << s;
        EXPECT_EQ (ons[(size_t) s].message.getNoteNumber(), 24 + s);
    }

    EXPECT_TRUE (everyNoteEnded (events));
    EXPECT_NEAR (events.back().tick, 3600.0 + 120.0, 0.5);
    EXPECT_TRUE (host.processor().globalData.midiFileReady);
    EXPECT_FALSE (host.processor().globalData.midiFileBusy);
}

TEST (MidiFileGenerator, WithoutAHostTempoTheExportIsAt60Bpm)
{
    HostHarness host;
    host.prepare (48000.0, 256);
    EngineTest::setUpStepLanes (host);

    const auto events = exportBars (host, 2);
    EXPECT_EQ (microsecondsPerQuarterNote (events), 1000000); // FF 51 03 0F 42 40

    const auto ons = noteOnsOf (events);
    ASSERT_EQ (ons.size(), 32u);
    EXPECT_NEAR (ons.back().tick, 3840.0 + 3600.0, 0.5);
}

TEST (MidiFileGenerator, TheLastNoteEndsJustBeforeTheEndOfTheBars)
{
    // Master length 1: the last note would sound to the end of the bars; the export ends it at
    // floor(end tick) - 10. Same for a slide, which would sound on until a next note.
    for (const auto slide : { false, true })
    {
        for (const auto bars : { 1, 3 })
        {
            SCOPED_TRACE (juce::String (bars) + " bars" + (slide ? ", slide" : ""));
            HostHarness host;
            host.prepare (48000.0, 512);
            EngineTest::setUpStepLanes (host);
            host.setParameter ("A_d", 1.0f);
            setTree (host, "J_c15", slide ? 1 : 0);
            tellHostTempo (host, 120.0);

            const auto events = exportBars (host, bars);
            ASSERT_TRUE (isNoteOff (events.back().message)) << describe (events);
            EXPECT_EQ (events.back().tick, (bars - 1) * 3840.0 + 3828.0);
            EXPECT_EQ (events.back().message.getNoteNumber(), 24 + 15);
            EXPECT_TRUE (everyNoteEnded (events));
        }
    }
}

TEST (MidiFileGenerator, TheRenderStopsAtTheEndOfTheBars)
{
    // Clock 1/128 with full swing at 48 kHz, in blocks longer than a step: the odd steps begin
    // 0.49 of a step late, so the last one of the bar starts 15.2 ticks before its end, inside the
    // last 21.12 ticks where no note may start. Nothing from the step after the bars is heard,
    // and no step is played twice.
    for (const auto blockSize : { 64, 4096 })
    {
        SCOPED_TRACE (blockSize);
        HostHarness host;
        host.prepare (48000.0, blockSize);
        EngineTest::setUpStepLanes (host);
        host.setParameter ("A_b", 13.0f);
        host.setParameter ("A_f", 1.0f);
        tellHostTempo (host, 120.0);

        const auto events = exportBars (host, 1);
        const auto ons = noteOnsOf (events);
        ASSERT_EQ (ons.size(), 127u);

        for (size_t i = 0; i < ons.size(); ++i)
        {
            const auto pair = (double) (i / 2) * 60.0;
            const auto expected = pair + (i % 2 == 0 ? 0.0 : 1.49 * 30.0);
            EXPECT_NEAR (ons[i].tick, expected, 0.5) << i;
            EXPECT_EQ (ons[i].message.getNoteNumber(), 24 + (int) (i % 16)) << i;
        }

        EXPECT_LT (events.back().tick, 3838.848);
        EXPECT_TRUE (everyNoteEnded (events));
    }
}

TEST (MidiFileGenerator, ALongExportKeepsItsLastStep)
{
    // 128 bars at 1/128: 16384 steps, each of them gated. At these tempi and rates a quarter note
    // is not a whole number of samples; the bars are rendered to their exact length all the same.
    struct Case
    {
        double rate, bpm;
    };
    const Case cases[] = { { 44100.0, 174.7 }, { 44100.0, 179.5 }, { 48000.0, 177.1 } };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.rate) + " Hz, " + juce::String (c.bpm) + " BPM");
        HostHarness host;
        host.prepare (c.rate, 4096);
        EngineTest::setUpStepLanes (host);
        host.setParameter ("A_b", 13.0f);
        tellHostTempo (host, c.bpm);

        const auto events = exportBars (host, 128);
        const auto ons = noteOnsOf (events);
        ASSERT_EQ (ons.size(), 16384u);
        EXPECT_NEAR (ons.back().tick, 128 * 3840.0 - 30.0, 0.5);
        EXPECT_EQ (ons.back().message.getNoteNumber(), 24 + 15);
    }
}

TEST (MidiFileGenerator, TheExportHoldsThePatternWhenThePowerIsOff)
{
    HostHarness host;
    host.prepare (48000.0, 512);
    EngineTest::setUpStepLanes (host);
    host.setParameter ("A_a", 0.0f);

    EXPECT_EQ (noteOnsOf (exportBars (host, 1)).size(), 16u);
}

TEST (MidiFileGenerator, EveryExportStartsAfresh)
{
    HostHarness host;
    host.prepare (44100.0, 300);
    setUpMixedLanes (host);
    tellHostTempo (host, 133.0);

    const auto first = exportBars (host, 2);
    ASSERT_GT (first.size(), 20u);

    // Again, and again without the reset the panels make first.
    EXPECT_TRUE (sameEvents (exportBars (host, 2), first));
    generatorOf (host).generate (2);
    EXPECT_TRUE (sameEvents (eventsOf (generatorOf (host).getSequence()), first));

    // An export that renders nothing leaves nothing of the one before.
    for (int s = 0; s < 16; ++s)
        setTree (host, "B_c" + juce::String (s), 0);

    EXPECT_EQ (exportBars (host, 2).size(), 0u);
    EXPECT_TRUE (host.processor().globalData.midiFileReady);
}

TEST (MidiFileGenerator, AHostThatPreparesAgainKeepsTheExportForTheDrag)
{
    HostHarness host;
    host.prepare (44100.0, 512);
    EngineTest::setUpStepLanes (host);

    const auto exported = exportBars (host, 2);
    ASSERT_EQ (noteOnsOf (exported).size(), 32u);

    host.prepare (96000.0, 128); // a new rate: the processor prepares both engines again

    EXPECT_TRUE (sameEvents (eventsOf (generatorOf (host).getSequence()), exported));
    EXPECT_EQ (generatorOf (host).getProcessSpec().sampleRate, 96000.0);
}

//==============================================================================
TEST (MidiFileGenerator, AnyTempoRateBlockSizeAndBarCountEnds)
{
    struct Case
    {
        const char* name;
        int prepare; // 0 never, 1 as the host does, 2 the generator alone (specs a host may send)
        double rate;
        int blockSize;
        double hostBpm;
        int bars;
        int expectedBars;
        double expectedTempo;
    };

    const auto nan = std::numeric_limits<double>::quiet_NaN();
    const auto inf = std::numeric_limits<double>::infinity();

    const Case cases[] = {
        { "never prepared", 0, 0.0, 0, 120.0, 1, 1, 120.0 },
        { "rate and block size of 0", 1, 0.0, 0, 120.0, 1, 1, 120.0 },
        { "no rate, a huge block size", 2, nan, 1 << 30, 120.0, 1, 1, 120.0 },
        { "a negative rate", 2, -44100.0, 512, 120.0, 1, 1, 120.0 },
        { "tempo 0", 1, 48000.0, 512, 0.0, 1, 1, 10.0 },
        { "negative tempo", 1, 48000.0, 512, -50.0, 1, 1, 10.0 },
        { "tempo below 10 BPM", 1, 48000.0, 512, 4.0, 1, 1, 10.0 },
        { "a vanishing tempo", 1, 48000.0, 512, 1e-300, 1, 1, 10.0 },
        { "no tempo at all", 1, 48000.0, 512, nan, 1, 1, 10.0 },
        { "an infinite tempo", 1, 48000.0, 512, inf, 1, 1, 1000.0 },
        { "an absurd tempo", 1, 48000.0, 512, 1e9, 2, 2, 1000.0 },
        { "no bars", 1, 48000.0, 512, 120.0, 0, 1, 120.0 },
        { "negative bars", 1, 48000.0, 512, 120.0, -7, 1, 120.0 },
        { "128 bars at 4 BPM", 1, 8000.0, 512, 4.0, 128, 128, 10.0 },
        { "a wild bar count", 1, 8000.0, 4096, 120.0, std::numeric_limits<int>::max(), 1024, 120.0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HostHarness host;

        if (c.prepare == 1)
            host.prepare (c.rate, c.blockSize);
        else if (c.prepare == 2)
            generatorOf (host).prepare ({ c.rate, (juce::uint32) c.blockSize, 2 });

        EngineTest::setUpStepLanes (host);
        host.processor().globalData.hostBpm = c.hostBpm;

        const auto events = exportBars (host, c.bars);
        EXPECT_TRUE (host.processor().globalData.midiFileReady);
        EXPECT_TRUE (generatorOf (host).isPrepared());

        EXPECT_EQ (microsecondsPerQuarterNote (events), (int) (60000.0 / c.expectedTempo * 1000.0));

        // Every step of every bar, in its place.
        const auto ons = noteOnsOf (events);
        ASSERT_EQ (ons.size(), (size_t) (16 * c.expectedBars)) << describe (events, 40);
        // Within a sample (the render runs at 1000 Hz at least), or half a tick when a sample is
        // shorter than that.
        const auto specRate = generatorOf (host).getProcessSpec().sampleRate;
        const auto rate = specRate > 1000.0 ? specRate : 1000.0;
        const auto tolerance = std::max (0.5, ticksPerSample (c.expectedTempo, rate) + 1e-9);
        EXPECT_NEAR (ons.front().tick, 0.0, tolerance);
        EXPECT_NEAR (ons.back().tick, (c.expectedBars - 1) * 3840.0 + 3600.0, tolerance);
        EXPECT_TRUE (everyNoteEnded (events));
    }
}

TEST (MidiFileGenerator, ANeverPreparedGeneratorRendersAtDefaultRateAndBlockSize)
{
    HostHarness host;
    EngineTest::setUpStepLanes (host);
    auto& generator = generatorOf (host);
    EXPECT_FALSE (generator.isPrepared());

    generator.generate (1);

    EXPECT_EQ (generator.getProcessSpec().sampleRate, MidiFileGenerator::defaultSampleRate);
    EXPECT_EQ (generator.getProcessSpec().maximumBlockSize, MidiFileGenerator::defaultBlockSize);
    EXPECT_EQ (noteOnsOf (eventsOf (generator.getSequence())).size(), 16u);
}

//==============================================================================
TEST (MidiFileGenerator, EveryNoteOnHasItsNoteOff)
{
    struct Case
    {
        const char* name;
        std::function<void (HostHarness&)> setUp;
        int bars;
    };

    const Case cases[] = {
        // A slide into a sliding note of the same pitch: the second step makes no note-on, the
        // note sounds on to the end, and the step's controller message follows its note-on.
        { "slide into the same pitch with a CC lane", [] (HostHarness& host) {
             EngineTest::setUpStepLanes (host);
             host.setParameter ("K_y", 11.0f);
             setTree (host, "J_c14", 1);
             setTree (host, "J_c15", 1);
             setTree (host, "C_c15", 15.0 / 48.0);
         },
          1 },

        { "every step a slide, with a CC lane", [] (HostHarness& host) {
             EngineTest::setUpStepLanes (host);
             host.setParameter ("K_y", 11.0f);

             for (int s = 0; s < 16; ++s)
                 setTree (host, "J_c" + juce::String (s), 1);
         },
          2 },

        // The last step's note-on falls in the last 21.12 ticks and is dropped; its CC is not.
        { "fast clock, full swing, CC lane", [] (HostHarness& host) {
             EngineTest::setUpStepLanes (host);
             host.setParameter ("K_y", 11.0f);
             host.setParameter ("A_b", 13.0f);
             host.setParameter ("A_f", 1.0f);
             host.setParameter ("A_d", 1.0f);
         },
          2 },

        { "mixed lanes, full length", [] (HostHarness& host) {
             setUpMixedLanes (host);
             host.setParameter ("A_d", 1.0f);
         },
          3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        HostHarness host;
        host.prepare (48000.0, 512);
        c.setUp (host);
        tellHostTempo (host, 120.0);

        const auto events = exportBars (host, c.bars);
        EXPECT_FALSE (noteOnsOf (events).empty());
        EXPECT_TRUE (everyNoteEnded (events));

        // And so does the file.
        const auto data = MidiFileExport::createFileData (generatorOf (host).getSequence());
        juce::MemoryInputStream in (data, false);
        juce::MidiFile file;
        ASSERT_TRUE (file.readFrom (in));
        ASSERT_EQ (file.getNumTracks(), 1);
        EXPECT_TRUE (everyNoteEnded (eventsOf (*file.getTrack (0))));
    }
}

//==============================================================================
TEST (MidiFileGenerator, NoteLengthsAreSwungBeforeTheHostHasPlayed)
{
    // 60 BPM (no host tempo yet), 48 kHz, clock 1/16: a step is 12000 samples. Swing 0.5 gives the
    // ratio 0.51 + 0.98 x (0.25 + 1) / 2 = 1.1225; master length 0.5: even steps' notes last
    // trunc(6000 x 1.1225) + 1 samples, odd steps' trunc(6000 x 0.8775) + 1.
    HostHarness host;
    host.prepare (48000.0, 512);
    EngineTest::setUpStepLanes (host);
    host.setParameter ("A_f", 0.5f);
    ASSERT_EQ (host.processor().globalData.swingRatio.get(), 1.0f); // never played

    const auto events = exportBars (host, 1);
    const auto tps = ticksPerSample (60.0, 48000.0);
    const double evenTicks = (std::floor (6000.0 * 1.1225) + 1) * tps;
    const double oddTicks = (std::floor (6000.0 * 0.8775) + 1) * tps;

    std::map<int, double> started;
    int checked = 0;

    for (const auto& e : events)
    {
        const auto note = e.message.getNoteNumber();

        if (isNoteOn (e.message))
        {
            started[note] = e.tick;
        }
        else if (isNoteOff (e.message))
        {
            const auto step = note - 24;
            EXPECT_NEAR (e.tick - started[note], step % 2 == 0 ? evenTicks : oddTicks, tps + 1e-9) << "step " << step;
            ++checked;
        }
    }

    EXPECT_EQ (checked, 16);
}

TEST (MidiFileGenerator, AnExportLeavesTheLiveEnginesValuesAlone)
{
    HostHarness host;
    host.prepare (48000.0, 512);
    EngineTest::setUpStepLanes (host);
    host.setParameter ("A_f", 0.7f);

    auto& model = host.processor().globalData;
    model.stepLengthSamples = 1234.5f;
    model.swingRatio = 1.3f;
    model.oddStep = true;
    model.midiTrigPending = true;
    model.midiTrigSampleTime = 17;
    model.liveCycleCount = 7;

    exportBars (host, 2);

    EXPECT_EQ (model.stepLengthSamples.get(), 1234.5f);
    EXPECT_EQ (model.swingRatio.get(), 1.3f);
    EXPECT_TRUE (model.oddStep.get());
    EXPECT_TRUE (model.midiTrigPending.get());
    EXPECT_EQ (model.midiTrigSampleTime.get(), 17);
    EXPECT_EQ (model.liveCycleCount.get(), 7);
    EXPECT_EQ (model.offlineCycleCount.get(), 1); // a cycle is a bar at 1/16: one wrap in two bars
}

TEST (MidiFileGenerator, ExportsDuringPlaybackChangeNothingThatIsPlayed)
{
    // Two instances with the same pattern play the same transport; one of them exports now and
    // then while it plays.
    HostHarness quiet, busy;

    for (auto* host : { &quiet, &busy })
    {
        host->prepare (44100.0, 256);
        setUpMixedLanes (*host);
        host->setParameter ("A_f", 0.4f);
        host->playHead.state.bpm = 128.0;
        host->playHead.state.playing = true;
    }

    std::vector<TimedMidi> quietEvents, busyEvents;

    for (int block = 0; block < 600; ++block)
    {
        if (block % 150 == 75)
        {
            auto& generator = generatorOf (busy);
            generator.reset();
            generator.generate (1 + block / 150);
        }

        for (auto [host, events] : { std::pair { &quiet, &quietEvents }, std::pair { &busy, &busyEvents } })
        {
            const auto start = host->samplesProcessed;

            for (const auto metadata : host->processBlock (256))
                events->push_back ({ start + metadata.samplePosition, metadata.getMessage() });
        }
    }

    ASSERT_GT (quietEvents.size(), 50u);
    ASSERT_EQ (busyEvents.size(), quietEvents.size());

    for (size_t i = 0; i < quietEvents.size(); ++i)
    {
        ASSERT_EQ (busyEvents[i].samplePosition, quietEvents[i].samplePosition) << i;
        ASSERT_TRUE (busyEvents[i].message.getDescription() == quietEvents[i].message.getDescription()) << i;
    }
}

//==============================================================================
TEST (MidiFileGenerator, TheExportHoldsWhatLivePlaybackPlaysOverTheSameBars)
{
    struct Case
    {
        double tempo, rate;
        int blockSize, bars;
        int clock;
        float swing, masterLength;
        bool mixed;
    };

    const Case cases[] = {
        { 120.0, 48000.0, 512, 1, 7, 0.0f, 0.5f, false },
        { 133.0, 44100.0, 256, 4, 9, 0.4f, 0.8f, true },
        { 97.5, 96000.0, 1024, 2, 8, -0.3f, 1.0f, true },
        { 150.0, 48000.0, 4096, 3, 13, 1.0f, 0.6f, true }, // several steps in a block
        { 87.0, 48000.0, 64, 2, 5, 0.7f, 0.9f, true },
        { 60.0, 22050.0, 333, 1, 3, 0.0f, 1.0f, false },
        { 174.0, 44100.0, 512, 8, 10, 0.25f, 0.7f, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.tempo) + " BPM, " + juce::String (c.rate) + " Hz, blocks of " + juce::String (c.blockSize)
                      + ", " + juce::String (c.bars) + " bars, clock " + juce::String (c.clock));

        HostHarness host;
        host.prepare (c.rate, c.blockSize);

        if (c.mixed)
            setUpMixedLanes (host);
        else
            EngineTest::setUpStepLanes (host);

        host.setParameter ("A_b", (float) c.clock);
        host.setParameter ("A_f", c.swing);
        host.setParameter ("A_d", c.masterLength);

        // Live: the host plays the bars from the start, and a little beyond.
        auto& transport = host.playHead.state;
        transport.bpm = c.tempo;
        transport.playing = true;
        const auto barSamples = (juce::int64) std::ceil (c.bars * 4 * 60.0 / c.tempo * c.rate);
        const auto live = host.render (barSamples + 4 * c.blockSize, c.blockSize);
        ASSERT_GT (EngineTest::countNoteOns (live), 0);

        const auto exported = exportBars (host, c.bars);
        ASSERT_FALSE (exported.empty());
        EXPECT_EQ (microsecondsPerQuarterNote (exported), (int) (60000.0 / c.tempo * 1000.0));

        const std::vector<TickEvent> withoutTempo (exported.begin() + 1, exported.end());
        EXPECT_TRUE (sameEvents (withoutTempo, expectedExport (live, c.tempo, c.rate, c.bars)));
    }
}

//==============================================================================
TEST (MidiFileGenerator, ExportsRunWhileTheHostPlaysAndPreparesOnItsOwnThreads)
{
    HostHarness host;
    host.prepare (48000.0, 256);
    EngineTest::setUpStepLanes (host);
    host.setParameter ("K_y", 11.0f);
    host.playHead.state.bpm = 120.0;
    host.playHead.state.playing = true;
    host.processBlock (256);

    auto& generator = generatorOf (host);
    std::atomic<bool> done { false };

    // The audio thread plays on; the host's set-up thread re-prepares the generator now and then
    // (as prepareToPlay may, while the message thread renders).
    std::thread audio ([&] {
        while (! done)
            host.processBlock (256);
    });

    std::thread setUp ([&] {
        for (int k = 0; ! done; ++k)
        {
            generator.prepare ({ k % 2 == 0 ? 44100.0 : 48000.0, (juce::uint32) (k % 3 == 0 ? 128 : 1024), 2 });
            std::this_thread::sleep_for (std::chrono::milliseconds (1));
        }
    });

    for (int k = 0; k < 30; ++k)
    {
        generator.reset();
        generator.generate (1 + k % 3);
        const auto events = eventsOf (generator.getSequence());
        EXPECT_EQ (noteOnsOf (events).size(), (size_t) (16 * (1 + k % 3))) << k;
        EXPECT_TRUE (everyNoteEnded (events)) << k;
        EXPECT_TRUE (generator.writeMidiFile().existsAsFile()) << k;
    }

    done = true;
    audio.join();
    setUp.join();
}
