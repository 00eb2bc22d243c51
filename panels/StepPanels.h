#pragma once

#include "StepPanelBase.h"

#include "lookandfeel/Mbutton.h"
#include "lookandfeel/Mslider.h"

#include <functional>

/** A step panel around the sixteen-bar value editor (pitch, velocity and CC lanes).

    The bars' reset value (what a right-click or an Alt-click sets) follows the lane default
    "<L>_e" whenever it changes in the bound tree, so a state load, a preset or an undo of the
    default reach the bars at once. */
class SliderStepPanel : public StepPanelBase,
                        private juce::ValueTree::Listener
{
public:
    SliderStepPanel (GlobalData& globalData, int rowId);
    ~SliderStepPanel() override;

    void randomizeSteps (int resetToDefault, float amount) override;
    void shiftSteps (int direction) override;
    void setCurrentStep (int step) override;

    /** Makes "<L>_e" of the editor's tree (or the editor's fallback while it is missing) the bars'
        reset value; text that is not a number gives 0. */
    void applyDefaultValue() override;

    void resized() override;

    Mslider editor;

protected:
    /** Binds the editor, sets the bars' value text and starts the playing-step poll. */
    void bindEditor (juce::ValueTree& tree, const juce::String& prefix, int laneType, float defaultValue,
                     juce::NormalisableRange<double> range, std::function<juce::String (double)> valueText);

private:
    void valueTreePropertyChanged (juce::ValueTree& tree, const juce::Identifier& property) override;

    juce::ValueTree watchedTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderStepPanel)
};

/** A step panel around the sixteen-step on/off editor (gate and hold lanes). */
class ButtonStepPanel : public StepPanelBase
{
public:
    ButtonStepPanel (GlobalData& globalData, int rowId);

    void randomizeSteps (int resetToDefault, float amount) override;
    void shiftSteps (int direction) override;
    void setCurrentStep (int step) override;
    void resized() override;

    Mbutton editor;

protected:
    void bindEditor (juce::ValueTree& tree, const juce::String& prefix, int laneType);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonStepPanel)
};

//==============================================================================
class PitchStepPanel : public SliderStepPanel
{
public:
    explicit PitchStepPanel (GlobalData& globalData);

    /** index 0 binds lane "C", 1 lane "D". */
    void setAttachment (juce::ValueTree& tree, int index);
};

class VeloStepPanel : public SliderStepPanel
{
public:
    explicit VeloStepPanel (GlobalData& globalData);
    void setAttachment (juce::ValueTree& tree, int index);
};

class CcStepPanel : public SliderStepPanel
{
public:
    explicit CcStepPanel (GlobalData& globalData);

    /** index 0..2 binds lane "K", "L" or "M". */
    void setAttachment (juce::ValueTree& tree, int index);

    /** Values are drawn within the lane's range taken onto 0..127. */
    void randomizeSteps (int resetToDefault, float amount) override;
};

class OnOffStepPanel : public ButtonStepPanel
{
public:
    explicit OnOffStepPanel (GlobalData& globalData);
    void setAttachment (juce::ValueTree& tree, int index);

    /** A disabled gate row (MIDI-trigger advance) shows no playing step. */
    void enablementChanged() override;
};

class SlideStepPanel : public ButtonStepPanel
{
public:
    explicit SlideStepPanel (GlobalData& globalData);
    void setAttachment (juce::ValueTree& tree, int index);
};
