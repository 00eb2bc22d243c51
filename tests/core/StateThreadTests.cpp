#include "StateTestSupport.h"

#include <atomic>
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

    for (int i = 0; juce::Time::getMillisecondCounter() < end; ++i)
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
