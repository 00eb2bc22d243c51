/*
 * Builds the table of twelve host parameters: for each one an id, name, range, default, whether it
 * steps, and a pair of functions that turn a plain value into display text and typed text back
 * into a value. The helpers in the anonymous namespace make those pairs. Text functions scale or
 * index the value. Parse functions strip an optional unit, read the number through NumberText,
 * undo the same scale and offset, and, for a whole number, also return the exact text the display
 * would show. makeMyParamProfiles resets every list to twelve placeholders, then fills them row by
 * row from a table kept in parameterIds order.
 */
#include "MirkSeq_ParamProfile.h"
#include "ValueConversion.h"

#include <cmath>

namespace
{
    using ParsedText = MirkSeq_ParamProfile::ParsedText;
    using ParseFunction = MirkSeq_ParamProfile::ParseFunction;

    juce::String floorText (float scaledValue)
    {
        return juce::String (ValueConversion::floorToInt (scaledValue));
    }

    /** The text without surrounding blanks and, when it ends so, without the unit (any case). */
    juce::String withoutUnit (const juce::String& text, const juce::String& unit)
    {
        auto t = text.trim();

        // Matching ignores case, so "3 OCT" loses " oct"; an empty unit leaves the text only
        // trimmed.
        if (unit.isNotEmpty() && t.endsWithIgnoreCase (unit))
            t = t.dropLastCharacters (unit.length()).trimEnd();

        return t;
    }

    /** A whole text that reads as a decimal number, in any locale. */
    std::optional<double> readNumber (const juce::String& text)
    {
        const auto t = text.trim();
        auto p = t.getCharPointer();
        const auto start = p;
        const auto value = NumberText::readDouble (p);

        // Refuses text where nothing was read, where anything follows the number (such as
        // "12abc"), and any NaN or infinity, so "inf" never becomes a value.
        if (p == start || ! p.isEmpty() || ! std::isfinite (value))
            return {};

        return value;
    }

    // Only whole numbers below a million in size count, which keeps the int64 casts below in
    // range.
    bool isWhole (double value) { return value == std::floor (value) && std::abs (value) < 1.0e6; }

    /** Texts shown as a whole number n = value x scale + offset (rounded down) and a unit: the same
        number typed, with or without the unit, means that value. */
    ParseFunction numberIn (double scale, double offset, const char* unit, std::initializer_list<const char*> otherUnits = {})
    {
        return [scale, offset, unit, otherUnits = std::vector<const char*> (otherUnits)] (const juce::String& text) -> std::optional<ParsedText> {
            // The main unit is tried first, and each other unit only while nothing has been read
            // yet; so Master Length reads "50%" only after "" fails on the trailing "%".
            auto number = readNumber (withoutUnit (text, unit));

            for (const auto* other : otherUnits)
                if (! number)
                    number = readNumber (withoutUnit (text, other));

            if (! number)
                return {};

            // Inverts n = value x scale + offset. For Global Octave (scale 1, offset -2), "1 oct"
            // gives (1 + 2) / 1 = 3. For Swing, "-25%" gives -0.25.
            ParsedText parsed { (float) ((*number - offset) / scale), {} };

            // A fraction still gives a value but no shown text, so "12.5%" gives 0.125 with shows
            // left empty.
            if (isWhole (*number))
                parsed.shows = juce::String ((juce::int64) *number) + unit;

            return parsed;
        };
    }

    /** Texts that name an entry of a list, in any case and spacing. */
    std::optional<ParsedText> nameIn (const juce::StringArray& names, const juce::String& text)
    {
        // Tabs and spaces go from the typed text, only spaces from the names; "midi trig" and
        // "MidiTrig" both match entry 2 of modeNames.
        const auto squeezed = text.removeCharacters (" \t");

        for (int i = 0; i < names.size(); ++i)
            if (names[i].removeCharacters (" ").equalsIgnoreCase (squeezed))
                return ParsedText { (float) i, names[i] };

        return {};
    }

    ParseFunction namesFromList (juce::StringArray names)
    {
        return [names] (const juce::String& text) { return nameIn (names, text); };
    }

    /** "ON" and "OFF", or a number: at least a half is on. */
    std::optional<ParsedText> readPower (const juce::String& text)
    {
        // The list order makes the index the value: OFF is 0, ON is 1.
        if (auto named = nameIn ({ "OFF", "ON" }, text))
            return named;

        // Any finite number gives one of the two: "0.5" is on, "0.49" is off.
        if (const auto number = readNumber (text))
            return ParsedText { *number >= 0.5 ? 1.0f : 0.0f, *number >= 0.5 ? "ON" : "OFF" };

        return {};
    }

    /** "1/16" or its denominator alone, "16". */
    ParseFunction clockFromList (juce::StringArray names)
    {
        return [names] (const juce::String& text) -> std::optional<ParsedText> {
            if (auto named = nameIn (names, text))
                return named;

            // "16" is looked up as "1/16", entry 7 of clockNames. A whole number with no such
            // name, like "5", reads as nothing.
            if (const auto number = readNumber (text))
                if (isWhole (*number))
                    return nameIn (names, "1/" + juce::String ((juce::int64) *number));

            return {};
        };
    }

    /** "CC --" (none), or "CC n" or n alone for controller n 0..127. */
    std::optional<ParsedText> readControllerNumber (const juce::String& text)
    {
        auto t = text.trim();

        // The prefix is optional, so "cc 64" and "64" read alike.
        if (t.startsWithIgnoreCase ("CC"))
            t = t.substring (2).trim();

        if (t == "--")
            return ParsedText { 0.0f, "CC --" };

        if (const auto number = readNumber (t))
        {
            // Shifted by one because value 0 stands for "CC --": "CC 0" gives 1. Fractions and
            // numbers outside 0..127 still give a value, but no shown text.
            ParsedText parsed { (float) (*number + 1.0), {} };

            if (isWhole (*number) && *number >= 0.0 && *number <= 127.0)
                parsed.shows = "CC " + juce::String ((int) *number);

            return parsed;
        }

        return {};
    }

    MirkSeq_ParamProfile::TextFunction percentOf (float scale, const char* suffix)
    {
        return [scale, suffix] (float x, int) { return floorText (scale * x) + suffix; };
    }

    MirkSeq_ParamProfile::TextFunction nameFromList (juce::StringArray names)
    {
        return [names] (float x, int) {
            // The truncated value is clamped to the list, so values past either end show the first
            // or last name.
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
    // Clearing first lets this run again without doubling entries. Only stepped rows are added
    // back to discreteIndexes, and nonAutomatableIndexes stays empty.
    ids.clear();
    names.clear();
    ranges.clear();
    defaultValues.clear();
    versionHints.clear();
    nonAutomatableIndexes.clear();
    discreteIndexes.clear();
    textFunctions.assign (numParameters, {});
    parseFunctions.assign (numParameters, {});

    // Placeholders give every slot an entry, so the set calls below overwrite slots that exist.
    // Each versionHints entry stays 1.
    for (int i = 0; i < numParameters; ++i)
    {
        ids.add ({});
        names.add ({});
        ranges.add ({ 0.0f, 1.0f });
        defaultValues.add (0.0f);
        versionHints.add (1);
    }

    // Fourteen names to match Master Clock's range 0..13; its default 7 is "1/16".
    const juce::StringArray clockNames { "1/1", "1/2", "1/3", "1/4", "1/6", "1/8", "1/12",
                                         "1/16", "1/24", "1/32", "1/48", "1/64", "1/96", "1/128" };
    const juce::StringArray modeNames { "Clock", "Gate", "Midi Trig" };

    struct Row
    {
        const char* name;
        float start, end, interval;
        float defaultValue;
        bool stepped;
        TextFunction text;
        ParseFunction parse;
    };

    // clang-format off
    // In the order of parameterIds.
    const Row rows[numParameters] =
    {
        { "Device Power",   0.0f,  1.0f,   1.0f, 1.0f,  true,  [] (float x, int) { return juce::String (x > 0.5f ? "ON" : "OFF"); }, readPower },
        { "Master Clock",   0.0f,  13.0f,  1.0f, 7.0f,  true,  nameFromList (clockNames), clockFromList (clockNames) },
        { "Master Length",  0.0f,  1.0f,   0.0f, 0.5f,  false, percentOf (100.0f, ""), numberIn (100.0, 0.0, "", { "%" }) },
        { "Swing",          -1.0f, 1.0f,   0.0f, 0.0f,  false, percentOf (100.0f, "%"), numberIn (100.0, 0.0, "%") },
        { "Global Octave",  0.0f,  4.0f,   1.0f, 2.0f,  true,  [] (float x, int) { return juce::String (ValueConversion::floorToInt (x) - 2) + " oct"; }, numberIn (1.0, -2.0, " oct", { "oct" }) },
        { "Global TP",      0.0f,  24.0f,  1.0f, 12.0f, true,  [] (float x, int) { return juce::String (ValueConversion::truncToInt (x) - 12); }, numberIn (1.0, -12.0, "") },
        { "Advance Mode",   0.0f,  2.0f,   1.0f, 0.0f,  true,  nameFromList (modeNames), namesFromList (modeNames) },
        { "Velo Row Min",   0.0f,  1.0f,   0.0f, 0.0f,  false, percentOf (127.0f, ""), numberIn (127.0, 0.0, "") },
        { "Velo Row Max",   0.0f,  1.0f,   0.0f, 1.0f,  false, percentOf (127.0f, ""), numberIn (127.0, 0.0, "") },
        { "CC Row CC Numb", 0.0f,  128.0f, 1.0f, 0.0f,  true,  [] (float x, int) { return x == 0.0f ? juce::String ("CC --") : "CC " + floorText (x - 1.0f); }, readControllerNumber },
        { "CC Row Min",     0.0f,  1.0f,   0.0f, 0.0f,  false, percentOf (127.0f, ""), numberIn (127.0, 0.0, "") },
        { "CC Row Max",     0.0f,  1.0f,   0.0f, 1.0f,  false, percentOf (127.0f, ""), numberIn (127.0, 0.0, "") },
    };
    // clang-format on

    for (int i = 0; i < numParameters; ++i)
    {
        const auto& row = rows[i];
        ids.set (i, parameterIds[i]);
        names.set (i, row.name);
        // Rows with interval 0 are continuous. A skew of 1 keeps the mapping linear.
        ranges.set (i, juce::NormalisableRange<float> (row.start, row.end, row.interval, 1.0f, false));
        defaultValues.set (i, row.defaultValue);

        // The stepped rows are exactly those given interval 1.
        if (row.stepped)
            discreteIndexes.add (i);

        textFunctions[(size_t) i] = row.text;
        parseFunctions[(size_t) i] = row.parse;
    }
}
