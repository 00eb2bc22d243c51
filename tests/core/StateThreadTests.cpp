#include "StateTestSupport.h"
#include "harness/TestFolders.h"

#include <atomic>
#include <map>
#include <thread>

using namespace StateTest;

#if defined(__SANITIZE_THREAD__)
#include <pthread.h>

/* The framework makes every CriticalSection a priority-inheritance mutex. Under ThreadSanitizer,
   contended priority-inheritance mutexes can hang with no owner (the sanitizer's interceptors do
   not follow the kernel's PI futex protocol), which would stall any test in which two threads meet
   on a framework lock. In the sanitizer build the protocol request is dropped for the whole test
   binary; locking behaves the same otherwise. */
extern "C" int pthread_mutexattr_setprotocol (pthread_mutexattr_t*, int)
{
    return 0;
}
#endif

namespace
{
    juce::MemoryBlock getStateOnAnotherThread (HostHarness& host)
    {
        juce::MemoryBlock result;
        std::thread ([&] { result = host.getState(); }).join();
        return result;
    }

    void setStateOnAnotherThread (HostHarness& host, const juce::MemoryBlock& blob)
    {
        std::thread ([&] { host.setState (blob); }).join();
    }
}

TEST (StateThreads, GetOnAnotherThreadWritesTheSameBytesWithoutTouchingTheTrees)
{
    HostHarness host;
    auto& p = host.processor();
    selectPattern (p, 0);
    setMain (p, "C_c3", 0.5);
    selectPattern (p, 2);
    setMain (p, "D_c0", 0.75);
    p.setPresetName ("Threads & <more>");
    host.setParameter ("A_f", 0.25f); // not yet flushed into the parameter tree

    ASSERT_EQ (snapshot (p, 2).getNumProperties(), 0);

    const auto fromOtherThread = getStateOnAnotherThread (host);

    // The live snapshot of the current pattern was not written by the other thread.
    EXPECT_EQ (snapshot (p, 2).getNumProperties(), 0);

    const auto fromMessageThread = host.getState();
    EXPECT_TRUE (fromOtherThread == fromMessageThread) << firstDifference (fromOtherThread, fromMessageThread);
    EXPECT_TRUE (getStateOnAnotherThread (host) == fromMessageThread);
}

TEST (StateThreads, SetOnAnotherThreadIsAppliedOnTheMessageThreadAndIsPendingMeanwhile)
{
    const auto golden = readFixture ("state/golden.blob");

    HostHarness host;
    auto& p = host.processor();
    p.setPresetName ("Before");

    setStateOnAnotherThread (host, golden);

    // Parsed, not applied: the trees belong to the message thread, which has not run yet.
    EXPECT_EQ (p.getPresetName(), "Before");
    EXPECT_TRUE (getStateOnAnotherThread (host) == golden);

    TestEnvironment::pumpMessagesUntil ([&p] { return p.getPresetName() != "Before"; });
    EXPECT_EQ (p.globalData.masterClock.get(), 3);
    EXPECT_TRUE (host.getState() == golden) << firstDifference (host.getState(), golden);

    // A get on the message thread while a state is pending applies it first.
    HostHarness second;
    setStateOnAnotherThread (second, golden);
    const auto got = second.getState();
    EXPECT_TRUE (got == golden) << firstDifference (got, golden);
    EXPECT_EQ (second.processor().globalData.masterClock.get(), 3);

    // Refused blobs are refused on the calling thread and queue nothing.
    HostHarness third;
    const auto before = third.getState();
    setStateOnAnotherThread (third, blobOfText ("<!DOCTYPE x [<!ENTITY a \"b\">]><DAVEDADE/>"));
    EXPECT_TRUE (getStateOnAnotherThread (third) == before);
}

TEST (StateThreads, StateRequestsOnAnotherThreadWhileTheMessageThreadEditsAndTheAudioThreadPlays)
{
    HostHarness host;
    auto& p = host.processor();
    host.prepare (48000.0, 128);
    setMain (p, "Y_b", 1);

    juce::MemoryBlock stateA, stateB;
    {
        HostHarness other;
        stateA = readFixture ("state/golden.blob");
        other.setState (stateA);
        setMain (other.processor(), "C_c5", 0.4);
        other.processor().setPresetName ("B");
        stateB = other.getState();
    }

    std::atomic<bool> running { true };
    std::atomic<int> requests { 0 };

#if defined(__SANITIZE_THREAD__)
    constexpr int runMs = 800, requestGapMs = 40; // everything runs many times slower there
#else
    constexpr int runMs = 1500, requestGapMs = 5;
#endif

    std::thread audio ([&] {
        int block = 0;

        while (running)
        {
            juce::MidiBuffer notes;

            if (block % 40 == 0)
                notes.addEvent (juce::MidiMessage::noteOn (1, 24 + (block / 40) % 12, (juce::uint8) 90), 0);

            host.processBlock (128, notes);
            host.setParameter ("F_h", (float) (block % 100) / 100.0f);
            ++block;
            std::this_thread::sleep_for (std::chrono::microseconds (300));
        }
    });

    std::thread stateThread ([&] {
        while (running)
        {
            const auto current = host.getState();
            EXPECT_NE (StateXml::readBlob (current.getData(), current.getSize()), nullptr);
            host.setState (requests % 2 == 0 ? stateA : stateB);
            ++requests;
            std::this_thread::sleep_for (std::chrono::milliseconds (requestGapMs));
        }
    });

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) runMs;

    // However slow the machine (sanitizers, load), the edits go on until a few requests have crossed them.
    for (int i = 0; juce::Time::getMillisecondCounter() < end || requests.load() <= 3; ++i)
    {
        setMain (p, "C_c" + juce::String (i % 16), (double) (i % 10) / 10.0);
        p.mainTree.getChildWithName ("scaletree").setProperty ("Z_e" + juce::String (1 + i % 7), i % 2, nullptr);

        if (i % 25 == 0)
            setMain (p, "Y_a", (i / 25) % 12);

        if (i % 60 == 0)
            p.copySnapshot (i % 12, (i + 5) % 12);

        TestEnvironment::pumpMessages (2);
    }

    running = false;
    audio.join();
    stateThread.join();
    TestEnvironment::pumpMessages (50);

    EXPECT_GT (requests.load(), 3);

    // Whatever came last, the processor holds one whole state that survives a round trip.
    const auto final = host.getState();
    HostHarness check;
    check.setState (final);
    EXPECT_TRUE (check.getState() == final) << firstDifference (check.getState(), final);
}

namespace
{
    /** The notes of that state at 120 BPM and 48 kHz over two bars: step k at 6000 k samples, the
        even ones gated; scale note i of C major plus 2 semitones plus one octave. */
    std::vector<std::pair<juce::int64, int>> loadedGlobalsNotes()
    {
        const int scaleNote[] = { 0, 4, 7, 12, 16, 19, 24, 28 }; // i = 0, 2, 4, 7, 9, 11, 14, 16
        std::vector<std::pair<juce::int64, int>> notes;

        for (int step = 0; step < 32; step += 2)
            notes.push_back ({ 6000 * step, 24 + scaleNote[(step % 16) / 2] + 2 + 12 });

        return notes;
    }

    ::testing::AssertionResult playsTheLoadedGlobals (const std::vector<TimedMidi>& events)
    {
        std::vector<std::pair<juce::int64, int>> ons;
        std::map<int, int> sounding;

        for (const auto& e : events)
        {
            if (e.message.isNoteOn())
            {
                ons.push_back ({ e.samplePosition, e.message.getNoteNumber() });
                ++sounding[e.message.getNoteNumber()];
            }
            else if (e.message.isNoteOff())
            {
                --sounding[e.message.getNoteNumber()];
            }
        }

        const auto expected = loadedGlobalsNotes();

        if (ons.size() != expected.size())
            return ::testing::AssertionFailure() << ons.size() << " notes played, " << expected.size() << " expected"
                                                 << (ons.empty() ? "" : ", the first " + std::to_string (ons[0].second) + " at " + std::to_string (ons[0].first));

        for (size_t i = 0; i < ons.size(); ++i)
            if (ons[i].second != expected[i].second || std::llabs ((long long) (ons[i].first - expected[i].first)) > 8)
                return ::testing::AssertionFailure() << "note " << i << ": " << ons[i].second << " at " << ons[i].first
                                                     << ", expected " << expected[i].second << " at " << expected[i].first;

        for (const auto& [note, count] : sounding)
            if (count != 0)
                return ::testing::AssertionFailure() << "note " << note << " left sounding";

        return ::testing::AssertionSuccess();
    }

    std::vector<TimedMidi> renderTwoBarsAndStop (HostHarness& host, int blockSize)
    {
        juce::Random random (blockSize);
        std::vector<TimedMidi> events;
        const auto renderStart = host.samplesProcessed;

        for (juce::int64 done = 0; done < 192000;)
        {
            const auto n = (int) std::min<juce::int64> (blockSize > 0 ? blockSize : 1 + random.nextInt (700), 192000 - done);
            const auto start = host.samplesProcessed - renderStart;

            for (const auto m : host.processBlock (n))
                events.push_back ({ start + m.samplePosition, m.getMessage() });

            done += n;
        }

        host.playHead.state.playing = false;
        const auto start = host.samplesProcessed - renderStart;

        for (const auto m : host.processBlock (64))
            events.push_back ({ start + m.samplePosition, m.getMessage() });

        return events;
    }
}

TEST (StateThreads, ALoadedStatePlaysFromTheNextBlockWithItsGlobalsOnAnyThread)
{
    const auto state = loadedGlobalsState();

    for (const bool onAnotherThread : { true, false })
    {
        for (const int blockSize : { 512, 4096, 0 }) // 0: random sizes
        {
            SCOPED_TRACE (juce::String (onAnotherThread ? "another thread" : "the message thread") + ", blocks of " + juce::String (blockSize));
            HostHarness host;
            auto& p = host.processor();
            host.prepare (48000.0, 4096);

            // No message is delivered between the load and the first block.
            if (onAnotherThread)
                setStateOnAnotherThread (host, state);
            else
                host.setState (state);

            EXPECT_TRUE (playsTheLoadedGlobals (renderTwoBarsAndStop (host, blockSize)));

            // The trees catch up on the message thread and change nothing the engine plays.
            float pattern[16];
            for (int s = 0; s < 16; ++s)
                pattern[s] = p.globalData.laneC.stepValue[3][s].get();

            TestEnvironment::pumpMessages (300);
            EXPECT_EQ ((int) p.mainTree.getProperty ("Y_a"), 3);
            EXPECT_EQ (p.getPresetName(), "Loaded Globals");
            EXPECT_EQ (p.globalData.globalTranspose.get(), 14);
            EXPECT_EQ (p.globalData.globalOctave.get(), 3);

            for (int s = 0; s < 16; ++s)
                EXPECT_EQ (p.globalData.laneC.stepValue[3][s].get(), pattern[s]) << s;

            host.playHead.state = {};
            EXPECT_TRUE (playsTheLoadedGlobals (renderTwoBarsAndStop (host, blockSize)));
        }
    }
}

TEST (StateThreads, AParameterTheHostSetsAfterALoadWins)
{
    const auto state = loadedGlobalsState();
    HostHarness host;
    auto& p = host.processor();

    std::thread ([&] {
        host.setState (state);
        host.setParameter ("A_i", 20.0f);
        host.setParameter ("A_b", 5.0f);
    }).join();

    EXPECT_EQ (p.globalData.globalTranspose.get(), 20);
    TestEnvironment::pumpMessages (300);

    EXPECT_EQ (p.globalData.globalTranspose.get(), 20) << "the trees catching up undid the host's value";
    EXPECT_EQ (p.globalData.masterClock.get(), 5);
    EXPECT_EQ (host.getParameter ("A_i"), 20.0f);

    const auto saved = StateXml::readBlob (host.getState().getData(), host.getState().getSize());
    ASSERT_NE (saved, nullptr);
    EXPECT_TRUE (saved->toString().contains ("<PARAM id=\"A_i\" value=\"20.0\"/>")) << saved->toString().substring (0, 600);
}

TEST (StateThreads, TheTreesCatchingUpSetNoParameter)
{
    // A stored parameter tree that lacks "A_h" and holds "A_b" twice: the parameters take the
    // state as the stored tree reads (the last "A_b", the default for "A_h") when the host loads
    // it; the host then sets both. The message thread's catching up sets no parameter at all, so
    // whatever the host set in between, at whatever moment, stays.
    HostHarness host;
    auto& p = host.processor();
    host.setParameter ("A_h", 4.0f);

    struct MessageThreadSets : juce::AudioProcessorParameter::Listener
    {
        void parameterValueChanged (int, float) override
        {
            if (juce::MessageManager::getInstance()->isThisTheMessageThread())
                ++count;
        }
        void parameterGestureChanged (int, bool) override {}
        std::atomic<int> count { 0 };
    } sets;

    for (auto* parameter : p.getParameters())
        parameter->addListener (&sets);

    std::thread ([&] {
        host.setState (blobOfText ("<DAVEDADE pluginVersion=\"1.0\" pname=\"p\"><mainparams>"
                                   "<PARAM id=\"A_b\" value=\"3.0\"/><PARAM id=\"A_i\" value=\"14.0\"/><PARAM id=\"A_b\" value=\"9.0\"/>"
                                   "</mainparams><maintree/></DAVEDADE>"));

        EXPECT_EQ (host.getParameter ("A_b"), 9.0f);
        EXPECT_EQ (host.getParameter ("A_h"), 2.0f) << "a parameter the state lacks takes its default";
        EXPECT_EQ (p.globalData.globalOctave.get(), 2);

        host.setParameter ("A_h", 3.0f);
        host.setParameter ("A_b", 5.0f);
    }).join();

    TestEnvironment::pumpMessages (300);

    for (auto* parameter : p.getParameters())
        parameter->removeListener (&sets);

    EXPECT_EQ (sets.count.load(), 0);
    EXPECT_EQ (host.getParameter ("A_h"), 3.0f);
    EXPECT_EQ (host.getParameter ("A_b"), 5.0f);
    EXPECT_EQ (p.globalData.globalOctave.get(), 3);
    EXPECT_EQ (p.globalData.masterClock.get(), 5);

    // The saved state holds one child per parameter, with the values the parameters hold.
    const auto saved = host.getState();
    const auto element = StateXml::readBlob (saved.getData(), saved.getSize());
    ASSERT_NE (element, nullptr);
    const auto text = element->toString();
    EXPECT_TRUE (text.contains ("<PARAM id=\"A_h\" value=\"3.0\"/>")) << text.substring (0, 700);
    EXPECT_TRUE (text.contains ("<PARAM id=\"A_b\" value=\"5.0\"/>"));
    EXPECT_EQ (text.indexOf ("id=\"A_b\""), text.lastIndexOf ("id=\"A_b\""));
}

TEST (StateThreads, AStateSavedBeforeTheTreesCatchUpIsTheOneSavedAfter)
{
    // A hand-written state names few of the snapshots' properties; a save writes them all, from
    // the lanes as the engine holds them. A host that saves straight after loading on its own
    // thread gets those bytes too, and a host that sets a parameter in between gets its value.
    const auto state = loadedGlobalsState();
    HostHarness host;

    juce::MemoryBlock early;

    std::thread ([&] {
        host.setState (state);
        host.setParameter ("A_f", 0.25f);
        early = host.getState();
    }).join();

    TestEnvironment::pumpMessages (300);
    const auto late = host.getState();
    EXPECT_TRUE (early == late) << firstDifference (early, late);
    EXPECT_TRUE (getStateOnAnotherThread (host) == late);
}
