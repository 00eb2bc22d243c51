/*
 * Builds the band's three sections on the shared tree, parameters and model, binds the control and
 * pattern sections, and lays all three out left to right.
 */
#include "BottomPanel.h"

BottomPanel::BottomPanel (juce::AudioProcessorValueTreeState& parameters, GlobalData& model, juce::ValueTree mainTree,
                          juce::UndoManager& undoManager)
    : seqCtrlPanel (mainTree),
      scalePanel (parameters, model, mainTree, undoManager),
      patternPanel (mainTree, model)
{
    addAndMakeVisible (seqCtrlPanel);
    seqCtrlPanel.setAttachment (parameters);

    addAndMakeVisible (scalePanel);
    addAndMakeVisible (patternPanel);
    patternPanel.attachMidiSelect();
}

void BottomPanel::resized()
{
    // Margins of 8 and clamped widths: a 500-wide band gives 454 to the controls, a 4 px gap, 26
    // to the scale section and nothing to the patterns.
    auto area = juce::Rectangle<int> (8, 0, juce::jmax (getWidth() - 16, 0), getHeight());

    seqCtrlPanel.setBounds (area.removeFromLeft (juce::jmin (area.getWidth(), 454)));
    area.removeFromLeft (juce::jmin (area.getWidth(), 4));
    scalePanel.setBounds (area.removeFromLeft (juce::jmin (area.getWidth(), 378)));
    area.removeFromLeft (juce::jmin (area.getWidth(), 4));
    patternPanel.setBounds (area);
}
