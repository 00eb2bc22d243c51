#pragma once

// The five lane rows as the main panel builds and places them, inside a stand-in for the editor
// window (the step editors take right presses only inside a plug-in editor), over a real processor
// in the host harness.

#include "PanelTestSupport.h"
#include "gui/GuiBench.h"
#include "gui/StepEditorStandIns.h"
#include "harness/HostHarness.h"
#include "harness/TestEnvironment.h"
#include "lookandfeel/RealtimeModifiers.h"
#include "panels/LaneRows.h"
#include "panels/PanelHosts.h"

#include "core/MirkSeqAudioProcessor.h"

class LaneRowsBench : public juce::AudioProcessorEditor,
                      public SeqEditorBase,
                      public MainPanelBase
{
public:
    explicit LaneRowsBench (MirkSeqAudioProcessor& p)
        : juce::AudioProcessorEditor (p),
          processor (p),
          gate (p.globalData, p.mainTree),
          pitch (p.globalData, p.mainTree),
          hold (p.globalData, p.mainTree),
          velocity (p.globalData, p.mainTree),
          cc (p.globalData, p.mainTree)
    {
        setSize (1205, 413);
        setVisible (true);
        auto tree = p.mainTree;

        struct Binding
        {
            LaneBasePanel& row;
            const char* letter;
            int rowId;
            const char* name;
            int shape;
            int y, height;
        };

        const Binding bindings[] = { { gate, "B", 3, "Gate", 1, 48, 52 },
                                     { pitch, "C", 0, "Pitch", 3, 161, 68 },
                                     { hold, "J", 8, "Hold", 2, 101, 52 },
                                     { velocity, "F", 4, "Velocity", 3, 237, 68 },
                                     { cc, "K", 9, "CC", 3, 313, 68 } };

        for (const auto& b : bindings)
        {
            addAndMakeVisible (b.row);
            b.row.setAttachment (tree, juce::String (b.letter) + "_a", juce::String (b.letter) + "_b", b.rowId);
        }

        cc.leftPanel.setAttachment2 (p.parameterState, "K_y");

        for (const auto& b : bindings)
        {
            // The hover watch asks where the pointer is; here the bench says, not a window system.
            b.row.pointerPosition = [this, &row = b.row] { return pointer - row.getPosition(); };
            b.row.setLaneName (b.name);
            b.row.backgroundShape = b.shape;
            b.row.updateBackgroundPath();
            b.row.setBounds (0, b.y, 1205, b.height);
        }
    }

    ~LaneRowsBench() override = default;

    void paint (juce::Graphics& g) override { g.fillAll (juce::Colour (0xff0d0d0d)); }

    juce::Component& getEditorComponent() override { return *this; }
    MirkSeqAudioProcessor& getSeqProcessor() override { return processor; }
    float getScaleFactor() const override { return scaleFactor; }
    void setStepLocksEnabled (bool enabled) override { stepLocksEnabled = enabled; }
    void openGlbSizePopPanel() override { ++confirmationsOpened; }

    void startLaneLengthCheck (int delay) override
    {
        ++lengthChecks;
        lastLengthCheckDelay = delay;
    }

    void setCcCaption (int index, int numberPlusOne) override { ccCaption = { index, numberPlusOne }; }

    std::array<LaneBasePanel*, 5> rows() { return { &gate, &hold, &pitch, &velocity, &cc }; }

    MirkSeqAudioProcessor& processor;

    /** Where the hover watch finds the pointer, in the bench's coordinates; outside every row
        unless a test moves it. No mouse button is held unless a synthetic mouse holds one. */
    juce::Point<int> pointer { -100, -100 };
    RealtimeModifiers::ScopedOverride noButtonsHeld { {} };

    float scaleFactor = 1.0f;
    bool stepLocksEnabled = false;
    int confirmationsOpened = 0;
    int lengthChecks = 0;
    int lastLengthCheckDelay = 0;
    std::pair<int, int> ccCaption { -1, -1 };

    StepOnOffLanePanel gate;
    PitchLanePanel pitch;
    SlideLanePanel hold;
    VeloLanePanel velocity;
    CcLanePanel cc;
};

namespace LaneRowsTest
{
    using PanelTest::closeTransaction;
    using PanelTest::deliver;
    using PanelTest::letProcessorStart;
    using PanelTest::prop;

    /** The centre of step i of a row, in the bench's coordinates. */
    inline juce::Point<float> stepCentre (LaneBasePanel& row, int step)
    {
        const auto r = row.stepRects[step];
        return row.getPosition().toFloat() + r.getCentre().toFloat();
    }

    /** Gives the five lanes a varied pattern of steps, for pictures and paint timings. */
    inline void fillWithAPattern (MirkSeqAudioProcessor& p)
    {
        for (int i = 0; i < 16; ++i)
        {
            const auto s = juce::String (i);
            p.mainTree.setProperty ("B_c" + s, i % 3 != 1, nullptr);
            p.mainTree.setProperty ("J_c" + s, i % 5 == 2, nullptr);
            p.mainTree.setProperty ("C_c" + s, ((i * 37 + 11) % 100) / 100.0, nullptr);
            p.mainTree.setProperty ("F_c" + s, ((i * 53 + 7) % 100) / 100.0, nullptr);
            p.mainTree.setProperty ("K_c" + s, (i * 29) % 128, nullptr);
        }
    }
}
