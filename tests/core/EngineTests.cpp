// The sequencing engine: note lists, transport handling, start alignment, tempo and swing values,
// hanging notes, and what damaged data or a careless host cannot do to it.

#include "EngineTestSupport.h"

#include "core/HostIdentity.h"

using namespace EngineTest;

namespace
{
    NoteEvent note (int number, int samplesLeft, int startOffset = 0, bool tied = false)
    {
        NoteEvent n;
        n.noteNumber = number;
        n.samplesLeft = samplesLeft;
        n.startOffset = startOffset;
        n.tied = tied;
        n.velocity = 0.5f;
        return n;
    }

    struct BlockNote
    {
        int position;
        bool on;
        int number;
    };

    std::vector<BlockNote> blockNotesOf (const juce::MidiBuffer& buffer)
    {
        std::vector<BlockNote> result;
        for (const auto m : buffer)
        {
            const auto msg = m.getMessage();
            if (msg.isNoteOnOrOff())
                result.push_back ({ m.samplePosition, msg.isNoteOn(), msg.getNoteNumber() });
        }
        return result;
    }

    bool operator== (const BlockNote& a, const BlockNote& b) { return a.position == b.position && a.on == b.on && a.number == b.number; }

    std::ostream& operator<< (std::ostream& os, const BlockNote& e)
    {
        return os << (e.on ? "on " : "off ") << e.number << " @" << e.position;
    }

    HostHarness& playing (HostHarness& host, int clock = 7, float length = 0.5f)
    {
        host.prepare (48000.0, 512);
        setUpStepLanes (host);
        host.setParameter ("A_b", (float) clock);
        host.setParameter ("A_d", length);
        return host;
    }
}

//==============================================================================
TEST (EngineNoteLists, NotesRunOutAndNewNotesCutTheOneBefore)
{
    std::vector<NoteEvent> held, fresh;
    held.reserve (8);
    juce::MidiBuffer out;

    // 700 samples left in a 512-sample block: 188 left, and the next block ends it at 188.
    held.push_back (note (60, 700));
    MainEngine::emitDueNoteOffs (held, out, 512);
    ASSERT_EQ (held.size(), 1u);
    EXPECT_EQ (held[0].samplesLeft, 188);
    EXPECT_TRUE (out.isEmpty());
    MainEngine::emitDueNoteOffs (held, out, 512);
    EXPECT_TRUE (held.empty());
    EXPECT_EQ (blockNotesOf (out), (std::vector<BlockNote> { { 188, false, 60 } }));

    // Due exactly at the next block's first sample: ends on this block's last one. Overdue: at 0.
    out.clear();
    held = { note (61, 512), note (62, -4) };
    MainEngine::emitDueNoteOffs (held, out, 512);
    EXPECT_EQ (blockNotesOf (out), (std::vector<BlockNote> { { 0, false, 62 }, { 511, false, 61 } }));

    // A new note at the block's first sample while a note is held: the held one ends at 0, the
    // new one starts at 1.
    out.clear();
    held = { note (60, 3000) };
    fresh = { note (64, 2001, 0) };
    MainEngine::addNewNotes (held, out, fresh, 512);
    EXPECT_EQ (blockNotesOf (out), (std::vector<BlockNote> { { 0, false, 60 }, { 1, true, 64 } }));
    ASSERT_EQ (held.size(), 1u);
    EXPECT_EQ (held[0].noteNumber, 64);

    // Several steps in one block: each new note cuts the one before a sample before it starts,
    // or where that one runs out, if earlier.
    out.clear();
    held = { note (60, 150) };
    fresh = { note (62, 100 + 50, 100), note (64, 300 + 500, 300), note (65, 400 + 50, 400) };
    MainEngine::addNewNotes (held, out, fresh, 512);
    MainEngine::emitDueNoteOffs (held, out, 512);
    EXPECT_EQ (blockNotesOf (out), (std::vector<BlockNote> { { 99, false, 60 }, { 100, true, 62 }, { 150, false, 62 }, { 300, true, 64 }, { 399, false, 64 }, { 400, true, 65 }, { 450, false, 65 } }));
}

TEST (EngineNoteLists, SlidesHandOverToTheNextNote)
{
    std::vector<NoteEvent> held, fresh;
    held.reserve (8);
    juce::MidiBuffer out;

    // A tied note and a following note of the same pitch that is not tied: no new note-on; the
    // held note loses its tie and takes the new note's length.
    held = { note (60, 1500, 0, true) };
    fresh = { note (60, 2000) };
    MainEngine::addNewNotes (held, out, fresh, 512);
    EXPECT_TRUE (out.isEmpty());
    ASSERT_EQ (held.size(), 1u);
    EXPECT_FALSE (held[0].tied);
    EXPECT_EQ (held[0].samplesLeft, 2000);

    // Tied 60 with 1500 left, then 62 with 2000: 60 sounds on for a quarter of 62 (500) and 62
    // starts.
    held = { note (60, 1500, 0, true) };
    fresh = { note (62, 2000) };
    MainEngine::addNewNotes (held, out, fresh, 512);
    ASSERT_EQ (held.size(), 2u);
    EXPECT_FALSE (held[0].tied);
    EXPECT_EQ (held[0].samplesLeft, 500);
    EXPECT_EQ (blockNotesOf (out), (std::vector<BlockNote> { { 0, true, 62 } }));

    // The overlap is measured from the new note's own start, wherever it falls in the block, and
    // lengths are compared as lengths: a longer old note ends a sample before the new one does.
    struct Case
    {
        int heldLeft, heldStart, newStart, newLength;
        int expected;
    };
    const Case cases[] = { { 1500, 0, 300, 2000, 300 + 500 },
                           { 1500, 200, 0, 2000, 500 },
                           { 5000, 0, 100, 2000, 100 + 2000 - 1 },
                           { 30, 0, 40, 40, 40 + 16 } };

    for (const auto& c : cases)
    {
        held = { note (60, c.heldLeft, c.heldStart, true) };
        fresh = { note (62, c.newStart + c.newLength, c.newStart) };
        MainEngine::addNewNotes (held, out, fresh, 4096);
        ASSERT_EQ (held.size(), 2u);
        EXPECT_EQ (held[0].samplesLeft, c.expected) << c.heldLeft << ", " << c.newStart;
    }

    // A tied note followed by a tied note of the same pitch simply goes on.
    held = { note (60, 1500, 0, true) };
    fresh = { note (60, 2000, 0, true) };
    MainEngine::addNewNotes (held, out, fresh, 512);
    ASSERT_EQ (held.size(), 1u);
    EXPECT_TRUE (held[0].tied);
}

TEST (EngineNoteLists, ReleaseEndsEveryNoteWithinTheBlock)
{
    std::vector<NoteEvent> held { note (60, 100), note (62, 9000), note (64, 50, 0, true) };
    juce::MidiBuffer out;
    MainEngine::releaseAllNotes (held, out, 512);
    EXPECT_TRUE (held.empty());
    EXPECT_EQ (blockNotesOf (out), (std::vector<BlockNote> { { 100, false, 60 }, { 511, false, 62 }, { 511, false, 64 } }));
}

//==============================================================================
TEST (EngineTransport, TheFirstBlockAfterPreparePlaysInTime)
{
    // No ramp up from a standing clock: at 120 BPM "1/16", step 1 begins 6000 samples in (plus
    // the tick scale's third of a sample, less the sample the clock runs ahead).
    HostHarness host;
    playing (host);
    const auto notes = notesOf (host.render (7000, 512));
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[0].on, 1);
    EXPECT_EQ (notes[1].on, 6000);
    EXPECT_EQ (host.processor().globalData.stepLengthSamples.get(), 6000.0f);
}

TEST (EngineTransport, ARestartPlaysTheStepOfTheNewPositionAtOnce)
{
    HostHarness host;
    playing (host);
    host.render (20000, 512);

    host.playHead.state.playing = false;
    host.render (2048, 512);

    host.playHead.state.playing = true;
    host.playHead.state.ppq = 9.0;
    const auto notes = notesOf (host.render (6000, 512));
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (stepOfPitch (notes[0].pitch), 4);
    EXPECT_EQ (notes[0].on, 20000 + 2048);
    EXPECT_EQ (host.processor().globalData.liveCycleCount.get(), 0);
}

TEST (EngineTransport, SteinbergAndLogicHostsWaitForABeat)
{
    struct Case
    {
        juce::PluginHostType::HostType host;
        double ppq;
        juce::int64 firstNoteAt;
        int step;
    };
    const Case cases[] = {
        { juce::PluginHostType::SteinbergCubase10, 0.5, 24 * 512, 4 }, // first block from beat 1.012
        { juce::PluginHostType::AppleLogic, 0.5, 24 * 512, 4 },
        { juce::PluginHostType::SteinbergCubase10, 2.05, 0, 8 }, // within 0.09 beat: at once
        { juce::PluginHostType::Reaper, 0.5, 0, 2 },             // other hosts never wait
    };

    for (const auto& c : cases)
    {
        const HostIdentity::ScopedOverride as (c.host);
        HostHarness host;
        playing (host);
        host.playHead.state.ppq = c.ppq;

        const auto notes = notesOf (host.render (24 * 512 + 512, 512));
        ASSERT_FALSE (notes.empty()) << c.ppq;
        EXPECT_EQ (notes[0].on, c.firstNoteAt) << c.ppq;
        EXPECT_EQ (stepOfPitch (notes[0].pitch), c.step) << c.ppq;
    }
}

TEST (EngineTransport, TempoAndSwingValuesReachTheModel)
{
    HostHarness host;
    playing (host, 8); // "1/24"
    auto& model = host.processor().globalData;

    // 1/24 at 120 BPM: the step length is the single-precision 3999.9998, so a full-length note
    // lasts 3999 samples plus one.
    host.setParameter ("A_d", 1.0f);
    for (int s = 0; s < 16; ++s)
        setTree (host, "B_c" + juce::String (s), s % 2 == 0 ? 1 : 0);

    auto notes = notesOf (host.render (4600, 512));
    EXPECT_EQ (model.stepLengthSamples.get(), 3999.9998f);
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (notes[0].off - notes[0].on, 4000);

    // Swing 0: ratio exactly 1; swing 1 and -1: 1.49 and 0.51; swing 0.5: 1.1225.
    const std::pair<float, float> swings[] = { { 0.0f, 1.0f }, { 1.0f, 1.49f }, { -1.0f, 0.51f }, { 0.5f, 1.1225f } };

    for (const auto& [swing, ratio] : swings)
    {
        host.setParameter ("A_f", swing);
        host.render (512, 512);
        EXPECT_FLOAT_EQ (model.swingRatio.get(), ratio) << swing;
    }

    // With swing 1 at "1/16" the even step lasts 1.49 steps and the odd one 0.51 (to within the
    // swing table's interpolation across the bend, about one per cent of a step).
    HostHarness swung;
    playing (swung);
    swung.setParameter ("A_f", 1.0f);
    notes = notesOf (swung.render (24000, 512));
    ASSERT_GE (notes.size(), 3u);
    EXPECT_NEAR ((double) (notes[1].on - notes[0].on), 1.49 * 6000.0, 100.0);
    EXPECT_NEAR ((double) (notes[2].on - notes[1].on), 0.51 * 6000.0, 100.0);

    // 4 BPM: the model keeps the host's tempo, the clock runs at 10.
    host.playHead.state.bpm = 4.0;
    host.setParameter ("A_b", 7.0f);
    host.render (512, 512);
    EXPECT_EQ (model.hostBpm.get(), 4.0);
    EXPECT_EQ (model.inverseBpm.get(), 0.1);
    EXPECT_FLOAT_EQ (model.stepLengthSamples.get(), 72000.0f);
}

TEST (EngineTransport, JumpsBackCountAsACycleUnlessTheyKeepThePhase)
{
    // Half a bar back at "1/16" (beat 3 to beat 1): a new cycle, and step 4 plays at once.
    HostHarness host;
    playing (host);
    host.render (72000, 512);
    host.playHead.state.ppq = 1.0;
    const auto notes = notesOf (host.render (512, 512));
    ASSERT_EQ (notes.size(), 1u);
    EXPECT_EQ (stepOfPitch (notes[0].pitch), 4);
    EXPECT_EQ (host.processor().globalData.liveCycleCount.get(), 1);

    // Exactly a bar back: as if nothing happened.
    HostHarness bar;
    playing (bar);
    bar.render (5 * 24000 + 3000, 512);
    bar.playHead.state.ppq -= 4.0;
    EXPECT_EQ (bar.processor().globalData.liveCycleCount.get(), 1);
    EXPECT_TRUE (notesOf (bar.render (512, 512)).empty());
    EXPECT_EQ (bar.processor().globalData.liveCycleCount.get(), 1);
}

//==============================================================================
TEST (EngineHangingNotes, EveryNoteOnGetsItsNoteOff)
{
    // Legato slides on every step, so a note is always held, and tied.
    const auto slidesEverywhere = [] (HostHarness& host) {
        playing (host, 7, 1.0f);
        for (int s = 0; s < 16; ++s)
            setTree (host, "J_c" + juce::String (s), 1);
    };

    // Stop: the first stopped block ends the held note on its last sample.
    {
        HostHarness host;
        slidesEverywhere (host);
        auto events = host.render (9000, 512);
        host.playHead.state.playing = false;
        const auto stopAt = host.samplesProcessed;
        for (const auto& e : host.render (1024, 512))
            events.push_back (e);
        EXPECT_TRUE (everyNoteEnded (events));
        EXPECT_EQ (events.back().samplePosition, stopAt + 511);
    }

    // Power off, pattern switch and release-all while the host keeps playing.
    struct Interruption
    {
        const char* what;
        std::function<void (HostHarness&)> apply;
        int samplesAfter;
    };
    const Interruption interruptions[] = {
        { "power off", [] (HostHarness& host) { host.setParameter ("A_a", 0.0f); }, 3 * 6000 },
        { "switch to a pattern without gates", [] (HostHarness& host) { setTree (host, "Y_a", 1); }, 3 * 6000 },
        { "release all", [] (HostHarness& host) { host.processor().mainEngine->releaseAllRequested = true; }, 512 },
    };

    for (const auto& interruption : interruptions)
    {
        HostHarness host;
        slidesEverywhere (host);
        auto events = host.render (9000, 512);
        EXPECT_FALSE (everyNoteEnded (events)) << interruption.what;

        interruption.apply (host);

        for (const auto& e : host.render (interruption.samplesAfter, 512))
            events.push_back (e);

        EXPECT_TRUE (everyNoteEnded (events)) << interruption.what;
    }
}

TEST (EngineHangingNotes, ARequestedReleaseNeverEndsANoteBeforeItStarts)
{
    // A short note (master length 0.05: 300 samples) that starts late in a block (step 1 at 6000,
    // sample 368 of the block from 5632) and is due in the next one: the release ends it on the
    // block's last sample, after its note-on, and nothing is left for the next block.
    HostHarness host;
    playing (host, 7, 0.05f);
    host.render (11 * 512, 512);
    host.processor().mainEngine->releaseAllRequested = true;

    const auto block = blockNotesOf (host.processBlock (512));
    EXPECT_EQ (block, (std::vector<BlockNote> { { 368, true, 25 }, { 511, false, 25 } }));
    EXPECT_TRUE (blockNotesOf (host.processBlock (512)).empty());
}

TEST (EngineHangingNotes, AReleaseRequestedWhileNothingSoundsLeavesLaterNotesAlone)
{
    // "New preset" asks for a release while the transport stands: nothing sounds, and the first
    // note played after the start keeps its full length, as without the request.
    const auto playAfterAStop = [] (bool requestRelease) {
        HostHarness host;
        playing (host);
        host.playHead.state.playing = false;
        host.render (1024, 512);

        if (requestRelease)
            host.processor().mainEngine->releaseAllRequested = true;

        host.render (1024, 512);
        host.playHead.state.playing = true;
        return host.render (7000, 512);
    };

    const auto withoutRequest = playAfterAStop (false);
    const auto withRequest = playAfterAStop (true);
    ASSERT_GE (countNoteOns (withoutRequest), 1);
    ASSERT_EQ (withRequest.size(), withoutRequest.size());

    for (size_t i = 0; i < withRequest.size(); ++i)
    {
        EXPECT_EQ (withRequest[i].samplePosition, withoutRequest[i].samplePosition) << i;
        EXPECT_EQ (withRequest[i].message.getDescription(), withoutRequest[i].message.getDescription()) << i;
    }
}

TEST (EngineHangingNotes, APrepareWhileNotesSoundEndsThemAtTheNextBlock)
{
    HostHarness host;
    playing (host, 7, 1.0f);
    auto events = host.render (3000, 512);
    ASSERT_EQ (countNoteOns (events), 1);

    host.prepare (48000.0, 1024); // a larger block: the engine is prepared afresh
    const auto first = messagesOf (host.processBlock (1024));
    ASSERT_FALSE (first.empty());
    EXPECT_TRUE (first[0].isNoteOff());
    EXPECT_EQ (first[0].getNoteNumber(), 24);

    // A smaller block size changes nothing: no reset, the note plays on.
    HostHarness same;
    playing (same, 7, 1.0f);
    same.render (3000, 512);
    same.prepare (48000.0, 256);
    EXPECT_TRUE (same.processBlock (256).isEmpty());
}

//==============================================================================
TEST (EngineRobustness, DamagedValuesAndCarelessHostsPlayOnSafely)
{
    // Tempi that are no tempo keep the last one; a huge one is held to 1000 BPM.
    {
        HostHarness host;
        playing (host);
        auto& model = host.processor().globalData;
        host.render (512, 512);

        for (auto bpm : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), -30.0, 0.0 })
        {
            host.playHead.state.bpm = bpm;
            host.processBlock (512);
            EXPECT_EQ (model.hostBpm.get(), 120.0) << bpm;
            host.playHead.state.ppq = 0.5;
        }

        host.playHead.state.bpm = 1.0e12;
        host.processBlock (512);
        EXPECT_EQ (model.hostBpm.get(), 1000.0);

        // A position that is not a number is no position: a stopped block.
        host.playHead.state.bpm = 120.0;
        host.playHead.state.ppq = std::numeric_limits<double>::quiet_NaN();
        host.playHead.state.advanceWhilePlaying = false;
        const auto stopped = messagesOf (host.processBlock (512));
        EXPECT_TRUE (std::none_of (stopped.begin(), stopped.end(), [] (const auto& m) { return m.isNoteOn(); }));
    }

    // Step values and globals no control can make: the note still comes out, in range.
    {
        HostHarness host;
        playing (host);
        auto& model = host.processor().globalData;
        // The model itself turns such steps into the lane default; a damaged record is written
        // directly, as the engine must survive it all the same.
        model.laneC.stepValue[0][0] = std::numeric_limits<float>::quiet_NaN();
        model.laneF.stepValue[0][0] = std::numeric_limits<float>::infinity();
        model.updateFromProperty ("A_d", 1.0e30f);
        model.updateFromProperty ("A_f", std::numeric_limits<float>::quiet_NaN());
        model.updateFromProperty ("A_b", 99.0f);
        model.updateFromProperty ("A_h", -1.0e9f);
        model.updateFromProperty ("A_i", 3.0e9f);

        const auto events = host.render (4096, 512);
        const auto notes = notesOf (events);
        ASSERT_FALSE (notes.empty());
        EXPECT_EQ (notes[0].velocity, 127);
        EXPECT_EQ (model.swingRatio.get(), 1.0f);
        EXPECT_FLOAT_EQ (model.stepLengthSamples.get(), 750.0f); // clock held to "1/128"

        for (const auto& n : notes)
            EXPECT_TRUE (n.pitch >= 0 && n.pitch <= 127);
    }

    // Last steps beyond 0..15 from a file or host are held to that range.
    {
        HostHarness host;
        playing (host);
        setTree (host, "C_a", 99);
        host.processor().globalData.laneB.lastStep[0] = -7; // as a damaged record would hold
        const auto notes = notesOf (host.render (6 * 6000, 512));
        ASSERT_EQ (notes.size(), 6u);

        for (size_t i = 0; i < notes.size(); ++i)
            EXPECT_EQ (stepOfPitch (notes[i].pitch), (int) i);
    }

    // A host block longer than the prepared maximum plays the same notes as small blocks.
    {
        HostHarness small, large;
        playing (small, 13);
        playing (large, 13);
        const auto expected = notesOf (small.render (48000, 512));
        const auto played = notesOf (large.render (48000, 5000));
        ASSERT_EQ (played.size(), expected.size());

        for (size_t i = 0; i < played.size(); ++i)
        {
            EXPECT_EQ (played[i].pitch, expected[i].pitch);
            EXPECT_LE (std::abs (played[i].on - expected[i].on), 1) << i;
            EXPECT_LE (std::abs (played[i].off - expected[i].off), 1) << i;
        }
    }

    // A host that asks for no sensible block size, or processes before preparing, gets no crash.
    {
        HostHarness host;
        setUpStepLanes (host);
        EXPECT_TRUE (host.processBlock (256).isEmpty());
        host.prepare (48000.0, 0);
        EXPECT_EQ (countNoteOns (host.render (1024, 256)), 1);

        HostHarness fresh;
        setUpStepLanes (fresh);
        fresh.prepare (8000.0, 16); // the very values a fresh processor starts from
        EXPECT_EQ (countNoteOns (fresh.render (3500, 16)), 4);
    }
}

TEST (EngineClock, StepBoundariesFoundFromTheClockAreThoseOfEverySample)
{
    // The engine asks for the clock's step only at and near step boundaries. What it finds must
    // be what the clock rendered sample by sample says, for any rate, tempo (glides included),
    // division, swing, block length and host jump, and with leading samples lifted.
    juce::Random random (20261215);
    constexpr int maxBlock = 8192;
    const double rates[] = { 8000.0, 44100.0, 48000.0, 96000.0, 192000.0 };

    juce::HeapBlock<float> rampData (maxBlock), referenceData (maxBlock);
    float* rampChannels[] = { rampData.get() };
    float* referenceChannels[] = { referenceData.get() };
    juce::dsp::AudioBlock<float> rampBlock (rampChannels, 1, (size_t) maxBlock);
    juce::dsp::AudioBlock<float> referenceBlock (referenceChannels, 1, (size_t) maxBlock);

    for (int run = 0; run < 30; ++run)
    {
        const auto rate = rates[random.nextInt (5)];
        ClockRamp clock;
        clock.prepare (rate);
        SwingCurve swing;
        bool glide = false;
        RowEngineContext context;
        StepTicks ticks;

        auto ppq = random.nextDouble() * 8.0;
        auto tempo = 40.0f + 260.0f * random.nextFloat();
        auto masterClock = random.nextInt (14);
        auto swingAmount = 2.0f * random.nextFloat() - 1.0f;

        for (int block = 0; block < 40; ++block)
        {
            if (random.nextInt (6) == 0)
                tempo = 40.0f + 260.0f * random.nextFloat(); // glides over the next 5 ms
            if (random.nextInt (15) == 0)
                ppq = random.nextDouble() * 16.0; // the host jumps
            if (random.nextInt (10) == 0)
                masterClock = random.nextInt (14);
            if (random.nextInt (10) == 0)
                swingAmount = 2.0f * random.nextFloat() - 1.0f;

            const auto n = 1 + random.nextInt (random.nextBool() ? 600 : maxBlock);
            SCOPED_TRACE ("run " + juce::String (run) + ", block " + juce::String (block) + " of " + juce::String (n));

            auto reference = clock;
            auto referenceSwing = swing;
            const auto code = EngineUnits::divisionCodeForClock (masterClock);
            reference.setIncrementTarget (std::abs (noteDivisionRate (code, tempo)) * reference.inverseSampleRate, glide);
            reference.lockToHost (ppq, code);
            reference.render (referenceBlock, n);
            referenceSwing.setAmount (swingAmount);
            referenceSwing.apply (referenceBlock, n);
            juce::FloatVectorOperations::multiply (referenceData.get(), EngineUnits::tickScale, n);

            renderStepTicks (clock, swing, glide, context, rampBlock, ticks, n, ppq, tempo, 1.0f / tempo, masterClock, swingAmount);
            ASSERT_EQ (clock.phase, reference.phase);

            // Leading samples lifted as the rows lift them, now and then.
            if (random.nextInt (4) == 0)
            {
                const auto lifted = random.nextInt (juce::jmin (n, 40));
                const auto tick = (float) random.nextInt (16) * EngineUnits::ticksPerStep;
                ticks.liftLeading (lifted, tick);
                std::fill (referenceData.get(), referenceData.get() + lifted, tick);
            }

            for (int i = 0; i < n; ++i)
                ASSERT_EQ (ticks.tickAt (i), referenceData[i]) << "sample " << i;

            for (int i = 0; i < n;)
            {
                const auto step = EngineUnits::stepAtTick (referenceData[i]);
                auto next = i + 1;

                while (next < n && EngineUnits::stepAtTick (referenceData[next]) == step)
                    ++next;

                ASSERT_EQ (ticks.nextChange (i, step, n), next) << "from sample " << i << " in step " << step;
                i = next;
            }

            ppq += n / rate * tempo / 60.0;
        }
    }
}
