#include "MidiFileGenerator.h"

#include <cmath>

namespace
{
    constexpr double highestTempo = 1000.0;     // the live engine holds host tempi to the same
    constexpr double highestRenderRate = 1.0e6; // and sample rates to what its clock takes
    constexpr size_t renderSpareNotes = 64;

    constexpr double lastNoteOnFraction = 0.9945; // of the last bar: no note starts later
    constexpr double endFraction = 0.9997;        // of the last bar: the recording closes here
    constexpr double closeBeforeEndTicks = 10.0;
    constexpr double closeAfterNoteOnTicks = 0.05;
    constexpr double resyncLow = 0.08;  // a position this close to a beat leaves the
    constexpr double resyncHigh = 0.98; // counter alone: which beat is meant is unclear

    /** A value of at least floor, NaN included. */
    double atLeast (double value, double floor) noexcept
    {
        return value > floor ? value : floor;
    }

    /** The host tempo as every part of the render uses it: 10 BPM at least, as the clock and the
        ticks always took it, and no more than the live engine ever stores. */
    double renderTempo (double hostTempo) noexcept
    {
        return juce::jmin (atLeast (hostTempo, MidiSequenceWriter::lowestTempo), highestTempo);
    }

    double renderSampleRate (double specRate) noexcept
    {
        return juce::jmin (atLeast (specRate, MidiSequenceWriter::lowestSampleRate), highestRenderRate);
    }

    /** Rounds halves to the even neighbour, as the framework's own rounding does. */
    juce::int64 roundHalfEven (double value) noexcept
    {
        return (juce::int64) std::nearbyint (value);
    }

    bool isSoundingNoteOn (const juce::MidiMessage& message) noexcept
    {
        return message.isNoteOn (false);
    }
}

//==============================================================================
void MidiSequenceWriter::prepare (double newSampleRate) noexcept
{
    sampleRate = newSampleRate;
    updateTicksPerSample();
}

void MidiSequenceWriter::setTempo (double newTempo, int bars)
{
    barCount = bars;
    tempo = newTempo;
    updateTicksPerSample();
    reset();
}

void MidiSequenceWriter::updateTicksPerSample() noexcept
{
    ticksPerSample = ticksPerQuarterNote / samplesPerQuarterNote();
}

double MidiSequenceWriter::samplesPerQuarterNote() const noexcept
{
    // The same tempo floor as the ticks: with a lower one, a render below 10 BPM would move the
    // counter away from the positions it is meant to follow.
    return 60.0 / atLeast (tempo, lowestTempo) * atLeast (sampleRate, lowestSampleRate);
}

void MidiSequenceWriter::reset()
{
    sampleCounter = 0;
    buildingSequence.clear();
    finishedSequence.clear();

    for (auto& channel : soundingNotes)
        channel.fill (0);

    soundingCount = 0;

    const auto microsecondsPerQuarterNote = (int) (60000.0 / atLeast (tempo, lowestTempo) * 1000.0);
    buildingSequence.addEvent (juce::MidiMessage::tempoMetaEvent (microsecondsPerQuarterNote), 0.0);

    const auto lastBarStart = (double) (barCount - 1) * ticksPerBar;
    lastNoteOnTick = lastBarStart + lastNoteOnFraction * ticksPerBar;
    endTick = lastBarStart + endFraction * ticksPerBar;

    building = true;
    recording = true;
}

void MidiSequenceWriter::resynchronise (double position) noexcept
{
    if (! std::isfinite (position))
        return;

    const auto fraction = position - std::floor (position);

    if (! (fraction > resyncLow && fraction < resyncHigh))
        return;

    // The counter is put at the position's place within the beat the counter is nearest to. (Taking
    // the beat the counter has reached instead sends a counter just past a beat boundary, with a
    // position just before it, a whole beat ahead.)
    const auto p = samplesPerQuarterNote();
    const auto beat = std::round (((double) sampleCounter - fraction * p) / p);
    sampleCounter = roundHalfEven (beat * p + fraction * p);
}

void MidiSequenceWriter::addBlock (const juce::MidiBuffer& buffer, double position, int numSamples)
{
    if (! recording)
    {
        if (building)
            publish();

        return;
    }

    resynchronise (position);

    for (const auto metadata : buffer)
    {
        const auto tick = (double) (metadata.samplePosition + sampleCounter) * ticksPerSample;

        if (! (tick < endTick))
        {
            // Everything after it in the buffer lies at or after the end too.
            closeRecording();
            break;
        }

        addEvent (metadata.getMessage(), tick);
    }

    if (recording && buffer.isEmpty() && ! ((double) sampleCounter * ticksPerSample < endTick))
        closeRecording();

    if (numSamples > 0)
        sampleCounter += numSamples;
}

void MidiSequenceWriter::addEvent (const juce::MidiMessage& message, double tick)
{
    if (isSoundingNoteOn (message))
    {
        if (tick >= lastNoteOnTick)
            return; // too close to the end to sound

        auto& count = soundingNotes[(size_t) (message.getChannel() - 1)][(size_t) message.getNoteNumber()];
        ++count;
        ++soundingCount;
    }
    else if (message.isNoteOff (true))
    {
        auto& count = soundingNotes[(size_t) (message.getChannel() - 1)][(size_t) message.getNoteNumber()];

        if (count > 0)
        {
            --count;
            --soundingCount;
        }
    }

    buildingSequence.addEvent (juce::MidiMessage (message, tick));
}

void MidiSequenceWriter::closeRecording()
{
    closeSoundingNotes();
    recording = false;
}

void MidiSequenceWriter::closeSoundingNotes()
{
    // Walks back from the last event to the note-ons of the notes still sounding, however many
    // other events (controller messages, overlapping slides) came after them, and ends each one a
    // little before the end of the bars, or just after its start when it started later than that.
    const auto closeTick = std::floor (endTick) - closeBeforeEndTicks;

    for (int i = buildingSequence.getNumEvents(); --i >= 0 && soundingCount > 0;)
    {
        const auto& message = buildingSequence.getEventPointer (i)->message;

        if (! isSoundingNoteOn (message))
            continue;

        const auto channel = message.getChannel();
        const auto note = message.getNoteNumber();
        auto& count = soundingNotes[(size_t) (channel - 1)][(size_t) note];

        if (count <= 0)
            continue;

        --count;
        --soundingCount;

        // Lands after event i (its timestamp is later), so the walk's indices stay valid.
        const auto offTick = juce::jmax (closeTick, message.getTimeStamp() + closeAfterNoteOnTicks);
        buildingSequence.addEvent (juce::MidiMessage (juce::MidiMessage::noteOff (channel, note), offTick));
    }

    soundingCount = 0;
}

void MidiSequenceWriter::publish()
{
    if (! building)
        return;

    // A render cut short still ends every note it started.
    if (recording)
        closeRecording();

    if (buildingSequence.getNumEvents() > 1)
        buildingSequence.swapWith (finishedSequence);

    building = false;
}

//==============================================================================
MidiFileGenerator::MidiFileGenerator (GlobalData& model)
    : globalData (model)
{
    context.offline = true;
}

MidiFileGenerator::~MidiFileGenerator() = default;

void MidiFileGenerator::prepare (const juce::dsp::ProcessSpec& spec)
{
    const juce::ScopedLock lock (renderLock);
    prepareLocked (spec);
}

void MidiFileGenerator::prepareLocked (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    sampleRate = renderSampleRate (spec.sampleRate);

    // A host that names no sensible block size still gets a working render.
    const auto blockSize = (size_t) juce::jlimit<juce::uint32> (1, EngineUnits::largestBlock, spec.maximumBlockSize);

    phaseStorage.free();
    phaseBuffer = juce::dsp::AudioBlock<float> (phaseStorage, 1, blockSize, 16);

    // A block can start a step on every sample at the fastest clocks; the note-list operations
    // never grow the vectors, they drop a note that would not fit.
    newNotes.reserve (blockSize + renderSpareNotes);
    heldNotes.reserve (blockSize + renderSpareNotes);
    blockMidi.ensureSize (EngineUnits::midiBytesForBlock ((juce::uint32) blockSize));

    clock.prepare (sampleRate);
    writer.prepare (sampleRate);

    resetRenderState();
}

void MidiFileGenerator::reset()
{
    const juce::ScopedLock lock (renderLock);
    resetRenderState();
    writer.reset();
}

void MidiFileGenerator::resetRenderState()
{
    if (rows == nullptr)
        rows = std::make_unique<RowEngineSet> (&globalData);

    if (phaseBuffer.getNumSamples() > 0)
        phaseBuffer.clear();

    heldNotes.clear();
    newNotes.clear();
    clock.reset();
    rows->reset();
    glideFromCurrent = false;

    context = RowEngineContext();
    context.offline = true;
    globalData.offlineCycleCount = 0;
}

void MidiFileGenerator::generate (int bars)
{
    const juce::ScopedLock lock (renderLock);

    if (! isPrepared())
        prepareLocked ({ defaultSampleRate, defaultBlockSize, 2 });

    bars = juce::jlimit (1, maxBars, bars);

    // Every export starts every lane afresh, whatever the caller did before.
    resetRenderState();

    // The clock takes the host tempo as the live engine does; the file and its tick positions
    // take it in single precision.
    const auto hostTempo = renderTempo (globalData.hostBpm.get());
    const auto fileTempo = (float) hostTempo;
    const auto inverseTempo = (float) (1.0 / hostTempo);

    writer.setTempo ((double) fileTempo, bars);
    clock.setBpm (fileTempo);

    globalData.midiFileBusy = true;
    globalData.midiFileReady = false;

    {
        // The rows read the scale's note lists here on the message thread; the audio thread does
        // not exchange them while this is held.
        const juce::ScopedLock noteListLock (globalData.scaleData.noteListLock);

        const auto blockSize = (int) phaseBuffer.getNumSamples();

        // Exactly the bars' length, as the host plays them: every sample that starts before their
        // end (a whole number of samples per quarter note would drop up to a sample a beat, and
        // with it the last step of a long export at a fast clock). In 64 bits: many bars at a low
        // tempo and a high rate pass 2^31 samples.
        const auto exactBarSamples = 4.0 * bars * 60.0 / hostTempo * sampleRate;
        const auto barSamples = (juce::int64) std::ceil (exactBarSamples - 1.0e-6);
        const auto quarterNotesPerSample = 1.0 / (sampleRate / ((double) fileTempo / 60.0));

        // The bars are rendered as a host would play them from the start, block after block; no
        // block reaches past their end, so the step after them is never triggered.
        for (juce::int64 done = 0; done < barSamples;)
        {
            const auto n = (int) juce::jmin ((juce::int64) blockSize, barSamples - done);
            const auto clockPosition = (double) done / sampleRate * hostTempo / 60.0;
            const auto writerPosition = (double) done * quarterNotesPerSample;

            renderBlock (clockPosition, writerPosition, n, fileTempo, inverseTempo);
            done += n;
        }

        // One more block ends the notes still sounding: those due in it where they are due, the
        // rest on its last sample. Lying at or after the end of the bars, their note-offs close the
        // recording.
        blockMidi.clear();
        MainEngine::releaseAllNotes (heldNotes, blockMidi, blockSize);
        writer.addBlock (blockMidi, (double) barSamples * quarterNotesPerSample, blockSize);

        if (writer.isBuilding())
            writer.publish();
    }

    globalData.midiFileBusy = false;
    globalData.midiFileReady = true;
}

void MidiFileGenerator::renderBlock (double clockPosition, double writerPosition, int numSamples,
                                     float clockTempo, float inverseTempo)
{
    // The same steps as one slice of the live engine, on the generator's own clock, swing curve,
    // rows, note lists and context.
    renderStepTicks (clock, swing, glideFromCurrent, context, phaseBuffer, stepTicks, numSamples, clockPosition,
                     clockTempo, inverseTempo, globalData.masterClock, globalData.swing);

    newNotes.clear();
    blockMidi.clear();

    // The export holds the pattern's notes whether or not the device is switched on.
    rows->process (context, true, stepTicks, newNotes, blockMidi);
    globalData.offlineCycleCount = context.cycleCount;

    MainEngine::addNewNotes (heldNotes, blockMidi, newNotes, numSamples);
    MainEngine::emitDueNoteOffs (heldNotes, blockMidi, numSamples);

    writer.addBlock (blockMidi, writerPosition, numSamples);
}

const juce::MidiMessageSequence& MidiFileGenerator::getSequence() const
{
    return writer.getFinishedSequence();
}

juce::File MidiFileGenerator::writeMidiFile()
{
    const juce::ScopedLock lock (renderLock);
    return fileExport.write (writer.getFinishedSequence());
}
