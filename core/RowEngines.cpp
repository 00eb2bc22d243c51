#include "RowEngines.h"
#include "ValueConversion.h"

#include <cmath>

namespace
{
    constexpr int maxRetries = 32;

    /** The lane values a row turns into its own unit, held to a range in which the arithmetic
        cannot overflow, whatever a damaged state put into the lane. */
    int saneInt (int value) noexcept { return juce::jlimit (-100000, 100000, value); }

    float clampedUnit (float value) noexcept
    {
        return value >= 1.0f ? 1.0f : (value > 0.0f ? value : 0.0f); // NaN to 0
    }
}

//==============================================================================
RowEngineBase::RowEngineBase (int id, GlobalData* model)
    : rowId (id), globalData (model)
{
    random.setSeedRandomly();
}

void RowEngineBase::reset()
{
    // The generator keeps running from its own seed: reseeding from the clock would reach for the
    // operating system on the audio thread, and the sequence need not be reproducible anyway.
    clockStep = -1;
    currentStep = 0;
    runningStep = 0;
    shuffleFront = 0;
    shuffleCount = 0;
}

void RowEngineBase::process (const Pass& pass, StepNote& note, juce::MidiBuffer& out)
{
    loadPatternSettings (pass.pattern);
    blockLength = juce::jmax (pass.numSamples, 1);

    const auto isGateRow = (rowId == Lanes::RowId::gate);

    if (pass.advanceMode == 0 || (pass.advanceMode == 1 && isGateRow))
    {
        if (pass.segmentEnd <= pass.segmentStart)
            return;

        const auto e = pass.endStep;

        if (e == clockStep)
            return;

        if (isGateRow)
            pass.context->oddStep = (e % 2) != 0;

        clockStep = e;
        runningStep = EngineUnits::stepsPerCycle * pass.context->cycleCount + e;

        const auto offset = pass.runStart;

        if (isGateRow)
            stepOffset = (e == 0 && offset == 0) ? 1 : offset;

        advanceAndReport (pass, note, out);
        return;
    }

    if (pass.advanceMode == 1)
    {
        if (! note.gate)
            return;
    }
    else
    {
        if (! pass.midiTrigger || isGateRow)
            return;
    }

    ++clockStep;
    runningStep = clockStep;
    advanceAndReport (pass, note, out);
}

void RowEngineBase::advanceAndReport (const Pass& pass, StepNote& note, juce::MidiBuffer& out)
{
    int retries = 0;
    advance (retries);
    applyStep (note, out, pass.pattern);

    if (pass.power && ! pass.context->offline)
        globalData->postPlayStep (currentStep, rowId);
}

void RowEngineBase::advance (int& retries)
{
    while (! runRule())
    {
        if (retries >= maxRetries)
            return; // currentStep keeps its value

        ++retries;
    }
}

/** One application of the direction rule; false asks for a retry. */
bool RowEngineBase::runRule()
{
    const auto n = juce::jlimit (0, 15, lastStep) + 1;

    switch (direction)
    {
        case 0:
            currentStep = juce::jlimit (0, 15, runningStep % n);
            return true;

        case 1:
        {
            const auto r = juce::jlimit (0, 15, runningStep % n);
            currentStep = juce::jmax (n - 1 - r, 0);
            return true;
        }

        case 2:
        case 3:
        {
            const auto period = direction == 2 ? 2 * n - 2 : 2 * n;

            if (period <= 0)
            {
                currentStep = 0;
                return true;
            }

            const auto r = runningStep % period;

            if (r < n)
                currentStep = r;
            else
                currentStep = direction == 3 ? period - r - 1 : period - r;

            return true;
        }

        case 4:
            currentStep = juce::jlimit (0, 15, random.nextInt (n));
            return true;

        case 5:
        {
            if (shuffleCount == 0)
            {
                refillShuffleBag (n);
                return false;
            }

            const auto v = shuffleBag[(size_t) shuffleFront];
            ++shuffleFront;
            --shuffleCount;

            if (v < n)
            {
                currentStep = v;
                return true;
            }

            return false; // left over from a shuffle of a longer lane
        }

        default:
            return true; // an unknown direction leaves the step where it is
    }
}

void RowEngineBase::refillShuffleBag (int count)
{
    shuffleFront = 0;
    shuffleCount = 0;

    if (count <= 0)
        return;

    count = juce::jmin (count, (int) shuffleBag.size());

    for (int i = 0; i < count; ++i)
        shuffleBag[(size_t) i] = i;

    // Fisher-Yates: every order equally likely.
    for (int i = count - 1; i > 0; --i)
        std::swap (shuffleBag[(size_t) i], shuffleBag[(size_t) random.nextInt (i + 1)]);

    shuffleCount = count;
}

//==============================================================================
template <typename T>
LaneRowEngine<T>::LaneRowEngine (int id, GlobalData* model)
    : RowEngineBase (id, model),
      lane (dynamic_cast<LaneData<T>&> (*model->laneForRowId (id)))
{
}

template <typename T>
void LaneRowEngine<T>::loadPatternSettings (int pattern)
{
    const auto p = LaneDataBase::clampPattern (pattern);
    lastStep = juce::jlimit (0, 15, lane.lastStep[p].get());
    direction = lane.direction[p];
}

template <typename T>
T LaneRowEngine<T>::valueAt (int pattern) const noexcept
{
    return lane.stepValue[LaneDataBase::clampPattern (pattern)][LaneDataBase::clampStep (currentStep)].get();
}

template class LaneRowEngine<int>;
template class LaneRowEngine<float>;

void PitchRowEngine::applyStep (StepNote& note, juce::MidiBuffer&, int pattern)
{
    if (rowId == Lanes::RowId::pitchC)
        note.pitchValueC = (double) valueAt (pattern);
    else
        note.pitchValueD = (double) valueAt (pattern);
}

void PitchProbRowEngine::applyStep (StepNote& note, juce::MidiBuffer&, int pattern)
{
    note.pitchProbability = valueAt (pattern);
}

void StepOnOffRowEngine::applyStep (StepNote& note, juce::MidiBuffer&, int pattern)
{
    note.gate = valueAt (pattern) != 0;
    note.sampleOffset = stepOffset;
}

namespace
{
    template <typename Lane>
    void orderedRange (const Lane& lane, float& lo, float& hi) noexcept
    {
        const float a = lane.rangeMin, b = lane.rangeMax;
        lo = juce::jmin (a, b);
        hi = juce::jmax (a, b);
    }
}

void VeloRowEngine::applyStep (StepNote& note, juce::MidiBuffer&, int pattern)
{
    float lo, hi;
    orderedRange (lane, lo, hi);
    note.velocity = lo + (hi - lo) * valueAt (pattern);
}

void StepLengRowEngine::applyStep (StepNote& note, juce::MidiBuffer&, int pattern)
{
    float lo, hi;
    orderedRange (lane, lo, hi);
    note.gateLength = lo + (hi - lo) * valueAt (pattern);
}

void OctRowEngine::applyStep (StepNote& note, juce::MidiBuffer&, int pattern)
{
    note.octaveShift = (saneInt (valueAt (pattern)) - 2) * 12;
}

void TpRowEngine::applyStep (StepNote& note, juce::MidiBuffer&, int pattern)
{
    note.transpose = saneInt (valueAt (pattern)) - 12;
}

void SlideRowEngine::applyStep (StepNote& note, juce::MidiBuffer&, int pattern)
{
    note.slide = valueAt (pattern) != 0;
}

void CcRowEngine::applyStep (StepNote& note, juce::MidiBuffer& out, int pattern)
{
    const int ccField = lane.ccNumber;

    if (! note.gate || ccField <= 0)
        return;

    const auto controller = juce::jlimit (0, 127, ccField - 1);
    float lo, hi;
    orderedRange (lane, lo, hi);

    const auto v = (float) valueAt (pattern);
    const auto scaled = ((v * 0.00787401f) * (hi - lo) + lo) * 127.5f;
    const auto value = juce::jlimit (0, 127, ValueConversion::truncToInt (scaled));

    out.addEvent (juce::MidiMessage::controllerEvent (1, controller, value),
                  EngineUnits::positionInBlock (juce::jmax (note.sampleOffset, 0), blockLength));
}

void StepTrigChRowEngine::applyStep (StepNote& note, juce::MidiBuffer&, int pattern)
{
    const auto p = lane.active.get() ? valueAt (pattern) : 1.0f;

    if (! note.gate)
        return;

    if (p == 0.0f)
        note.gate = false;
    else if (p > 0.0f && p < 1.0f && random.nextFloat() > p)
        note.gate = false;
}

void RatchetRowEngine::applyStep (StepNote& note, juce::MidiBuffer&, int pattern)
{
    note.ratchetCount = valueAt (pattern);
}

//==============================================================================
RowEngineSet::RowEngineSet (GlobalData* model)
    : pitchC (Lanes::RowId::pitchC, model),
      pitchD (Lanes::RowId::pitchD, model),
      pitchProb (Lanes::RowId::pitchProb, model),
      gate (Lanes::RowId::gate, model),
      velocity (Lanes::RowId::velocity, model),
      gateLength (Lanes::RowId::gateLength, model),
      octave (Lanes::RowId::octave, model),
      transpose (Lanes::RowId::transpose, model),
      slide (Lanes::RowId::slide, model),
      trigChance (Lanes::RowId::trigChance, model),
      cc1 (Lanes::RowId::cc1, model),
      cc2 (Lanes::RowId::cc2, model),
      cc3 (Lanes::RowId::cc3, model),
      ratchet (Lanes::RowId::ratchet, model),
      globalData (model)
{
}

RowEngineBase* RowEngineSet::getRow (int rowId) noexcept
{
    RowEngineBase* rows[] = { &pitchC, &pitchD, &pitchProb, &gate, &velocity, &gateLength, &octave,
                              &transpose, &slide, &cc1, &cc2, &cc3, &trigChance, &ratchet };
    return (rowId >= 0 && rowId < Lanes::count) ? rows[rowId] : nullptr;
}

void RowEngineSet::reset()
{
    for (int id = 0; id < Lanes::count; ++id)
        getRow (id)->reset();

    lastClockStep = -1;
}

//==============================================================================
/*  How the step walk keeps to the host's grid, and why its thresholds hold.

    - The tick scale (EngineUnits::tickScale, 3839.78 rather than 3840) keeps a phase of exactly
      1.0 inside step 15. The price is that the boundary of step k lies k x 0.22 / 3839.78 of a step
      (k x 5.7e-5 steps) after the nominal one: at most 15 x 5.7e-5 = 0.00086 of a step, five
      samples of a 6000-sample step. Only a clock placed exactly on a boundary sees it, as a sliver
      of the step before; the lift below takes that sliver back.

    - ClockRamp::lockToHost sets the phase from the host's position every block and calls it a
      relocation (a start, a loop, a jump) only when the new phase is further from the clock's own
      course than (ramp samples + 2) increments. A tempo change glides the increment over the 5 ms
      ramp while the host moves at the new tempo from the first sample, so the course drifts from
      the host by less than ramp samples x the larger increment; the two samples more cover the
      rounding of the single-precision phase. Anything further did not come from the ramp.

    - liftLeadingSamples: after a relocation the only step the leading samples can lie behind in
      is the one just before (the tick scale's sliver), so it reaches one step back. While the
      clock runs on, the lock can pull it back by at most the drift above: 242 samples at 48 kHz
      (962 at 192 kHz), which is 7 steps only once a step is shorter than 35 samples, 1/128 at
      about 2600 BPM. It reaches 7 steps back, half a cycle less one: further back would as well
      be the next cycle ahead, which is a new step and not one to lift.

    - process: the rows need the clock only where its step changes. StepTicks finds each change
      from the clock's arithmetic and checks it against the exact ticks of the samples either side,
      so every boundary is found on the sample the sample-by-sample clock gives it, however long
      the block; the samples of a 5 ms increment ramp are rendered and looked at one by one.
*/
void RowEngineSet::liftLeadingSamples (StepTicks& ticks, bool relocated) noexcept
{
    // The tick scale puts each step boundary a hair after the nominal one, so a clock placed
    // exactly on a step (a start or a jump to a beat) would first sound a sliver of the step
    // before. And after a tempo change the increment ramp may carry the clock a little past a
    // step boundary that the next block's lock to the host pulls it back behind; that step must
    // not begin twice. In both cases the leading samples that lie in the step just behind the one
    // the clock is in are counted as part of it.
    const auto numSamples = ticks.getNumSamples();
    int expected;
    int reachBehind;

    if (relocated || lastClockStep < 0)
    {
        const auto nominal = (int) (ticks.tickAt (0) / EngineUnits::tickScale * (float) EngineUnits::stepsPerCycle);

        if (nominal < 0 || nominal >= EngineUnits::stepsPerCycle)
            return;

        expected = nominal;
        reachBehind = 1;
    }
    else
    {
        expected = lastClockStep;
        reachBehind = EngineUnits::stepsPerCycle / 2 - 1;
    }

    auto lifted = 0;

    while (lifted < numSamples)
    {
        const auto step = ticks.stepAt (lifted);
        const auto behind = (expected - step + EngineUnits::stepsPerCycle) % EngineUnits::stepsPerCycle;

        if (behind < 1 || behind > reachBehind)
            break;

        lifted = ticks.nextChange (lifted, step, numSamples);
    }

    ticks.liftLeading (lifted, (float) expected * EngineUnits::ticksPerStep);
}

void RowEngineSet::runRows (RowEngineBase::Pass& pass, juce::MidiBuffer& out, std::vector<NoteEvent>& newNotes, int triggerAt)
{
    StepNote note;

    if (pass.advanceMode == 2 && pass.midiTrigger)
    {
        note.gate = true;
        note.sampleOffset = EngineUnits::positionInBlock (triggerAt, pass.numSamples);
    }

    // The gate row first, so the others see its gate and offset and the CC row sends its message
    // only once the gate is known.
    gate.process (pass, note, out);
    pitchC.process (pass, note, out);
    velocity.process (pass, note, out);
    slide.process (pass, note, out);
    cc1.process (pass, note, out);

    buildNote (note, *pass.context, pass.power, newNotes);
}

void RowEngineSet::process (RowEngineContext& context, bool power, juce::dsp::AudioBlock<float>& tickBlock,
                            std::vector<NoteEvent>& newNotes, juce::MidiBuffer& out, int numSamples)
{
    numSamples = juce::jmin (numSamples, (int) tickBlock.getNumSamples());

    if (numSamples <= 0)
        return;

    bufferedTicks.useBuffer (tickBlock.getChannelPointer (0), numSamples);
    process (context, power, bufferedTicks, newNotes, out);
}

void RowEngineSet::process (RowEngineContext& context, bool power, const StepTicks& blockTicks,
                            std::vector<NoteEvent>& newNotes, juce::MidiBuffer& out)
{
    const auto numSamples = blockTicks.getNumSamples();

    if (numSamples <= 0)
        return;

    auto ticks = blockTicks;

    RowEngineBase::Pass pass;
    pass.numSamples = numSamples;
    pass.pattern = LaneDataBase::clampPattern (globalData->currentPattern);
    pass.advanceMode = globalData->advanceMode;
    pass.power = power;
    pass.context = &context;

    const auto* triggers = context.midiTriggers;
    const auto numTriggers = triggers != nullptr ? context.numMidiTriggers : 0;
    context.midiTriggers = nullptr;
    context.numMidiTriggers = 0;

    liftLeadingSamples (ticks, context.clockRelocated);

    if (pass.advanceMode == 2)
    {
        pass.midiTrigger = true;
        pass.segmentStart = 0;
        pass.segmentEnd = numSamples;
    }

    auto previous = lastClockStep;
    auto segmentStart = 0;

    // Every sample at which the clock step changes ends a stretch; the rows see each stretch in
    // turn. Cycles are counted here too, in every advance mode, so the count is right whenever
    // the mode changes. Between the changes nothing is looked at.
    for (int i = 0;;)
    {
        const auto step = ticks.stepAt (i);

        if (step != previous)
        {
            if (previous >= 0 && step < previous)
                ++context.cycleCount; // the cycle wrapped, or the host jumped back

            previous = step;

            // The stretch ends at the change; only its last sample lies in the new step.
            if (pass.advanceMode != 2)
            {
                pass.segmentStart = segmentStart;
                pass.segmentEnd = i + 1;
                pass.endStep = step;
                pass.runStart = i;
                runRows (pass, out, newNotes);
                segmentStart = i + 1;
            }
        }

        i = ticks.nextChange (i, step, numSamples);

        if (i >= numSamples)
            break;
    }

    if (pass.advanceMode == 2)
    {
        // Every trigger note is a step of its own, at its own sample.
        for (int t = 0; t < numTriggers; ++t)
            runRows (pass, out, newNotes, triggers[t]);
    }
    else if (segmentStart < numSamples)
    {
        // The rest of the block, all in the step of the last change.
        pass.segmentStart = segmentStart;
        pass.segmentEnd = numSamples;
        pass.endStep = previous;
        pass.runStart = segmentStart;
        runRows (pass, out, newNotes);
    }

    lastClockStep = previous;
}

void RowEngineSet::buildNote (const StepNote& note, const RowEngineContext& context, bool power,
                              std::vector<NoteEvent>& newNotes) const
{
    if (! note.gate)
        return;

    const auto octaves = juce::jlimit (-100, 100, globalData->globalOctave.get());
    const auto transposeSemitones = juce::jlimit (-1000, 1000, globalData->globalTranspose.get()) - 12;

    // Global octave 2 (the default) leaves the scale's own pitches where they are.
    auto pitch = globalData->scaleData.valueToPitch (note.pitchValueC, transposeSemitones) + 12 * octaves - ScaleData::lowestPitch;

    while (pitch < 0)
        pitch = (pitch + 12) % 12;

    while (pitch > 127)
        pitch = (pitch - 7) % 12 + 115;

    const auto a = context.oddStep ? 2.0f - context.swingRatio : context.swingRatio;

    if (! power)
        return;

    // Note length in samples, held to a range an int sample count can carry.
    const auto length = (context.stepLengthSamples * globalData->masterLength.get()) * a;

    if (! (length >= 1.0f))
        return;

    const auto d = length >= 1.0e9f ? 1000000000 : (int) length;

    if (newNotes.size() >= newNotes.capacity())
        return; // never grow on the audio thread; capacity covers a step on every sample

    NoteEvent event;
    event.noteNumber = juce::jlimit (0, 127, pitch);
    event.samplesLeft = note.sampleOffset + d + 1;
    event.tied = note.slide;
    event.startOffset = note.sampleOffset;
    event.velocity = clampedUnit (note.velocity);
    event.channel = 1;
    newNotes.push_back (event);
}

//==============================================================================
void renderStepTicks (ClockRamp& clock, SwingCurve& swing, bool& glideFromCurrent, RowEngineContext& context,
                      juce::dsp::AudioBlock<float>& rampBuffer, StepTicks& ticks, int numSamples, double position,
                      float tempo, float inverseTempo, int masterClock, float swingAmount)
{
    const auto code = EngineUnits::divisionCodeForClock (masterClock);

    clock.setIncrementTarget (std::abs (noteDivisionRate (code, tempo)) * clock.inverseSampleRate, glideFromCurrent);
    glideFromCurrent = true;

    context.clockRelocated = clock.lockToHost (position, code);

    numSamples = juce::jmin (numSamples, (int) rampBuffer.getNumSamples());
    const auto ramped = clock.renderRamp (rampBuffer, numSamples);
    const auto startPhase = clock.phase;
    const auto increment = clock.increment.getTargetValue();

    swing.setAmount (swingAmount);
    swing.apply (rampBuffer, ramped);
    juce::FloatVectorOperations::multiply (rampBuffer.getChannelPointer (0), EngineUnits::tickScale, ramped);

    ticks.useClock (rampBuffer.getChannelPointer (0), ramped, startPhase, increment, swing, numSamples);
    clock.finishBlock (numSamples - ramped);

    context.swingRatio = swing.ratio;
    context.stepLengthSamples = clock.stepSamplesForIndex (code, inverseTempo);
}
