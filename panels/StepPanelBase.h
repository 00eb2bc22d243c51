#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

class GlobalData;

/** The middle of a lane row: holds the lane's sixteen-step editor and keeps it in step with the
    engine by highlighting the step that plays.

    Every 40 ms, once the concrete panel has bound its editor, the panel looks into the lane's
    playing-step mailbox of GlobalData and hands a newly posted step to setCurrentStep. Only the
    latest step posted between two polls is shown. The lane row drives the editor through the four
    virtual operations below.

    The panel is opaque: the steps paint their own areas (their looks fill them with their
    background) and the panel fills the lines between them with the editor's background, which
    is what shows there anyway. So a step that changes while playing repaints only itself, not
    the row behind it.
*/
class StepPanelBase : public juce::Component,
                      public juce::Timer
{
public:
    StepPanelBase (GlobalData& globalData, int rowId);
    ~StepPanelBase() override;

    /** resetToDefault 0: give each active step, with the probability amount, a random value;
        1: set each active step to amount. Locked steps are left alone in step-lock mode. */
    virtual void randomizeSteps (int resetToDefault, float amount) = 0;

    /** Rotates the active steps and their locks by one: 0 to the left, 1 to the right. */
    virtual void shiftSteps (int direction) = 0;

    /** Highlights step as the playing step (-1: none). */
    virtual void setCurrentStep (int step) { juce::ignoreUnused (step); }

    /** Gives the editor's bars the lane's default value ("<L>_e") as their reset value. */
    virtual void applyDefaultValue() {}

    /** Rebuilds the sixteen 57 px step rectangles at full height. */
    void layoutStepRects();

    /** The range (min, max) randomised values are drawn from: the lane row's "<L>_f" and "<L>_g"
        in ascending order, or (0, 1) outside a lane row. */
    std::pair<double, double> getRandomRange();

    /** The areas the sixteen steps paint whole, in the panel's coordinates. */
    juce::RectangleList<float> getStepAreas() const;

    void paint (juce::Graphics&) override;
    void timerCallback() override;

    static constexpr int pollIntervalMs = 40;
    static constexpr int defaultRefreshDelayMs = 500;

    const int rowId;
    juce::Array<juce::Rectangle<int>> stepRects;

    /** The last step handed to the editor (16 until the row first sets it). */
    int lastStep = 16;

protected:
    GlobalData& globalData;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepPanelBase)
};
