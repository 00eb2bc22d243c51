// Paint time of the five lane rows as the main panel places them (gate, hold, pitch, velocity and
// CC: headers, step editors with a playing step, control panels, flags), at scale 1 and 2. The
// target is the five rows under 2 ms at scale 1.

#include "panels/LaneRowsBench.h"

#include <benchmark/benchmark.h>

namespace
{
    void paintLaneRows (benchmark::State& state)
    {
        const auto scale = (float) state.range (0);

        GuiBench::ScopedVureLook look;
        HostHarness host;
        auto& p = host.processor();

        LaneRowsTest::fillWithAPattern (p);

        LaneRowsBench rows (p);
        TestEnvironment::pumpMessages (5);

        for (auto* row : rows.rows())
            row->handleCommandMessage (1000 + 15);

        rows.gate.stepPanel.setCurrentStep (5);
        rows.velocity.stepPanel.setCurrentStep (5);

        // Only the rows' strip of the editor, y 48 to 381.
        const juce::Rectangle<int> strip { 0, 48, 1205, 333 };
        juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) strip.getWidth() * scale),
                           juce::roundToInt ((float) strip.getHeight() * scale), true, juce::SoftwareImageType());

        for (auto _ : state)
        {
            juce::Graphics g (image);
            g.addTransform (juce::AffineTransform::translation (0.0f, (float) -strip.getY()).scaled (scale));
            rows.paintEntireComponent (g, true);
            benchmark::DoNotOptimize (image.getPixelAt (0, 0));
        }

        state.SetLabel ("five lane rows, 1205 x 333, scale " + std::to_string ((int) scale));
    }
}

BENCHMARK (paintLaneRows)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
