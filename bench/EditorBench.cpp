// The editor window: the time from construction to its first complete picture, a full repaint of
// the settled editor at scale 1 and 2, and the message thread's cost of the editor's timers while
// the host plays. Targets: open under 100 ms, a full repaint under 8 ms at scale 1, idle under 1 %
// of one core.

#include "BusyPattern.h"

#include "editor/MainPanel.h"
#include "editor/MirkSeqAudioProcessorEditor.h"
#include "gui/GuiBench.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace
{
    using Clock = std::chrono::steady_clock;

    double threadCpuSeconds()
    {
        timespec t {};
        clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
        return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
    }

    void paintOnce (juce::Component& component, juce::Image& image)
    {
        juce::Graphics g (image);
        component.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (0, 0));
    }

    juce::Image imageFor (juce::Component& component)
    {
        return { juce::Image::ARGB, component.getWidth(), component.getHeight(), true, juce::SoftwareImageType() };
    }

    /** From the host's createEditor to the first painted picture of the laid-out editor (the
        window is laid out once the host-resize set-up has run, 10 ms after construction), and on
        to the picture with the bottom panel (created 100 ms after construction by design). */
    void openEditor (benchmark::State& state)
    {
        const auto withBottomPanel = state.range (0) != 0;

        GuiBench::ScopedVureLook look;
        HostHarness host;
        host.processor().scaleFactor = 1.0f;
        double cpu = 0.0;

        for (auto _ : state)
        {
            const auto cpuStart = threadCpuSeconds();
            std::unique_ptr<juce::AudioProcessorEditor> owned (host.processor().createEditorIfNeeded());
            auto* editor = dynamic_cast<MirkSeqAudioProcessorEditor*> (owned.get());
            owned->setVisible (true);

            TestEnvironment::pumpMessagesUntil ([&] {
                return editor->getMainPanel()->getWidth() > 0
                       && (! withBottomPanel || editor->getMainPanel()->getBottomPanel() != nullptr);
            },
                                                2000);

            auto image = imageFor (*editor);
            paintOnce (*editor, image);
            cpu += threadCpuSeconds() - cpuStart;

            state.PauseTiming();
            owned = nullptr;
            TestEnvironment::pumpMessages (5);
            state.ResumeTiming();
        }

        state.counters["cpu_ms"] = 1000.0 * cpu / (double) state.iterations();
        state.SetLabel (withBottomPanel ? "until the bottom panel is painted (it comes at 100 ms)"
                                        : "until the laid-out editor is painted");
    }

    /** Paints the settled editor (bottom panel shown) whole, at the window size of the scale. */
    void repaintEditor (benchmark::State& state)
    {
        const auto scale = (float) state.range (0);

        GuiBench::ScopedVureLook look;
        HostHarness host;
        host.processor().scaleFactor = scale;
        std::unique_ptr<juce::AudioProcessorEditor> editor (host.processor().createEditorIfNeeded());
        editor->setVisible (true);
        TestEnvironment::pumpMessages (300);

        auto image = imageFor (*editor);

        for (auto _ : state)
            paintOnce (*editor, image);

        state.SetLabel ("window " + std::to_string (editor->getWidth()) + " x " + std::to_string (editor->getHeight()));
    }

    /** The message thread over 10 s with the editor open while an audio thread plays in real time;
        the same without an editor gives the message loop's own cost, which is subtracted. */
    void idleWhilePlaying (benchmark::State& state)
    {
        const auto seconds = (int) state.range (0);

        GuiBench::ScopedVureLook look;
        HostHarness host;
        host.prepare (48000.0, 512);
        setUpBusyPattern (host);

        auto measure = [&] (bool withEditor) {
            std::unique_ptr<juce::AudioProcessorEditor> editor;

            if (withEditor)
            {
                editor.reset (host.processor().createEditorIfNeeded());
                editor->setVisible (true);
                TestEnvironment::pumpMessages (700); // past the start-up
            }

            std::atomic<bool> playing { true };
            std::thread audio ([&] {
                auto next = Clock::now();
                while (playing)
                {
                    host.processBlock (512);
                    next += std::chrono::microseconds (10667);
                    std::this_thread::sleep_until (next);
                }
            });

            const auto cpuStart = threadCpuSeconds();
            TestEnvironment::pumpMessages (seconds * 1000);
            const auto cpu = threadCpuSeconds() - cpuStart;

            playing = false;
            audio.join();
            return cpu;
        };

        for (auto _ : state)
        {
            const auto baseline = measure (false);
            const auto withEditor = measure (true);
            state.counters["editor_cpu_percent"] = 100.0 * (withEditor - baseline) / seconds;
            state.counters["loop_cpu_percent"] = 100.0 * baseline / seconds;
        }

        state.SetLabel ("message thread, host playing, " + std::to_string (seconds) + " s");
    }
}

BENCHMARK (openEditor)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (10);
BENCHMARK (repaintEditor)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (idleWhilePlaying)->Arg (10)->Unit (benchmark::kSecond)->Iterations (1);
