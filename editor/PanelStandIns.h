#pragma once

// Least stand-ins for the sections of the bottom panel that are built with the sequencer panels
// and the scale section: the scale section and the pattern section.
// Each keeps the name and the operations the editor uses, so a real panel replaces its stand-in by
// deleting it here and including the panel's own header.

#include "core/GlobalData.h"

#include <juce_audio_processors/juce_audio_processors.h>

//==============================================================================
/** The scale section in the middle of the bottom panel; timer 0 refreshes it from the tree. */
class ScalePanel : public juce::Component,
                   public juce::MultiTimer
{
public:
    ScalePanel (juce::AudioProcessorValueTreeState& parameters, GlobalData& model, juce::ValueTree mainTree,
                juce::UndoManager& undoManager);

    void attachScaleTree (juce::ValueTree mainTree);
    void refreshFromState();
    void timerCallback (int timerId) override;
    void paint (juce::Graphics&) override;

    int refreshCount = 0;

private:
    juce::ValueTree tree;
};

/** The pattern section at the right of the bottom panel. */
class PatternPanel : public juce::Component
{
public:
    PatternPanel (juce::ValueTree mainTree, GlobalData& model);

    void attachMidiSelect();
    void attachScaleTree();
    void paint (juce::Graphics&) override;

private:
    juce::ValueTree tree;
};
