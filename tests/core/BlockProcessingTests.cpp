// The processor's audio-thread side: preparing, the MIDI input scan (pattern select and trigger
// notes), the pattern-select queue and its drain on the message thread, and what comes back to
// the host.

#include "EngineTestSupport.h"

#include <algorithm>
#include <array>
#include <functional>
#include <thread>

using namespace EngineTest;

namespace
{
    juce::MidiBuffer notesIn (std::initializer_list<juce::MidiMessage> messages, int position = 0)
    {
        juce::MidiBuffer buffer;
        for (const auto& m : messages)
            buffer.addEvent (m, position++);
        return buffer;
    }

    juce::MidiMessage on (int note, int velocity = 100, int channel = 1)
    {
        return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity);
    }

    /** Every value "Y_a" of the main tree is set to, in order. */
    struct PatternPropertyLog : juce::ValueTree::Listener
    {
        explicit PatternPropertyLog (juce::ValueTree t) : tree (t) { tree.addListener (this); }
        ~PatternPropertyLog() override { tree.removeListener (this); }

        void valueTreePropertyChanged (juce::ValueTree& changed, const juce::Identifier& id) override
        {
            if (changed == tree && id.toString() == "Y_a")
                values.push_back ((double) changed.getProperty (id));
        }

        juce::ValueTree tree;
        std::vector<double> values;
    };

    /** Lets the message thread's poll of the queue run. */
    void drainQueue (HostHarness& host)
    {
        TestEnvironment::pumpMessagesUntil ([&] { return host.processor().midiInQueue.isEmpty(); }, 2000);
        TestEnvironment::pumpMessages (5);
    }
}

TEST (BlockProcessing, PatternSelectNotesSwitchAtOnceAndReachTheMainTree)
{
    HostHarness host;
    host.prepare (48000.0, 512);
    setUpStepLanes (host);
    setTree (host, "Y_b", 1);
    auto& model = host.processor().globalData;
    model.laneB.setField (0, 1.0f, 6); // pattern 6 plays semitone 5 on step 0
    model.laneC.setField (0, 6.0f / 48.0f, 6);

    PatternPropertyLog log (host.processor().mainTree);

    // Notes that select nothing: velocity 0, a note-off, and notes just outside the window.
    host.playHead.state.playing = false;
    host.processBlock (512, notesIn ({ on (30, 0), juce::MidiMessage::noteOff (1, 30), on (23), on (36) }));
    EXPECT_EQ (model.currentPattern.get(), 0);
    EXPECT_TRUE (host.processor().midiInQueue.isEmpty());

    // Note 30 on any channel selects pattern 6, which plays from this very block.
    host.playHead.state.playing = true;
    const auto out = messagesOf (host.processBlock (512, notesIn ({ on (30, 100, 9) })));
    EXPECT_EQ (model.currentPattern.get(), 6);
    ASSERT_EQ (out.size(), 1u);
    EXPECT_EQ (out[0].getNoteNumber(), 24 + 5);

    drainQueue (host);
    EXPECT_EQ (log.values, (std::vector<double> { 6.0 }));

    // With pattern select off nothing is selected or queued.
    setTree (host, "Y_b", 0);
    host.processBlock (512, notesIn ({ on (27) }));
    EXPECT_EQ (model.currentPattern.get(), 6);
    EXPECT_TRUE (host.processor().midiInQueue.isEmpty());
}

TEST (BlockProcessing, TheQueueDeliversEverySelectionInOrder)
{
    HostHarness host;
    host.prepare (48000.0, 512);
    setTree (host, "Y_b", 1);
    auto& model = host.processor().globalData;
    PatternPropertyLog log (host.processor().mainTree);

    // Two in one block: the later one plays; both reach the tree in order.
    host.processBlock (512, notesIn ({ on (26), on (31) }));
    EXPECT_EQ (model.currentPattern.get(), 7);
    drainQueue (host);
    EXPECT_EQ (log.values, (std::vector<double> { 2.0, 7.0 }));

    // Three queued before the drain: 2, 7, 1, in order.
    log.values.clear();
    host.processBlock (512, notesIn ({ on (26) }));
    host.processBlock (512, notesIn ({ on (31) }));
    host.processBlock (512, notesIn ({ on (25) }));
    drainQueue (host);
    EXPECT_EQ (log.values, (std::vector<double> { 2.0, 7.0, 1.0 }));

    // A selection of the pattern the tree already holds is not set again.
    log.values.clear();
    host.processBlock (512, notesIn ({ on (25) }));
    drainQueue (host);
    EXPECT_TRUE (log.values.empty());
}

TEST (BlockProcessing, AFloodOfSelectionsNeverBlocksAndTheLastOneArrives)
{
    HostHarness host;
    host.prepare (48000.0, 512);
    setTree (host, "Y_b", 1);
    PatternPropertyLog log (host.processor().mainTree);

    // Far more than the queue holds, with no drain in between.
    for (int block = 0; block < 200; ++block)
    {
        juce::MidiBuffer input;
        for (int i = 0; i < 8; ++i)
            input.addEvent (on (24 + (block * 8 + i) % 12), i);
        host.processBlock (512, input);
    }

    host.processBlock (512, notesIn ({ on (33) }));
    drainQueue (host);
    ASSERT_FALSE (log.values.empty());
    EXPECT_EQ (log.values.back(), 9.0);
    EXPECT_EQ (host.processor().mainTree.getProperty ("Y_a"), juce::var (9.0));
}

TEST (BlockProcessing, TriggerNotesArmTheEngineOnlyInTriggerMode)
{
    HostHarness host;
    host.prepare (48000.0, 512);
    auto& model = host.processor().globalData;
    host.playHead.state.playing = false; // a stopped host leaves the trigger where the scan put it

    struct Case
    {
        int mode;
        bool patternSelect;
        juce::MidiBuffer input;
        bool triggered;
        int position;
    };
    const Case cases[] = {
        { 2, false, notesIn ({ on (60) }, 17), true, 17 },
        { 2, false, notesIn ({ on (30) }, 17), false, -1 }, // inside the window, select off
        { 2, true, notesIn ({ on (30) }, 17), false, -1 },
        { 2, false, notesIn ({ on (60), on (70, 100, 4) }, 40), true, 41 }, // the later one wins
        { 2, false, notesIn ({ on (60, 0), juce::MidiMessage::noteOff (1, 60) }), false, -1 },
        { 0, false, notesIn ({ on (60) }, 17), false, -1 },
        { 1, false, notesIn ({ on (60) }, 17), false, -1 },
    };

    for (const auto& c : cases)
    {
        model.midiTrigPending = false;
        model.midiTrigSampleTime = -1;
        host.setParameter ("A_g", (float) c.mode);
        setTree (host, "Y_b", c.patternSelect ? 1 : 0);
        host.processBlock (512, c.input);
        EXPECT_EQ (model.midiTrigPending.get(), c.triggered) << c.mode;

        if (c.triggered)
        {
            EXPECT_EQ (model.midiTrigSampleTime.get(), c.position);
        }
    }
}

TEST (BlockProcessing, OnlyGeneratedMidiAndSilenceGoBack)
{
    HostHarness host;
    host.prepare (48000.0, 512);
    setUpStepLanes (host);
    setTree (host, "Y_b", 1);

    juce::MidiBuffer input;
    input.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 3);
    input.addEvent (juce::MidiMessage::pitchWheel (1, 1000), 5);
    input.addEvent (juce::MidiMessage::aftertouchChange (1, 60, 20), 6);
    input.addEvent (juce::MidiMessage::channelPressureChange (1, 30), 7);
    input.addEvent (juce::MidiMessage::createSysExMessage (std::vector<juce::uint8> (300, 0x11).data(), 300), 8);
    input.addEvent (juce::MidiMessage::midiClock(), 9);
    input.addEvent (on (70), 10);

    host.audio.setSize (2, 512);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (host.audio.getWritePointer (ch), 0.5f, 512);

    const auto out = messagesOf (host.processBlock (512, input));
    ASSERT_EQ (out.size(), 1u); // the note of step 0, nothing passed through
    EXPECT_TRUE (out[0].isNoteOn());
    EXPECT_EQ (out[0].getNoteNumber(), 24);
    EXPECT_EQ (host.audio.getMagnitude (0, 512), 0.0f);
    EXPECT_EQ (host.processor().globalData.currentPattern.get(), 0);

    // A block of no samples leaves the host's buffer as it was and selects nothing.
    const auto untouched = messagesOf (host.processBlock (0, notesIn ({ on (30), on (31) })));
    ASSERT_EQ (untouched.size(), 2u);
    EXPECT_EQ (untouched[1].getNoteNumber(), 31);
    EXPECT_EQ (host.processor().globalData.currentPattern.get(), 0);
    EXPECT_TRUE (host.processor().midiInQueue.isEmpty());
}

TEST (BlockProcessing, PrepareOnlyRecomputesForANewRateOrALargerBlock)
{
    HostHarness host;
    auto& model = host.processor().globalData;

    struct Step
    {
        double rate;
        int block;
        bool prepares;
        juce::uint32 remembered;
    };
    const Step steps[] = { { 48000.0, 512, true, 512 }, { 48000.0, 512, false, 512 }, { 48000.0, 1024, true, 1024 }, { 48000.0, 256, false, 1024 }, { 44100.0, 256, true, 256 } };

    for (const auto& s : steps)
    {
        model.maxBlockSize = -1;
        host.prepare (s.rate, s.block);
        EXPECT_EQ (model.maxBlockSize.get() != -1, s.prepares) << s.rate << "/" << s.block;
        EXPECT_EQ (host.processor().lastBlockSize, s.remembered);
    }

    EXPECT_EQ (model.sampleRate.get(), 44100.0);
}

TEST (BlockProcessing, BypassEndsTheSoundingNotesAndResumesInStep)
{
    // Gate on every step, 1/16 at 120 BPM: a step every 6000 samples, notes of 3000 samples.
    constexpr int block = 512;
    const auto render = [] (HostHarness& host, juce::int64 from, juce::int64 to, bool bypass, const juce::MidiBuffer& input = {}) {
        std::vector<TimedMidi> events;
        host.bypassed = bypass;

        for (auto done = from; done < to; done += block)
        {
            const auto start = host.samplesProcessed;

            for (const auto metadata : host.processBlock (block, done == from ? input : juce::MidiBuffer()))
                events.push_back ({ start + metadata.samplePosition, metadata.getMessage() });
        }

        return events;
    };

    HostHarness reference, host;

    for (auto* h : { &reference, &host })
    {
        h->prepare (48000.0, block);
        setUpStepLanes (*h);
        setTree (*h, "Y_b", 1);
    }

    const auto expected = render (reference, 0, 40 * block, false);

    // Step 0 sounds when the bypass begins at sample 1024; it ends on that block's first sample.
    auto played = render (host, 0, 2 * block, false);
    ASSERT_EQ (countNoteOns (played), 1);

    const auto bypassed = render (host, 2 * block, 16 * block, true, notesIn ({ on (30), on (70), on (24, 100, 16) }, 7));
    ASSERT_EQ (bypassed.size(), 1u) << "nothing but the note-off of the sounding note, no input passed through";
    EXPECT_TRUE (isNoteOffMessage (bypassed[0].message));
    EXPECT_EQ (bypassed[0].samplePosition, 2 * block);
    EXPECT_EQ (bypassed[0].message.getNoteNumber(), 24);
    EXPECT_EQ (host.processor().globalData.currentPattern.get(), 0) << "a bypassed note selects no pattern";

    // Back from the bypass in the middle of step 1 (sample 8192): silence until step 2, then the
    // notes the plug-in would have played had it never been bypassed.
    const auto resumed = render (host, 16 * block, 40 * block, false);
    host.playHead.state.playing = false;
    const auto stopped = render (host, 40 * block, 41 * block, false);

    for (const auto* part : { &bypassed, &resumed, &stopped })
        played.insert (played.end(), part->begin(), part->end());

    EXPECT_TRUE (everyNoteEnded (played));

    std::vector<PlayedNote> expectedAfter, playedAfter;

    for (const auto& n : notesOf (expected))
        if (n.on >= 16 * block)
            expectedAfter.push_back (n);

    for (const auto& n : notesOf (resumed))
        playedAfter.push_back (n);

    ASSERT_EQ (playedAfter.size(), expectedAfter.size());
    ASSERT_FALSE (playedAfter.empty());
    EXPECT_EQ (playedAfter.front().on, 12000);

    for (size_t i = 0; i < playedAfter.size(); ++i)
    {
        EXPECT_EQ (playedAfter[i].on, expectedAfter[i].on) << i;
        EXPECT_EQ (playedAfter[i].pitch, expectedAfter[i].pitch) << i;
    }
}

TEST (BlockProcessing, TheNewestSelectionComesLastAlsoAfterAnOverflow)
{
    HostHarness host;
    host.prepare (48000.0, 512);
    setTree (host, "Y_b", 1);
    auto& queue = host.processor().midiInQueue;

    // More selections than the queue holds: the newest waits in the overflow.
    for (int block = 0; block < 40; ++block)
    {
        juce::MidiBuffer input;
        for (int i = 0; i < 8; ++i)
            input.addEvent (on (24 + (block * 8 + i) % 11), i); // patterns 0..10
        host.processBlock (512, input);
    }

    // The message thread takes a few, freeing slots; then a newer selection arrives.
    MidiInEvent event;
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE (queue.pop (event));

    host.processBlock (512, notesIn ({ on (35) }));
    drainQueue (host);
    EXPECT_EQ (host.processor().mainTree.getProperty ("Y_a"), juce::var (11.0)) << "the stale overflow came last";
}

namespace
{
    /** Which events a queue's producer gave up for newer ones (by note number), as the queue says
        at the moment it gives one up. */
    struct ReplacedEvents : MidiInQueueSteps
    {
        static inline std::vector<int> notes;

        static void replaced (MidiInEvent e) noexcept { notes.push_back (e.note); }
    };

    /** What a queue must hand out of the events numbered 1 to pushed: every one, in order, but
        those replaced in its overflow by a newer one. */
    std::vector<int> expectedOut (int pushed, std::vector<int> replaced)
    {
        std::sort (replaced.begin(), replaced.end());
        std::vector<int> expected;

        for (int note = 1; note <= pushed; ++note)
            if (! std::binary_search (replaced.begin(), replaced.end(), note))
                expected.push_back (note);

        return expected;
    }
}

TEST (MidiInQueue, AProducerAndAConsumerOnTwoThreadsLoseOnlyWhatANewerOneReplaced)
{
    // The audio thread pushes numbered events, pausing now and then; the message thread pops them
    // at its own pace. What comes out is every event that went in, in order, but those a newer
    // one replaced in the overflow when the queue was full; the last one out is the last one in.
    BasicMidiInQueue<256, ReplacedEvents> queue;
    constexpr int total = 200000;
    std::atomic<bool> producing { true };
    ReplacedEvents::notes.clear();
    ReplacedEvents::notes.reserve (total);

    std::thread producer ([&] {
        juce::Random random (1);

        for (int i = 1; i <= total; ++i)
        {
            queue.push ({ 1, i });

            if (random.nextInt (64) == 0)
                std::this_thread::yield();
        }

        producing = false;
    });

    std::vector<int> out;
    out.reserve (total);
    MidiInEvent event;
    juce::Random random (2);

    for (;;)
    {
        const auto finished = ! producing.load();

        while (queue.pop (event))
        {
            out.push_back (event.note);

            if (random.nextInt (32) == 0)
                std::this_thread::yield();
        }

        if (finished)
            break;

        std::this_thread::yield();
    }

    producer.join();

    while (queue.pop (event))
        out.push_back (event.note);

    const auto expected = expectedOut (total, ReplacedEvents::notes);
    EXPECT_EQ (out.size(), expected.size()) << ReplacedEvents::notes.size() << " replaced";
    EXPECT_TRUE (out == expected) << "events were lost or came out of order";
    ASSERT_FALSE (out.empty());
    EXPECT_EQ (out.back(), total);
}

namespace
{
    /** Runs the producer of a small queue wherever its consumer stands between two steps, as far
        as a schedule says: how many events the producer pushes at each point reached, in turn. */
    struct ScheduledProducer : ReplacedEvents
    {
        static inline std::function<void()> run;

        static void reached (Point) noexcept
        {
            if (run)
                run();
        }
    };
}

TEST (MidiInQueue, EveryInterleavingOfASmallQueueLosesOnlyWhatANewerOneReplaced)
{
    // Capacity 2 and producer bursts of 0, 1, full, full + 1 and full + 2 events at each of the
    // first seven points: before a pop, and inside it after it found the ring empty and after it
    // took the overflow. Every schedule of them is played to its end, then the queue is drained:
    // every event came out, in order, but those a newer one replaced in the overflow (so the
    // last one out is the newest).
    constexpr int capacity = 2;
    const std::array<int, 5> bursts { 0, 1, capacity, capacity + 1, capacity + 2 };
    constexpr int points = 7;

    int schedules = 1;
    for (int i = 0; i < points; ++i)
        schedules *= (int) bursts.size();

    int failures = 0;

    for (int schedule = 0; schedule < schedules && failures < 3; ++schedule)
    {
        BasicMidiInQueue<capacity, ScheduledProducer> queue;
        ReplacedEvents::notes.clear();
        int pushed = 0, pointsReached = 0;
        juce::String trace;

        ScheduledProducer::run = [&] {
            if (pointsReached >= points)
                return;

            auto code = schedule;
            for (int i = 0; i < pointsReached; ++i)
                code /= (int) bursts.size();

            const auto burst = bursts[(size_t) (code % (int) bursts.size())];
            ++pointsReached;
            trace << " +" << burst;

            for (int i = 0; i < burst; ++i)
                queue.push ({ 1, ++pushed });
        };

        std::vector<int> out;
        MidiInEvent event;

        for (;;)
        {
            const auto producerDone = pointsReached >= points;
            ScheduledProducer::run();

            if (queue.pop (event))
            {
                out.push_back (event.note);
                trace << " " << event.note;
            }
            else if (producerDone)
            {
                break;
            }
        }

        ScheduledProducer::run = nullptr;

        const auto expected = expectedOut (pushed, ReplacedEvents::notes);
        const auto endsOnNewest = pushed == 0 ? out.empty() : (! out.empty() && out.back() == pushed);

        if (out != expected || ! endsOnNewest || ! queue.isEmpty())
        {
            ++failures;
            ADD_FAILURE() << "pushes (+N) and pops:" << trace << "; replaced:" << juce::String (ReplacedEvents::notes.size());
        }
    }

    EXPECT_EQ (failures, 0);
}
