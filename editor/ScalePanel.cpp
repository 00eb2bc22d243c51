#include "ScalePanel.h"

ScalePanel::ScalePanel (juce::AudioProcessorValueTreeState& parameters, GlobalData& model, juce::ValueTree tree,
                        juce::UndoManager& undoManager)
    : type1Panel (parameters, model, tree, undoManager),
      mainTree (tree)
{
    addAndMakeVisible (background);
    background.setFill (juce::Colour (0xff1a1b1e));
    addAndMakeVisible (type1Panel);
    background.toBack();
}

void ScalePanel::resized()
{
    juce::Path shape;
    shape.addRoundedRectangle (getLocalBounds().toFloat(), 2.0f);
    background.setPath (shape);

    type1Panel.setBounds (getLocalBounds());
}

void ScalePanel::refreshFromState()
{
    // The loaded steps are the preset's own: rewriting them for the scale shown before the load
    // would make one preset sound different depending on what was loaded before it.
    type1Panel.attachScaleTree (mainTree);
    type1Panel.startTimer (1, 100);
    type1Panel.startTimer (0, 200);
}
