// The MIDI export's render: 128 bars at 60 BPM and 48 kHz (24.6 million samples) with all five
// playing lanes busy and swing on, at a few host block sizes. The export button holds the message
// thread for this long.

#include "BusyPattern.h"

#include <benchmark/benchmark.h>

namespace
{
    void render128BarsAt60Bpm (benchmark::State& state)
    {
        const auto blockSize = (int) state.range (0);
        constexpr double sampleRate = 48000.0;
        constexpr int bars = 128;

        HostHarness host;
        host.prepare (sampleRate, blockSize);
        setUpBusyPattern (host);

        auto& generator = host.processor().midiFileGenerator; // 60 BPM: no host tempo yet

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
