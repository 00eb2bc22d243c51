#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <array>

/** The pieces both sequencing engines are built from: the note record, the step clock, the swing
    warp and the division-to-rate function. The live engine runs them on the audio thread, the MIDI
    file generator on the message thread, each with its own instances; none of them allocates after
    construction, so either thread may drive them.

    Units: a cycle is sixteen steps and the clock phase runs 0..1 over one cycle; a tick is 1/240
    step. Phases become ticks through tickScale, which is a hair below 3840 so that a phase of
    exactly 1.0 still lies inside step 15.
*/
namespace EngineUnits
{
    constexpr float tickScale = 3839.78f;
    constexpr float ticksPerStep = 240.0f;
    constexpr int stepsPerCycle = 16;

    /** The division code of the master clock "A_b" (0..13 = "1/1".."1/128"). Out-of-range values
        from damaged states are held to the parameter's range. */
    int divisionCodeForClock (int masterClock) noexcept;

    /** The clock step (0..15) of a tick position: integer part of ticks / 240, modulo 16. */
    inline int stepAtTick (float ticks) noexcept
    {
        if (! (ticks >= 0.0f))
            return 0;

        if (ticks >= 1.0e9f)
            return 0;

        return ((int) (ticks / ticksPerStep)) % stepsPerCycle;
    }

    /** The longest block an engine is prepared for; a host's longer blocks are sliced. */
    constexpr juce::uint32 largestBlock = 32768;

    /** MIDI bytes to reserve for a block of blockSize samples: room for a step on every sample (a
        controller message, a note-off and a note-on, each a few bytes plus the buffer's header). */
    constexpr size_t midiBytesForBlock (juce::uint32 blockSize) noexcept
    {
        return (size_t) std::max<juce::uint32> (4096, blockSize * 48);
    }

    /** A sample position held inside a block of numSamples, where MIDI events must lie. */
    inline int positionInBlock (int position, int numSamples) noexcept
    {
        return juce::jlimit (0, juce::jmax (numSamples - 1, 0), position);
    }
}

//==============================================================================
/** One note of an engine's note lists. */
struct NoteEvent
{
    int noteNumber = 0;    // 0..127; -1 marks a new note that a tied held note absorbed
    int samplesLeft = 0;   // samples from the start of the current block to the note-off
    bool tied = false;     // slide: stays on until the following note arrives
    int startOffset = 0;   // sample of the note-on inside the block in which it starts
    float velocity = 0.0f; // 0..1
    int channel = 1;       // 1..16
    bool extendPending = false;
    int pendingLength = 0;
    bool absorbed = false;
};

//==============================================================================
/** The clock phase rate in cycles per second for a division code 0..20 at a tempo, computed in
    single precision; a code outside 0..20 gives 0.0625. Tempi below 10 BPM count as 10. */
float noteDivisionRate (int code, float bpm) noexcept;

/** The clock phase advance per beat (quarter note) of a division code: the tempo-independent
    factor that maps a host position in beats onto the cycle. Exact in double precision. */
double cyclesPerBeat (int code) noexcept;

//==============================================================================
/** The per-sample step clock.

    The phase is locked to the host position at the start of every block and then advanced by the
    increment, which glides over 5 ms when tempo or clock division change. Within a block the phase
    of sample i is computed from the block's start phase and i rather than by adding the increment
    sample after sample: single-precision sums would otherwise drift by several samples over a long
    block, and the same transport would play differently at different host block sizes.
*/
class ClockRamp
{
public:
    ClockRamp() noexcept = default;

    void prepare (double sampleRate) noexcept;
    void reset() noexcept;
    void setBpm (float newBpm) noexcept;

    /** Sets the per-sample increment the clock moves towards. With glide, a change ramps over the
        5 ms ramp; without it (the first block of a start) the clock takes it at once, so a start
        plays in time from its first sample. */
    void setIncrementTarget (float target, bool glide) noexcept;

    /** Puts the phase where the host position ppq (in beats) lies in the cycle of the division
        code. Returns true when that is not where the clock's own course would have taken it (a
        start, a jump or loop of the host, a change of clock division) — farther away than an
        increment ramp can carry the clock. */
    bool lockToHost (double ppq, int code) noexcept;

    /** Writes numSamples phases into the block's first channel. */
    void render (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;

    /** render() in two parts, for a block whose phases are computed where they are needed: the
        samples of a running increment ramp, which move the phase sample by sample, are written into
        the block (their count is returned); afterwards the phase of sample i >= that count is
        linearPhase (i - count + 1), and finishBlock moves the clock past the whole block. */
    int renderRamp (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;
    float linearPhase (int k) const noexcept { return linearPhase (phase, increment.getTargetValue(), k); }
    void finishBlock (int linearSamples) noexcept;

    /** The phase k samples after start at a constant increment, wrapped into 0..1 (a phase that
        lands exactly on a wrap reads as 1.0, the end of the cycle). */
    static float linearPhase (float start, float increment, int k) noexcept;

    /** One step of the division code in samples at the given inverse tempo (1 / BPM). */
    float stepSamplesForIndex (int code, float inverseTempo) noexcept;

    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> increment;
    float sampleRate = 48000.0f;
    float inverseSampleRate = 1.0f / 48000.0f;
    float samplesPerBeat = 24000.0f;
    float bpm = 120.0f;
    float phase = 0.0f;
    float lastIncrement = 0.0f;
    float stepSamples = 0.0f;

private:
    int rampSamples = 240;
    bool hasCourse = false; // phase continues a rendered block (false after prepare and reset)
};

//==============================================================================
/** The swing warp: a table that stretches the even step of every step pair to `ratio` nominal
    steps and squeezes the odd one to 2 - ratio, looked up with linear interpolation. */
class SwingCurve
{
public:
    SwingCurve() noexcept;

    void setAmount (float swing) noexcept;
    void rebuild() noexcept;
    void apply (juce::dsp::AudioBlock<float>& block, int numSamples) noexcept;

    /** The swung phase of one phase 0..1, exactly as apply() computes it. */
    float warp (float phase) const noexcept
    {
        // Phases are 0..1; anything else (never made by the clock) is held there so the lookup
        // cannot leave the table.
        const auto xc = phase >= 1.0f ? 1.0f : (phase > 0.0f ? phase : 0.0f);
        const auto pos = xc * indexScale;
        const auto i = (int) pos;
        auto y = table[(size_t) i];

        if (interpolate)
            y = y + (table[(size_t) i + 1] - y) * (pos - (float) i);

        return y;
    }

    /** The first phase 0..1 whose swung phase reaches y, as near as single precision allows:
        warp's inverse, for finding where a step boundary lies. */
    float unwarp (float y) const noexcept
    {
        constexpr auto last = pointCount - 1;

        if (! (y > table[0]))
            return 0.0f;

        if (y >= table[(size_t) last])
            return 1.0f;

        // The table rises: the segment with table[lo] < y <= table[hi].
        auto lo = 0, hi = last;

        while (hi - lo > 1)
        {
            const auto mid = (lo + hi) / 2;

            if (table[(size_t) mid] < y)
                lo = mid;
            else
                hi = mid;
        }

        if (! interpolate)
            return (float) hi / indexScale;

        const auto rise = table[(size_t) hi] - table[(size_t) lo];
        const auto fraction = rise > 0.0f ? (y - table[(size_t) lo]) / rise : 1.0f;
        return ((float) lo + fraction) / indexScale;
    }

    static constexpr int pointCount = 512;
    int stepsPerCycle = 16;
    float ratio = 1.0f;
    float builtRatio = 0.0f;
    float curveStart = 0.0f, curveMiddle = 1.0f, curveEnd = 2.0f;
    bool interpolate = true;

    // Fixed arrays rather than growable ones: the live engine rebuilds on the audio thread.
    std::array<float, pointCount + 1> table {};
    float indexScale = (float) (pointCount - 1);
    std::array<float, pointCount> scratch {};
    float minRatio = 0.51f;
    float maxRatio = 1.49f;
};

//==============================================================================
/** The step clock of one block as the rows read it: the swung clock position of every sample in
    ticks, computed where it is asked for rather than sample by sample.

    Between step boundaries nothing happens, so the rows need the clock only near the boundaries.
    Outside an increment ramp the phase of a sample is the block's start phase plus a multiple of a
    constant increment, then swung and scaled: tickAt gives exactly the value the sample-by-sample
    render would have written. The samples of a ramp (at most 5 ms) are rendered into a buffer as
    before. A block given as a buffer of ticks (all of it rendered) works the same way.

    nextChange finds the next step boundary from the clock's arithmetic: the phase at which the
    step ends (through the swing's inverse) and the constant increment give the sample, which the
    exact ticks either side confirm. The cost of a block thus grows with its steps, not its samples.
*/
class StepTicks
{
public:
    /** Every sample's tick from a buffer. */
    void useBuffer (const float* ticks, int numSamples) noexcept;

    /** The first rendered samples' ticks from a buffer, the rest from the clock's linear course:
        phase start + k x increment for k = 1, 2, ..., wrapped as ClockRamp::render wraps it, swung
        by the curve and scaled to ticks. */
    void useClock (const float* renderedTicks, int rendered, float startPhase, float increment, const SwingCurve& swing,
                   int numSamples) noexcept;

    int getNumSamples() const noexcept { return numSamples; }

    float tickAt (int sample) const noexcept;
    int stepAt (int sample) const noexcept { return EngineUnits::stepAtTick (tickAt (sample)); }

    /** The first count samples read as this tick (the rows' lift of leading samples). */
    void liftLeading (int count, float tick) noexcept;

    /** The first sample after from (whose step is step) and before end whose step differs; end
        when there is none. */
    int nextChange (int from, int step, int end) const noexcept;

private:
    const float* buffer = nullptr;
    int buffered = 0;
    float start = 0.0f, increment = 0.0f;
    const SwingCurve* swing = nullptr; // nullptr: every tick comes from the buffer
    int numSamples = 0;
    int liftCount = 0;
    float liftedTick = 0.0f;

    /** The sample at or near which the linear course leaves step, after sample known. */
    int estimateChange (int known, int step) const noexcept;
};
