#include "MainEngine.h"

#include <cmath>

namespace
{
    constexpr double highestBpm = 1000.0;
    constexpr double lowestClockBpm = 10.0;
    constexpr double alignmentWindowBeats = 0.09;
    constexpr juce::uint32 largestPreparedBlock = 32768;
    constexpr size_t spareNoteCapacity = 64;
    constexpr int midiBytesPerSample = 4; // a step on every sample with its CC, cut and note-on
    constexpr int minimumMidiBytes = 4096;

    int channelOf (const NoteEvent& note) noexcept
    {
        return juce::jlimit (1, 16, note.channel);
    }

    void addNoteOff (juce::MidiBuffer& out, const NoteEvent& note, int noteNumber, int position, int numSamples)
    {
        out.addEvent (juce::MidiMessage::noteOff (channelOf (note), noteNumber & 0x7f), EngineUnits::positionInBlock (position, numSamples));
    }

    void untieAll (std::vector<NoteEvent>& notes) noexcept
    {
        for (auto& note : notes)
            note.tied = false;
    }
}

MainEngine::MainEngine (GlobalData& model)
    : rows (&model), globalData (&model)
{
    newNotes.reserve (spareNoteCapacity);
    heldNotes.reserve (spareNoteCapacity);
}

MainEngine::~MainEngine() = default;

void MainEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;

    // A host block beyond this is processed in slices; the clamp keeps a wild size from a host
    // from reserving gigabytes.
    const auto maxBlock = (size_t) juce::jlimit<juce::uint32> (1, largestPreparedBlock, spec.maximumBlockSize);

    phaseStorage.free();
    phaseBuffer = juce::dsp::AudioBlock<float> (phaseStorage, 1, maxBlock, 16);

    // A block can start a step on every sample at the fastest clocks; reserve for that, so the
    // audio thread never grows a vector.
    newNotes.reserve (maxBlock + spareNoteCapacity);
    heldNotes.reserve (maxBlock + spareNoteCapacity);
    sliceMidi.ensureSize ((size_t) juce::jmax (minimumMidiBytes, (int) maxBlock * midiBytesPerSample * 12));
    unheardMidi.ensureSize ((size_t) juce::jmax (minimumMidiBytes, (int) maxBlock * midiBytesPerSample * 12));

    clock.prepare (spec.sampleRate);
    reset();
}

void MainEngine::reset()
{
    if (phaseBuffer.getNumSamples() > 0)
        phaseBuffer.clear();

    for (const auto& note : heldNotes)
    {
        orphanedNotes[(size_t) (channelOf (note) - 1)][(size_t) (note.noteNumber & 0x7f)] = true;
        hasOrphanedNotes = true;
    }

    heldNotes.clear();
    resetOnStart = false;
    glideFromCurrent = false;
    clock.reset();
    rows.reset();
    context.cycleCount = 0;
    globalData->liveCycleCount = 0;
}

void MainEngine::flushOrphanedNotes (juce::MidiBuffer& out)
{
    if (! hasOrphanedNotes)
        return;

    for (int channel = 0; channel < 16; ++channel)
    {
        for (int note = 0; note < 128; ++note)
        {
            auto& flag = orphanedNotes[(size_t) channel][(size_t) note];

            if (flag)
            {
                out.addEvent (juce::MidiMessage::noteOff (channel + 1, note), 0);
                flag = false;
            }
        }
    }

    hasOrphanedNotes = false;
}

//==============================================================================
void MainEngine::process (juce::MidiBuffer& out, const juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int numSamples)
{
    if (numSamples <= 0)
        return;

    flushOrphanedNotes (out);

    if (! isPrepared())
        return;

    auto& model = *globalData;
    const auto playing = ! juce::JUCEApplicationBase::isStandaloneApp()
                         && position.hasValue()
                         && position->getIsPlaying();

    auto bpm = model.hostBpm.get();

    if (playing)
    {
        // A tempo that is not a positive finite number is no tempo; a huge one is held to what a
        // host can mean.
        if (const auto hostTempo = position->getBpm())
            if (std::isfinite (*hostTempo) && *hostTempo > 0.0)
                bpm = juce::jmin (*hostTempo, highestBpm);

        if (bpm != model.hostBpm.get())
        {
            model.hostBpm = bpm;
            model.inverseBpm = 1.0 / juce::jmax (bpm, lowestClockBpm);
            clock.setBpm ((float) bpm);
        }
    }

    juce::Optional<double> ppq;

    if (playing)
        if (const auto hostPpq = position->getPpqPosition())
            if (std::isfinite (*hostPpq))
                ppq = *hostPpq;

    if (! ppq.hasValue())
    {
        processStopped (out, numSamples);
        return;
    }

    auto startSample = 0;
    auto startPpq = *ppq;

    if (startPpq < 0.0)
    {
        // A count-in: the block is stopped until the position reaches 0, and plays from the
        // sample where it does.
        const auto sampleRate = processSpec.sampleRate > 0.0 ? processSpec.sampleRate : 44100.0;
        const auto samplesToZero = -startPpq / (bpm / 60.0 / sampleRate);
        const auto firstPlaying = samplesToZero < (double) numSamples
                                      ? (int) std::ceil (samplesToZero - 1.0e-6)
                                      : numSamples;

        if (firstPlaying >= numSamples)
        {
            processStopped (out, numSamples);
            return;
        }

        if (firstPlaying > 0)
            processStopped (out, firstPlaying);

        startSample = juce::jmax (firstPlaying, 0);
        startPpq = 0.0;
    }

    if (alignStartToBeat && waitingForBeat)
    {
        waitingForBeat = false;

        if (! (startPpq - std::floor (startPpq) < alignmentWindowBeats))
        {
            processStopped (out, numSamples);
            return;
        }
    }

    if (resetOnStart)
    {
        reset();
        flushOrphanedNotes (out);
    }

    takeTriggers (startSample, numSamples);
    processPlaying (out, startPpq, bpm, startSample, numSamples - startSample);
}

void MainEngine::takeTriggers (int startSample, int numSamples)
{
    auto& model = *globalData;
    numTriggers = 0;

    if (! model.midiTrigPending.exchange (false))
        return;

    // In buffer order, so ascending; notes before a count-in's end play where it ends. Notes on
    // one sample are one trigger, as a chord is one step.
    const auto& list = model.midiTriggers;

    for (int i = 0; i < list.count; ++i)
    {
        const auto at = juce::jlimit (startSample, numSamples - 1, list.positions[(size_t) i]);

        if (numTriggers == 0 || at > triggerTimes[(size_t) numTriggers - 1])
            triggerTimes[(size_t) numTriggers++] = at;
    }

    model.midiTriggers.count = 0;
}

void MainEngine::processBypassed (juce::MidiBuffer& out, const juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int numSamples)
{
    if (numSamples <= 0)
        return;

    flushOrphanedNotes (out);

    for (const auto& note : heldNotes)
        addNoteOff (out, note, note.noteNumber, 0, numSamples);

    heldNotes.clear();

    unheardMidi.clear();
    process (unheardMidi, position, numSamples);

    // The notes this block began were never heard: no note-off is owed for them.
    heldNotes.clear();
}

void MainEngine::processStopped (juce::MidiBuffer& out, int numSamples)
{
    resetOnStart = true;
    waitingForBeat = true;

    for (const auto& note : heldNotes)
        addNoteOff (out, note, note.noteNumber, juce::jmax (numSamples - 1, 0), numSamples);

    heldNotes.clear();

    // Everything has ended: a release asked for meanwhile (a new preset while the transport
    // stands) is done, and must not wait to cut the first note of the next start.
    releaseAllRequested.store (false);
}

void MainEngine::processPlaying (juce::MidiBuffer& out, double ppq, double bpm, int startSample, int numSamples)
{
    auto& model = *globalData;

    if (model.patternChangePending.exchange (false))
        untieAll (heldNotes); // each ends after its stored length

    // A slide waits for the next note, which never comes while the power is off.
    if (! model.power.get())
        untieAll (heldNotes);

    const auto sampleRate = processSpec.sampleRate > 0.0 ? processSpec.sampleRate : 44100.0;
    const auto beatsPerSample = bpm / 60.0 / sampleRate;
    const auto capacity = (int) phaseBuffer.getNumSamples();

    auto nextTrigger = 0;

    // A host block longer than the prepared maximum is played in slices that fit the buffers.
    for (int done = 0; done < numSamples;)
    {
        const auto n = juce::jmin (capacity, numSamples - done);
        const auto sliceStart = startSample + done;

        // Each slice takes the triggers that fall in it, at their places in the slice.
        auto inSlice = 0;

        while (nextTrigger < numTriggers && triggerTimes[(size_t) nextTrigger] < sliceStart + n)
            sliceTriggers[(size_t) inSlice++] = triggerTimes[(size_t) nextTrigger++] - sliceStart;

        context.midiTriggers = sliceTriggers.data();
        context.numMidiTriggers = inSlice;

        const auto slicePpq = ppq + (double) done * beatsPerSample;

        if (sliceStart == 0)
        {
            processSlice (out, slicePpq, bpm, n);
        }
        else
        {
            sliceMidi.clear();
            processSlice (sliceMidi, slicePpq, bpm, n);
            out.addEvents (sliceMidi, 0, n, sliceStart);
        }

        done += n;
    }
}

void MainEngine::processSlice (juce::MidiBuffer& out, double ppq, double bpm, int numSamples)
{
    auto& model = *globalData;

    renderStepTicks (clock, swingCurve, glideFromCurrent, context, phaseBuffer, stepTicks, numSamples, ppq,
                     (float) bpm, (float) model.inverseBpm.get(), model.masterClock, model.swing);

    newNotes.clear();
    rows.process (context, model.power, stepTicks, newNotes, out);

    addNewNotes (heldNotes, out, newNotes, numSamples);

    // A release counts the notes down itself, ending those due in this block where they are due:
    // after emitDueNoteOffs it would count them down twice and could end a note before its own
    // note-on.
    if (releaseAllRequested.exchange (false))
        releaseAllNotes (heldNotes, out, numSamples);
    else
        emitDueNoteOffs (heldNotes, out, numSamples);

    mirrorContext();
}

void MainEngine::mirrorContext()
{
    globalData->stepLengthSamples = context.stepLengthSamples;
    globalData->swingRatio = context.swingRatio;
    globalData->oddStep = context.oddStep;
    globalData->liveCycleCount = context.cycleCount;
}

//==============================================================================
void MainEngine::addNewNotes (std::vector<NoteEvent>& held, juce::MidiBuffer& out, std::vector<NoteEvent>& notes, int numSamples)
{
    // One at a time: a block may hold several steps, and each new note must meet the one before
    // it as a held note.
    for (auto& note : notes)
        mergeNewNote (held, out, note, numSamples);
}

void MainEngine::mergeNewNote (std::vector<NoteEvent>& held, juce::MidiBuffer& out, NoteEvent& n, int numSamples)
{
    // 1. The held notes meet the new note.
    for (size_t k = 0; k < held.size();)
    {
        auto& h = held[k];

        if (! h.tied)
        {
            if (n.startOffset == 0)
                n.startOffset = 1;

            const auto position = h.samplesLeft < 0 ? 0 : juce::jmin (juce::jmax (n.startOffset - 1, 0), h.samplesLeft);
            addNoteOff (out, h, juce::jlimit (0, 127, h.noteNumber), position, numSamples);
            held.erase (held.begin() + (std::ptrdiff_t) k);
            continue;
        }

        if (n.noteNumber == h.noteNumber)
        {
            n.absorbed = true;

            if (n.tied)
            {
                h.extendPending = false;
            }
            else
            {
                h.extendPending = true;
                h.pendingLength = n.samplesLeft;
            }

            break;
        }

        // A slide into another pitch: the old note sounds on into the new one. Both lengths are
        // measured from each note's own start (a tied note is never counted down), and the
        // overlap from the new note's start, so the result does not depend on where a block
        // boundary happens to fall.
        const auto heldLength = h.samplesLeft - h.startOffset;
        const auto newLength = n.samplesLeft - n.startOffset;

        h.extendPending = true;
        h.pendingLength = heldLength > newLength ? juce::jmax (n.samplesLeft - 1, 0)
                                                 : n.startOffset + juce::jmax (newLength / 4, 16);
        ++k;
    }

    // 2. A note a tied held note took over makes no note-on of its own.
    if (n.absorbed)
        n.noteNumber = -1;

    // 3. Extended notes lose their tie and take their new length.
    for (auto& h : held)
    {
        if (h.extendPending)
        {
            h.extendPending = false;
            h.tied = false;
            h.samplesLeft = h.pendingLength;
        }
    }

    // 4. A held note of the new note's pitch and channel gives way to it.
    for (size_t k = 0; k < held.size();)
    {
        if (held[k].noteNumber == n.noteNumber && held[k].channel == n.channel)
            held.erase (held.begin() + (std::ptrdiff_t) k);
        else
            ++k;
    }

    // 5. The note-on. Capacity was reserved in prepare; a note that would not fit is not started,
    //    so no note-on is ever left without its note-off.
    if (n.noteNumber >= 0 && held.size() < held.capacity())
    {
        out.addEvent (juce::MidiMessage::noteOn (channelOf (n), juce::jlimit (0, 127, n.noteNumber), n.velocity),
                      EngineUnits::positionInBlock (n.startOffset, numSamples));
        held.push_back (n);
    }
}

void MainEngine::emitDueNoteOffs (std::vector<NoteEvent>& held, juce::MidiBuffer& out, int numSamples)
{
    for (size_t k = 0; k < held.size();)
    {
        auto& h = held[k];

        if (! h.tied)
        {
            const auto left = h.samplesLeft;
            h.samplesLeft = left - numSamples;

            if (h.samplesLeft <= 0)
            {
                addNoteOff (out, h, h.noteNumber, left < 0 ? 0 : juce::jmin (numSamples - 1, left), numSamples);
                held.erase (held.begin() + (std::ptrdiff_t) k);
                continue;
            }
        }

        ++k;
    }
}

void MainEngine::releaseAllNotes (std::vector<NoteEvent>& held, juce::MidiBuffer& out, int numSamples)
{
    const auto last = juce::jmax (numSamples - 1, 0);

    for (auto& h : held)
    {
        auto position = last;

        if (! h.tied)
        {
            const auto left = h.samplesLeft;
            h.samplesLeft = left - numSamples;

            if (h.samplesLeft <= 0)
                position = left < 0 ? 0 : juce::jmin (numSamples - 1, left);
        }

        addNoteOff (out, h, h.noteNumber, position, numSamples);
    }

    held.clear();
}
