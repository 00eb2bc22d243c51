#pragma once

#include "lookandfeel/AnimatedControls.h"
#include "lookandfeel/MirkSeq_ColorTheme.h"
#include "lookandfeel/VoCLAF_IconButtonLooks.h"
#include "lookandfeel/VoCLAF_LabelLooks.h"
#include "lookandfeel/VoCLAF_ValueBoxLooks.h"
#include "lookandfeel/VoParamAttacher.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

class LeftCtrlPanel;

/** The strip of six play-mode buttons that a lane header opens below its direction control. It is
    a child of the editor while it is open (component ID "dirwndw", property "prmindex" = the
    lane's RowId), so only one strip is ever open; choosing a mode writes "<L>_b" and closes it. */
class DirSelWindow : public juce::Component
{
public:
    explicit DirSelWindow (LeftCtrlPanel& owner);
    ~DirSelWindow() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    /** Gives the buttons the lane's colour. */
    void setLaneColour (juce::Colour colour);

    juce::SharedResourcePointer<MirkSeq_ColorTheme> theme;
    juce::SharedResourcePointer<VoCLAF_DirSvgButton> buttonLook;
    int rowId = 0;
    std::array<AniButton, 6> modeButtons;

    static constexpr const char* componentId = "dirwndw";
    static constexpr const char* rowIdProperty = "prmindex";
    static constexpr juce::uint32 panelColour = 0xff40434a;

private:
    LeftCtrlPanel& owner;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DirSelWindow)
};

//==============================================================================
/** The left part of a lane row: the lane's name and its play-direction control, and in the CC row
    the CC-number selector in place of the name. Pressing the direction control opens the lane's
    DirSelWindow over the editor; a second press closes it. */
class LeftCtrlPanel : public juce::Component
{
public:
    /** The direction control: a press opens the pop-up instead of starting a drag; the wheel still
        steps through the modes. */
    class PopupSlider : public AniSlider
    {
    public:
        explicit PopupSlider (LeftCtrlPanel& owner);
        void mouseDown (const juce::MouseEvent&) override;

    private:
        LeftCtrlPanel& owner;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PopupSlider)
    };

    LeftCtrlPanel();
    ~LeftCtrlPanel() override;

    /** Binds the direction control to directionId ("<L>_b", 0..5) and colours the header by the
        lane. lastStepId is not used here. */
    void attachLane (juce::ValueTree& tree, juce::String lastStepId, juce::String directionId, int laneRowId);

    /** Switches the header to CC mode: the CC-number selector replaces the name. */
    void setCcFlag();

    /** Binds the CC-number selector to the plug-in parameter ("K_y"). */
    void setAttachment2 (juce::AudioProcessorValueTreeState& parameters, juce::String parameterId);

    /** Opens this lane's pop-up, or closes it when it is the one open. */
    void openDirSelWindow();

    /** Removes the open pop-up (whichever lane's) from the editor and hides this lane's. */
    void closeDirSelWindow();

    void mouseEnter (const juce::MouseEvent&) override {}
    void resized() override;
    void parentSizeChanged() override;

    juce::SharedResourcePointer<MirkSeq_ColorTheme> theme;
    juce::SharedResourcePointer<VoCLAF_NameLabel> nameLook;
    juce::SharedResourcePointer<VoCLAF_Dirbox> directionLook;
    juce::SharedResourcePointer<VoCLAF_CtrlBoxCc> ccLook;
    juce::SharedResourcePointer<VoParamAttacher> attacher;

    bool ccMode = false;
    int rowId = 0;
    int ccIndex = 0;
    juce::Colour laneColour { 0xffffffff };
    const juce::Colour backgroundColour { 0xff27282c };

    juce::Label nameLabel;
    PopupSlider directionSlider { *this };
    AniSlider ccSlider;
    DirSelWindow dirSelWindow { *this };
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> ccAttachment;

private:
    void reportCcNumber();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LeftCtrlPanel)
};
