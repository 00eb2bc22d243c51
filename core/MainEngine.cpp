#include "MainEngine.h"

MainEngine::MainEngine (GlobalData& model) : globalData (&model) {}

void MainEngine::prepare (const juce::dsp::ProcessSpec& spec)
{
    processSpec = spec;
    reset();
}

void MainEngine::reset() {}

void MainEngine::process (juce::MidiBuffer&, const juce::Optional<juce::AudioPlayHead::PositionInfo>&, int) {}
