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
#include <vector>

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

    /** The message thread over 10 s with the editor open in a stand-in window (repaints painted
        at 60 frames a second, as a window does) while an audio thread plays in real time; the
        same loop without an editor gives the loop's own cost, which is subtracted. */
    void idleWhilePlaying (benchmark::State& state)
    {
        const auto seconds = (int) state.range (0);
        constexpr int baselineSeconds = 2;

        GuiBench::ScopedVureLook look;
        HostHarness host;
        host.processor().scaleFactor = 1.0f; // not whatever an earlier benchmark saved
        host.prepare (48000.0, 512);
        setUpBusyPattern (host);

        auto measure = [&] (bool withEditor, int measuredSeconds, GuiBench::FrameRecorder* window = nullptr) {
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

            if (withEditor)
                TestEnvironment::runMessageLoopFor (700); // past the start-up

            const auto framesBefore = window != nullptr ? window->framesPainted : 0;
            const auto pixelsBefore = window != nullptr ? window->pixelsPainted : 0;
            const auto cpuStart = threadCpuSeconds();
            TestEnvironment::runMessageLoopFor (measuredSeconds * 1000);
            const auto cpu = threadCpuSeconds() - cpuStart;

            playing = false;
            audio.join();

            if (window != nullptr)
            {
                state.counters["frames_per_s"] = (double) (window->framesPainted - framesBefore) / measuredSeconds;
                state.counters["kpixels_per_s"] = (double) (window->pixelsPainted - pixelsBefore) / 1000.0 / measuredSeconds;
            }

            return cpu / measuredSeconds;
        };

        for (auto _ : state)
        {
            const auto baseline = measure (false, baselineSeconds);

            std::unique_ptr<juce::AudioProcessorEditor> editor (host.processor().createEditorIfNeeded());
            editor->setVisible (true);
            GuiBench::FrameRecorder window (*editor);
            window.start (60);
            const auto withEditor = measure (true, seconds, &window);
            window.stop();

            state.counters["editor_cpu_percent"] = 100.0 * (withEditor - baseline);
            state.counters["with_editor_cpu_percent"] = 100.0 * withEditor;
            state.counters["loop_cpu_percent"] = 100.0 * baseline;
        }

        state.SetLabel ("message thread, host playing, " + std::to_string (seconds) + " s");
    }

    /** The simulated clock of playingFrames: the rows' polls, the fades' ticks and the window's
        frames, in milliseconds. */
    struct PlayingReplay
    {
        std::vector<StepPanelBase*> stepPanels;
        std::vector<juce::Timer*> controls;
        std::vector<int> due;
        int ms = 0, shownStep = -1;

        static constexpr int fadeTickMs = 22, pollMs = 40, stepMs = 125;

        // Kept out of line, so that a profiler can measure just this (callgrind --toggle-collect).
        [[gnu::noinline]] void playOneSecond (GuiBench::FrameRecorder& window)
        {
            for (const auto end = ms + 1000; ms < end; ++ms)
            {
                if (ms % pollMs == 0 && (ms / stepMs) % 16 != shownStep)
                {
                    shownStep = (ms / stepMs) % 16;

                    for (auto* stepPanel : stepPanels)
                        stepPanel->setCurrentStep (shownStep);
                }

                for (size_t i = 0; i < controls.size(); ++i)
                {
                    if (! controls[i]->isTimerRunning())
                    {
                        due[i] = -1;
                    }
                    else if (due[i] < 0)
                    {
                        due[i] = ms + fadeTickMs;
                    }
                    else if (due[i] == ms)
                    {
                        controls[i]->timerCallback();
                        due[i] = ms + fadeTickMs;
                    }
                }

                if (ms % 50 == 0 || ms % 50 == 17 || ms % 50 == 33)
                    window.paintPendingFrame();
            }
        }
    };

    /** One second of the playing editor's work, replayed on a simulated clock without waiting,
        so that it measures the same work every time: the highlight moves on in all five rows
        eight times a second (sixteenths at 120 bpm, seen by the rows' 40 ms polls), the fades it
        starts tick every 22 ms, and a frame is painted 60 times a second as a window does. The
        time per iteration is the message thread's share of one core while playing, without the
        cost of waking up for each timer. */
    void playingFrames (benchmark::State& state)
    {
        GuiBench::ScopedVureLook look;
        HostHarness host;
        setUpBusyPattern (host);
        host.processor().scaleFactor = (float) state.range (0);
        std::unique_ptr<juce::AudioProcessorEditor> owned (host.processor().createEditorIfNeeded());
        owned->setVisible (true);
        TestEnvironment::pumpMessages (1500); // past the start-up and its fades
        auto& editor = dynamic_cast<MirkSeqAudioProcessorEditor&> (*owned);

        GuiBench::FrameRecorder window (editor); // the editor is as large as the window
        window.paintPendingFrame();

        auto& panel = *editor.getMainPanel();
        PlayingReplay replay;
        replay.stepPanels = { &panel.gateRow.stepPanel, &panel.holdRow.stepPanel, &panel.pitchRow.stepPanel,
                              &panel.veloRow.stepPanel, &panel.ccRow.stepPanel };

        for (int i = 0; i < 16; ++i)
            replay.controls.insert (replay.controls.end(),
                                    { &panel.gateRow.stepPanel.editor.step (i), &panel.holdRow.stepPanel.editor.step (i),
                                      &panel.pitchRow.stepPanel.editor.bar (i), &panel.veloRow.stepPanel.editor.bar (i),
                                      &panel.ccRow.stepPanel.editor.bar (i) });

        replay.due.assign (replay.controls.size(), -1);
        const auto framesBefore = window.framesPainted;

        for (auto _ : state)
            replay.playOneSecond (window);

        state.counters["frames_per_s"] = benchmark::Counter ((double) (window.framesPainted - framesBefore),
                                                             benchmark::Counter::kAvgIterations);
        state.SetLabel ("one second played, all five rows, scale " + std::to_string (state.range (0)));
    }
}

BENCHMARK (openEditor)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond)->Iterations (10);
BENCHMARK (repaintEditor)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (playingFrames)->Arg (1)->Arg (2)->Unit (benchmark::kMillisecond);
BENCHMARK (idleWhilePlaying)->Arg (10)->Unit (benchmark::kSecond)->Iterations (1);
