#pragma once

#include "LeftCtrlPanel.h"
#include "MyConstrainer.h"
#include "RightCtrlPanel.h"

#include "lookandfeel/MirkSeq_ColorTheme.h"
#include "lookandfeel/StepEditorRow.h"

class GlobalData;
class LaneBasePanel;
class StepPanelBase;

/** The small triangle at the right edge of a lane's last step. It shows while the pointer is over
    the step editor and is dragged sideways to change the lane's length; it passes its mouse events
    on to its row, which moves it. */
class StepSizeFlag : public juce::Component,
                     public juce::Timer,
                     public juce::SettableTooltipClient
{
public:
    explicit StepSizeFlag (LaneBasePanel& owner);
    ~StepSizeFlag() override;

    /** Stores the lane colour; both shapes start fully transparent, the fade shows them. */
    void setFlagColour (juce::Colour colour);

    /** Fades in (making the flag visible) or out (hiding it at the end), over ten 20 ms ticks. */
    void startFade (bool fadeOut);

    void resized() override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void timerCallback() override;

    /** The strength of the fade now, 0..1 (falling while it fades out). */
    float currentStrength() const noexcept;

    /** The triangle's fill and the line's fill as they stand. */
    juce::Colour getTriangleColour() const;
    juce::Colour getLineColour() const;

    int stepIndex = 0;
    bool dragging = false;
    bool fadingOut = false;
    bool pointerOver = false;
    float fadeProgress = 0.0f;
    juce::Colour flagColour;
    juce::DrawablePath triangle, line;
    MyConstrainer constrainer;

    static constexpr int fadeIntervalMs = 20;
    static constexpr float restingOpacity = 0.7f;

private:
    void fillShapes (float strength);

    LaneBasePanel& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StepSizeFlag)
};

//==============================================================================
/** The row's background shape. Its bounds reach a pixel beyond the path on every side, so that
    clipping it to them (the row does, see LaneBasePanel) never trims the smoothing of its edges:
    the framework's rasteriser takes a hair off an edge that lies exactly on the clip's edge. */
class LaneBackgroundPath : public juce::DrawablePath
{
public:
    juce::Rectangle<float> getDrawableBounds() const override
    {
        return juce::DrawablePath::getDrawableBounds().expanded (1.0f);
    }
};

//==============================================================================
/** The frame every lane row shares: the lane header at the left, the sixteen step editors in the
    middle (a step panel that the concrete row owns) and the lane's control panel at the right,
    with the background behind the side panels and the last-step flag.

    The row binds its side panels to the lane's properties in the main tree, shows the flag while
    the pointer is over the steps (and, in step-lock mode, the step-lock toggles), and turns a drag
    of the flag into a new last step ("<L>_a").
*/
class LaneBasePanel : public juce::Component,
                      public juce::MultiTimer,
                      public StepEditorRow
{
public:
    LaneBasePanel (GlobalData& globalData, juce::ValueTree tree, bool hasRange, bool pitchLane = false);
    ~LaneBasePanel() override;

    //==============================================================================
    // What each lane kind does with its steps.

    virtual void setStepAttachment (juce::ValueTree& tree, int laneRowId) { juce::ignoreUnused (tree, laneRowId); }
    virtual void setStepPanelBounds (juce::Rectangle<int> area) { juce::ignoreUnused (area); }
    virtual void setLastStep (int step) = 0;
    virtual void randomizeSteps (int resetToDefault, float amount) = 0;
    virtual void shiftSteps (int direction) = 0;
    virtual void setCcNumber (int ccNumberPlusOne) { juce::ignoreUnused (ccNumberPlusOne); }
    virtual void showStepLocks (bool show) { juce::ignoreUnused (show); }
    virtual void refreshDefaultValue() {}

    /** The row's sixteen step editors, which the concrete row owns. */
    virtual StepPanelBase& getStepPanel() noexcept = 0;

    //==============================================================================
    /** Binds the row to its lane: "<L>_a", "<L>_b" and the lane's RowId. */
    void setAttachment (juce::ValueTree& tree, juce::String lastStepId, juce::String directionId, int laneRowId);

    /** The lane title in the header. */
    void setLaneName (juce::String name);

    /** Rebuilds the background from the two side panels' rectangles and backgroundShape. */
    void updateBackgroundPath();

    /** Shows the flag at the right edge of step (the control panel calls it on every last-step
        change). */
    void showStepSizeFlag (int step);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void resized() override;
    void handleCommandMessage (int commandId) override;
    void timerCallback (int timerID) override;

    //==============================================================================
    enum TimerIds
    {
        hoverWatchTimer = 0,
        flagDropTimer = 1
    };

    static constexpr int hoverWatchIntervalMs = 100;
    static constexpr int flagDropDelayMs = 10;

    juce::SharedResourcePointer<MirkSeq_ColorTheme> theme;

    /** 1: top corners rounded, 2: bottom corners, 3: all four; anything else: the left panel's
        left corners only. */
    int backgroundShape = 0;
    juce::String laneLetter;
    int rowId = -1;
    const juce::Colour backgroundColour { 0xff27282c };
    juce::Rectangle<float> leftPanelArea, rightPanelArea;

    LeftCtrlPanel leftPanel;
    RightCtrlPanel rightPanel;
    LaneBackgroundPath background;
    juce::Array<juce::Rectangle<int>> stepRects;
    StepSizeFlag stepSizeFlag { *this };
    juce::ComponentDragger flagDragger;
    juce::ValueTree laneTree;

    /** Where the pointer is, in the row's coordinates, for the hover watch. The framework's
        pointer position unless set: a test without a window system names it. */
    std::function<juce::Point<int>()> pointerPosition;

private:
    void placeFlag (int step, int yOffset);
    void watchHover();
    void dropFlag();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LaneBasePanel)
};
