#include "VoParamBase.h"
#include "SeqIds.h"

#include <cmath>

VoParamBase::VoParamBase (GlobalData& model, juce::AudioProcessor& processor)
    : profiles (&model),
      parameterState (processor, &undoManager, juce::Identifier (SeqIds::parameterStateType), createParameterLayout()),
      stateTag (SeqIds::stateTag),
      presetExtension (SeqIds::presetExtension),
      presetWildcard (SeqIds::presetWildcard)
{
    undoManager.clearUndoHistory();
    undoManager.setMaxNumberOfStoredUnits (maxUndoUnits, minUndoTransactions);
}

VoParamBase::~VoParamBase()
{
    for (const auto& id : parameterIds)
        parameterState.removeParameterListener (id, this);
}

juce::AudioProcessorValueTreeState::ParameterLayout VoParamBase::createParameterLayout()
{
    auto group = std::make_unique<juce::AudioProcessorParameterGroup> ("global", "Global", " | ");

    for (int i = 0; i < MirkSeq_ParamProfile::numParameters; ++i)
    {
        auto textFunction = profiles.textFunctions[(size_t) i];

        auto attributes = juce::AudioProcessorValueTreeStateParameterAttributes()
                              .withStringFromValueFunction (std::move (textFunction))
                              .withDiscrete (profiles.discreteIndexes.contains (i))
                              .withAutomatable (! profiles.nonAutomatableIndexes.contains (i));

        group->addChild (std::make_unique<juce::AudioProcessorValueTreeState::Parameter> (
            juce::ParameterID (profiles.getId (i), profiles.versionHints[i]),
            profiles.getName (i),
            profiles.getRange (i),
            profiles.getDefaultValue (i),
            attributes));
    }

    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::move (group));
    return layout;
}

void VoParamBase::addParameterListeners()
{
    parameterIds.clear();

    for (int i = 0; i < MirkSeq_ParamProfile::numParameters; ++i)
    {
        const auto id = profiles.getId (i);
        parameterState.addParameterListener (id, this);
        parameterIds.add (id);
        parameterChanged (id, profiles.getDefaultValue (i));
    }
}

void VoParamBase::resetParametersToDefaults()
{
    const juce::ScopedLock sl (resetLock);

    for (int i = 0; i < parameterIds.size(); ++i)
    {
        if (auto* parameter = parameterState.getParameter (parameterIds[i]))
        {
            const auto range = parameterState.getParameterRange (parameterIds[i]);
            parameter->setValueNotifyingHost (range.convertTo0to1 (profiles.getDefaultValue (i)));
        }
    }
}

void VoParamBase::undo()
{
    if (undoManager.canUndo())
        undoManager.undo();
}

void VoParamBase::redo()
{
    if (undoManager.canRedo())
        undoManager.redo();
}

double VoParamBase::versionToNumber (const juce::String& versionText)
{
    juce::StringArray tokens;
    tokens.addTokens (versionText, ".", "\"");

    const auto fraction = [] (const juce::String& token) {
        return token.getDoubleValue() / std::pow (10.0, juce::jmax (token.length(), 1) + 1);
    };

    if (tokens.size() == 3)
        return tokens[0].getDoubleValue() + tokens[1].getDoubleValue() * 0.1 + fraction (tokens[2]);

    if (tokens.size() == 2)
        return tokens[0].getDoubleValue() + fraction (tokens[1]);

    return 1.0;
}
