#pragma once

#include "MirkSeq_ParamProfile.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>

class GlobalData;

/** The parameter half of the processor: the twelve automatable parameters, the one undo history
    of the plug-in and the identifiers of the state and preset files.

    Through its bases it gives the processor its numbered timers and the two listener interfaces
    through which parameter and main-tree changes reach the data model.
*/
class VoParamBase : public juce::MultiTimer,
                    public juce::AudioProcessorValueTreeState::Listener,
                    public juce::ValueTree::Listener
{
public:
    VoParamBase (GlobalData& model, juce::AudioProcessor& processor);
    ~VoParamBase() override;

    void timerCallback (int) override {}

    juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    /** Registers this object as listener of the twelve parameters and hands each profile default
        to the model once, in profile order. */
    void addParameterListeners();

    /** Sets all twelve parameters back to their defaults, notifying the host. */
    void resetParametersToDefaults();

    void undo();
    void redo();

    /** "a.b.c" as a + b / 10 + c / 10^(digits of c + 1); two tokens a + b / 10^(digits of b + 1);
        anything else 1.0. */
    static double versionToNumber (const juce::String& versionText);

    MirkSeq_ParamProfile profiles;

    /** Declared before the parameter state, which records into it. */
    juce::UndoManager undoManager;

    juce::AudioProcessorValueTreeState parameterState;
    juce::StringArray parameterIds;
    juce::String stateTag;
    juce::String presetExtension;
    juce::String presetWildcard;
    juce::CriticalSection resetLock;

    static constexpr int maxUndoUnits = 200;
    static constexpr int minUndoTransactions = 30;

protected:
    /** Called on the message thread after an edit of the editor's own went into the undo history. */
    virtual void undoableEditMade() {}

private:
    /** Records the parameter changes the editor makes, and only those, into the undo history.

        The parameters are not connected to the undo manager: host automation and state loads
        change them all the time, on any thread, and none of that is the user's to undo. An edit
        made with a control comes between a begin and an end of a change gesture (the framework's
        attachments wrap every drag, click, wheel turn and typed value in one); at its end, the
        change it made becomes one undoable action. */
    class GestureRecorder : private juce::AudioProcessorParameter::Listener
    {
    public:
        explicit GestureRecorder (VoParamBase& owner);
        ~GestureRecorder() override;

    private:
        class ParameterEdit;

        void parameterValueChanged (int, float) override {}
        void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;

        VoParamBase& owner;
        juce::Array<juce::AudioProcessorParameter*> parameters;
        std::map<int, float> valuesAtGestureStart;
        bool settingFromHistory = false;
    };

    std::unique_ptr<GestureRecorder> gestureRecorder;

    JUCE_DECLARE_NON_COPYABLE (VoParamBase)
};
