// The row engines: direction rules, advance modes, what each playing row writes into the note,
// and the note building. Through the processor where the output shows it; through RowEngineSet
// with a hand-made tick block where a case needs exact control of the clock.

#include "EngineTestSupport.h"

#include "core/RowEngines.h"

#include <set>

using namespace EngineTest;

namespace
{
    /** The direction rules, written out from their definitions. */
    int expectedStep (int direction, int running, int n)
    {
        switch (direction)
        {
            case 0: return running % n;
            case 1: return n - 1 - running % n;
            case 2:
            {
                const auto p = 2 * n - 2;
                if (p <= 0)
                    return 0;
                const auto r = running % p;
                return r < n ? r : p - r;
            }
            case 3:
            {
                const auto p = 2 * n;
                const auto r = running % p;
                return r < n ? r : p - r - 1;
            }
            default: return -1;
        }
    }

    /** A tick block for RowEngineSet: each sample's clock step given as a list of (first sample,
        step) runs, a little into the step so the tick scale does not matter. */
    struct TickBlock
    {
        TickBlock (int samples, std::initializer_list<std::pair<int, int>> runs)
            : storage ((size_t) samples), block (channels, 1, (size_t) samples)
        {
            channels[0] = storage.data();
            std::vector<std::pair<int, int>> r (runs);

            for (size_t i = 0; i < r.size(); ++i)
            {
                const auto end = i + 1 < r.size() ? r[i + 1].first : samples;

                for (int s = r[i].first; s < end; ++s)
                    storage[(size_t) s] = 240.0f * (float) r[i].second + 10.0f;
            }
        }

        std::vector<float> storage;
        float* channels[1] {};
        juce::dsp::AudioBlock<float> block;
    };

    struct DirectRows
    {
        DirectRows()
        {
            newNotes.reserve (64);

            for (int s = 0; s < 16; ++s)
                model.laneB.setField (s, 1.0f, 0);
        }

        std::vector<NoteEvent> run (TickBlock& ticks)
        {
            newNotes.clear();
            rows.process (context, true, ticks.block, newNotes, out, (int) ticks.storage.size());
            return newNotes;
        }

        GlobalData model;
        RowEngineSet rows { &model };
        RowEngineContext context;
        std::vector<NoteEvent> newNotes;
        juce::MidiBuffer out;
    };
}

TEST (RowEngines, DirectionRulesFollowTheirTables)
{
    // A lane of four steps, running steps 0..9.
    const int tables[4][10] = { { 0, 1, 2, 3, 0, 1, 2, 3, 0, 1 },
                                { 3, 2, 1, 0, 3, 2, 1, 0, 3, 2 },
                                { 0, 1, 2, 3, 2, 1, 0, 1, 2, 3 },
                                { 0, 1, 2, 3, 3, 2, 1, 0, 0, 1 } };
    GlobalData model;
    RowEngineSet rows (&model);
    auto& row = *rows.getRow (Lanes::RowId::pitchC);

    for (int direction = 0; direction < 4; ++direction)
    {
        for (int running = 0; running < 10; ++running)
        {
            row.lastStep = 3;
            row.direction = direction;
            row.runningStep = running;
            int retries = 0;
            row.advance (retries);
            EXPECT_EQ (row.currentStep, tables[direction][running]) << "direction " << direction << ", step " << running;
        }
    }

    // One-step lanes never leave step 0; an unknown direction leaves the step alone.
    for (int direction = 0; direction < 6; ++direction)
    {
        row.reset();
        row.lastStep = 0;
        row.direction = direction;
        row.runningStep = 7;
        int retries = 0;
        row.advance (retries);
        EXPECT_EQ (row.currentStep, 0) << direction;
    }

    row.currentStep = 9;
    row.lastStep = 15;
    row.direction = 42;
    int retries = 0;
    row.advance (retries);
    EXPECT_EQ (row.currentStep, 9);
}

TEST (RowEngines, ShufflePlaysEveryStepOnceAndSkipsStepsALaneLost)
{
    GlobalData model;
    RowEngineSet rows (&model);
    auto& row = *rows.getRow (Lanes::RowId::velocity);
    row.direction = 5;
    row.lastStep = 3;

    std::set<std::vector<int>> orders;

    for (int group = 0; group < 200; ++group)
    {
        std::vector<int> order;

        for (int i = 0; i < 4; ++i)
        {
            int retries = 0;
            row.advance (retries);
            order.push_back (row.currentStep);
        }

        ASSERT_EQ (std::set<int> (order.begin(), order.end()), (std::set<int> { 0, 1, 2, 3 })) << group;
        orders.insert (order);
    }

    EXPECT_GT (orders.size(), 12u); // of the 24 orders, most turn up

    // Shortened to two steps in the middle of a shuffle: values 2 and 3 left in the bag are
    // skipped, and the next shuffle is of two steps.
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        row.reset();
        row.lastStep = 3;
        int retries = 0;
        row.advance (retries);
        const auto first = row.currentStep;

        row.lastStep = 1;
        std::multiset<int> rest;

        for (int i = 0; i < 3; ++i)
        {
            retries = 0;
            row.advance (retries);
            rest.insert (row.currentStep);
            EXPECT_LT (row.currentStep, 2);
        }

        // Whatever of 0 and 1 the first shuffle still held comes before the fresh pair.
        EXPECT_EQ (rest.count (0) + rest.count (1), 3u);
        (void) first;
    }
}

TEST (RowEngines, FiveLanesInEveryDirectionAndAdvanceMode)
{
    // One clock step per block ("1/16" at 120 BPM, 48 kHz: 6000 samples), the step boundaries in
    // the middle of the blocks; after each block the play-step mailbox tells where every lane is.
    struct Lane
    {
        char letter;
        int rowId;
        int lastStep;
    };
    const Lane lanes[] = { { 'B', Lanes::RowId::gate, 15 }, { 'C', Lanes::RowId::pitchC, 3 }, { 'F', Lanes::RowId::velocity, 4 }, { 'J', Lanes::RowId::slide, 6 }, { 'K', Lanes::RowId::cc1, 15 } };
    const int gateSteps[] = { 1, 0, 0, 1, 1, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1 };

    for (int mode = 0; mode < 3; ++mode)
    {
        for (int direction = 0; direction < 6; ++direction)
        {
            HostHarness host;
            host.prepare (48000.0, 6000);
            host.setParameter ("A_g", (float) mode);
            host.setParameter ("K_y", 5.0f);

            for (int s = 0; s < 16; ++s)
                setTree (host, "B_c" + juce::String (s), gateSteps[s]);

            for (const auto& lane : lanes)
            {
                setTree (host, juce::String::charToString (lane.letter) + "_a", lane.lastStep);
                setTree (host, juce::String::charToString (lane.letter) + "_b", direction);
            }

            auto& model = host.processor().globalData;

            for (const auto& lane : lanes)
                model.takePlayStep (lane.rowId);

            int advances = 0; // count advances so far (gate and trigger modes)
            std::map<int, std::vector<int>> seen;

            // Block -1 is the half block from the start that holds step 0.
            for (int block = -1; block < 70; ++block)
            {
                juce::MidiBuffer input;
                const auto trigger = mode == 2 && block >= 0 && block % 3 != 0;

                if (trigger)
                    input.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 1234);

                const auto out = host.processBlock (block < 0 ? 3000 : 6000, input);
                const auto clockStep = (block + 1) % 16;
                const auto cycle = (block + 1) / 16;

                // The gate lane follows the clock, except in trigger mode, where it stays put.
                const auto gateMoved = model.hasNewPlayStep (Lanes::RowId::gate);
                const auto gateStep = model.takePlayStep (Lanes::RowId::gate);
                ASSERT_EQ (gateMoved, mode != 2) << "mode " << mode << ", block " << block;

                if (mode != 2 && direction < 4)
                {
                    ASSERT_EQ (gateStep, expectedStep (direction, 16 * cycle + clockStep, 16)) << "mode " << mode << ", direction " << direction << ", block " << block;
                }

                const auto gateOn = mode == 2 ? trigger : gateSteps[gateStep] != 0;
                const auto othersMove = mode == 0 || gateOn;

                for (const auto& lane : lanes)
                {
                    if (lane.letter == 'B')
                        continue;

                    const auto moved = model.hasNewPlayStep (lane.rowId);
                    const auto step = model.takePlayStep (lane.rowId);
                    ASSERT_EQ (moved, othersMove) << "mode " << mode << ", lane " << lane.letter << ", block " << block;

                    if (! moved)
                        continue;

                    const auto running = mode == 0 ? 16 * cycle + clockStep : advances;
                    const auto n = lane.lastStep + 1;

                    if (direction < 4)
                        ASSERT_EQ (step, expectedStep (direction, running, n)) << "mode " << mode << ", direction " << direction << ", lane " << lane.letter << ", block " << block;
                    else
                        ASSERT_LT (step, n);

                    seen[lane.rowId].push_back (step);
                }

                if (othersMove && mode != 0)
                    ++advances;

                // A note exactly when the gate is on, at the step boundary or the trigger note.
                const auto notes = messagesOf (out);
                const auto noteOns = std::count_if (notes.begin(), notes.end(), [] (const auto& m) { return m.isNoteOn(); });
                ASSERT_EQ (noteOns, gateOn ? 1 : 0) << "mode " << mode << ", block " << block;
            }

            if (direction == 5)
            {
                // Without repetition: every run of n advances from the start holds each step once.
                for (const auto& lane : lanes)
                {
                    const auto& steps = seen[lane.rowId];
                    const auto n = (size_t) lane.lastStep + 1;

                    for (size_t start = 0; start + n <= steps.size(); start += n)
                        ASSERT_EQ (std::set<int> (steps.begin() + (long) start, steps.begin() + (long) (start + n)).size(), n)
                            << "mode " << mode << ", lane " << lane.letter;
                }
            }
        }
    }
}

TEST (RowEngines, GateAdvanceStepsThePitchLaneOnlyOnGates)
{
    // Gates on steps 0, 4, 8 and 12 and a forward pitch lane: the pitch lane plays its steps 0, 1,
    // 2, 3 on those gates.
    HostHarness host;
    host.prepare (48000.0, 512);
    setUpStepLanes (host);
    host.setParameter ("A_g", 1.0f);
    host.setParameter ("A_d", 0.5f);

    for (int s = 0; s < 16; ++s)
        setTree (host, "B_c" + juce::String (s), s % 4 == 0 ? 1 : 0);

    const auto notes = notesOf (host.render (96000, 512));
    ASSERT_EQ (notes.size(), 4u);

    // Clock step 4i begins where the phase reaches its first tick, 960 i / 3839.78 of a cycle of
    // 96000 samples (less the sample the clock runs ahead); step 0 at the start plays on sample 1.
    for (int i = 0; i < 4; ++i)
    {
        const auto boundary = i == 0 ? 1.0 : std::ceil (960.0 * i / 3839.78 * 96000.0) - 1.0;
        EXPECT_EQ (stepOfPitch (notes[(size_t) i].pitch), i);
        EXPECT_NEAR ((double) notes[(size_t) i].on, boundary, 1.0);
    }
}

TEST (RowEngines, MidiTriggersPlayTheNextStepsAtTheTriggerWhateverTheGateLane)
{
    HostHarness host;
    host.prepare (48000.0, 512);
    setUpStepLanes (host);
    host.setParameter ("A_g", 2.0f);
    setTree (host, "J_c1", 1); // slide on the second trigger's step

    for (int s = 0; s < 16; ++s)
    {
        setTree (host, "B_c" + juce::String (s), 0);
        setTree (host, "F_c" + juce::String (s), (s + 1) / 16.0);
    }

    std::vector<TimedMidi> events;
    const int triggerAt[] = { 100, 7, 511, 300 };

    for (int block = 0; block < 8; ++block)
    {
        juce::MidiBuffer input;

        if (block % 2 == 1)
        {
            input.addEvent (juce::MidiMessage::noteOn (3, 72, (juce::uint8) 90), triggerAt[block / 2]); // any channel
        }

        const auto start = host.samplesProcessed;

        for (const auto m : host.processBlock (512, input))
            events.push_back ({ start + m.samplePosition, m.getMessage() });
    }

    const auto notes = notesOf (events);
    ASSERT_EQ (notes.size(), 4u);

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (stepOfPitch (notes[(size_t) i].pitch), i);
        EXPECT_EQ (notes[(size_t) i].on, 512 * (2 * i + 1) + triggerAt[i]);
        EXPECT_EQ (notes[(size_t) i].velocity, juce::roundToInt ((i + 1) / 16.0f * 127.0f));
    }

    // The slid note keeps sounding into the next one.
    EXPECT_GT (notes[1].off, notes[2].on);
    EXPECT_LT (notes[0].off, notes[1].on);
}

TEST (RowEngines, EveryTriggerNoteIsAStepAtItsOwnSampleWhateverTheBlockSize)
{
    // Thirty-two trigger notes 300 samples apart, a chord of two on the tenth, a pattern-select
    // note in between that triggers nothing: the same 32 steps at the same samples in every
    // block size, the pitch lane walking on by one step per trigger.
    std::vector<int> expectedOn;

    for (int i = 0; i < 32; ++i)
        expectedOn.push_back (150 + 300 * i);

    for (const int blockSize : { 1, 37, 256, 300, 1024, 4096 })
    {
        SCOPED_TRACE ("blocks of " + std::to_string (blockSize));
        HostHarness host;
        host.prepare (48000.0, juce::jmin (blockSize, 1024)); // 4096 is played in slices
        setUpStepLanes (host);
        host.setParameter ("A_g", 2.0f);

        std::vector<TimedMidi> events;

        for (juce::int64 start = 0; start < 32 * 300 + 200; start += blockSize)
        {
            juce::MidiBuffer input;

            for (size_t i = 0; i < expectedOn.size(); ++i)
            {
                const auto at = expectedOn[i] - start;

                if (at >= 0 && at < blockSize)
                {
                    input.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), (int) at);

                    if (i == 9)
                        input.addEvent (juce::MidiMessage::noteOn (2, 64, (juce::uint8) 90), (int) at);
                }

                if (at + 100 >= 0 && at + 100 < blockSize)
                    input.addEvent (juce::MidiMessage::noteOn (1, 30, (juce::uint8) 90), (int) at + 100);
            }

            for (const auto m : host.processBlock (blockSize, input))
                events.push_back ({ start + m.samplePosition, m.getMessage() });
        }

        const auto notes = notesOf (events);
        ASSERT_EQ (notes.size(), expectedOn.size());

        // A note that cuts the one before it on a block's first sample starts on its second, as
        // every note does.
        for (size_t i = 0; i < notes.size(); ++i)
        {
            EXPECT_NEAR ((double) notes[i].on, (double) expectedOn[i], 1.0) << i;
            EXPECT_EQ (stepOfPitch (notes[i].pitch), (int) i % 16) << i;
        }
    }
}

TEST (RowEngines, ATriggerWhileStoppedPlaysAtTheFirstPlayingBlock)
{
    HostHarness host;
    host.prepare (48000.0, 512);
    setUpStepLanes (host);
    host.setParameter ("A_g", 2.0f);

    host.playHead.state.playing = false;
    juce::MidiBuffer input;
    input.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 200);
    EXPECT_EQ (host.processBlock (512, input).getNumEvents(), 0);
    EXPECT_EQ (host.processBlock (512).getNumEvents(), 0);

    host.playHead.state.playing = true;
    const auto notes = messagesOf (host.processBlock (512));
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_TRUE (notes[0].isNoteOn());

    // A trigger left from a longer block lands inside a shorter one, note and controller alike.
    host.setParameter ("K_y", 11.0f);
    host.playHead.state.playing = false;
    juce::MidiBuffer late;
    late.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 900);
    host.processBlock (1000, late);
    host.playHead.state.playing = true;

    for (const auto m : host.processBlock (64))
        EXPECT_LT (m.samplePosition, 64);
}

TEST (RowEngines, VelocityAndControllerValuesFollowTheirRanges)
{
    struct VelocityCase
    {
        float lo, hi, step;
        int expected;
    };
    const VelocityCase velocities[] = { { 0.2f, 0.8f, 0.5f, 64 }, { 0.8f, 0.2f, 0.5f, 64 }, { 0.0f, 1.0f, 1.0f, 127 }, { 0.0f, 1.0f, 0.1f, 13 }, { 0.5f, 0.5f, 0.3f, 64 } };

    for (const auto& c : velocities)
    {
        HostHarness host;
        host.prepare (48000.0, 512);
        setUpStepLanes (host);
        host.setParameter ("F_h", c.lo);
        host.setParameter ("F_i", c.hi);
        setTree (host, "F_c0", c.step);

        const auto notes = notesOf (host.render (512, 512));
        ASSERT_EQ (notes.size(), 1u);
        EXPECT_EQ (notes[0].velocity, c.expected) << c.lo << ".." << c.hi << " at " << c.step;
    }

    // CC lane "K": field 0 sends nothing; field 11 is controller 10.
    struct CcCase
    {
        int field;
        float lo, hi;
        int step;
        int expected;
    };
    const CcCase controllers[] = { { 11, 0.0f, 1.0f, 0, 0 }, { 11, 0.0f, 1.0f, 1, 1 }, { 11, 0.0f, 1.0f, 64, 64 }, { 11, 0.0f, 1.0f, 127, 127 }, { 11, 1.0f, 0.0f, 127, 127 }, { 11, 0.5f, 1.0f, 0, 63 }, { 0, 0.0f, 1.0f, 64, -1 } };

    for (const auto& c : controllers)
    {
        HostHarness host;
        host.prepare (48000.0, 512);
        setUpStepLanes (host);
        host.setParameter ("K_y", (float) c.field);
        host.setParameter ("K_h", c.lo);
        host.setParameter ("K_i", c.hi);
        setTree (host, "K_c0", c.step);

        const auto out = messagesOf (host.processBlock (512));

        if (c.expected < 0)
        {
            EXPECT_TRUE (std::none_of (out.begin(), out.end(), [] (const auto& m) { return m.isController(); }));
            continue;
        }

        // The controller message comes first, at the note's position.
        ASSERT_EQ (out.size(), 2u);
        EXPECT_TRUE (out[0].isController());
        EXPECT_EQ (out[0].getControllerNumber(), c.field - 1);
        EXPECT_EQ (out[0].getControllerValue(), c.expected) << c.step;
        EXPECT_TRUE (out[1].isNoteOn());
    }
}

TEST (RowEngines, PitchesOutsideTheMidiRangeFoldByPitchClass)
{
    // Octave 0 (-2 octaves), transpose after the scale: -5 semitones below the lowest note gives
    // -5, folded to 7. Octave 6 (from a damaged state) with +11: 130, folded to 118.
    struct Case
    {
        int octave;
        int transpose;
        int expected;
    };
    const Case cases[] = { { 0, 7, 7 }, { 6, 23, 118 }, { 2, 12, 24 }, { 0, 0, 0 } };

    for (const auto& c : cases)
    {
        HostHarness host;
        host.prepare (48000.0, 512);
        setUpStepLanes (host);
        setTree (host, "Z_b", 2); // transposition after the scale
        setTree (host, "C_c0", c.octave == 6 ? 1.0 : 0.0);
        auto& model = host.processor().globalData;
        model.updateFromProperty ("A_h", (float) c.octave);
        model.updateFromProperty ("A_i", (float) c.transpose);

        const auto notes = notesOf (host.render (512, 512));
        ASSERT_EQ (notes.size(), 1u);
        EXPECT_EQ (notes[0].pitch, c.expected) << c.octave << ", " << c.transpose;
    }
}

TEST (RowEngines, NoteLengthsFollowStepLengthMasterLengthAndSwingShare)
{
    // Step length 6000 samples, master length 0.5, swing ratio 1.25: even steps 3750, odd 2250.
    DirectRows r;
    r.model.masterLength = 0.5f;
    r.context.stepLengthSamples = 6000.0f;
    r.context.swingRatio = 1.25f;

    TickBlock ticks (100, { { 0, 3 }, { 50, 4 } });
    const auto notes = r.run (ticks);
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[0].startOffset, 0);
    EXPECT_EQ (notes[0].samplesLeft, 0 + 2250 + 1);
    EXPECT_EQ (notes[1].startOffset, 50);
    EXPECT_EQ (notes[1].samplesLeft, 50 + 3750 + 1);
    EXPECT_FALSE (r.context.oddStep);

    // A zero master length makes no note, but the rows still advance.
    r.model.masterLength = 0.0f;
    TickBlock next (100, { { 0, 4 }, { 30, 5 } });
    EXPECT_TRUE (r.run (next).empty());
    EXPECT_EQ (r.rows.gate.clockStep, 5);
    EXPECT_TRUE (r.context.oddStep);
}

TEST (RowEngines, EveryStepOfALongBlockIsSeenAndStepZeroAtTheFirstSampleStartsOnTheSecond)
{
    DirectRows r;
    r.context.stepLengthSamples = 50.0f;

    // One block holding steps 0, 1, 2 and 3: four notes, each at its own boundary.
    TickBlock ticks (400, { { 0, 0 }, { 100, 1 }, { 200, 2 }, { 300, 3 } });
    const auto notes = r.run (ticks);
    ASSERT_EQ (notes.size(), 4u);
    EXPECT_EQ (notes[0].startOffset, 1);
    EXPECT_EQ (notes[1].startOffset, 100);
    EXPECT_EQ (notes[2].startOffset, 200);
    EXPECT_EQ (notes[3].startOffset, 300);

    // The wrap from 15 to 0 counts a cycle, in the middle of a block too.
    TickBlock wrap (300, { { 0, 3 }, { 100, 15 }, { 200, 0 } });
    r.run (wrap);
    EXPECT_EQ (r.context.cycleCount, 1);
    EXPECT_EQ (r.rows.pitchC.runningStep, 16);
}

TEST (RowEngines, PowerOffStillAdvancesAndSendsControllersButNoNotes)
{
    HostHarness host;
    host.prepare (48000.0, 512);
    setUpStepLanes (host);
    host.setParameter ("K_y", 11.0f);
    host.setParameter ("A_a", 0.0f);
    auto& model = host.processor().globalData;

    for (int i = 0; i < 14; ++i)
        model.takePlayStep (i);

    const auto events = host.render (48000, 512); // steps 0..7
    EXPECT_EQ (countNoteOns (events), 0);
    EXPECT_EQ (std::count_if (events.begin(), events.end(), [] (const auto& e) { return e.message.isController(); }), 8);
    EXPECT_FALSE (model.hasNewPlayStep (Lanes::RowId::gate));
    EXPECT_EQ (host.processor().mainEngine->getContext().cycleCount, 0);

    // Power back on: the lanes went on while it was off.
    host.setParameter ("A_a", 1.0f);
    const auto notes = notesOf (host.render (6000, 512));
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (stepOfPitch (notes[0].pitch), 8);
}
