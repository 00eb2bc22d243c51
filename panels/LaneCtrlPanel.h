#pragma once

#include "lookandfeel/AnimatedControls.h"
#include "lookandfeel/VoCLAF_IconButtonLooks.h"
#include "lookandfeel/VoCLAF_TextButtonLooks.h"
#include "lookandfeel/VoCLAF_ValueBoxLooks.h"
#include "lookandfeel/VoParamAttacher.h"

#include <juce_audio_processors/juce_audio_processors.h>

class GlobalData;
class LaneBasePanel;
class RightCtrlPanel;

/** The lane menu: a panel that a lane's control panel opens in a call-out box over the editor. It
    nudges, randomises and resets the lane's steps, clears its step locks, and edits the lane's
    randomisation density and range, its default step value and, for the velocity and CC lanes,
    the output range (plug-in parameters "<L>_i" and "<L>_h").

    It lives only while its box is open and keeps every setting in the main tree or the parameters.
    It holds its owner weakly: when the owner goes first (the editor closing), every owner or row
    action is skipped.
*/
class LaneCtrlPanel : public juce::Component,
                      public juce::MultiTimer
{
public:
    LaneCtrlPanel (RightCtrlPanel& owner, GlobalData& data, juce::Colour laneColour, int laneRowId, bool stepLocksEnabled);
    ~LaneCtrlPanel() override;

    /** Binds the value boxes to the lane's settings and parameters; called once, before the panel
        is shown. */
    void setAttachment (juce::AudioProcessorValueTreeState& parameters, juce::ValueTree& laneTree, juce::String letter);

    /** Lets go of the parameter attachments and tree bindings: called by the owner when it goes
        while the menu is still open. */
    void releaseBindings();

    void resized() override;
    void paint (juce::Graphics&) override;
    void timerCallback (int timerID) override;

    enum class Shape
    {
        onOff, // gate and hold: nudge, randomise, density, reset, default, reset locks
        pitch, // plus the randomisation range
        ranged // plus the output range
    };

    Shape getShape() const noexcept;

    static constexpr int defaultRefreshTimer = 0;
    static constexpr int defaultRefreshDelayMs = 50;

    juce::SharedResourcePointer<VoCLAF_NudgeButton> nudgeLook;
    juce::SharedResourcePointer<VoCLAF_RndRstButton> actionLook;
    juce::SharedResourcePointer<VoCLAF_Numbox2> boxLook;
    juce::SharedResourcePointer<VoCLAF_RstLocksButton> resetLocksLook;
    juce::SharedResourcePointer<VoParamAttacher> attacher;
    const int rowId;

    AniButton nudgeLeftButton, nudgeRightButton;
    AniButton randomizeButton, resetButton;
    AniButton resetLocksButton;
    AniSlider densityBox, rangeHighBox, rangeLowBox, defaultValueBox, maximumBox, minimumBox;
    juce::DrawablePath titleText, labelText;

    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> maximumAttachment, minimumAttachment;

    juce::String laneLetter;

private:
    LaneBasePanel* findRow() const;
    void setUpButton (AniButton& button, juce::LookAndFeel& look, const juce::String& text, const juce::String& tooltip,
                      juce::Colour textColour);
    void setUpBox (AniSlider& box, const juce::String& tooltip, juce::Colour laneColour);

    juce::Component::SafePointer<RightCtrlPanel> owner;
    GlobalData& globalData;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LaneCtrlPanel)
};
