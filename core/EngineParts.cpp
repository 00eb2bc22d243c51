#include "EngineParts.h"

#include <cmath>

namespace
{
    constexpr int lowestCode = 0;
    constexpr int highestCode = 20;
    constexpr int firstClockCode = 7; // "A_b" 0 = "1/1"
    constexpr int lastClockCode = 20; // "A_b" 13 = "1/128"
    constexpr double rampSeconds = 0.005;
    constexpr float lowestSampleRate = 1000.0f;
    constexpr float highestSampleRate = 1.0e6f;
    constexpr float lowestBpm = 10.0f;

    /** How each division code stretches the whole note: a factor to multiply by, or a divisor. */
    struct DivisionFactor
    {
        double multiplier;
        int divisor;
    };

    // clang-format off
    constexpr DivisionFactor divisionFactors[] = {
        { 128.0, 0 }, { 64.0, 0 }, { 32.0, 0 }, { 16.0, 0 }, { 8.0, 0 }, { 4.0, 0 }, { 2.0, 0 },
        { 1.0, 0 }, { 0.5, 0 }, { 0.0, 3 }, { 0.25, 0 }, { 0.0, 6 }, { 0.125, 0 }, { 0.0, 12 },
        { 0.0625, 0 }, { 0.0, 24 }, { 0.03125, 0 }, { 0.0, 48 }, { 0.015625, 0 }, { 0.0, 96 },
        { 0.0078125, 0 }
    };
    // clang-format on

    /** Step length in seconds at 1 BPM (240 x the step in whole notes), as the single-precision
        constants the step lengths have always been computed with. */
    constexpr float stepSecondsAtOneBpm[] = {
        30720.0f, 15360.0f, 7680.0f, 3840.0f, 1920.0f, 960.0f, 480.0f, 240.0f, 120.0f, 80.0f,
        60.0f, 40.0f, 30.0f, 20.0f, 15.0f, 9.999999f, 7.5f, 4.9999995f, 3.75f, 2.4999995f, 1.875f
    };

    float atLeast (float value, float floor) noexcept
    {
        return value > floor ? value : floor; // NaN falls to the floor
    }
}

int EngineUnits::divisionCodeForClock (int masterClock) noexcept
{
    return juce::jlimit (firstClockCode, lastClockCode, firstClockCode + juce::jlimit (0, 13, masterClock));
}

float noteDivisionRate (int code, float bpm) noexcept
{
    if (code < lowestCode || code > highestCode)
        return 0.0625f;

    auto w = (1.0f / atLeast (bpm, lowestBpm)) * 60.0f * 4.0f;
    const auto& factor = divisionFactors[code];

    if (factor.divisor != 0)
        w = w / (float) factor.divisor;
    else
        w = w * (float) factor.multiplier;

    return (1.0f / w) * 0.0625f;
}

double cyclesPerBeat (int code) noexcept
{
    // One beat is a quarter of a whole note; one cycle is sixteen steps of k whole notes.
    const auto& factor = divisionFactors[juce::jlimit (lowestCode, highestCode, code)];
    return factor.divisor != 0 ? 0.015625 * factor.divisor : 0.015625 / factor.multiplier;
}

//==============================================================================
void ClockRamp::prepare (double newSampleRate) noexcept
{
    sampleRate = juce::jmin (atLeast ((float) newSampleRate, lowestSampleRate), highestSampleRate);
    inverseSampleRate = 1.0f / sampleRate;
    rampSamples = (int) std::floor ((double) sampleRate * rampSeconds);
    increment.reset (rampSamples);
    phase = 0.0f;
    lastIncrement = 0.0f;
    samplesPerBeat = sampleRate * 60.0f / bpm;
    hasCourse = false;
}

void ClockRamp::reset() noexcept
{
    increment.setCurrentAndTargetValue (increment.getTargetValue());
    phase = 0.0f;
    lastIncrement = 0.0f;
    hasCourse = false;
}

void ClockRamp::setBpm (float newBpm) noexcept
{
    bpm = atLeast (newBpm, lowestBpm);
    samplesPerBeat = sampleRate * 60.0f / bpm;
}

void ClockRamp::setIncrementTarget (float target, bool glide) noexcept
{
    const auto safeTarget = std::isfinite (target) ? std::abs (target) : 0.0f;

    if (glide)
        increment.setTargetValue (safeTarget);
    else
        increment.setCurrentAndTargetValue (safeTarget);
}

bool ClockRamp::lockToHost (double ppq, int code) noexcept
{
    // In double precision: a float beat position loses whole samples of accuracy a few minutes
    // into a song.
    const auto cycles = std::abs (ppq) * cyclesPerBeat (code);
    auto fraction = cycles - std::floor (cycles);

    if (! (fraction >= 0.0 && fraction < 1.0))
        fraction = 0.0;

    auto locked = (float) fraction;

    if (locked >= 1.0f)
        locked = 0.0f;

    auto relocated = true;

    if (hasCourse)
    {
        auto difference = locked - phase;
        difference -= std::round (difference);
        const auto reach = (float) (rampSamples + 2) * juce::jmax (increment.getCurrentValue(), increment.getTargetValue());
        relocated = std::abs (difference) > reach;
    }

    phase = locked;
    return relocated;
}

void ClockRamp::render (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    if (numSamples <= 0)
        return;

    numSamples = juce::jmin (numSamples, (int) block.getNumSamples());
    auto* out = block.getChannelPointer (0);
    const auto ramped = renderRamp (block, numSamples);

    for (int i = ramped; i < numSamples; ++i)
        out[i] = linearPhase (i - ramped + 1);

    finishBlock (numSamples - ramped);
}

int ClockRamp::renderRamp (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    numSamples = juce::jmin (numSamples, (int) block.getNumSamples());
    auto* out = block.getChannelPointer (0);
    int i = 0;

    if (increment.isSmoothing())
    {
        for (; i < numSamples && increment.isSmoothing(); ++i)
        {
            phase = std::fmod (phase + increment.getNextValue(), 1.0f);
            out[i] = phase;
        }
    }
    else
    {
        lastIncrement = increment.getTargetValue();
    }

    return i;
}

float ClockRamp::linearPhase (float start, float increment, int k) noexcept
{
    // From the block's start phase and k rather than by adding the increment sample after sample:
    // single-precision sums would drift by several samples over a long block.
    auto p = start + (float) k * increment;

    if (p > 1.0f)
    {
        p -= std::floor (p);

        if (p == 0.0f)
            p = 1.0f;
    }

    return p;
}

void ClockRamp::finishBlock (int linearSamples) noexcept
{
    const auto p = linearSamples > 0 ? linearPhase (linearSamples) : phase;
    phase = p - std::floor (p);
    hasCourse = true;
}

float ClockRamp::stepSamplesForIndex (int code, float inverseTempo) noexcept
{
    stepSamples = (code >= lowestCode && code <= highestCode)
                      ? (inverseTempo * stepSecondsAtOneBpm[code]) * sampleRate
                      : 0.0f;
    return stepSamples;
}

//==============================================================================
SwingCurve::SwingCurve() noexcept = default;

void SwingCurve::setAmount (float swing) noexcept
{
    const auto amount = (double) juce::jlimit (-1.0f, 1.0f, swing == swing ? swing : 0.0f);
    const auto sign = amount >= 0.0 ? 1.0 : -1.0;
    const auto t = (float) ((amount * amount * sign + 1.0) * 0.5);

    ratio = (t == 0.5f) ? 1.0f : minRatio + (maxRatio - minRatio) * t;

    if (ratio != builtRatio)
    {
        builtRatio = ratio;
        rebuild();
    }
}

void SwingCurve::rebuild() noexcept
{
    const auto spacing = 1.0f / (float) (pointCount - 1);
    const auto pairsPerCycle = (float) (stepsPerCycle / 2);

    for (int i = 0; i < pointCount; ++i)
    {
        const auto e = ((float) i * spacing) * pairsPerCycle;
        const auto f = std::fmod (e, 1.0f);
        const auto u = 2.0f * f;
        const auto base = 2.0f * (e - f);

        const auto y = u < ratio
                           ? curveStart + (curveMiddle - curveStart) * (u - curveStart) / (ratio - curveStart)
                           : curveMiddle + (curveEnd - curveMiddle) * (u - ratio) / (curveEnd - ratio);

        scratch[(size_t) i] = (y + base) / (float) stepsPerCycle;
    }

    std::copy (scratch.begin(), scratch.end(), table.begin());
    table[(size_t) pointCount] = scratch[0];
}

void SwingCurve::apply (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept
{
    numSamples = juce::jmin (numSamples, (int) block.getNumSamples());
    auto* data = block.getChannelPointer (0);

    for (int n = 0; n < numSamples; ++n)
        data[n] = warp (data[n]);
}

//==============================================================================
void StepTicks::useBuffer (const float* ticks, int count) noexcept
{
    buffer = ticks;
    buffered = count;
    numSamples = count;
    swing = nullptr;
    liftCount = 0;
}

void StepTicks::useClock (const float* renderedTicks, int rendered, float startPhase, float phaseIncrement,
                          const SwingCurve& swingCurve, int count) noexcept
{
    buffer = renderedTicks;
    buffered = juce::jmin (rendered, count);
    numSamples = count;
    start = startPhase;
    increment = phaseIncrement;
    swing = &swingCurve;
    liftCount = 0;
}

float StepTicks::tickAt (int sample) const noexcept
{
    if (sample < liftCount)
        return liftedTick;

    if (sample < buffered || swing == nullptr)
        return buffer[sample];

    return swing->warp (ClockRamp::linearPhase (start, increment, sample - buffered + 1)) * EngineUnits::tickScale;
}

void StepTicks::liftLeading (int count, float tick) noexcept
{
    liftCount = juce::jlimit (0, numSamples, count);
    liftedTick = tick;
}

int StepTicks::estimateChange (int known, int step) const noexcept
{
    if (! (increment > 0.0f))
        return numSamples; // a clock at rest never leaves its step

    // The phase of sample `known` on the linear course, and the phase at which the step ends: the
    // start of the next step, or for the last step of the cycle the wrap to the next cycle.
    const auto current = ClockRamp::linearPhase (start, increment, known - buffered + 1);
    const auto end = step + 1 < EngineUnits::stepsPerCycle
                         ? swing->unwarp ((float) (step + 1) * EngineUnits::ticksPerStep / EngineUnits::tickScale)
                         : 1.0f;

    const auto samples = std::ceil (((double) end - (double) current) / (double) increment);
    return known + (int) juce::jlimit (1.0, (double) numSamples, samples);
}

int StepTicks::nextChange (int from, int step, int end) const noexcept
{
    end = juce::jmin (end, numSamples);

    // Every lifted sample reads the same tick, so they all lie in from's step. The rendered samples
    // of a ramp are few (it lasts 5 ms) and are checked one by one, and so is the first sample
    // after them and after the lifted ones, so that the search beyond starts from a sample of the
    // clock's own linear course.
    auto known = juce::jmax (from, juce::jmin (liftCount, end) - 1);
    const auto walkedUpTo = swing != nullptr ? juce::jmin (end, juce::jmax (liftCount, buffered) + 1) : end;

    for (int i = known + 1; i < walkedUpTo; ++i)
    {
        if (stepAt (i) != step)
            return i;

        known = i;
    }

    if (swing == nullptr || known >= end - 1)
        return end;

    // Beyond them the phase runs on by a constant increment: the boundary is where it reaches the
    // start of the next step (the swing's inverse gives that phase). Single-precision rounding can
    // put the estimate a sample or so off, so the samples either side are checked with the exact
    // ticks; the steps being in order, the check walks a sample or two at most.
    auto at = juce::jlimit (known + 1, end, estimateChange (known, step));

    while (at > known + 1 && stepAt (at - 1) != step)
        --at;

    while (at < end && stepAt (at) == step)
        ++at;

    return at;
}
