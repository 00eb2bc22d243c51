#pragma once

#include "LaneData.h"
#include "NumberText.h"
#include "QuietPeriod.h"
#include "ScaleData.h"

#include <array>

/** The sequence data model that the engines read on every audio block.

    The GUI never writes its fields directly: every change arrives as an identifier and a value
    through updateFromProperty, from the processor's parameter and main-tree listeners. Every field
    that the audio thread shares is a relaxed atomic written whole; no lock guards the model.
*/
class GlobalData : public VoDataModelBase,
                   public juce::MultiTimer
{
public:
    GlobalData();
    ~GlobalData() override;

    //==============================================================================
    /** Applies one parameter or main-tree change. Identifiers the model does not know change
        nothing. Host automation may call this on the audio thread: it never allocates or locks
        for the twelve parameter ids. */
    void updateFromProperty (const juce::String& id, float value) noexcept;

    /** The twelve plug-in parameters' ids: the parameters own these values, wherever else (a stored
        main tree) a copy of them turns up. */
    static bool isParameterId (const juce::String& id) noexcept;

    /** Takes everything the engines play from a main tree as a state load puts it in place: the
        lane records of all twelve patterns from its snapshots, the lane settings, the pattern
        selection, the scale and its note lists; not the parameters' values. Any thread, so that a
        state the host sets on its own thread plays from the next block; the tree must be one that
        nobody changes meanwhile. */
    void playMainTree (const juce::ValueTree& tree);

    /** Binds the "seqmain" property of the parameter state tree; nothing reads it. */
    void setParamStateTree (juce::ValueTree parameterStateTree);

    void timerCallback (int timerID) override;

    //==============================================================================
    // Play-step mailbox, one slot per RowId.

    /** Audio thread: the live engine reports the step a row now plays. */
    void postPlayStep (int step, int rowId) noexcept;

    /** Message thread: a posted step has not been taken yet. */
    bool hasNewPlayStep (int rowId) const noexcept;

    /** Message thread: takes the latest posted step. */
    int takePlayStep (int rowId) noexcept;

    //==============================================================================
    // Bulk readers from snapshot trees into the lane records (message thread).

    void loadSnapshotIntoPattern (juce::ValueTree snapshot, int pattern);
    void loadAllSnapshots (juce::ValueTree mainTree);
    void reloadPitchLanesFromSnapshots (juce::ValueTree mainTree);

    //==============================================================================
    // Lane access.

    /** The record of a lane letter "B".."O", or nullptr for anything else. */
    LaneDataBase* laneForLetter (char letter) noexcept;

    /** The record of a RowId 0..13, or nullptr outside that range. */
    LaneDataBase* laneForRowId (int rowId) noexcept;
    const LaneDataBase* laneForRowId (int rowId) const noexcept;

    /** Calls fn with the typed record (IntLaneData& or FloatLaneData&) of a lane letter. */
    template <typename Fn>
    void visitLane (char letter, Fn&& fn)
    {
        switch (letter)
        {
            case 'B': fn (laneB); break;
            case 'C': fn (laneC); break;
            case 'D': fn (laneD); break;
            case 'E': fn (laneE); break;
            case 'F': fn (laneF); break;
            case 'G': fn (laneG); break;
            case 'H': fn (laneH); break;
            case 'I': fn (laneI); break;
            case 'J': fn (laneJ); break;
            case 'K': fn (ccLanes[0]); break;
            case 'L': fn (ccLanes[1]); break;
            case 'M': fn (ccLanes[2]); break;
            case 'N': fn (laneN); break;
            case 'O': fn (laneO); break;
            default: break;
        }
    }

    //==============================================================================
    RelaxedAtomic<double> sampleRate { 44100.0 };
    RelaxedAtomic<int> maxBlockSize { 0 };
    RelaxedAtomic<double> hostBpm { 60.0 };
    RelaxedAtomic<double> inverseBpm { 1.0 / 60.0 };
    RelaxedAtomic<int> currentPattern { 0 };
    RelaxedAtomic<int> previousPattern { -1 };
    RelaxedAtomic<int> liveCycleCount { 0 };
    RelaxedAtomic<int> offlineCycleCount { 0 };
    RelaxedAtomic<bool> power { true };
    RelaxedAtomic<float> masterLength { 1.0f };
    RelaxedAtomic<float> swing { 0.0f };
    RelaxedAtomic<float> stepLengthSamples { 0.0f };
    RelaxedAtomic<float> swingRatio { 1.0f };
    RelaxedAtomic<bool> oddStep { false };
    RelaxedAtomic<int> advanceMode { 0 };
    RelaxedAtomic<bool> midiTrigPending { false };
    RelaxedAtomic<int> masterClock { 4 };
    RelaxedAtomic<int> globalOctave { 2 };
    RelaxedAtomic<int> globalTranspose { 12 };
    RelaxedAtomic<bool> midiPatternSelect { false };
    RelaxedAtomic<int> midiPatternBase { 24 };
    RelaxedAtomic<int> midiTrigSampleTime { -1 };

    /** Every trigger note of the block the input scan last found one in, at its sample, in buffer
        order. Audio thread only: the scan writes it, the live engine takes it together with
        midiTrigPending; midiTrigSampleTime is the last of them. */
    struct MidiTriggerList
    {
        static constexpr int capacity = 1024;

        /** Keeps the newest when full: the last trigger of a block is never the one lost. */
        void add (int samplePosition) noexcept
        {
            positions[(size_t) juce::jmin (count, capacity - 1)] = samplePosition;
            count = juce::jmin (count + 1, capacity);
        }

        std::array<int, capacity> positions {};
        int count = 0;
    };

    MidiTriggerList midiTriggers;
    RelaxedAtomic<bool> patternChangePending { false };

    /** The pattern whose lanes the main tree holds (message thread). The pattern switch and the
        state load set it when they put a pattern into the main tree; a "Y_a" change records it as
        the previous pattern, and lane edits from the main tree land in it, so an edit made while a
        switch is pending stays with the pattern the editor showed. Atomic: host automation of the
        lane-range parameters reaches the dispatcher on the audio thread, and state requests read
        it on whatever thread the host uses. */
    RelaxedAtomic<int> shownPattern { 0 };

    FloatLaneData laneC, laneD, laneE;
    IntLaneData laneB;
    FloatLaneData laneF, laneG;
    IntLaneData laneH, laneI, laneJ;
    FloatLaneData laneN;
    IntLaneData laneO;
    IntLaneData ccLanes[3]; // "K", "L", "M"

    juce::CachedValue<float> seqmainValue;
    ScaleData scaleData;
    /** Flipped once "Y_a" changes have been quiet for 10 ms; its listener (the processor) makes
        the switch. */
    juce::Value patternSwitch;
    bool midiFileBusy = false;
    bool midiFileReady = false;

    /** Runs from a "Y_a" change until patternSwitch flips. */
    static constexpr int switchTimerId = 0;

private:
    QuietPeriod patternChangesQuiet { 10 };

    void changePattern (float value);
    juce::ValueTree parameterStateTree;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GlobalData)
};
