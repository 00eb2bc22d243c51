#pragma once

#include "RelaxedAtomic.h"
#include "SeqIds.h"

#include <juce_data_structures/juce_data_structures.h>

/** The fields of a lane record that do not depend on the lane's step type. */
class LaneDataBase
{
public:
    LaneDataBase() noexcept;
    virtual ~LaneDataBase() = default;

    static constexpr int numPatterns = Lanes::numPatterns;
    static constexpr int numSteps = Lanes::numSteps;

    RelaxedAtomic<bool> active { false };   // L_z
    RelaxedAtomic<int> ccNumber { 0 };      // L_y: controller number + 1, 0 = none
    RelaxedAtomic<float> rangeMin { 0.0f }; // L_h
    RelaxedAtomic<float> rangeMax { 1.0f }; // L_i

    RelaxedAtomic<int> lastStep[numPatterns];           // L_a, 0..15
    RelaxedAtomic<int> direction[numPatterns];          // L_b
    RelaxedAtomic<int> stepLock[numPatterns][numSteps]; // L_d<n>

    /** Play-step mailbox: the live engine posts, a step panel takes. */
    std::atomic<int> playStep { 0 };
    std::atomic<bool> playStepChanged { true };

    /** A step value as a float, whatever the lane's step type. */
    virtual float getStepAsFloat (int pattern, int step) const noexcept = 0;

    static int clampPattern (int pattern) noexcept { return juce::jlimit (0, numPatterns - 1, pattern); }
    static int clampStep (int step) noexcept { return juce::jlimit (0, numSteps - 1, step); }

    /** The six play directions 0..5; a stored state may hold any number. */
    static int clampDirection (int direction) noexcept { return juce::jlimit (0, 5, direction); }

    /** CC number + 1 of a CC lane: 0 = none, 1..128 = controllers 0..127. */
    static constexpr int maxCcNumber = 128;
};

/** One lane with all twelve patterns. T is int for the lanes "B", "H", "I", "J", "K", "L", "M",
    "O" and float for "C", "D", "E", "F", "G", "N".

    Every field is read by the audio thread while the message thread writes it; each element is
    its own relaxed atomic, so a block that runs during a bulk update may play a pattern partly
    updated, but never a torn value.
*/
template <typename T>
class LaneData final : public LaneDataBase
{
public:
    using StepType = T;

    LaneData() noexcept = default;

    RelaxedAtomic<T> defaultStepValue { T {} };
    RelaxedAtomic<T> stepValue[numPatterns][numSteps];

    /** Gives every step of every pattern the value and makes it the lane's default. */
    void setDefaultStepValue (T value) noexcept;

    /** Writes one field of one pattern. Field codes 0..15 are step values, 16..31 step locks, and
        the character codes 'a', 'b', 'h', 'i', 'y', 'z' the other fields; every other code changes
        nothing. Safe on any thread: it neither allocates nor locks. */
    void setField (int fieldCode, float value, int pattern) noexcept;

    /** Writes the lane's data of a pattern into a snapshot tree (message thread). */
    void writeToSnapshot (juce::ValueTree snapshot, int pattern, const juce::String& laneLetter) const;

    /** Reads the lane's snapshot properties into a pattern; absent ones give the defaults. */
    void readFromSnapshot (juce::ValueTree snapshot, int pattern, const juce::String& laneLetter);

    /** Reads only the sixteen step values of a snapshot into a pattern. */
    void readStepValuesFromSnapshot (juce::ValueTree snapshot, int pattern, const juce::String& laneLetter);

    /** Reads the sixteen values prefix + n (n = 0..15) of a tree into a pattern's step values. */
    void readStepValuesFromTree (juce::ValueTree tree, int pattern, const juce::String& prefix);

    float getStepAsFloat (int pattern, int step) const noexcept override
    {
        return (float) stepValue[clampPattern (pattern)][clampStep (step)].get();
    }

    /** Converts a value as the lane stores it: truncated toward zero for int lanes. */
    static T fromFloat (float value) noexcept;

private:
    /** fromFloat, with a value that is not a finite number read as the lane default. */
    T stepFromFloat (float value) const noexcept;
    T readStep (const juce::ValueTree& tree, const juce::Identifier& name) const;
    void readStepsFromProperties (const juce::ValueTree& tree, int pattern, const juce::String& prefix, int firstNumber);
};

using IntLaneData = LaneData<int>;
using FloatLaneData = LaneData<float>;
