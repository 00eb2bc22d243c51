#pragma once

#include "MainEngine.h"

/** Renders the current pattern offline into a MIDI sequence for the export. */
class MidiFileGenerator : public VoMainEngBase
{
public:
    explicit MidiFileGenerator (GlobalData& model);

    void prepare (const juce::dsp::ProcessSpec& spec);
    void reset();
    void generate (int bars);
    const juce::MidiMessageSequence& getSequence() const;

private:
    GlobalData& globalData;
    juce::dsp::ProcessSpec processSpec { 1000.0, 10, 2 };
    juce::MidiMessageSequence finishedSequence;
};
