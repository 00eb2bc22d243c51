#include "MirkSeq_ParamProfile.h"
#include "ValueConversion.h"

namespace
{
    juce::String floorText (float scaledValue)
    {
        return juce::String (ValueConversion::floorToInt (scaledValue));
    }

    MirkSeq_ParamProfile::TextFunction percentOf (float scale, const char* suffix)
    {
        return [scale, suffix] (float x, int) { return floorText (scale * x) + suffix; };
    }

    MirkSeq_ParamProfile::TextFunction nameFromList (juce::StringArray names)
    {
        return [names] (float x, int) {
            const auto t = juce::jlimit (0, names.size() - 1, ValueConversion::truncToInt (x));
            return names[t];
        };
    }
}

MirkSeq_ParamProfile::MirkSeq_ParamProfile (GlobalData* modelToKeep)
    : model (modelToKeep)
{
    makeMyParamProfiles();
}

void MirkSeq_ParamProfile::makeMyParamProfiles()
{
    ids.clear();
    names.clear();
    ranges.clear();
    defaultValues.clear();
    versionHints.clear();
    nonAutomatableIndexes.clear();
    discreteIndexes.clear();
    textFunctions.assign (numParameters, {});

    for (int i = 0; i < numParameters; ++i)
    {
        ids.add ({});
        names.add ({});
        ranges.add ({ 0.0f, 1.0f });
        defaultValues.add (0.0f);
        versionHints.add (1);
    }

    const juce::StringArray clockNames { "1/1", "1/2", "1/3", "1/4", "1/6", "1/8", "1/12",
                                         "1/16", "1/24", "1/32", "1/48", "1/64", "1/96", "1/128" };
    const juce::StringArray modeNames { "Clock", "Gate", "Midi Trig" };

    struct Row
    {
        const char* id;
        const char* name;
        float start, end, interval;
        float defaultValue;
        bool stepped;
        TextFunction text;
    };

    // clang-format off
    const Row rows[numParameters] =
    {
        { "A_a", "Device Power",   0.0f,  1.0f,   1.0f, 1.0f,  true,  [] (float x, int) { return juce::String (x > 0.5f ? "ON" : "OFF"); } },
        { "A_b", "Master Clock",   0.0f,  13.0f,  1.0f, 7.0f,  true,  nameFromList (clockNames) },
        { "A_d", "Master Length",  0.0f,  1.0f,   0.0f, 0.5f,  false, percentOf (100.0f, "") },
        { "A_f", "Swing",          -1.0f, 1.0f,   0.0f, 0.0f,  false, percentOf (100.0f, "%") },
        { "A_h", "Global Octave",  0.0f,  4.0f,   1.0f, 2.0f,  true,  [] (float x, int) { return juce::String (ValueConversion::floorToInt (x) - 2) + " oct"; } },
        { "A_i", "Global TP",      0.0f,  24.0f,  1.0f, 12.0f, true,  [] (float x, int) { return juce::String (ValueConversion::truncToInt (x) - 12); } },
        { "A_g", "Advance Mode",   0.0f,  2.0f,   1.0f, 0.0f,  true,  nameFromList (modeNames) },
        { "F_h", "Velo Row Min",   0.0f,  1.0f,   0.0f, 0.0f,  false, percentOf (127.0f, "") },
        { "F_i", "Velo Row Max",   0.0f,  1.0f,   0.0f, 1.0f,  false, percentOf (127.0f, "") },
        { "K_y", "CC Row CC Numb", 0.0f,  128.0f, 1.0f, 0.0f,  true,  [] (float x, int) { return x == 0.0f ? juce::String ("CC --") : "CC " + floorText (x - 1.0f); } },
        { "K_h", "CC Row Min",     0.0f,  1.0f,   0.0f, 0.0f,  false, percentOf (127.0f, "") },
        { "K_i", "CC Row Max",     0.0f,  1.0f,   0.0f, 1.0f,  false, percentOf (127.0f, "") },
    };
    // clang-format on

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& row = rows[i];
        ids.set (i, row.id);
        names.set (i, row.name);
        ranges.set (i, juce::NormalisableRange<float> (row.start, row.end, row.interval, 1.0f, false));
        defaultValues.set (i, row.defaultValue);

        if (row.stepped)
            discreteIndexes.add (i);

        textFunctions[(size_t) i] = row.text;
    }
}
