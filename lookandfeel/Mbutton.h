#pragma once

#include "AnimatedControls.h"
#include "MirkSeq_ColorTheme.h"
#include "StepEditorParts.h"
#include "VoCLAF_StepLooks.h"
#include "VoParamAttacher.h"

#include <array>

/** The sixteen-step on/off editor of the gate lane ("B") and the slide lane ("J").

    It takes the mouse for its steps itself: a left press toggles a step and a drag paints that
    new state onto every further step the pointer crosses (only the horizontal position counts); a
    right press inside the editor window sets a step to the lane's default. A drag with the right
    button held paints nothing. Hover is handed on to the steps, whose fades follow the pointer. The
    small step-lock toggle in each step's bottom-right corner is an ordinary toggle.

    Steps bind to "<L>_c0".."<L>_c15" and locks to "<L>_d0".."<L>_d15" of the main tree through
    VoParamAttacher, so every change is an undoable tree change. Message thread only.
*/
class Mbutton : public juce::Component,
                public juce::SettableTooltipClient
{
public:
    Mbutton();
    ~Mbutton() override;

    /** Binds the steps to prefix + 0..15 and the locks to the prefix's lane + "d" + 0..15
        ("B_c" gives "B_c0".. and "B_d0"..), and colours the locks. laneType is the lane's RowId. */
    void setAttachment (juce::ValueTree tree, const juce::String& prefix, int laneType);

    /** Steps and locks 0..n enabled, the rest disabled; n is clamped to 0..15. */
    void setLastStep (int n);

    /** Resets (to amount > 0.5) or randomises the active steps; in step-lock mode ("A_x" above 0)
        locked steps are skipped. With randomise, amount is the chance that a step is drawn anew. */
    void randomiseSteps (bool reset, float amount);

    /** Rotates the active steps and their locks by one: 0 to the left, anything else right. */
    void shiftSteps (int direction);

    /** Moves the play highlight; -1 clears it. Other values are clamped to -1..15. */
    void setCurrentStep (int step);

    void setStepLocksVisible (bool visible);

    void mouseMove (const juce::MouseEvent&) override;
    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void resized() override;

    AniStepButton& step (int index) { return stepButtons[(size_t) index]; }
    AniButton& lock (int index) { return lockButtons[index]; }
    int getLastStep() const noexcept { return lastStep; }
    int getCurrentStep() const noexcept { return currentStep; }

    /** The default value of a lane by RowId, which a right press applies (on when above 0.5). */
    static double laneDefault (int laneType) noexcept;

private:
    AniStepButton* stepAt (juce::Point<int> position);
    void setStep (AniStepButton& s, bool on);

    /** The pointer was found on under (nullptr: on no step): see ReleasedStepHover. */
    void leaveReleasedStep (AniStepButton* under, const juce::MouseEvent& e);

    juce::SharedResourcePointer<MirkSeq_ColorTheme> theme;
    juce::SharedResourcePointer<VoCLAF_StepGateButton2> stepLook;
    juce::SharedResourcePointer<VoParamAttacher> attacher;

    int laneType = 0;
    const int numSteps = MirkSeq_ColorTheme::numSteps;
    int lastStep = 15;
    int currentStep = -1;
    juce::RectangleList<int> stepRects;
    juce::ValueTree laneTree;
    std::array<AniStepButton, 16> stepButtons;
    StepLockToggles lockButtons;
    AniStepButton* hoveredStep = nullptr;
    ReleasedStepHover<AniStepButton> releasedHover;
    bool dragState = false;
    bool rightDrag = false;
    int halfHeight = 0;
    juce::Random random;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Mbutton)
};
