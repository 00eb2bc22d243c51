#include "MirkSeqAudioProcessor.h"

void MirkSeqAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // The first call always prepares: the remembered rate and size start as placeholders that a
    // host may well ask for, and the engine has no buffers until it has been prepared once.
    if (sampleRate == lastSampleRate && lastBlockSize >= (juce::uint32) maximumExpectedSamplesPerBlock
        && mainEngine->isPrepared())
        return;

    lastBlockSize = (juce::uint32) maximumExpectedSamplesPerBlock;
    lastSampleRate = sampleRate;

    globalData.sampleRate = sampleRate;
    globalData.maxBlockSize = maximumExpectedSamplesPerBlock;

    // A host that names no sensible size still gets working buffers; longer blocks are sliced.
    const auto engineBlockSize = (juce::uint32) juce::jlimit (1, (int) EngineUnits::largestBlock, maximumExpectedSamplesPerBlock);
    generatedMidi.ensureSize (EngineUnits::midiBytesForBlock (engineBlockSize));

    const juce::dsp::ProcessSpec spec { sampleRate, engineBlockSize, 2 };
    mainEngine->prepare (spec);
    midiFileGenerator.prepare (spec);
}

void MirkSeqAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;

    buffer.clear();

    const auto numSamples = buffer.getNumSamples();

    if (numSamples <= 0)
        return;

    juce::Optional<juce::AudioPlayHead::PositionInfo> position;

    if (auto* host = getPlayHead())
        position = host->getPosition();

    generatedMidi.clear();
    scanMidiInput (midiMessages);
    globalData.scaleData.swapNoteLists();
    mainEngine->process (generatedMidi, position, numSamples);

    midiMessages.clear();
    midiMessages.addEvents (generatedMidi, 0, numSamples, 0);
}

void MirkSeqAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;

    buffer.clear();

    // A bypassed sequencer passes nothing through: incoming notes neither sound nor select
    // patterns nor advance steps.
    const auto numSamples = buffer.getNumSamples();
    generatedMidi.clear();

    if (numSamples > 0)
    {
        juce::Optional<juce::AudioPlayHead::PositionInfo> position;

        if (auto* host = getPlayHead())
            position = host->getPosition();

        globalData.scaleData.swapNoteLists();
        mainEngine->processBypassed (generatedMidi, position, numSamples);
    }

    midiMessages.clear();
    midiMessages.addEvents (generatedMidi, 0, numSamples, 0);
}

void MirkSeqAudioProcessor::scanMidiInput (const juce::MidiBuffer& incoming)
{
    const auto base = globalData.midiPatternBase.get();
    auto firstTrigger = true;

    for (const auto metadata : incoming)
    {
        // The raw bytes, not a juce::MidiMessage: a long system-exclusive message in the input
        // would otherwise be copied to the heap here.
        const auto* bytes = metadata.data;

        if (metadata.numBytes < 3 || (bytes[0] & 0xf0) != 0x90 || bytes[2] == 0)
            continue; // note-offs and velocity-0 note-ons select and trigger nothing

        const auto note = (int) (bytes[1] & 0x7f);
        const auto inWindow = note >= base && note <= base + 11;

        if (inWindow && globalData.midiPatternSelect.get())
        {
            globalData.currentPattern = juce::jlimit (0, Lanes::numPatterns - 1, note - base);
            midiInQueue.push ({ 1, note });
        }

        if (! inWindow && globalData.advanceMode.get() == 2)
        {
            // Triggers of an earlier block that no playing block took give way to this block's.
            if (std::exchange (firstTrigger, false))
                globalData.midiTriggers.count = 0;

            globalData.midiTriggers.add (metadata.samplePosition);
            globalData.midiTrigPending = true;
            globalData.midiTrigSampleTime = metadata.samplePosition;
        }
    }

    // Timer 1 polls the queue on the message thread by itself: starting a timer from here would
    // take the timer thread's lock on the audio thread.
}
