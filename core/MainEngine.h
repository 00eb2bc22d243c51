#pragma once

#include "EngineParts.h"
#include "GlobalData.h"
#include "RowEngines.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include <array>
#include <atomic>
#include <vector>

/** Common base of the two sequencing engines. */
class VoMainEngBase
{
public:
    virtual ~VoMainEngBase() = default;
};

/** The real-time engine: on every audio block it reads the host transport, runs the step clock
    and the swing warp, lets the row engines describe the steps that begin in the block and turns
    them into MIDI note and controller messages at exact sample positions.

    The clock is locked to the host position on every block through the phase advance per beat of
    the clock division, which does not depend on the tempo: a start anywhere in the bar, a jump or
    loop of the host, and tempo changes all land on the step the host position lies in. Everything
    the audio thread needs is allocated in prepare(); process() never allocates, locks or waits.

    Its own clock-derived values (step length, swing ratio, step parity, cycle count) and the MIDI
    trigger it consumes live in its RowEngineContext; after each block it mirrors them into
    GlobalData's stepLengthSamples, swingRatio, oddStep and liveCycleCount. The trigger that the
    processor's input scan leaves in GlobalData is taken only by this engine.
*/
class MainEngine : public VoMainEngBase
{
public:
    explicit MainEngine (GlobalData& model);
    ~MainEngine() override;

    /** Off the audio thread, never during process(): sizes every buffer for the block size. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Back to the start of the cycle; notes still sounding get their note-offs at the start of
        the next block. */
    void reset();

    void process (juce::MidiBuffer& out, const juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int numSamples);

    /** A block while the host bypasses the plug-in: every note still sounding ends at the block's
        first sample and nothing else is heard. The sequence runs on unheard meanwhile, so when the
        bypass ends the lanes are where they would have been and the next step plays in time. */
    void processBypassed (juce::MidiBuffer& out, const juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int numSamples);

    bool isPrepared() const noexcept { return phaseBuffer.getNumSamples() > 0; }

    //==============================================================================
    // Note-list operations, shared with the MIDI file generator; each works on its engine's list
    // of held notes. Positions are sample offsets in the block of numSamples.

    /** Merges the block's new notes, in time order, into the held notes: each new note cuts the
        one before it a sample before its own note-on, except where a slide ties them. */
    static void addNewNotes (std::vector<NoteEvent>& heldNotes, juce::MidiBuffer& out,
                             std::vector<NoteEvent>& newNotes, int numSamples);

    /** Counts the held notes down by the block and ends those that run out in it. */
    static void emitDueNoteOffs (std::vector<NoteEvent>& heldNotes, juce::MidiBuffer& out, int numSamples);

    /** Ends every held note within this block. */
    static void releaseAllNotes (std::vector<NoteEvent>& heldNotes, juce::MidiBuffer& out, int numSamples);

    //==============================================================================
    bool alignStartToBeat = false;
    std::atomic<bool> releaseAllRequested { false };

    /** The live engine's clock-derived values, for readers on the audio thread and for tests. */
    const RowEngineContext& getContext() const noexcept { return context; }

private:
    void processStopped (juce::MidiBuffer& out, int numSamples);
    void processPlaying (juce::MidiBuffer& out, double ppq, double bpm, int startSample, int numSamples);
    void takeTriggers (int startSample, int numSamples);
    void processSlice (juce::MidiBuffer& out, double ppq, double bpm, int numSamples);
    void flushOrphanedNotes (juce::MidiBuffer& out);
    void mirrorContext();

    static void mergeNewNote (std::vector<NoteEvent>& heldNotes, juce::MidiBuffer& out, NoteEvent& note, int numSamples);

    juce::dsp::ProcessSpec processSpec { 1000.0, 10, 2 };
    bool waitingForBeat = true;
    bool resetOnStart = true;
    bool glideFromCurrent = false; // false right after a reset: the next block takes its increment at once

    juce::HeapBlock<char> phaseStorage;
    juce::dsp::AudioBlock<float> phaseBuffer; // the ticks of the clock's increment ramps
    StepTicks stepTicks;
    std::vector<NoteEvent> newNotes;
    std::vector<NoteEvent> heldNotes;
    RowEngineSet rows;
    ClockRamp clock;
    SwingCurve swingCurve;
    GlobalData* globalData;

    RowEngineContext context;

    /** The block's trigger notes (Midi Trig advance): distinct samples, ascending, and the share of
        the slice being played, counted from the slice's start. */
    std::array<int, GlobalData::MidiTriggerList::capacity> triggerTimes {};
    std::array<int, GlobalData::MidiTriggerList::capacity> sliceTriggers {};
    int numTriggers = 0;

    /** Events of a slice that starts inside the host block, moved into place afterwards. */
    juce::MidiBuffer sliceMidi;

    /** What the engine plays while bypassed: made, then dropped. */
    juce::MidiBuffer unheardMidi;

    /** Notes that were sounding when a re-prepare reset the engine: their note-offs go out at the
        start of the next block. One flag per channel and note, so nothing grows. */
    std::array<std::array<bool, 128>, 16> orphanedNotes {};
    bool hasOrphanedNotes = false;

    JUCE_DECLARE_NON_COPYABLE (MainEngine)
};
