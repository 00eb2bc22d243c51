// The cost of one processBlock at 48 kHz with all five playing lanes busy and swing on: time per
// block, and that time as a fraction of the block's duration in real time.

#include "harness/HostHarness.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
    void setTree (HostHarness& host, const juce::String& id, const juce::var& value)
    {
        host.processor().mainTree.setProperty (id, value, nullptr);
    }

    void processBlockAt48k (benchmark::State& state)
    {
        const auto blockSize = (int) state.range (0);
        const auto clock = (int) state.range (1);
        constexpr double sampleRate = 48000.0;

        HostHarness host;
        host.prepare (sampleRate, blockSize);
        host.setParameter ("A_b", (float) clock);
        host.setParameter ("A_f", 0.5f);
        host.setParameter ("A_d", 0.8f);
        host.setParameter ("K_y", 20.0f);

        for (int s = 0; s < 16; ++s)
        {
            setTree (host, "B_c" + juce::String (s), 1);
            setTree (host, "C_c" + juce::String (s), (s * 5 % 16) / 16.0);
            setTree (host, "F_c" + juce::String (s), (s % 4 + 1) / 4.0);
            setTree (host, "J_c" + juce::String (s), s % 4 == 3 ? 1 : 0);
            setTree (host, "K_c" + juce::String (s), s * 8);
        }

        setTree (host, "C_a", 12);
        setTree (host, "F_b", 2);
        setTree (host, "K_b", 5);

        auto& processor = host.processor();
        auto& transport = host.playHead.state;
        juce::AudioBuffer<float> audio (2, blockSize);
        juce::MidiBuffer midi;
        midi.ensureSize (8192);
        const auto beatsPerBlock = blockSize / sampleRate * transport.bpm / 60.0;

        const auto started = std::chrono::steady_clock::now();

        for (auto _ : state)
        {
            midi.clear();
            processor.processBlock (audio, midi);
            transport.ppq += beatsPerBlock;
            benchmark::DoNotOptimize (midi.getNumEvents());
        }

        // The share of the block's own duration that processing it took, in per cent.
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
        const auto blockSeconds = blockSize / sampleRate;
        state.counters["realtime_percent"] = 100.0 * elapsed.count() / ((double) state.iterations() * blockSeconds);
        state.counters["ns_per_sample"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                              benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                              benchmark::Counter::kIs1000);
        state.SetLabel ((juce::String (clock == 7 ? "clock 1/16" : "clock 1/128") + " at 120 BPM, swing 50 %").toStdString());
    }
}

// Clock "1/16" (a step every 6000 samples) and "1/128" (every 750): the latter puts several
// steps into the larger blocks.
BENCHMARK (processBlockAt48k)->ArgsProduct ({ { 64, 512, 4096 }, { 7, 13 } })->Unit (benchmark::kNanosecond);
