#pragma once

#include "lookandfeel/AnimatedControls.h"
#include "lookandfeel/MirkSeq_ColorTheme.h"
#include "lookandfeel/VoCLAF_IconButtonLooks.h"
#include "lookandfeel/VoCLAF_ValueBoxLooks.h"
#include "lookandfeel/VoParamAttacher.h"

class GlobalData;
class LaneCtrlPanel;

/** The right part of a lane row: the lane's step-count knob "Step Size" ("<L>_a", shown 1..16),
    the dice that randomises the lane's steps with its density, and the button that opens the lane
    menu over the editor. It also holds, unseen, the lane's randomisation density ("<L>_d") and, for
    lanes with a range, the randomisation range ("<L>_f", "<L>_g") that the dice and the step panels
    read.
*/
class RightCtrlPanel : public juce::Component,
                       public juce::Value::Listener,
                       public juce::MultiTimer
{
public:
    RightCtrlPanel (GlobalData& globalData, bool hasRange, bool pitchLane);
    ~RightCtrlPanel() override;

    /** Binds the knob, the density and the range to the lane's properties. */
    void setAttachment (juce::ValueTree& tree, juce::String letter, int laneRowId);

    /** Sets the knob to step where it differs, with notification, so "<L>_a", the row's last step
        and its flag follow as for a change by the user. */
    void setStepSizeValue (double step);

    /** The knob's change handler: the row takes the new last step and shows its flag there. */
    void applyLastStep();

    /** Writes 0 to the lane's sixteen step locks ("<L>_d0".."<L>_d15"), creating missing ones. */
    void resetStepLocks();

    /** The menu button's click handler: opens the lane menu when the click left the button on. */
    void openLaneMenu();

    /** The lane menu opened by this panel and its box, while they are open. */
    LaneCtrlPanel* getOpenLaneMenu() const;
    juce::CallOutBox* getOpenLaneMenuBox() const;

    void mouseEnter (const juce::MouseEvent&) override {}
    void resized() override;
    void valueChanged (juce::Value&) override;
    void timerCallback (int timerID) override;

    enum TimerIds
    {
        menuButtonOffTimer = 0
    };

    static constexpr int menuWidth = 191;
    static constexpr int menuExtraHeight = 39;

    juce::SharedResourcePointer<VoCLAF_IconButton> buttonLook;
    juce::SharedResourcePointer<VoCLAF_StepSizebox> stepSizeLook;
    juce::SharedResourcePointer<MirkSeq_ColorTheme> theme;
    juce::SharedResourcePointer<VoParamAttacher> attacher;

    bool ready = false;
    const bool hasRange;
    const bool pitchLane;
    int rowId = 0;
    juce::Colour laneColour { 0xffffffff };
    juce::String laneLetter;

    AniButton diceButton, menuButton;
    juce::Slider rangeMinSlider, rangeMaxSlider;
    AniSlider stepSizeSlider;
    juce::Slider densitySlider;

    /** Content height of the lane menu by RowId; the menu is this plus 39 high and 191 wide. */
    static constexpr int laneMenuHeights[14] = { 304, 304, 304, 232, 411, 411, 232, 304, 232, 411, 411, 411, 304, 232 };

    GlobalData& globalData;
    juce::ValueTree laneTree;

private:
    void applyLastStepToRow();

    /** The modal state of the menu of this opening ended (dismissed, or ended by the host closing
        the editor). */
    void closeLaneMenu (int opening);
    void dropLaneMenu();

    // The menu and its box are this panel's, not the framework's: when the editor closes, they go
    // with it at once.
    std::unique_ptr<LaneCtrlPanel> laneMenu;
    std::unique_ptr<juce::CallOutBox> laneMenuBox;
    int laneMenuOpenings = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RightCtrlPanel)
};
