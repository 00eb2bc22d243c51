/*
 * Drives the plug-in as a host would. It creates the processor, gives it a scripted play head,
 * prepares it with a stereo output, and runs blocks that return the MIDI the plug-in produced.
 * After each block it moves the play head's ppq and sample time forward while playing. Around this
 * it offers parameter access in plain values, state save and restore, and a check that the editor
 * was closed before teardown.
 */
#include "HostHarness.h"

#include <gtest/gtest.h>

juce::Optional<juce::AudioPlayHead::PositionInfo> ScriptedPlayHead::getPosition() const
{
    // With no position the host reports nothing, not a stopped transport.
    if (! state.hasPosition)
        return {};

    // Only the fields the script flags are set; the others stay absent from the info.
    PositionInfo info;
    info.setIsPlaying (state.playing);

    if (state.hasBpm)
        info.setBpm (state.bpm);

    if (state.hasPpq)
        info.setPpqPosition (state.ppq);

    if (state.hasTimeInSamples)
        info.setTimeInSamples (state.timeInSamples);

    // The time signature is always reported as 4/4.
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 4, 4 });
    return info;
}

HostHarness::HostHarness()
    : plugin (dynamic_cast<MirkSeqAudioProcessor*> (createPluginFilter()))
{
    plugin->setPlayHead (&playHead);
}

HostHarness::~HostHarness()
{
    // A host closes the editor before it deletes the plug-in; an editor still open now would be
    // left with a processor that is gone.
    if (plugin->getActiveEditor() != nullptr)
        ADD_FAILURE() << "the plug-in is deleted while its editor is open: close the editor as a host does first (HostHarness::closeEditor)";

    // Releases resources before the processor is destroyed, matching the order a host uses.
    plugin->releaseResources();
    plugin.reset();
}

void HostHarness::prepare (double rate, int maximumBlockSize)
{
    sampleRate = rate;

    juce::AudioProcessor::BusesLayout layout;
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    // Requests a stereo output bus before the rate and block size are set and prepareToPlay is
    // called.
    plugin->setBusesLayout (layout);
    plugin->setRateAndBufferSizeDetails (rate, maximumBlockSize);
    plugin->prepareToPlay (rate, maximumBlockSize);
    audio.setSize (2, maximumBlockSize);
}

juce::MidiBuffer HostHarness::processBlock (int numSamples, const juce::MidiBuffer& input)
{
    if (audio.getNumSamples() != numSamples)
        audio.setSize (2, numSamples, false, false, true);

    juce::MidiBuffer midi (input);
    // Reserves hostMidiBufferBytes of space up front for the plug-in to write into.
    midi.ensureSize (hostMidiBufferBytes);

    if (observer != nullptr)
        observer->aboutToProcess();

    if (bypassed)
        plugin->processBlockBypassed (audio, midi);
    else
        plugin->processBlock (audio, midi);

    if (observer != nullptr)
        observer->finishedProcessing();

    auto& state = playHead.state;

    if (state.playing && state.advanceWhilePlaying)
    {
        // Converts the block length to beats: 512 samples at 48000 Hz and 120 bpm add
        // 512/48000*120/60, about 0.0213.
        state.ppq += numSamples / sampleRate * state.bpm / 60.0;
        state.timeInSamples += numSamples;
    }

    samplesProcessed += numSamples;
    return midi;
}

std::vector<TimedMidi> HostHarness::render (juce::int64 totalSamples, int blockSize)
{
    std::vector<TimedMidi> events;

    for (juce::int64 done = 0; done < totalSamples;)
    {
        // The last block may be shorter: 1000 samples at 256 give 256, 256, 256, 232.
        const auto n = (int) std::min<juce::int64> (blockSize, totalSamples - done);
        const auto blockStart = samplesProcessed;

        for (const auto metadata : processBlock (n))
            events.push_back ({ blockStart + metadata.samplePosition, metadata.getMessage() });

        done += n;
    }

    return events;
}

void HostHarness::setParameter (const juce::String& id, float plainValue)
{
    auto* parameter = plugin->parameterState.getParameter (id);
    jassert (parameter != nullptr);
    // The plain value is mapped to the parameter's 0..1 range, and the host is notified.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
}

float HostHarness::getParameter (const juce::String& id) const
{
    auto* parameter = plugin->parameterState.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

juce::MemoryBlock HostHarness::getState()
{
    juce::MemoryBlock block;
    plugin->getStateInformation (block);
    return block;
}

void HostHarness::setState (const juce::MemoryBlock& state)
{
    plugin->setStateInformation (state.getData(), (int) state.getSize());
}

std::vector<juce::MidiMessage> messagesOf (const juce::MidiBuffer& buffer)
{
    std::vector<juce::MidiMessage> result;

    // Keeps only the messages in buffer order and drops their sample positions.
    for (const auto metadata : buffer)
        result.push_back (metadata.getMessage());

    return result;
}
