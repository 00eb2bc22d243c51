// Paint time of the bottom panel's global sequencer controls (454 x 153) and pattern panel
// (349 x 153) with their defaults, at scale 1 and 2: their tiles and captions are shapes rebuilt
// only at layout, so a repaint is the fill of two paths plus the controls.

#include "PaintBenchSupport.h"

#include "panels/SectionsBench.h"

#include "panels/PatternPanel.h"
#include "panels/SeqCtrlPanel.h"

namespace
{
    void paintSeqCtrlPanel (benchmark::State& state)
    {
        GuiBench::ScopedVureLook look;
        HostHarness host;
        auto& p = host.processor();
        SectionsBench bench (p);

        SeqCtrlPanel panel (p.mainTree);
        bench.addAndMakeVisible (panel);
        panel.setAttachment (p.parameterState);
        panel.setBounds (8, 413, 454, 153);

        PaintBench::paintRepeatedly (state, panel, (float) state.range (0));
        state.SetLabel ("global sequencer controls, 454 x 153, scale " + std::to_string (state.range (0)));
    }

    void paintPatternPanel (benchmark::State& state)
    {
        GuiBench::ScopedVureLook look;
        HostHarness host;
        auto& p = host.processor();
        SectionsBench bench (p);

        PatternPanel panel (p.mainTree, p.globalData);
        bench.addAndMakeVisible (panel);
        panel.setBounds (848, 413, 349, 153);
        panel.attachMidiSelect();

        PaintBench::paintRepeatedly (state, panel, (float) state.range (0));
        state.SetLabel ("pattern panel, 349 x 153, scale " + std::to_string (state.range (0)));
    }
}

BENCHMARK (paintSeqCtrlPanel)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (paintPatternPanel)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
