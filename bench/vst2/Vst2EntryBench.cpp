// The cost of one block as a host pays it: the built plug-in loaded through its VST2 entry by the
// project's own host (no JUCE in this program), 48 kHz, all five playing lanes busy, swing 50 %.
// Only the plug-in's processReplacing is timed (with the time request it makes of the host); the
// host's own bookkeeping stays outside.
//
// Usage: vure_bench_vst2 [benchmark options]; the library built alongside is measured, or the one
// VURE_VST2_PLUGIN names.

#include "Vst2Host.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace
{
    /** The busy pattern of the processor benchmark as a state: every gate on, moving pitches and
        velocities, slides, the CC lane on controller 19, lanes of different lengths and directions,
        swing 50 % and master length 0.8, at the given master clock. */
    std::vector<std::uint8_t> busyPatternChunk (int clock)
    {
        std::string lanes;

        for (int s = 0; s < 16; ++s)
        {
            const auto n = std::to_string (s + 1);
            lanes += " B_stp" + n + "=\"1\"";
            lanes += " C_stp" + n + "=\"" + std::to_string ((s * 5 % 16) / 16.0) + "\"";
            lanes += " F_stp" + n + "=\"" + std::to_string ((s % 4 + 1) / 4.0) + "\"";
            lanes += " J_stp" + n + "=\"" + std::string (s % 4 == 3 ? "1" : "0") + "\"";
            lanes += " K_stp" + n + "=\"" + std::to_string (s * 8) + "\"";
        }

        const auto text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?> <DAVEDADE pluginVersion=\"1.0\" pname=\"Busy\">"
                          "<mainparams><PARAM id=\"A_a\" value=\"1.0\"/><PARAM id=\"A_b\" value=\""
                          + std::to_string (clock) + "\"/><PARAM id=\"A_d\" value=\"0.8\"/><PARAM id=\"A_f\" value=\"0.5\"/>"
                                                     "<PARAM id=\"K_y\" value=\"20.0\"/></mainparams>"
                                                     "<maintree Y_a=\"0\"><snapmain><snap1 C_size=\"12\" F_dir=\"2\" K_dir=\"5\""
                          + lanes + "/></snapmain></maintree></DAVEDADE>";

        std::vector<std::uint8_t> chunk { 'V', 'C', '2', '!' };
        const auto size = (std::uint32_t) text.size();

        for (int shift = 0; shift < 32; shift += 8)
            chunk.push_back ((std::uint8_t) (size >> shift));

        chunk.insert (chunk.end(), text.begin(), text.end());
        chunk.push_back (0);
        return chunk;
    }

    /** Loaded once in main, before the benchmarks run, and closed after them. */
    Vst2Host::EntryPoint pluginEntry = nullptr;

    void vst2ProcessBlockAt48k (benchmark::State& state)
    {
        const auto blockSize = (int) state.range (0);
        const auto clock = (int) state.range (1);
        constexpr double sampleRate = 48000.0;

        Vst2Host host;
        std::string error;

        if (pluginEntry == nullptr || ! host.open (pluginEntry, error))
        {
            state.SkipWithError ("the plug-in did not open");
            return;
        }

        host.prepare (sampleRate, blockSize);
        host.setChunk (busyPatternChunk (clock));

        auto* effect = host.getEffect();
        std::vector<float> left ((size_t) blockSize), right ((size_t) blockSize), input ((size_t) blockSize);
        float* outputs[] = { left.data(), right.data() };
        float* inputs[] = { input.data(), input.data() };
        const auto beatsPerBlock = blockSize / sampleRate * host.transport.tempo / 60.0;

        const auto started = std::chrono::steady_clock::now();

        for (auto _ : state)
        {
            effect->processReplacing (effect, inputs, outputs, blockSize);
            host.transport.samplePosition += blockSize;
            host.transport.ppqPosition += beatsPerBlock;
        }

        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
        state.counters["realtime_percent"] = 100.0 * elapsed.count() / ((double) state.iterations() * blockSize / sampleRate);
        state.counters["events_per_block"] = benchmark::Counter ((double) host.eventsOutsideProcessing.load(), benchmark::Counter::kAvgIterations);
        state.SetLabel (std::string (clock == 7 ? "clock 1/16" : "clock 1/128") + " at 120 BPM, swing 50 %");
    }
}

// Clock "1/16" (a step every 6000 samples) and "1/128" (every 750).
BENCHMARK (vst2ProcessBlockAt48k)->ArgsProduct ({ { 64, 512, 4096 }, { 7, 13 } })->Unit (benchmark::kNanosecond);

int main (int argc, char** argv)
{
    // The plug-in reads its settings when an instance is made: a home of its own, and no display.
    const auto home = std::filesystem::temp_directory_path() / ("vure-bench-vst2-" + std::to_string (std::chrono::steady_clock::now().time_since_epoch().count()));
    std::filesystem::create_directories (home / ".config");
    HostPlatform::setEnvironmentVariable ("HOME", home.u8string());
    HostPlatform::setEnvironmentVariable ("XDG_CONFIG_HOME", (home / ".config").u8string());
    HostPlatform::setEnvironmentVariable ("XDG_DATA_HOME", (home / ".local" / "share").u8string());
    HostPlatform::setEnvironmentVariable ("DISPLAY", ":vure-headless");

    benchmark::Initialize (&argc, argv);

    if (! benchmark::ReportUnrecognizedArguments (argc, argv))
    {
        PluginLibrary library;
        const auto fromEnvironment = HostPlatform::getEnvironmentVariable ("VURE_VST2_PLUGIN");
        std::string error;
        pluginEntry = Vst2Host::loadEntryPoint (library, fromEnvironment.empty() ? VURE_VST2_PLUGIN : fromEnvironment, error);

        if (pluginEntry == nullptr)
            std::fprintf (stderr, "%s\n", error.c_str());

        benchmark::RunSpecifiedBenchmarks();
        pluginEntry = nullptr;
        library.close();
    }

    benchmark::Shutdown();

    std::error_code ignored;
    std::filesystem::remove_all (home, ignored);
    return 0;
}
