// The MIDI export's render: 128 bars at 60 BPM and 48 kHz (24.6 million samples) with all five
// playing lanes busy and swing on, at a few host block sizes. The export button holds the message
// thread for this long.

#include "harness/HostHarness.h"

#include <benchmark/benchmark.h>

namespace
{
    void setTree (HostHarness& host, const juce::String& id, const juce::var& value)
    {
        host.processor().mainTree.setProperty (id, value, nullptr);
    }

    void render128BarsAt60Bpm (benchmark::State& state)
    {
        const auto blockSize = (int) state.range (0);
        constexpr double sampleRate = 48000.0;
        constexpr int bars = 128;

        HostHarness host;
        host.prepare (sampleRate, blockSize);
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

        auto& generator = host.processor().midiFileGenerator;   // 60 BPM: no host tempo yet

        for (auto _ : state)
        {
            generator.reset();
            generator.generate (bars);
            benchmark::DoNotOptimize (generator.getSequence().getNumEvents());
        }

        state.counters["events"] = (double) generator.getSequence().getNumEvents();
        state.SetLabel ("128 bars at 60 BPM, 48 kHz, blocks of " + std::to_string (blockSize));
    }
}

BENCHMARK (render128BarsAt60Bpm)->Arg (64)->Arg (512)->Arg (4096)->Unit (benchmark::kMillisecond);
