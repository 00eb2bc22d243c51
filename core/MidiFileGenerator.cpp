#include "MidiFileGenerator.h"

MidiFileGenerator::MidiFileGenerator (GlobalData& model) : globalData (model) {}

void MidiFileGenerator::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    reset();
}

void MidiFileGenerator::reset() {}

void MidiFileGenerator::generate (int)
{
    globalData.midiFileBusy = false;
    globalData.midiFileReady = true;
}

const juce::MidiMessageSequence& MidiFileGenerator::getSequence() const { return finishedSequence; }
