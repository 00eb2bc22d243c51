#pragma once

// Least stand-ins for the panels that the main and bottom panels place but that are built with
// the sequencer panels and the scale section: the five lane rows with their header and control
// panels, the all-lanes length knob and its confirmation, the global sequencer controls, the scale
// section and the pattern section. Each keeps the name and the operations the editor uses, so a
// real panel replaces its stand-in by deleting it here and including the panel's own header.

#include "core/GlobalData.h"
#include "lookandfeel/AnimatedControls.h"
#include "lookandfeel/VoParamAttacher.h"

#include <juce_audio_processors/juce_audio_processors.h>

//==============================================================================
/** The lane header: name, play direction, CC number. */
class LeftCtrlPanel : public juce::Component
{
public:
    void attachLane (juce::ValueTree& tree, juce::String lastStepId, juce::String directionId, int rowId);
    void setAttachment2 (juce::AudioProcessorValueTreeState& parameters, juce::String parameterId);
    void closeDirSelWindow();

    juce::String laneName;
};

/** The lane's control panel; here only its last-step knob "Step Size", bound to "<L>_a". */
class RightCtrlPanel : public juce::Component
{
public:
    RightCtrlPanel (GlobalData& model, bool hasRange);

    void setAttachment (juce::ValueTree& tree, juce::String laneLetter, int rowId);
    void setLastStepValue (double step);
    void resized() override;

    AniSlider stepSizeSlider;

private:
    void applyLastStep();

    juce::SharedResourcePointer<VoParamAttacher> attacher;
};

/** One lane row: header, step area and control panel side by side. */
class LaneBasePanel : public juce::Component
{
public:
    LaneBasePanel (GlobalData& model, juce::ValueTree tree, bool hasRange);

    void setAttachment (juce::ValueTree& tree, juce::String lastStepId, juce::String directionId, int rowId);
    void setLaneName (juce::String name);
    void updateBackgroundPath();

    /** Rotates the lane's steps 0..last step (and their locks) by one, 0 to the left, 1 to the right. */
    virtual void shiftSteps (int direction);

    void paint (juce::Graphics&) override;
    void resized() override;

    int backgroundShape = 0;
    juce::String laneLetter;
    LeftCtrlPanel leftPanel;
    RightCtrlPanel rightPanel;

protected:
    juce::ValueTree laneTree;

private:
    juce::Rectangle<int> stepArea;
};

class StepOnOffLanePanel : public LaneBasePanel
{
public:
    StepOnOffLanePanel (GlobalData& model, juce::ValueTree tree);
};

class SlideLanePanel : public LaneBasePanel
{
public:
    SlideLanePanel (GlobalData& model, juce::ValueTree tree);
};

class PitchLanePanel : public LaneBasePanel
{
public:
    PitchLanePanel (GlobalData& model, juce::ValueTree tree);
};

class VeloLanePanel : public LaneBasePanel
{
public:
    VeloLanePanel (GlobalData& model, juce::ValueTree tree);
};

class CcLanePanel : public LaneBasePanel
{
public:
    CcLanePanel (GlobalData& model, juce::ValueTree tree);
};

//==============================================================================
/** The length of all lanes. While the rows' lengths differ a press opens the editor's
    confirmation instead of turning the knob, and the wheel does nothing. */
class GlbSizeKnob : public AniSlider
{
public:
    void mouseDown (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    void setLengthsDiffer (bool differ) { lengthsDiffer = differ; }
    bool getLengthsDiffer() const noexcept { return lengthsDiffer; }

private:
    bool lengthsDiffer = false;
};

/** "CHANGE ALL LANES": "Yes" posts command 1006 to its owner, "No" posts 1007. */
class GlbSizePopPanel : public juce::Component
{
public:
    explicit GlbSizePopPanel (juce::Component& owner);

    void paint (juce::Graphics&) override;
    void resized() override;

    juce::TextButton yesButton { "Yes" }, noButton { "No" };
};

//==============================================================================
/** The global sequencer controls at the left of the bottom panel. */
class SeqCtrlPanel : public juce::Component
{
public:
    explicit SeqCtrlPanel (juce::ValueTree mainTree);
    void setAttachment (juce::AudioProcessorValueTreeState& parameters);
    void paint (juce::Graphics&) override;
};

/** The scale section in the middle of the bottom panel; timer 0 refreshes it from the tree. */
class ScalePanel : public juce::Component,
                   public juce::MultiTimer
{
public:
    ScalePanel (juce::AudioProcessorValueTreeState& parameters, GlobalData& model, juce::ValueTree mainTree,
                juce::UndoManager& undoManager);

    void attachScaleTree (juce::ValueTree mainTree);
    void refreshFromState();
    void timerCallback (int timerId) override;
    void paint (juce::Graphics&) override;

    int refreshCount = 0;

private:
    juce::ValueTree tree;
};

/** The pattern section at the right of the bottom panel. */
class PatternPanel : public juce::Component
{
public:
    PatternPanel (juce::ValueTree mainTree, GlobalData& model);

    void attachMidiSelect();
    void attachScaleTree();
    void paint (juce::Graphics&) override;

private:
    juce::ValueTree tree;
};
