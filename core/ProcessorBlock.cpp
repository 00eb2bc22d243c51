#include "MirkSeqAudioProcessor.h"

void MirkSeqAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    if (sampleRate == lastSampleRate && lastBlockSize >= (juce::uint32) maximumExpectedSamplesPerBlock)
        return;

    lastBlockSize = (juce::uint32) maximumExpectedSamplesPerBlock;
    lastSampleRate = sampleRate;

    globalData.sampleRate = sampleRate;
    globalData.maxBlockSize = maximumExpectedSamplesPerBlock;

    const juce::dsp::ProcessSpec spec { sampleRate, lastBlockSize, 2 };
    mainEngine->prepare (spec);
    midiFileGenerator.prepare (spec);
}

void MirkSeqAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    juce::ScopedNoDenormals noDenormals;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    const auto numSamples = buffer.getNumSamples();

    if (numSamples <= 0)
        return;

    juce::Optional<juce::AudioPlayHead::PositionInfo> position;

    if (auto* playHead = getPlayHead())
        position = playHead->getPosition();

    generatedMidi.clear();
    scanMidiInput (midiMessages);
    globalData.scaleData.swapNoteLists();
    mainEngine->process (generatedMidi, position, numSamples);

    midiMessages.clear();
    midiMessages.addEvents (generatedMidi, 0, numSamples, 0);
}

void MirkSeqAudioProcessor::scanMidiInput (const juce::MidiBuffer& incoming)
{
    const auto base = globalData.midiPatternBase.get();

    for (const auto metadata : incoming)
    {
        const auto message = metadata.getMessage();

        if (! message.isNoteOn())
            continue; // note-offs and velocity-0 note-ons select and trigger nothing

        const auto note = message.getNoteNumber();
        const auto inWindow = note >= base && note <= base + 11;

        if (inWindow && globalData.midiPatternSelect.get())
        {
            globalData.currentPattern = juce::jlimit (0, Lanes::numPatterns - 1, note - base);
            midiInQueue.push ({ 1, note });
        }

        if (! inWindow && globalData.advanceMode.get() == 2)
        {
            globalData.midiTrigPending = true;
            globalData.midiTrigSampleTime = metadata.samplePosition;
        }
    }

    if (! midiInQueue.isEmpty())
        startTimer (ProcessorTimerId::drainMidiInput, 1);
}
