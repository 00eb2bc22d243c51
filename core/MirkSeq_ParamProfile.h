#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

class GlobalData;

/** The table of the twelve automatable parameters: id, name, range, default and value text.

    The ids are persisted in host projects and preset files; their order is the host's parameter
    order. Filled once at construction and only read afterwards, so the value-to-text functions may
    run on any thread.
*/
class MirkSeq_ParamProfile
{
public:
    using TextFunction = std::function<juce::String (float, int)>;

    explicit MirkSeq_ParamProfile (GlobalData* model);

    void makeMyParamProfiles();

    juce::String getId (int index) const { return ids[index]; }
    juce::String getName (int index) const { return names[index]; }
    juce::NormalisableRange<float> getRange (int index) const { return ranges[index]; }
    float getDefaultValue (int index) const { return defaultValues[index]; }

    static constexpr int numParameters = 12;

    juce::StringArray ids;
    juce::StringArray names;
    juce::Array<juce::NormalisableRange<float>> ranges;
    juce::Array<float> defaultValues;
    std::vector<TextFunction> textFunctions;
    juce::Array<int> nonAutomatableIndexes;
    juce::Array<int> discreteIndexes;
    juce::Array<int> versionHints;

private:
    GlobalData* model;
};
