// The about window: the blur of the editor's picture alone, and the whole opening as a window
// sees it at scale 1, 2 and 4: the click's work (the window built, the editor's snapshot taken
// and blurred), the frame that shows the window, the backdrop handed over (its 100 ms delay is
// skipped, the timer's work is not) and the frame that shows it. Targets: the whole opening under
// 50 ms at scale 1 and under 300 ms at scale 4.

#include "BusyPattern.h"

#include "editor/MirkSeqAudioProcessorEditor.h"
#include "gui/GuiBench.h"

#include <benchmark/benchmark.h>

namespace
{
    /** An editor with the demo-like busy pattern, settled (bottom panel shown) at the scale. */
    struct SettledEditor
    {
        explicit SettledEditor (float scale)
        {
            setUpBusyPattern (host);
            host.processor().scaleFactor = scale;
            owned.reset (host.processor().createEditorIfNeeded());
            owned->setVisible (true);
            TestEnvironment::pumpMessages (1500); // past the start-up and its fades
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

    /** From the click to the frame with the backdrop, in a window at the scale's size. */
    void openAboutWindow (benchmark::State& state)
    {
        SettledEditor settled ((float) state.range (0));
        auto& editor = settled.editor();

        GuiBench::FrameRecorder window (editor);
        window.paintPendingFrame();

        for (auto _ : state)
        {
            editor.openAboutWindow();
            window.paintPendingFrame();
            editor.timerCallback (EditorTimerId::showBackdrop);
            window.paintPendingFrame();

            state.PauseTiming();
            editor.closeAboutWindow();
            window.paintPendingFrame();
            state.ResumeTiming();
        }

        state.SetLabel ("window " + std::to_string (editor.getWidth()) + " x " + std::to_string (editor.getHeight()));
    }
}

BENCHMARK (blurEditorPicture)->Arg (1)->Arg (2)->Arg (4)->Unit (benchmark::kMillisecond);
BENCHMARK (openAboutWindow)->Arg (1)->Arg (2)->Arg (4)->Unit (benchmark::kMillisecond);
