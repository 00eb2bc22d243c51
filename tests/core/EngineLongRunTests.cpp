// Minutes of audio as a host would play them, with the message thread and a parameter-automation
// thread busy at the same time: pattern switches, trigger notes, shuffled lanes, scale changes,
// stops, loops, count-ins and tempo changes. Nothing on the audio thread may touch the heap, and
// every note must end. The sanitizer builds run the same scenario for data races and memory
// errors.

#include "EngineTestSupport.h"

#include <atomic>
#include <cerrno>
#include <thread>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define VURE_COUNTS_ALLOCATIONS 0 // the sanitizers bring their own allocator
#else
#define VURE_COUNTS_ALLOCATIONS 1
#endif

namespace AllocationCounter
{
    // Constant-initialised, so reading it inside malloc never needs an allocation itself.
    thread_local bool counting = false;
    std::atomic<long> allocations { 0 };

    inline void note() noexcept
    {
        if (counting)
            allocations.fetch_add (1, std::memory_order_relaxed);
    }
}

#if VURE_COUNTS_ALLOCATIONS
// Every heap allocation of the process passes through here, whatever asks for it: operator new,
// JUCE's HeapBlock and MidiBuffer, the C library. Only the thread inside processBlock is counted.
extern "C"
{
    void* __libc_malloc (size_t);
    void* __libc_calloc (size_t, size_t);
    void* __libc_realloc (void*, size_t);
    void* __libc_memalign (size_t, size_t);

    __attribute__ ((visibility ("default"))) void* malloc (size_t size) noexcept
    {
        AllocationCounter::note();
        return __libc_malloc (size);
    }

    __attribute__ ((visibility ("default"))) void* calloc (size_t count, size_t size) noexcept
    {
        AllocationCounter::note();
        return __libc_calloc (count, size);
    }

    __attribute__ ((visibility ("default"))) void* realloc (void* block, size_t size) noexcept
    {
        AllocationCounter::note();
        return __libc_realloc (block, size);
    }

    __attribute__ ((visibility ("default"))) void* memalign (size_t alignment, size_t size) noexcept
    {
        AllocationCounter::note();
        return __libc_memalign (alignment, size);
    }

    __attribute__ ((visibility ("default"))) void* aligned_alloc (size_t alignment, size_t size) noexcept
    {
        AllocationCounter::note();
        return __libc_memalign (alignment, size);
    }

    __attribute__ ((visibility ("default"))) int posix_memalign (void** result, size_t alignment, size_t size) noexcept
    {
        AllocationCounter::note();
        *result = __libc_memalign (alignment, size);
        return *result != nullptr ? 0 : ENOMEM;
    }
}
#endif

using namespace EngineTest;

namespace
{
    struct CountInsideProcessBlock : ProcessObserver
    {
        void aboutToProcess() override { AllocationCounter::counting = true; }
        void finishedProcessing() override { AllocationCounter::counting = false; }
    };
}

TEST (EngineLongRun, MinutesOfBusyPlayingAllocateNothingAndLeaveNoNoteHanging)
{
    HostHarness host;
    host.prepare (48000.0, 1024);
    setUpStepLanes (host);
    setTree (host, "Y_b", 1);
    host.setParameter ("K_y", 20.0f);

    for (int s = 0; s < 16; ++s)
    {
        setTree (host, "F_c" + juce::String (s), (s % 5 + 1) / 5.0);
        setTree (host, "J_c" + juce::String (s), s % 3 == 0 ? 1 : 0);
        setTree (host, "K_c" + juce::String (s), s * 8);
    }

    for (auto lane : { "B", "C", "F", "J", "K" })
        setTree (host, juce::String (lane) + "_b", 5);

    // Every pattern has gates and pitches of its own, stored as the pattern switch reads them.
    auto snapMain = host.processor().mainTree.getChildWithName ("snapmain");

    for (int p = 0; p < 12; ++p)
    {
        auto snapshot = snapMain.getChild (p);

        for (int s = 1; s <= 16; ++s)
        {
            snapshot.setProperty ("B_stp" + juce::String (s), (s + p) % 4 != 0 ? 1 : 0, nullptr);
            snapshot.setProperty ("C_stp" + juce::String (s), (s + p) / 40.0, nullptr);
            snapshot.setProperty ("J_stp" + juce::String (s), s % 5 == 0 ? 1 : 0, nullptr);
            snapshot.setProperty ("B_dir", p % 6, nullptr);
        }
    }

    host.processor().globalData.loadAllSnapshots (host.processor().mainTree);

    // Room for everything the run produces, reserved before it starts.
    std::vector<TimedMidi> events;
    events.reserve (2000000);

    const juce::int64 totalSamples = 4 * 60 * 48000; // four minutes
    std::atomic<bool> audioDone { false };
    const auto allocationsBefore = AllocationCounter::allocations.load();
    CountInsideProcessBlock counter;

    std::thread audio ([&] {
        host.observer = &counter;
        juce::Random random (1234);
        auto& state = host.playHead.state;
        const int blockSizes[] = { 64, 512, 1000, 32, 1024, 256, 7, 4096, 480, 128 };
        int stoppedBlocks = 0;
        int blockIndex = 0;

        while (host.samplesProcessed < totalSamples)
        {
            const auto n = blockSizes[blockIndex++ % (int) std::size (blockSizes)];
            juce::MidiBuffer input;

            if (random.nextInt (40) == 0)
                input.addEvent (juce::MidiMessage::noteOn (1, 24 + random.nextInt (12), (juce::uint8) 100), random.nextInt (n));

            if (random.nextInt (4) == 0)
                input.addEvent (juce::MidiMessage::noteOn (1, 60 + random.nextInt (12), (juce::uint8) 90), random.nextInt (n));

            // The transport: stops and restarts (now and then from a count-in), loops, jumps and
            // tempo changes.
            if (stoppedBlocks > 0 && --stoppedBlocks == 0)
            {
                state.playing = true;
                state.ppq = random.nextInt (3) == 0 ? -random.nextDouble() * 2.0 : random.nextDouble() * 64.0;
            }
            else if (state.playing && random.nextInt (300) == 0)
            {
                state.playing = false;
                stoppedBlocks = 1 + random.nextInt (5);
            }
            else if (random.nextInt (200) == 0)
            {
                state.ppq = std::max (0.0, state.ppq - (random.nextBool() ? 4.0 : 1.5));
            }

            if (random.nextInt (100) == 0)
                state.bpm = 60.0 + random.nextInt (140);
            else if (random.nextInt (3) == 0)
                state.bpm = juce::jlimit (40.0, 240.0, state.bpm + (random.nextDouble() - 0.5));

            const auto start = host.samplesProcessed;

            for (const auto m : host.processBlock (n, input))
                events.push_back ({ start + m.samplePosition, m.getMessage() });

            // Paced a little, so the other threads' work falls in among the blocks.
            if (blockIndex % 4 == 0)
                std::this_thread::sleep_for (std::chrono::microseconds (250));
        }

        state.playing = false;
        const auto start = host.samplesProcessed;

        for (const auto m : host.processBlock (512))
            events.push_back ({ start + m.samplePosition, m.getMessage() });

        host.observer = nullptr;
        audioDone = true;
    });

    std::thread automation ([&] {
        juce::Random random (99);
        const char* ids[] = { "A_b", "A_f", "A_d", "A_g", "A_h", "A_i", "F_h", "F_i", "K_h", "K_i", "K_y", "A_a" };

        while (! audioDone)
        {
            const juce::String id = ids[random.nextInt ((int) std::size (ids))];
            auto value = random.nextFloat();

            if (id == "A_b")
                value = (float) (5 + random.nextInt (9));
            else if (id == "A_f")
                value = value * 2.0f - 1.0f;
            else if (id == "A_g")
                value = random.nextInt (10) == 0 ? 2.0f : (float) random.nextInt (2);
            else if (id == "A_h")
                value = (float) random.nextInt (5);
            else if (id == "A_i")
                value = (float) random.nextInt (25);
            else if (id == "K_y")
                value = (float) random.nextInt (129);
            else if (id == "A_a")
                value = random.nextInt (8) == 0 ? 0.0f : 1.0f;

            host.setParameter (id, value);
            std::this_thread::sleep_for (std::chrono::microseconds (200));
        }
    });

    // The message thread: drains pattern selections, switches patterns, edits lanes and the scale.
    juce::Random random (7);
    auto scaleTree = host.processor().mainTree.getChildWithName ("scaletree");
    const char* flags[] = { "Z_e1", "Z_f1", "Z_e2", "Z_f2", "Z_e3", "Z_e4", "Z_f3", "Z_e5", "Z_f4", "Z_e6", "Z_f5", "Z_e7" };
    int rounds = 0;

    while (! audioDone)
    {
        TestEnvironment::pumpMessages (2);
        ++rounds;

        switch (random.nextInt (6))
        {
            case 0: scaleTree.setProperty (flags[random.nextInt (12)], random.nextInt (3) == 0 ? 0 : 1, nullptr); break;
            case 1: setTree (host, "Z_d", 1 + random.nextInt (12)); break;
            case 2: setTree (host, juce::String::charToString ("BCFJK"[random.nextInt (5)]) + "_a", random.nextInt (16)); break;
            case 3: setTree (host, "C_c" + juce::String (random.nextInt (16)), random.nextDouble()); break;
            case 4: setTree (host, "Y_a", random.nextInt (12)); break;
            default:
                if (random.nextInt (50) == 0)
                    host.processor().mainEngine->releaseAllRequested = true;
                break;
        }
    }

    audio.join();
    automation.join();
    TestEnvironment::pumpMessages (20);

    EXPECT_GT (rounds, 10);
    EXPECT_GT (countNoteOns (events), 1000);
    EXPECT_TRUE (everyNoteEnded (events));

#if VURE_COUNTS_ALLOCATIONS
    EXPECT_EQ (AllocationCounter::allocations.load() - allocationsBefore, 0) << "heap allocations inside processBlock";

    // The counter itself works: an allocation under the flag is seen.
    AllocationCounter::counting = true;
    auto* probe = new std::vector<int> (100);
    AllocationCounter::counting = false;
    delete probe;
    EXPECT_GT (AllocationCounter::allocations.load() - allocationsBefore, 0);
#else
    (void) allocationsBefore;
#endif
}
