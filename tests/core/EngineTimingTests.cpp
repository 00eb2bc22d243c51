// Where the notes land: the engine against a double-precision reference of its clock, over tempi,
// sample rates, all clock divisions and swing amounts; the same transport at every block size;
// and the transport moves a host makes (start mid-bar, loop, tempo ramp, count-in).

#include "EngineTestSupport.h"

using namespace EngineTest;

namespace
{
    /** Renders a steady transport and the reference alongside it. */
    struct SteadyRun
    {
        double sampleRate;
        double bpm;
        int clock;
        double swing;
        double masterLength = 0.5;
        double startPpq = 0.5;
        int blockSize = 512;
        juce::int64 samples = 0;

        void render (std::vector<PlayedNote>& played, std::vector<ReferenceNote>& expected) const
        {
            HostHarness host;
            host.prepare (sampleRate, blockSize);
            setUpStepLanes (host);
            host.setParameter ("A_b", (float) clock);
            host.setParameter ("A_f", (float) swing);
            host.setParameter ("A_d", (float) masterLength);
            host.playHead.state.bpm = bpm;
            host.playHead.state.ppq = startPpq;

            ReferenceSequencer reference (sampleRate, clock, swing, masterLength);
            std::vector<TimedMidi> events;

            for (juce::int64 done = 0; done < samples;)
            {
                const auto n = (int) std::min<juce::int64> (blockSize, samples - done);
                reference.playBlock (n, host.playHead.state.ppq, host.playHead.state.bpm);

                for (const auto m : host.processBlock (n))
                    events.push_back ({ done + m.samplePosition, m.getMessage() });

                done += n;
            }

            played = notesOf (events);
            expected = reference.finishedNotes();

            // Notes still sounding at the end have no note-off yet in either.
            for (auto& e : expected)
                if (e.off >= samples)
                    e.off = -1;
        }
    };

    juce::int64 samplesForSteps (double sampleRate, double bpm, int clock, double steps)
    {
        return (juce::int64) std::ceil (steps * stepWholeNotes (clock) * 240.0 / bpm * sampleRate);
    }
}

TEST (EngineTiming, NotesLandWhereTheReferencePutsThemOverTheWholeGrid)
{
    const double rates[] = { 44100.0, 48000.0, 96000.0 };
    const double tempi[] = { 60.0, 120.0, 174.0 };
    const double swings[] = { -1.0, 0.0, 0.5, 1.0 };

    for (auto rate : rates)
        for (auto bpm : tempi)
            for (int clock = 0; clock < 14; ++clock)
                for (auto swing : swings)
                {
                    SteadyRun run { rate, bpm, clock, swing, 0.5, 0.5, 512, 0 };
                    run.samples = samplesForSteps (rate, bpm, clock, 5.3);

                    std::vector<PlayedNote> played;
                    std::vector<ReferenceNote> expected;
                    run.render (played, expected);

                    ASSERT_GE (expected.size(), 5u);
                    ASSERT_TRUE (matchesReference (played, expected))
                        << rate << " Hz, " << bpm << " BPM, clock " << clock << ", swing " << swing;
                }
}

TEST (EngineTiming, EveryBlockSizePlaysTheSameNotes)
{
    // 1/128 at 174 BPM makes steps of about 475 samples, shorter than the larger blocks, so a block
    // holds several steps; 1/24 with swing puts boundaries at odd positions.
    struct Case
    {
        int clock;
        double bpm;
        double swing;
    };
    const Case cases[] = { { 13, 174.0, 0.5 }, { 8, 120.0, -1.0 }, { 7, 60.0, 1.0 } };
    const int blockSizes[] = { 1, 32, 64, 256, 512, 1000, 1024, 4096 };

    for (const auto& c : cases)
    {
        std::vector<PlayedNote> baseline;

        for (auto blockSize : blockSizes)
        {
            SteadyRun run { 48000.0, c.bpm, c.clock, c.swing, 0.5, 0.5, 512, 0 };
            run.blockSize = blockSize;
            run.startPpq = 2.3;
            run.samples = samplesForSteps (48000.0, c.bpm, c.clock, 40.0);

            std::vector<PlayedNote> played;
            std::vector<ReferenceNote> expected;
            run.render (played, expected);

            ASSERT_TRUE (matchesReference (played, expected)) << "block size " << blockSize << ", clock " << c.clock;

            if (baseline.empty())
            {
                baseline = played;
                continue;
            }

            ASSERT_EQ (played.size(), baseline.size()) << "block size " << blockSize;

            for (size_t i = 0; i < played.size(); ++i)
            {
                EXPECT_EQ (played[i].pitch, baseline[i].pitch) << "block size " << blockSize << ", note " << i;
                EXPECT_LE (std::abs (played[i].on - baseline[i].on), 1) << "block size " << blockSize << ", note " << i;
                EXPECT_LE (std::abs (played[i].off - baseline[i].off), 1) << "block size " << blockSize << ", note " << i;
            }
        }
    }
}

TEST (EngineTiming, TempoChangesMidBarKeepTheClockOnTheHostPosition)
{
    // The tempo jumps at a block boundary in the middle of a bar; the increment ramps over 5 ms
    // and every following block is locked to the host again: no step is skipped, doubled or
    // counted as a wrap.
    const double rates[] = { 44100.0, 48000.0, 96000.0 };
    const int clocks[] = { 3, 7, 9, 13 };
    const double swings[] = { 0.0, 0.5 };

    for (auto rate : rates)
        for (auto clock : clocks)
            for (auto swing : swings)
            {
                HostHarness host;
                host.prepare (rate, 512);
                setUpStepLanes (host);
                host.setParameter ("A_b", (float) clock);
                host.setParameter ("A_f", (float) swing);
                host.setParameter ("A_d", 0.5f);
                host.playHead.state.bpm = 120.0;
                host.playHead.state.ppq = 0.0;

                ReferenceSequencer reference (rate, clock, swing, 0.5);
                std::vector<TimedMidi> events;
                const auto total = (juce::int64) (rate * 9.0);

                for (juce::int64 done = 0; done < total; done += 512)
                {
                    const auto beat = host.playHead.state.ppq;
                    host.playHead.state.bpm = beat < 6.0 ? 120.0 : (beat < 14.0 ? 174.0 : 60.0);
                    reference.playBlock (512, beat, host.playHead.state.bpm);

                    for (const auto m : host.processBlock (512))
                        events.push_back ({ done + m.samplePosition, m.getMessage() });
                }

                auto expected = reference.finishedNotes();

                for (auto& e : expected)
                    if (e.off >= reference.samplesPlayed())
                        e.off = -1;

                ASSERT_TRUE (matchesReference (notesOf (events), expected))
                    << rate << " Hz, clock " << clock << ", swing " << swing;

                // Nine seconds from bar 1 at these tempi never complete a false cycle.
                const auto steps = (int) expected.size();
                EXPECT_EQ (host.processor().globalData.liveCycleCount.get(), (steps - 1 + expected.front().step) / 16)
                    << rate << " Hz, clock " << clock;
            }
}

//==============================================================================
namespace
{
    struct Transport
    {
        HostHarness host;
        std::vector<TimedMidi> events;

        explicit Transport (int clock = 7, double rate = 48000.0, int blockSize = 512)
        {
            host.prepare (rate, blockSize);
            setUpStepLanes (host);
            host.setParameter ("A_b", (float) clock);
            host.setParameter ("A_d", 0.5f);
        }

        void play (juce::int64 samples, int blockSize = 512)
        {
            for (const auto& e : host.render (samples, blockSize))
                events.push_back (e);
        }

        std::vector<int> steps() const
        {
            std::vector<int> result;
            for (const auto& n : notesOf (events))
                result.push_back (stepOfPitch (n.pitch));
            return result;
        }
    };
}

TEST (EngineTiming, AStartMidBarPlaysTheStepOfThePositionAtOnce)
{
    // Clock "1/16" at 120 BPM, 48 kHz: a cycle is 96000 samples, a step 6000. Beat 9 is step 36,
    // i.e. step 4 of the third cycle; beat 9.1 lies 0.4 steps into it. The next step begins where
    // the phase (plus one sample's advance) reaches its first tick, 240 k / 3839.78, or wraps.
    struct Case
    {
        double ppq;
        int firstStep;
    };
    const Case cases[] = { { 9.0, 4 }, { 9.1, 4 }, { 2.75, 11 }, { 3.999, 15 } };

    for (const auto& c : cases)
    {
        Transport t;
        t.host.playHead.state.ppq = c.ppq;
        t.play (14000);

        const auto startPhase = std::fmod (c.ppq * 0.25, 1.0);
        const auto next = (c.firstStep + 1) % 16;
        const auto nextPhase = next == 0 ? 1.0 : 240.0 * next / 3839.78;
        const auto nextAt = std::ceil ((nextPhase - startPhase) * 96000.0) - 1.0;

        const auto notes = notesOf (t.events);
        ASSERT_GE (notes.size(), 2u) << c.ppq;
        EXPECT_EQ (stepOfPitch (notes[0].pitch), c.firstStep) << c.ppq;
        EXPECT_LE (notes[0].on, 1) << c.ppq;
        EXPECT_EQ (stepOfPitch (notes[1].pitch), next) << c.ppq;
        EXPECT_NEAR ((double) notes[1].on, nextAt, 1.0) << c.ppq;
    }
}

TEST (EngineTiming, AStartOnAStepBoundaryPlaysNoSliverOfTheStepBefore)
{
    // The tick scale places each boundary a hair after the nominal one; a start exactly on beat 9
    // must begin with step 4, not with a sample or two of step 3.
    for (int blockSize : { 1, 2, 3, 512 })
    {
        Transport t (7, 48000.0, blockSize);
        t.host.playHead.state.ppq = 9.0;
        t.play (7000, blockSize);

        const auto steps = t.steps();
        ASSERT_EQ (steps.size(), 2u) << blockSize;
        EXPECT_EQ (steps[0], 4) << blockSize;
        EXPECT_EQ (steps[1], 5) << blockSize;
    }
}

TEST (EngineTiming, AHostLoopBackToBarOnePlaysStepZeroAtTheLoop)
{
    // Loop of three beats at "1/16": the clock jumps back from step 12 to step 0, which plays at
    // the first sample after the loop, and counts as a new cycle.
    Transport t;
    t.play (3 * 24000); // beats 0..3: steps 0..11
    ASSERT_NEAR (t.host.playHead.state.ppq, 3.0, 1.0e-9);
    t.host.playHead.state.ppq = 0.0;
    const auto loopAt = t.host.samplesProcessed;
    t.play (2 * 6000);

    const auto notes = notesOf (t.events);
    ASSERT_EQ (notes.size(), 14u);

    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (stepOfPitch (notes[(size_t) i].pitch), i);

    EXPECT_EQ (stepOfPitch (notes[12].pitch), 0);
    EXPECT_LE (notes[12].on - loopAt, 1);
    EXPECT_EQ (stepOfPitch (notes[13].pitch), 1);
    EXPECT_EQ (t.host.processor().globalData.liveCycleCount.get(), 1);

    // A loop of exactly one bar is one whole cycle: nothing jumps.
    Transport bar;
    bar.play (4 * 24000);
    bar.host.playHead.state.ppq = 0.0;
    bar.play (2 * 24000);
    const auto steps = bar.steps();
    ASSERT_EQ (steps.size(), 24u);

    for (size_t i = 0; i < steps.size(); ++i)
        EXPECT_EQ (steps[i], (int) i % 16);
}

TEST (EngineTiming, ATempoRampPlaysEveryStepOnceAtTheHostPosition)
{
    // A host ramping from 90 to 150 BPM changes the tempo on every block.
    Transport t (9); // "1/32"
    auto& state = t.host.playHead.state;
    state.bpm = 90.0;
    ReferenceSequencer reference (48000.0, 9, 0.0, 0.5);
    juce::int64 done = 0;

    while (state.bpm < 150.0)
    {
        reference.playBlock (256, state.ppq, state.bpm);

        for (const auto m : t.host.processBlock (256))
            t.events.push_back ({ done + m.samplePosition, m.getMessage() });

        done += 256;
        state.bpm += 0.05;
    }

    auto expected = reference.finishedNotes();

    for (auto& e : expected)
        if (e.off >= done)
            e.off = -1;

    EXPECT_TRUE (matchesReference (notesOf (t.events), expected));

    const auto steps = t.steps();
    for (size_t i = 1; i < steps.size(); ++i)
        ASSERT_EQ (steps[i], (steps[i - 1] + 1) % 16) << i;
}

TEST (EngineTiming, ACountInStartsStepZeroWhereThePositionReachesZero)
{
    // 120 BPM at 48 kHz: a beat is 24000 samples. From -1.5 beats, 0 is reached 36000 samples in,
    // in the middle of a block.
    for (int blockSize : { 512, 1000, 4096 })
    {
        Transport t (7, 48000.0, blockSize);
        t.host.playHead.state.ppq = -1.5;
        t.play (36000 + 13000, blockSize);

        const auto notes = notesOf (t.events);
        ASSERT_EQ (notes.size(), 3u) << blockSize;
        EXPECT_EQ (stepOfPitch (notes[0].pitch), 0);
        EXPECT_NEAR ((double) notes[0].on, 36000.0, 1.0) << blockSize;
        EXPECT_EQ (stepOfPitch (notes[1].pitch), 1);
        EXPECT_NEAR ((double) notes[1].on, 42000.0, 1.0) << blockSize;
    }
}
