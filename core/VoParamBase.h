#pragma once

#include "MirkSeq_ParamProfile.h"

#include <juce_audio_processors/juce_audio_processors.h>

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

    JUCE_DECLARE_NON_COPYABLE (VoParamBase)
};
