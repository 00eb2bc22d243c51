#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MirkSeqAudioProcessor;

/** What the sequencer panels ask of the editor window that holds them.

    The editor derives from this class as well as from juce::AudioProcessorEditor. A panel finds it
    at the moment it needs it, as its nearest ancestor of this class
    (juce::Component::findParentComponentOfClass), and skips the action when there is none: a panel
    painted on its own, or one whose editor is being taken down, keeps working without it.
*/
class SeqEditorBase
{
public:
    virtual ~SeqEditorBase() = default;

    /** The editor as a component: the parent of the lane-direction pop-up and of the lane menu's
        call-out box, which float over every panel. */
    virtual juce::Component& getEditorComponent() = 0;

    /** The processor the editor shows: its parameter state, main tree and undo manager. */
    virtual MirkSeqAudioProcessor& getSeqProcessor() = 0;

    /** Window width / 1205: the scale at which the logical canvas is drawn. */
    virtual float getScaleFactor() const = 0;

    /** Records the step-lock mode ("A_x" above 0) as a lane menu found it when it opened. */
    virtual void setStepLocksEnabled (bool enabled) = 0;

    /** Opens the confirmation that changes the length of all lanes at once. */
    virtual void openGlbSizePopPanel() = 0;
};

/** What the lane rows and the bottom panel's sections ask of the main panel that holds them (found
    as their nearest ancestor of this class; nothing is done without one). */
class MainPanelBase
{
public:
    virtual ~MainPanelBase() = default;

    /** A row's last step changed: after the delay, compare the rows' lengths again. */
    virtual void startLaneLengthCheck (int delayMilliseconds) = 0;

    /** The CC row's header reports its CC number (0 = none, else number + 1). */
    virtual void setCcCaption (int ccIndex, int ccNumberPlusOne)
    {
        juce::ignoreUnused (ccIndex, ccNumberPlusOne);
    }

    /** The gate lane's row, which the advance mode "Midi Trig" disables (nullptr when the main
        panel shows none). */
    virtual juce::Component* getGateLaneRow() { return nullptr; }
};
