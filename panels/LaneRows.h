#pragma once

#include "LaneBasePanel.h"
#include "StepPanels.h"

/** What the five lane rows share: a row that owns one step panel and forwards the frame's step
    operations to it and to its editor. */
template <typename StepPanel>
class StepLaneRow : public LaneBasePanel
{
public:
    StepLaneRow (GlobalData& globalData, juce::ValueTree tree, bool hasRange, bool pitchLane,
                 const juce::String& letter, int laneRowId)
        : LaneBasePanel (globalData, tree, hasRange, pitchLane),
          stepPanel (globalData)
    {
        laneLetter = letter;
        addAndMakeVisible (stepPanel);
        rowId = laneRowId;
    }

    void setStepPanelBounds (juce::Rectangle<int> area) override { stepPanel.setBounds (area); }

    void setLastStep (int step) override
    {
        stepPanel.lastStep = step;
        stepPanel.editor.setLastStep (step);
    }

    void randomizeSteps (int resetToDefault, float amount) override { stepPanel.randomizeSteps (resetToDefault, amount); }
    void shiftSteps (int direction) override { stepPanel.shiftSteps (direction); }
    void showStepLocks (bool show) override { stepPanel.editor.setStepLocksVisible (show); }
    StepPanelBase& getStepPanel() noexcept override { return stepPanel; }

    StepPanel stepPanel;
};

//==============================================================================
/** The gate row: lane "B", RowId 3. */
class StepOnOffLanePanel : public StepLaneRow<OnOffStepPanel>
{
public:
    StepOnOffLanePanel (GlobalData& globalData, juce::ValueTree tree);
    void setStepAttachment (juce::ValueTree& tree, int laneRowId) override;
};

/** The hold row: lane "J", RowId 8. */
class SlideLanePanel : public StepLaneRow<SlideStepPanel>
{
public:
    SlideLanePanel (GlobalData& globalData, juce::ValueTree tree);
    void setStepAttachment (juce::ValueTree& tree, int laneRowId) override;
};

/** The pitch row: lane "C" (laneIndex 1 would edit "D"), RowId 0. */
class PitchLanePanel : public StepLaneRow<PitchStepPanel>
{
public:
    PitchLanePanel (GlobalData& globalData, juce::ValueTree tree);
    void setStepAttachment (juce::ValueTree& tree, int laneRowId) override;
    void refreshDefaultValue() override { stepPanel.applyDefaultValue(); }

    int laneIndex = 0;
};

/** The velocity row: lane "F", RowId 4. */
class VeloLanePanel : public StepLaneRow<VeloStepPanel>
{
public:
    VeloLanePanel (GlobalData& globalData, juce::ValueTree tree);
    void setStepAttachment (juce::ValueTree& tree, int laneRowId) override;
    void refreshDefaultValue() override { stepPanel.applyDefaultValue(); }
};

/** The MIDI CC row: lane "K" (ccIndex 1 and 2 would edit "L" and "M"), RowId 9; its header
    selects the CC number in place of showing a name. */
class CcLanePanel : public StepLaneRow<CcStepPanel>
{
public:
    CcLanePanel (GlobalData& globalData, juce::ValueTree tree);
    void setStepAttachment (juce::ValueTree& tree, int laneRowId) override;
    void refreshDefaultValue() override { stepPanel.applyDefaultValue(); }

    /** The bars' step name: "CC --" for 0, else "CC " and the number. */
    void setCcNumber (int ccNumberPlusOne) override;

    int ccIndex = 0;
};
