#pragma once

#include "EngineParts.h"
#include "GlobalData.h"

#include <array>
#include <vector>

/** The description of the note of one step, built afresh for every step an engine plays. */
struct StepNote
{
    int ratchetCount = 0;
    int sampleOffset = 0; // sample of the note in the block
    bool slide = false;
    int transpose = 0;
    int octaveShift = 0;
    float gateLength = 0.0f;
    float velocity = 0.0f; // 0..1
    float pitchProbability = 0.0f;
    double pitchValueD = 0.0;
    double pitchValueC = 0.0; // pitch step value 0..1 of lane "C"
    bool gate = false;        // a note is to be played for this step
};

/** What one engine's rows read and write besides the shared model.

    The live engine and the MIDI file generator run their own row sets against the same
    GlobalData. Lane records, pattern, octave, transpose, master length, advance mode and the scale
    are shared and read from GlobalData; the values an engine derives from its own clock (step
    length, swing ratio, the parity of the step, the cycle count) and the MIDI trigger it consumes
    live here, so that an offline render never disturbs the live engine's values. The live engine
    mirrors its context into GlobalData's stepLengthSamples, swingRatio, oddStep and liveCycleCount
    after each block, for the readers that look there.
*/
struct RowEngineContext
{
    float stepLengthSamples = 0.0f;    // one clock step in samples (the engine sets it per block)
    float swingRatio = 1.0f;           // the swing curve's ratio (the engine sets it per block)
    bool oddStep = false;              // parity of the clock step (the gate row sets it)
    int cycleCount = 0;                // completed sixteen-step cycles (the set counts them)
    const int* midiTriggers = nullptr; // trigger notes of this block: distinct samples, ascending
    int numMidiTriggers = 0;           // how many (the set consumes them)
    bool offline = false;              // the generator's rows: never post playing steps
    bool clockRelocated = false;       // this block's clock does not continue the last one (start or jump)
};

/** The step clock of one block as both engines run it: the clock's phase for every sample,
    locked to the position (in quarter notes), swung, and scaled to ticks, into ticks. The samples
    of a running increment ramp are rendered into rampBuffer; the rest ticks computes on demand.
    The clock moves past the block. The context learns the swing ratio, the step length and whether
    the clock was relocated. glideFromCurrent is false right after a reset, so that the first block
    takes its increment at once; later changes of tempo or clock glide. */
void renderStepTicks (ClockRamp& clock, SwingCurve& swing, bool& glideFromCurrent, RowEngineContext& context,
                      juce::dsp::AudioBlock<float>& rampBuffer, StepTicks& ticks, int numSamples, double position,
                      float tempo, float inverseTempo, int masterClock, float swingAmount);

//==============================================================================
/** One lane's follower: where the lane is within its own sixteen steps, advanced by the clock, the
    gate or MIDI triggers according to the advance mode, the lane's last step and its direction. */
class RowEngineBase
{
public:
    RowEngineBase (int rowId, GlobalData* model);
    virtual ~RowEngineBase() = default;

    /** What one pass over a stretch of the block needs: the pass covers samples
        segmentStart..segmentEnd - 1, in which at most one clock step begins, at its last sample;
        endStep is the clock step at the last sample and runStart the first sample of the stretch
        that lies in it. */
    struct Pass
    {
        int segmentStart = 0;
        int segmentEnd = 0;
        int endStep = 0;
        int runStart = 0;
        int numSamples = 0;
        int pattern = 0;
        int advanceMode = 0;
        bool midiTrigger = false;
        bool power = true;
        RowEngineContext* context = nullptr;
    };

    void process (const Pass& pass, StepNote& note, juce::MidiBuffer& out);
    void advance (int& retries);
    void refillShuffleBag (int count);
    void reset();

    virtual void loadPatternSettings (int pattern) = 0;
    virtual void applyStep (StepNote& note, juce::MidiBuffer& out, int pattern) = 0;

    int clockStep = -1;
    int lastStep = 15;
    int currentStep = 0;
    int runningStep = 0;
    int rowId;
    int direction = 1;
    int stepOffset = 0;
    GlobalData* globalData;

    /** The steps still to come in the current no-repeat shuffle, taken from the front. A fixed
        array: the shuffle is refilled on the audio thread. */
    std::array<int, Lanes::numSteps> shuffleBag {};
    int shuffleFront = 0;
    int shuffleCount = 0;

    /** Seeded once at construction, off the audio thread; a reset keeps its course. */
    juce::Random random;

protected:
    int blockLength = 1; // samples of the block being processed, for clamping message positions

private:
    void advanceAndReport (const Pass& pass, StepNote& note, juce::MidiBuffer& out);
    bool runRule();
};

/** A row over a lane record of its step type: loads the lane's last step and direction of a
    pattern and reads its step values. */
template <typename T>
class LaneRowEngine : public RowEngineBase
{
public:
    LaneRowEngine (int id, GlobalData* model);

    void loadPatternSettings (int pattern) override;

protected:
    T valueAt (int pattern) const noexcept;
    LaneData<T>& lane;
};

class PitchRowEngine : public LaneRowEngine<float>
{
public:
    using LaneRowEngine::LaneRowEngine;
    void applyStep (StepNote&, juce::MidiBuffer&, int) override;
};
class PitchProbRowEngine : public LaneRowEngine<float>
{
public:
    using LaneRowEngine::LaneRowEngine;
    void applyStep (StepNote&, juce::MidiBuffer&, int) override;
};
class StepOnOffRowEngine : public LaneRowEngine<int>
{
public:
    using LaneRowEngine::LaneRowEngine;
    void applyStep (StepNote&, juce::MidiBuffer&, int) override;
};
class VeloRowEngine : public LaneRowEngine<float>
{
public:
    using LaneRowEngine::LaneRowEngine;
    void applyStep (StepNote&, juce::MidiBuffer&, int) override;
};
class StepLengRowEngine : public LaneRowEngine<float>
{
public:
    using LaneRowEngine::LaneRowEngine;
    void applyStep (StepNote&, juce::MidiBuffer&, int) override;
};
class OctRowEngine : public LaneRowEngine<int>
{
public:
    using LaneRowEngine::LaneRowEngine;
    void applyStep (StepNote&, juce::MidiBuffer&, int) override;
};
class TpRowEngine : public LaneRowEngine<int>
{
public:
    using LaneRowEngine::LaneRowEngine;
    void applyStep (StepNote&, juce::MidiBuffer&, int) override;
};
class SlideRowEngine : public LaneRowEngine<int>
{
public:
    using LaneRowEngine::LaneRowEngine;
    void applyStep (StepNote&, juce::MidiBuffer&, int) override;
};
class CcRowEngine : public LaneRowEngine<int>
{
public:
    using LaneRowEngine::LaneRowEngine;
    void applyStep (StepNote&, juce::MidiBuffer&, int) override;
};
class StepTrigChRowEngine : public LaneRowEngine<float>
{
public:
    using LaneRowEngine::LaneRowEngine;
    void applyStep (StepNote&, juce::MidiBuffer&, int) override;
};
class RatchetRowEngine : public LaneRowEngine<int>
{
public:
    using LaneRowEngine::LaneRowEngine;
    void applyStep (StepNote&, juce::MidiBuffer&, int) override;
};

//==============================================================================
/** The fourteen rows of one engine, and the note building that turns each played step into at
    most one NoteEvent with its pitch quantised to the scale.

    Five rows play: gate on/off ("B"), pitch ("C"), velocity ("F"), slide ("J") and the first CC
    lane ("K"); the other nine are built, reset and kept but never run.

    process() sees every clock step that begins in the block, however short the steps and however
    long the block: it goes from step boundary to step boundary (StepTicks finds each from the
    clock's arithmetic), and at each sample where the clock step changes it runs the rows over the
    stretch that ends there, so a block may yield several notes, in time order.

    Driving it (either engine): renderStepTicks gives the block's ticks and sets the context's
    stepLengthSamples, swingRatio and clockRelocated; add any triggers; then call process() and
    merge the new notes with MainEngine's note-list operations. reset() before a
    render or a start. The set reads only the shared lane, pattern and scale data from GlobalData
    and writes nothing there but the live engine's playing-step posts.
*/
class RowEngineSet
{
public:
    explicit RowEngineSet (GlobalData* model);

    void process (RowEngineContext& context, bool power, const StepTicks& ticks,
                  std::vector<NoteEvent>& newNotes, juce::MidiBuffer& out);

    /** The same over a block whose every tick is in a buffer. */
    void process (RowEngineContext& context, bool power, juce::dsp::AudioBlock<float>& ticks,
                  std::vector<NoteEvent>& newNotes, juce::MidiBuffer& out, int numSamples);
    void reset();

    /** The row of a RowId 0..13, or nullptr. */
    RowEngineBase* getRow (int rowId) noexcept;

    PitchRowEngine pitchC;
    PitchRowEngine pitchD;
    PitchProbRowEngine pitchProb;
    StepOnOffRowEngine gate;
    VeloRowEngine velocity;
    StepLengRowEngine gateLength;
    OctRowEngine octave;
    TpRowEngine transpose;
    SlideRowEngine slide;
    StepTrigChRowEngine trigChance;
    CcRowEngine cc1;
    CcRowEngine cc2;
    CcRowEngine cc3;
    RatchetRowEngine ratchet;
    GlobalData* globalData;

    /** The clock step at the last sample of the previous block; -1 after a reset. */
    int lastClockStep = -1;

private:
    void liftLeadingSamples (StepTicks& ticks, bool relocated) noexcept;

    /** The ticks of a block given as a buffer (tests hand the set such blocks). */
    StepTicks bufferedTicks;
    void runRows (RowEngineBase::Pass& pass, juce::MidiBuffer& out, std::vector<NoteEvent>& newNotes, int triggerAt = -1);
    void buildNote (const StepNote& note, const RowEngineContext& context, bool power, std::vector<NoteEvent>& newNotes) const;
};
