// Paint time of the GUI: one full 912 px step row of each kind (all sixteen steps, a playing step,
// a hovered one and the lock toggles shown), and the whole editor, at scale 1 and 2. The rows
// repaint when a step plays or fades, so their paint time bounds the GUI's idle cost; the target
// is a full row under 0.5 ms at scale 1.

#include "gui/GuiBench.h"
#include "gui/StepRows.h"
#include "harness/HostHarness.h"
#include "PaintBenchSupport.h"

#include <benchmark/benchmark.h>

namespace
{
    const StepRows::Kind kinds[] = { StepRows::Kind::gate, StepRows::Kind::slide, StepRows::Kind::pitch,
                                     StepRows::Kind::velocity, StepRows::Kind::cc };

    void paintStepRow (benchmark::State& state)
    {
        const auto kind = kinds[state.range (0)];
        const auto scale = (float) state.range (1);

        GuiBench::ScopedVureLook look;
        HostHarness host;
        StepRows::Row row (host.processor(), kind);

        auto tree = host.processor().mainTree;
        for (int i = 0; i < 16; ++i)
        {
            tree.setProperty (row.stepProperty (i), row.switches() != nullptr ? juce::var (i % 3 != 1) : juce::var (((i * 37 + 11) % 100) / (kind == StepRows::Kind::cc ? 0.787 : 100.0)), nullptr);
            tree.setProperty (row.lockProperty (i), i % 4 == 2, nullptr);
        }
        GuiBench::dispatchPendingMessages();
        row.setStepLocksVisible (true);
        row.setCurrentStep (5);

        PaintBench::paintRepeatedly (state, row.editor(), scale);
        state.SetLabel (std::string (StepRows::name (kind)) + " row, 912 px, scale " + std::to_string ((int) scale));
    }

    void paintEditor (benchmark::State& state)
    {
        const auto scale = (float) state.range (0);

        GuiBench::ScopedVureLook look;
        HostHarness host;
        host.processor().scaleFactor = 1.0f;
        std::unique_ptr<juce::AudioProcessorEditor> editor (host.processor().createEditor());

        // The editor lays itself out 10 ms after opening and adds the bottom panel at 100 ms.
        editor->setVisible (true);
        TestEnvironment::pumpMessages (300);

        PaintBench::paintRepeatedly (state, *editor, scale);
        state.SetLabel ("whole editor, " + std::to_string (editor->getWidth()) + " x " + std::to_string (editor->getHeight())
                        + ", scale " + std::to_string ((int) scale));
    }
}

BENCHMARK (paintStepRow)->ArgsProduct ({ { 0, 1, 2, 3, 4 }, { 1, 2 } })->Unit (benchmark::kMicrosecond);
BENCHMARK (paintEditor)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
