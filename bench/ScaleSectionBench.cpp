// The scale section: its paint time (it repaints when the scale, the root or the edit mode
// changes, and while a key fades under the mouse), the refresh that follows a scale change, and
// reading a user scale folder of a hundred scale files (at start and after every save).

#include "PaintBenchSupport.h"

#include "editor/ScaleFile.h"
#include "editor/ScalePanel.h"
#include "gui/GuiBench.h"
#include "harness/HostHarness.h"

#include <benchmark/benchmark.h>

namespace
{
    /** A processor and its scale section showing Major on D. */
    struct Section
    {
        Section()
        {
            auto& p = host.processor();
            panel.setBounds (0, 0, 378, 153);
            panel.type1Panel.applyScale (1, false);
            p.mainTree.setProperty ("Z_d", 3, nullptr);
            p.globalData.scaleData.rebuildNoteLists();
            panel.type1Panel.updateKeyboard();
            panel.type1Panel.updateScaleName();
        }

        GuiBench::ScopedVureLook look;
        HostHarness host;
        ScalePanel panel { host.processor().parameterState, host.processor().globalData, host.processor().mainTree,
                           host.processor().undoManager };
    };

    void paintScaleSection (benchmark::State& state)
    {
        const auto scale = (float) state.range (0);
        Section section;
        PaintBench::paintRepeatedly (state, section.panel, scale);
        state.SetLabel ("scale section, 378 x 153, scale " + std::to_string ((int) scale));
    }

    void refreshAfterScaleChange (benchmark::State& state)
    {
        Section section;

        for (auto _ : state)
        {
            section.panel.type1Panel.updateKeyboard();
            section.panel.type1Panel.updateScaleName();
        }
    }

    void readUserScaleFolder (benchmark::State& state)
    {
        Section section;
        auto& p = section.host.processor();
        const auto folder = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("scales", {}, false);
        const int flags[12] = { 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0 };

        for (int i = 0; i < 100; ++i)
            ScaleFile::write (*ScaleFile::makeElement ("s", 0, false, flags),
                              folder.getChildFile ("Folder " + juce::String (i % 10)).getChildFile ("Scale " + juce::String (i) + ".varnexscl"));

        p.userScaleFolder = folder.getFullPathName();
        section.panel.type1Panel.userScaleFolder = p.userScaleFolder;

        for (auto _ : state)
        {
            section.panel.type1Panel.rescanUserScales();
            benchmark::DoNotOptimize (section.panel.type1Panel.userScaleNames.size());
        }

        state.SetLabel ("100 scale files in 10 folders");
        folder.deleteRecursively();
    }
}

BENCHMARK (paintScaleSection)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (refreshAfterScaleChange)->Unit (benchmark::kMicrosecond);
BENCHMARK (readUserScaleFolder)->Unit (benchmark::kMillisecond);
