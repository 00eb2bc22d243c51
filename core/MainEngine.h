#pragma once

#include "GlobalData.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

/** Common base of the two sequencing engines. */
class VoMainEngBase
{
public:
    virtual ~VoMainEngBase() = default;
};

/** The real-time engine: turns the lanes into MIDI at exact sample positions of each block. */
class MainEngine : public VoMainEngBase
{
public:
    explicit MainEngine (GlobalData& model);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void process (juce::MidiBuffer& out, const juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int numSamples);

    bool alignStartToBeat = false;
    std::atomic<bool> releaseAllRequested { false };

private:
    juce::dsp::ProcessSpec processSpec { 1000.0, 10, 2 };
    GlobalData* globalData;
};
