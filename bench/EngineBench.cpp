// The cost of one processBlock at 48 kHz with all five playing lanes busy and swing on: time per
// block, and that time as a fraction of the block's duration in real time.

#include "BusyPattern.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
    void processBlockAt48k (benchmark::State& state)
    {
        const auto blockSize = (int) state.range (0);
        const auto clock = (int) state.range (1);
        constexpr double sampleRate = 48000.0;

        HostHarness host;
        host.prepare (sampleRate, blockSize);
        host.setParameter ("A_b", (float) clock);
        setUpBusyPattern (host);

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
