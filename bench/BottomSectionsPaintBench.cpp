// Paint time of the bottom panel's global sequencer controls (454 x 153) and pattern panel
// (349 x 153) with their defaults, at scale 1 and 2: their tiles and captions are shapes rebuilt
// only at layout, so a repaint is the fill of two paths plus the controls. And what a press on the
// drag item costs the message thread before the system's drag starts: writing "file.mid" whole
// (a staging file flushed to the disk, then renamed over the old one) for 1 and 128 bars.

#include "BusyPattern.h"
#include "PaintBenchSupport.h"

#include "panels/SectionsBench.h"

#include "panels/DdMidiFileItem.h"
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

    /** A drag that starts nothing: what is measured ends where the system's drag would begin. */
    struct NoDrag : public ExternalFileDrag
    {
        bool performExternalDragDropOfFiles (const juce::StringArray& files, bool, juce::Component*) override
        {
            benchmark::DoNotOptimize (files.size());
            return true;
        }
    };

    void pressDragItem (benchmark::State& state)
    {
        const auto bars = (int) state.range (0);
        GuiBench::ScopedVureLook look;
        HostHarness host;
        auto& p = host.processor();
        host.prepare (48000.0, 512);
        setUpBusyPattern (host);
        SectionsBench bench (p);

        DdMidiFileItem item;
        bench.addAndMakeVisible (item);
        item.setBounds (1145, 529, 36, 24);
        item.setFileDrag (std::make_unique<NoDrag>());
        p.midiFileGenerator.generate (bars);

        const auto centre = item.getLocalBounds().getCentre().toFloat();
        const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), centre, {}, 1.0f, 0.0f, 0.0f,
                                      0.0f, 0.0f, &item, &item, juce::Time::getCurrentTime(), centre,
                                      juce::Time::getCurrentTime(), 1, false);

        for (auto _ : state)
            item.mouseDown (press);

        const auto file = p.midiFileGenerator.getFileExport().getFolder().getChildFile ("file.mid");
        state.counters["bytes"] = (double) file.getSize();
        state.SetLabel ("press on the drag item, " + std::to_string (bars) + " bars of the busy pattern");
        SectionsTest::removeExportFolder (p);
    }
}

BENCHMARK (paintSeqCtrlPanel)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (paintPatternPanel)->Arg (1)->Arg (2)->Unit (benchmark::kMicrosecond);
BENCHMARK (pressDragItem)->Arg (1)->Arg (128)->Unit (benchmark::kMillisecond);
