/*
 * Implements the lane record. It covers the constructor, converting stored floats into the step
 * type, single-field writes by code, and copying one pattern to and from snapshot trees. Snapshot
 * property names join the lane letter, a SeqIds suffix and, for per-step names, a number from 1 to
 * numSteps. Reads and writes first gather every value into local arrays and only then store them,
 * so all tree lookups and conversions finish before the first atomic changes. A pattern index
 * outside the valid range is clamped rather than rejected.
 */
#include "LaneData.h"
#include "ValueConversion.h"

LaneDataBase::LaneDataBase() noexcept
{
    for (int p = 0; p < numPatterns; ++p)
    {
        // Each pattern starts with its last step at numSteps - 1, so the whole pattern plays, with
        // direction 0 and no step locked.
        lastStep[p] = numSteps - 1;
        direction[p] = 0;

        for (int s = 0; s < numSteps; ++s)
            stepLock[p][s] = 0;
    }
}

template <typename T>
T LaneData<T>::fromFloat (float value) noexcept
{
    // Int lanes truncate toward zero: 2.9 becomes 2, and -2.9 becomes -2.
    if constexpr (std::is_same_v<T, int>)
        return ValueConversion::truncToInt (value);
    else
        return value;
}

template <typename T>
void LaneData<T>::setDefaultStepValue (T value) noexcept
{
    // The default also fills every step of every pattern. readStep and stepFromFloat fall back to
    // it for absent or non-finite values.
    defaultStepValue = value;

    for (auto& pattern : stepValue)
        for (auto& step : pattern)
            step = value;
}

template <typename T>
T LaneData<T>::stepFromFloat (float value) const noexcept
{
    // Values from stored states can be anything; a step that is not a finite number would reach
    // the engines as NaN or infinity.
    if constexpr (std::is_same_v<T, float>)
        if (! std::isfinite (value))
            return defaultStepValue;

    return fromFloat (value);
}

template <typename T>
void LaneData<T>::setField (int fieldCode, float value, int pattern) noexcept
{
    // With twelve patterns, pattern 20 writes pattern 11 and pattern -3 writes pattern 0.
    const auto p = clampPattern (pattern);

    // Codes 0..15 address step values and codes 16..31 step locks, so code 20 sets the lock of
    // step 4.
    if (fieldCode >= 0 && fieldCode < numSteps)
    {
        stepValue[p][fieldCode] = stepFromFloat (value);
        return;
    }

    if (fieldCode >= numSteps && fieldCode < 2 * numSteps)
    {
        stepLock[p][fieldCode - numSteps] = ValueConversion::truncToInt (value);
        return;
    }

    switch (fieldCode)
    {
        // Both fields are clamped: a last step of 40 becomes 15, and a direction of 9 becomes 5.
        case 'a': lastStep[p] = clampStep (ValueConversion::truncToInt (value)); break;
        case 'b': direction[p] = clampDirection (ValueConversion::truncToInt (value)); break;
        case 'h':
            // A non-finite range bound is ignored, so the previous bound stays.
            if (std::isfinite (value))
                rangeMin = value;
            break;
        case 'i':
            if (std::isfinite (value))
                rangeMax = value;
            break;
        // Held to 0..128, where 0 means no controller.
        case 'y': ccNumber = juce::jlimit (0, maxCcNumber, ValueConversion::truncToInt (value)); break;
        // Any value above 0.5 turns the lane on.
        case 'z': active = value > 0.5f; break;
        default: break; // the lane menu's fields, the snapshot names and unknown codes
    }
}

namespace
{
    // For example, step 3 of lane B is named "B" followed by the snapStep suffix and "3".
    juce::Identifier snapshotName (const juce::String& laneLetter, const char* suffix, int number = -1)
    {
        auto name = laneLetter + suffix;

        if (number >= 0)
            name << number;

        return juce::Identifier (name);
    }

    template <typename T>
    juce::var asStoredValue (T value)
    {
        // Int steps are stored as int vars and float steps as double vars.
        if constexpr (std::is_same_v<T, int>)
            return juce::var (value);
        else
            return juce::var ((double) value);
    }
}

template <typename T>
void LaneData<T>::writeToSnapshot (juce::ValueTree snapshot, int pattern, const juce::String& laneLetter) const
{
    // An invalid snapshot receives nothing.
    if (! snapshot.isValid())
        return;

    const auto p = clampPattern (pattern);

    // Copy first, so the properties describe one consistent moment of the record.
    const int last = lastStep[p];
    const int dir = direction[p];
    T values[numSteps];
    int locks[numSteps];

    for (int s = 0; s < numSteps; ++s)
    {
        values[s] = stepValue[p][s];
        locks[s] = stepLock[p][s];
    }

    snapshot.setProperty (snapshotName (laneLetter, SeqIds::snapSize), last, nullptr);
    snapshot.setProperty (snapshotName (laneLetter, SeqIds::snapDirection), dir, nullptr);

    // Snapshot numbers run from 1 to numSteps, while the arrays are indexed from 0.
    for (int k = 1; k <= numSteps; ++k)
    {
        snapshot.setProperty (snapshotName (laneLetter, SeqIds::snapStep, k), asStoredValue (values[k - 1]), nullptr);
        snapshot.setProperty (snapshotName (laneLetter, SeqIds::snapStepLock, k), locks[k - 1], nullptr);
    }
}

template <typename T>
T LaneData<T>::readStep (const juce::ValueTree& tree, const juce::Identifier& name) const
{
    // A present value goes through stepFromFloat, so a non-finite float step also yields the
    // default.
    if (const auto* value = tree.getPropertyPointer (name))
        return stepFromFloat (ValueConversion::readFloat (*value));

    return defaultStepValue;
}

template <typename T>
void LaneData<T>::readStepsFromProperties (const juce::ValueTree& tree, int pattern, const juce::String& prefix, int firstNumber)
{
    const auto p = clampPattern (pattern);
    T values[numSteps];

    // Every lookup finishes before the first store, so the stores run back to back.
    for (int s = 0; s < numSteps; ++s)
        values[s] = readStep (tree, juce::Identifier (prefix + juce::String (s + firstNumber)));

    for (int s = 0; s < numSteps; ++s)
        stepValue[p][s] = values[s];
}

template <typename T>
void LaneData<T>::readFromSnapshot (juce::ValueTree snapshot, int pattern, const juce::String& laneLetter)
{
    const auto p = clampPattern (pattern);

    // If absent, the size defaults to the full pattern and the direction to 0. Both are clamped
    // before they are stored.
    const auto last = ValueConversion::leadingInteger (snapshot.getProperty (snapshotName (laneLetter, SeqIds::snapSize), numSteps - 1));
    const auto dir = ValueConversion::leadingInteger (snapshot.getProperty (snapshotName (laneLetter, SeqIds::snapDirection), 0));

    T values[numSteps];
    int locks[numSteps];

    for (int k = 1; k <= numSteps; ++k)
    {
        values[k - 1] = readStep (snapshot, snapshotName (laneLetter, SeqIds::snapStep, k));
        // A missing lock reads as 0.
        locks[k - 1] = ValueConversion::truncToInt (ValueConversion::readFloat (snapshot.getProperty (snapshotName (laneLetter, SeqIds::snapStepLock, k), 0)));
    }

    lastStep[p] = clampStep (last);
    direction[p] = clampDirection (dir);

    for (int s = 0; s < numSteps; ++s)
    {
        stepValue[p][s] = values[s];
        stepLock[p][s] = locks[s];
    }
}

template <typename T>
void LaneData<T>::readStepValuesFromSnapshot (juce::ValueTree snapshot, int pattern, const juce::String& laneLetter)
{
    // Snapshot step names are numbered from 1, while readStepValuesFromTree reads names numbered
    // from 0.
    readStepsFromProperties (snapshot, pattern, laneLetter + SeqIds::snapStep, 1);
}

template <typename T>
void LaneData<T>::readStepValuesFromTree (juce::ValueTree tree, int pattern, const juce::String& prefix)
{
    readStepsFromProperties (tree, pattern, prefix, 0);
}

// These explicit instantiations let the template bodies stay in this file.
template class LaneData<int>;
template class LaneData<float>;
