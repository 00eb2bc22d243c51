#pragma once

#include "BottomPanel.h"
#include "MenuPanel.h"
#include "TooltipPanel.h"

#include "lookandfeel/AnimatedControls.h"
#include "lookandfeel/MirkSeq_ColorTheme.h"
#include "lookandfeel/VoCLAF_IconButtonLooks.h"
#include "lookandfeel/VoCLAF_ValueBoxLooks.h"
#include "panels/GlbSizeKnob.h"
#include "panels/LaneRows.h"
#include "panels/PanelHosts.h"

#include <array>

/** Everything the editor shows, on the logical canvas 1205 wide and 413 high (574 with the bottom
    panel): the top strip with the wordmark, the top bar, the all-lanes knob, the shift buttons and
    the logo; the five lane rows; the bottom panel while it is shown; the tooltip line.

    It also ties the rows together: the knob sets every row's length, the shift buttons shift every
    row, and a check after each length change tells the knob whether the rows' lengths differ.
*/
class MainPanel : public juce::Component,
                  public juce::MultiTimer,
                  public MainPanelBase
{
public:
    enum TimerId : int
    {
        laneLengthCheckTimer = 1,
        allLaneLengthsTimer = 2
    };

    MainPanel (juce::AudioProcessorValueTreeState& parameters, GlobalData& model, juce::ValueTree mainTree,
               juce::UndoManager& undoManager);
    ~MainPanel() override;

    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;
    void timerCallback (int timerId) override;

    /** Creates or deletes the bottom panel to match "A_z" and resizes the editor; nothing happens
        outside an editor. */
    void toggleBottomPanel();

    /** After a state load or a new preset: the editor's size, the layout, the scale and pattern
        sections. */
    void refreshFromState();

    void shiftAllLanes (int direction);
    void setAllLaneLengths (int steps);

    void startLaneLengthCheck (int delayMilliseconds) override;
    juce::Component* getGateLaneRow() override { return &gateRow; }

    BottomPanel* getBottomPanel() const noexcept { return bottomPanel.get(); }

    /** The rows in the order they are bound and acted on: gate, pitch, hold, velocity, CC. */
    std::array<LaneBasePanel*, 5> getLaneRows() noexcept;

    /** The areas of all the rows' steps, in the panel's coordinates. A step paints every pixel of
        its area with its own background. */
    juce::RectangleList<float> getStepAreas();

    static constexpr int topStripHeight = 48;
    static constexpr int tooltipLineHeight = 32;
    static constexpr int maxBottomPanelHeight = 153;

private:
    /** Follows "A_z" however it changes (a click, undo, redo, a loaded state or preset), so the
        bottom panel and the editor's height always agree with it. */
    struct BottomPanelFollower : public juce::ValueTree::Listener,
                                 public juce::AsyncUpdater
    {
        explicit BottomPanelFollower (MainPanel& p) : owner (p) {}
        void valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier& property) override;
        void handleAsyncUpdate() override;

        MainPanel& owner;
    };

    void checkLaneLengths();
    bool isBottomPanelWanted() const;

    juce::SharedResourcePointer<MirkSeq_ColorTheme> theme;
    juce::SharedResourcePointer<VoCLAF_StepSizebox3> knobLook;
    juce::SharedResourcePointer<VoCLAF_NudgeButton3> shiftLook;

    std::unique_ptr<juce::Drawable> wordmark;
    std::unique_ptr<juce::Drawable> logoImage;

    /** The artwork's frames. The framework paints a drawable placed with a transform whenever
        anything in its parent is repainted (it does not clip it to its bounds); inside a frame
        of its own it is painted only when its own area is. */
    juce::Component wordmarkFrame, logoFrame;

public:
    StepOnOffLanePanel gateRow;
    PitchLanePanel pitchRow;
    SlideLanePanel holdRow;
    VeloLanePanel veloRow;
    CcLanePanel ccRow;
    TooltipPanel tooltipPanel;
    MenuPanel menuPanel;
    std::array<AniButton, 2> shiftButtons;
    GlbSizeKnob glbSizeKnob;

private:
    std::unique_ptr<BottomPanel> bottomPanel;
    juce::AudioProcessorValueTreeState& parameterState;
    GlobalData& globalData;
    juce::ValueTree tree;
    juce::UndoManager& undoManager;
    BottomPanelFollower bottomPanelFollower { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MainPanel)
};
