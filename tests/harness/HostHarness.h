#pragma once

#include "core/MirkSeqAudioProcessor.h"
#include "TestEnvironment.h"

#include <memory>
#include <vector>

/** What the scripted play head reports. Fields can be left out as a host may leave them out. */
struct TransportState
{
    bool hasPosition = true;
    bool playing = true;
    bool hasBpm = true;
    double bpm = 120.0;
    bool hasPpq = true;
    double ppq = 0.0;
    bool hasTimeInSamples = true;
    juce::int64 timeInSamples = 0;

    /** Moves ppq and the sample time on by each processed block while playing. */
    bool advanceWhilePlaying = true;
};

class ScriptedPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override;
    TransportState state;
};

/** A MIDI event the plug-in produced, at its absolute sample position since the harness started. */
struct TimedMidi
{
    juce::int64 samplePosition;
    juce::MidiMessage message;
};

/** Told right before and right after each processBlock call of the harness, on the thread that
    makes the call (for instance to mark the time spent inside the plug-in). */
struct ProcessObserver
{
    virtual ~ProcessObserver() = default;
    virtual void aboutToProcess() = 0;
    virtual void finishedProcessing() = 0;
};

/** Creates the plug-in through createPluginFilter and drives it as a host does. */
class HostHarness
{
public:
    HostHarness();
    ~HostHarness();

    MirkSeqAudioProcessor& processor() noexcept { return *plugin; }

    /** Closes an editor of the plug-in as a host does: the processor hears that its editor goes
        (so it never keeps an editor that is gone), then the editor is deleted. */
    template <typename Editor>
    void closeEditor (std::unique_ptr<Editor>& editor)
    {
        if (editor != nullptr)
            plugin->editorBeingDeleted (editor.get());

        editor = nullptr;
    }

    /** Sets the stereo-out, no-input layout and calls prepareToPlay. */
    void prepare (double sampleRate, int maximumBlockSize);

    /** One processBlock call of numSamples with the given MIDI input; returns the plug-in's MIDI.
        The transport moves on afterwards when it plays. */
    juce::MidiBuffer processBlock (int numSamples, const juce::MidiBuffer& input = {});

    /** Processes totalSamples in blocks of blockSize and collects the output at absolute positions. */
    std::vector<TimedMidi> render (juce::int64 totalSamples, int blockSize);

    /** Sets a parameter as host automation does: normalised, notifying the host. */
    void setParameter (const juce::String& id, float plainValue);
    float getParameter (const juce::String& id) const;

    juce::MemoryBlock getState();
    void setState (const juce::MemoryBlock& state);

    /** Hands the plug-in a MIDI buffer with this much storage reserved, as the VST2 client does,
        so what the plug-in writes into it fits without the buffer growing. */
    static constexpr int hostMidiBufferBytes = 2048;

    /** While set, blocks go to processBlockBypassed, as the VST2 client sends them when the host
        bypasses the plug-in. */
    bool bypassed = false;

    ProcessObserver* observer = nullptr;
    ScriptedPlayHead playHead;
    double sampleRate = 48000.0;
    juce::int64 samplesProcessed = 0;

    /** The audio buffer as the host last handed it back. */
    juce::AudioBuffer<float> audio { 2, 0 };

private:
    std::unique_ptr<MirkSeqAudioProcessor> plugin;
};

/** Every note-on and note-off of a buffer, in order. */
std::vector<juce::MidiMessage> messagesOf (const juce::MidiBuffer& buffer);
