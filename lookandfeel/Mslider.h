#pragma once

#include "AnimatedControls.h"
#include "MirkSeq_ColorTheme.h"
#include "StepEditorParts.h"
#include "VoCLAF_StepLooks.h"
#include "VoParamAttacher.h"

#include <array>
#include <vector>

class GlobalData;

/** One step value bar of Mslider. Every value change that the slider reports (an edit, or
    setValue with a notification, not a change arriving from the bound property) marks the bar as
    being edited ("mousedown" 1) while the pointer is over it ("mouseover" 1), a moment later on
    the message thread. */
class MsliderSlider : public AniStepSlider,
                      private juce::AsyncUpdater
{
public:
    MsliderSlider();
    ~MsliderSlider() override;

    void valueChanged() override;
    void paint (juce::Graphics&) override;
    void colourChanged() override;

private:
    void handleAsyncUpdate() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MsliderSlider)
};

/** The sixteen-step value editor of the pitch ("C", "D"), velocity ("F") and CC ("K", "L", "M")
    lanes: sixteen vertical bars with a step-lock toggle in each bar's bottom-right corner.

    The bars ignore the mouse: the editor finds the bar under the pointer and hands it the events,
    so that one press-and-drag sweeps across the row and sets each bar it crosses to the pointer's
    height, while each bar keeps its slider behaviour (Ctrl or Alt: fine relative drag; Alt alone
    on a press: the default; the wheel). A right press inside the editor window sets a bar to the
    lane default; right drags do nothing. The tooltip names the bar under the pointer and its value
    before "_" and the help text after it.

    Bars bind to "<L>_c0".."<L>_c15", locks to "<L>_d0".."<L>_d15" and the default is read from
    "<L>_e" of the main tree; every change is an undoable tree change. Message thread only.
*/
class Mslider : public juce::Component,
                public juce::SettableTooltipClient
{
public:
    explicit Mslider (GlobalData& model);
    ~Mslider() override;

    /** Binds bars and locks, colours them by the lane and sets the bars' return value to the
        lane default ("<L>_e", or defaultValue while it is missing). */
    void setAttachment (juce::ValueTree tree, const juce::String& prefix, int laneType, float defaultValue,
                        juce::NormalisableRange<double> range);

    /** Bars and locks 0..n enabled, the rest disabled; n is clamped to 0..15. */
    void setLastStep (int n);

    /** Reset sets the active bars to amount; randomise gives each active bar, with the chance
        amount, a value in [minimum, maximum). Locked bars are skipped in step-lock mode. */
    void randomiseSteps (bool reset, float amount, std::pair<double, double> range);

    /** Rotates the active bars' values and their locks by one: 0 to the left, anything else right. */
    void shiftSteps (int direction);

    /** Moves the play highlight; -1 clears it. Other values are clamped to -1..15. */
    void setCurrentStep (int step);

    void setStepLocksVisible (bool visible);
    void setStepName (const juce::String& name);

    /** The help text shown after the value; the client's own tooltip stays empty. */
    void setTooltip (const juce::String& text) override;

    /** "<step name> Value: <value text>_ <help text>" over a bar, empty elsewhere. */
    juce::String getTooltip() override;

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override {}
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void resized() override;

    MsliderSlider& bar (int index) { return stepSliders[(size_t) index]; }
    AniButton& lock (int index) { return lockButtons[index]; }
    int getLastStep() const noexcept { return lastStep; }
    int getCurrentStep() const noexcept { return currentStep; }
    juce::Colour getLaneColour() const noexcept { return laneColour; }

    /** Read by the step panel when it refreshes the bars' return value from "<L>_e". */
    double fallbackDefault = 0.0;
    juce::Identifier defaultValueId;
    juce::ValueTree laneTree;

    /** The lane default: "<L>_e" of the lane tree, or fallbackDefault while it is missing. */
    double currentLaneDefault() const;

private:
    MsliderSlider* find (juce::Point<int> position, const juce::MouseEvent& e);
    void leaveReleasedBar (MsliderSlider* next, const juce::MouseEvent& e);
    juce::Point<int> horizontalOnly (const juce::MouseEvent& e) const;

    juce::SharedResourcePointer<MirkSeq_ColorTheme> theme;
    juce::SharedResourcePointer<VoCLAF_MSlider> barLook;
    juce::SharedResourcePointer<VoParamAttacher> attacher;

    juce::RectangleList<int> stepRects;
    int laneType = 0;
    const int numSteps = MirkSeq_ColorTheme::numSteps;
    std::array<MsliderSlider, 16> stepSliders;
    StepLockToggles lockButtons;
    MsliderSlider* hoveredSlider = nullptr;
    ReleasedStepHover<MsliderSlider> releasedHover;
    int lastStep = 15;
    int halfHeight = 0;
    int minDragX = 0, maxDragX = 0;
    juce::Random random;
    juce::Colour laneColour { juce::Colours::white };
    juce::Colour thumbColour;
    std::vector<int> stepIndexOfRect;
    int currentStep = -1;
    juce::String stepName;
    juce::String tooltipSuffix;
    bool handlingWheel = false;
    [[maybe_unused]] GlobalData& globalData; // the model the slider was made for, kept with it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mslider)
};
