#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <optional>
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

    /** What a typed text means: the plain value, and, for a text the parameter itself shows, that
        text (so that it reads back exactly as typed, whatever the float rounding of the value). */
    struct ParsedText
    {
        float value = 0.0f;
        juce::String shows;
    };

    /** Reads the texts its parameter shows, and plain numbers in the unit it shows them in; no
        value for a text that means nothing to it. */
    using ParseFunction = std::function<std::optional<ParsedText> (const juce::String&)>;

    explicit MirkSeq_ParamProfile (GlobalData* model);

    void makeMyParamProfiles();

    juce::String getId (int index) const { return ids[index]; }
    juce::String getName (int index) const { return names[index]; }
    juce::NormalisableRange<float> getRange (int index) const { return ranges[index]; }
    float getDefaultValue (int index) const { return defaultValues[index]; }

    static constexpr int numParameters = 12;

    /** The parameters' ids in the host's order. */
    static constexpr const char* parameterIds[numParameters] = { "A_a", "A_b", "A_d", "A_f", "A_h", "A_i",
                                                                 "A_g", "F_h", "F_i", "K_y", "K_h", "K_i" };

    juce::StringArray ids;
    juce::StringArray names;
    juce::Array<juce::NormalisableRange<float>> ranges;
    juce::Array<float> defaultValues;
    std::vector<TextFunction> textFunctions;
    std::vector<ParseFunction> parseFunctions;
    juce::Array<int> nonAutomatableIndexes;
    juce::Array<int> discreteIndexes;
    juce::Array<int> versionHints;

private:
    [[maybe_unused]] GlobalData* model; // the model the profile was made for, kept with it
};
