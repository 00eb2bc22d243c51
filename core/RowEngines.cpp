#include "RowEngines.h"
#include "ValueConversion.h"

#include <cmath>

namespace
{
    constexpr int maxRetries = 32;
    constexpr int lowestPitch = 24;

    /** The lane values a row turns into its own unit, held to a range in which the arithmetic
        cannot overflow, whatever a damaged state put into the lane. */
    int saneInt (int value) noexcept { return juce::jlimit (-100000, 100000, value); }

    float clampedUnit (float value) noexcept
    {
        return value >= 1.0f ? 1.0f : (value > 0.0f ? value : 0.0f); // NaN to 0
    }

    int positionInBlock (int position, int numSamples) noexcept
    {
        return juce::jlimit (0, juce::jmax (numSamples - 1, 0), position);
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

        const auto e = EngineUnits::stepAtTick (pass.ticks[pass.segmentEnd - 1]);

        if (e == clockStep)
            return;

        if (isGateRow)
            pass.context->oddStep = (e % 2) != 0;

        clockStep = e;
        runningStep = EngineUnits::stepsPerCycle * pass.context->cycleCount + e;

        // The first sample of the stretch in step e. A stretch changes step only at its last
        // sample, so the samples in step e are a run at its end: walk back over it.
        auto offset = pass.segmentEnd - 1;

        while (offset > pass.segmentStart && EngineUnits::stepAtTick (pass.ticks[offset - 1]) == e)
            --offset;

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
                  positionInBlock (juce::jmax (note.sampleOffset, 0), blockLength));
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

void RowEngineSet::liftLeadingSamples (float* ticks, int numSamples, bool relocated) noexcept
{
    // The tick scale puts each step boundary a hair after the nominal one, so a clock placed
    // exactly on a step (a start or a jump to a beat) would first sound a sliver of the step
    // before. And after a tempo change the increment ramp may carry the clock a little past a
    // step boundary that the next block's lock to the host pulls it back behind; that step must
    // not begin twice. In both cases the leading samples that lie in the step just behind the one
    // the clock is in are counted as part of it.
    int expected;
    int reachBehind;

    if (relocated || lastClockStep < 0)
    {
        const auto nominal = (int) (ticks[0] / EngineUnits::tickScale * (float) EngineUnits::stepsPerCycle);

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

    const auto liftedTicks = (float) expected * EngineUnits::ticksPerStep;

    for (int i = 0; i < numSamples; ++i)
    {
        const auto step = EngineUnits::stepAtTick (ticks[i]);
        const auto behind = (expected - step + EngineUnits::stepsPerCycle) % EngineUnits::stepsPerCycle;

        if (behind < 1 || behind > reachBehind)
            return;

        ticks[i] = liftedTicks;
    }
}

void RowEngineSet::runRows (RowEngineBase::Pass& pass, juce::MidiBuffer& out, std::vector<NoteEvent>& newNotes, int triggerAt)
{
    StepNote note;

    if (pass.advanceMode == 2 && pass.midiTrigger)
    {
        note.gate = true;
        note.sampleOffset = positionInBlock (triggerAt, pass.numSamples);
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

    auto* ticks = tickBlock.getChannelPointer (0);

    RowEngineBase::Pass pass;
    pass.ticks = ticks;
    pass.numSamples = numSamples;
    pass.pattern = LaneDataBase::clampPattern (globalData->currentPattern);
    pass.advanceMode = globalData->advanceMode;
    pass.power = power;
    pass.context = &context;

    const auto* triggers = context.midiTriggers;
    const auto numTriggers = triggers != nullptr ? context.numMidiTriggers : 0;
    context.midiTriggers = nullptr;
    context.numMidiTriggers = 0;

    liftLeadingSamples (ticks, numSamples, context.clockRelocated);

    if (pass.advanceMode == 2)
    {
        pass.midiTrigger = true;
        pass.segmentStart = 0;
        pass.segmentEnd = numSamples;
    }

    auto previous = lastClockStep;
    auto segmentStart = 0;

    // Ticks strictly inside this window are certainly in step `previous`; only samples outside it
    // need the exact step, which keeps the walk over the block to two comparisons a sample.
    constexpr float margin = 0.01f;
    auto insideLow = 1.0f, insideHigh = 0.0f;

    // Every sample at which the clock step changes ends a stretch; the rows see each stretch in
    // turn. Cycles are counted here too, in every advance mode, so the count is right whenever
    // the mode changes.
    for (int i = 0; i < numSamples; ++i)
    {
        const auto tick = ticks[i];

        if (tick > insideLow && tick < insideHigh)
            continue;

        const auto step = EngineUnits::stepAtTick (tick);

        if (step >= 0)
        {
            insideLow = (float) step * EngineUnits::ticksPerStep + margin;
            insideHigh = (float) (step + 1) * EngineUnits::ticksPerStep - margin;
        }

        if (step == previous)
            continue;

        if (previous >= 0 && step < previous)
            ++context.cycleCount; // the cycle wrapped, or the host jumped back

        previous = step;

        if (pass.advanceMode != 2)
        {
            pass.segmentStart = segmentStart;
            pass.segmentEnd = i + 1;
            runRows (pass, out, newNotes);
            segmentStart = i + 1;
        }
    }

    if (pass.advanceMode == 2)
    {
        // Every trigger note is a step of its own, at its own sample.
        for (int t = 0; t < numTriggers; ++t)
            runRows (pass, out, newNotes, triggers[t]);
    }
    else if (segmentStart < numSamples)
    {
        pass.segmentStart = segmentStart;
        pass.segmentEnd = numSamples;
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

    auto pitch = globalData->scaleData.valueToPitch (note.pitchValueC, transposeSemitones) + 12 * octaves - lowestPitch;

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
                      juce::dsp::AudioBlock<float>& ticks, int numSamples, double position,
                      float tempo, float inverseTempo, int masterClock, float swingAmount)
{
    const auto code = EngineUnits::divisionCodeForClock (masterClock);

    clock.setIncrementTarget (std::abs (noteDivisionRate (code, tempo)) * clock.inverseSampleRate, glideFromCurrent);
    glideFromCurrent = true;

    context.clockRelocated = clock.lockToHost (position, code);
    clock.render (ticks, numSamples);

    swing.setAmount (swingAmount);
    swing.apply (ticks, numSamples);
    context.swingRatio = swing.ratio;
    context.stepLengthSamples = clock.stepSamplesForIndex (code, inverseTempo);

    juce::FloatVectorOperations::multiply (ticks.getChannelPointer (0), EngineUnits::tickScale, numSamples);
}
