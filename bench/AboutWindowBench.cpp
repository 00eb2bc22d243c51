// The about window: the blur of the editor's picture alone, and the whole opening as a window
// sees it at scale 1, 2 and 4: the click's work (the window built, the editor's snapshot taken
// and blurred), the frame that shows the window, the backdrop handed over (its 100 ms delay is
// skipped, the timer's work is not) and the frame that shows it; again and again, and as the
// first opening in a newly opened editor. Targets: the whole opening under 50 ms at scale 1 and
// under 300 ms at scale 4.

#include "BusyPattern.h"

#include "editor/MainPanel.h"
#include "editor/MirkSeqAudioProcessorEditor.h"
#include "gui/GuiBench.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
    using Clock = std::chrono::steady_clock;

    /** An editor with the demo-like busy pattern, settled (bottom panel shown) at the scale. */
    struct SettledEditor
    {
        explicit SettledEditor (float scale)
        {
            setUpBusyPattern (host);
            host.processor().scaleFactor = scale;
            owned.reset (host.processor().createEditorIfNeeded());
            owned->setVisible (true);

            // Past the start-up: laid out, the bottom panel made (100 ms), the undo poll running
            // (200 ms); then a little longer for the fades it starts.
            TestEnvironment::pumpMessagesUntil ([this] {
                auto& e = editor();
                return e.getMainPanel()->getBottomPanel() != nullptr && e.isTimerRunning (EditorTimerId::refreshUndoButtons);
            });
            TestEnvironment::pumpMessages (300);
        }

        MirkSeqAudioProcessorEditor& editor() { return dynamic_cast<MirkSeqAudioProcessorEditor&> (*owned); }

        GuiBench::ScopedVureLook look;
        HostHarness host;
        std::unique_ptr<juce::AudioProcessorEditor> owned;
    };

    /** The blur alone, over a picture of the editor at the scale's window size. */
    void blurEditorPicture (benchmark::State& state)
    {
        SettledEditor settled ((float) state.range (0));
        auto& editor = settled.editor();
        const auto picture = editor.createComponentSnapshot (editor.getLocalBounds(), true, 1.0f);

        for (auto _ : state)
        {
            state.PauseTiming();
            auto image = picture.createCopy();
            state.ResumeTiming();

            blurImage (image);
            benchmark::DoNotOptimize (image.getPixelAt (0, 0));
        }

        state.SetLabel ("picture " + std::to_string (picture.getWidth()) + " x " + std::to_string (picture.getHeight()));
    }

    /** From the click to the frame with the backdrop, in a window at the scale's size: either
        again and again in one editor, or each time the first opening in a newly opened editor
        (whose picture of itself needs fresh memory). */
    void openAboutWindow (benchmark::State& state)
    {
        const auto scale = (float) state.range (0);
        const auto firstInEditor = state.range (1) != 0;

        std::unique_ptr<SettledEditor> settled;
        std::unique_ptr<GuiBench::FrameRecorder> window;

        auto openEditor = [&] {
            window = nullptr;
            settled = nullptr;
            settled = std::make_unique<SettledEditor> (scale);
            window = std::make_unique<GuiBench::FrameRecorder> (settled->editor());
            window->paintPendingFrame();
        };

        auto openAndClose = [&] (auto&& step) {
            auto& editor = settled->editor();
            step (3); // restarts the clock after the paused work
            editor.openAboutWindow();
            step (0);
            window->paintPendingFrame();
            step (1);
            editor.timerCallback (EditorTimerId::showBackdrop);
            window->paintPendingFrame();
            step (2);

            editor.closeAboutWindow();
            window->paintPendingFrame();
        };

        openEditor();

        // Again and again: the first opening, which maps the picture's memory in, is not counted.
        if (! firstInEditor)
            openAndClose ([] (int) {});

        // Where the time goes, step by step (milliseconds per opening).
        double steps[4] {};
        auto step = [&steps, last = Clock::now()] (int index) mutable {
            const auto now = Clock::now();
            steps[index] += std::chrono::duration<double, std::milli> (now - last).count();
            last = now;
        };

        for (auto _ : state)
        {
            if (firstInEditor && state.iterations() > 0)
            {
                state.PauseTiming();
                openEditor();
                state.ResumeTiming();
            }

            openAndClose ([&] (int index) {
                step (index);

                if (index == 2)
                    state.PauseTiming(); // the closing is not measured
            });

            state.ResumeTiming();
        }

        const auto count = (double) state.iterations();
        state.counters["click_ms"] = steps[0] / count;
        state.counters["window_frame_ms"] = steps[1] / count;
        state.counters["backdrop_frame_ms"] = steps[2] / count;
        state.SetLabel (std::string (firstInEditor ? "first in its editor, " : "again, ") + "window "
                        + std::to_string (settled->editor().getWidth()) + " x " + std::to_string (settled->editor().getHeight()));
    }
}

BENCHMARK (blurEditorPicture)->Arg (1)->Arg (2)->Arg (4)->Unit (benchmark::kMillisecond);
BENCHMARK (openAboutWindow)->ArgsProduct ({ { 1, 2, 4 }, { 0 } })->Unit (benchmark::kMillisecond);
BENCHMARK (openAboutWindow)->ArgsProduct ({ { 1, 4 }, { 1 } })->Unit (benchmark::kMillisecond)->Iterations (3);
