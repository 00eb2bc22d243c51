/*
 * Draws placeholder scale and pattern sections, each a dark rounded rectangle with its caption in
 * a 32-pixel strip at the top. The scale section keeps the tree it is handed and counts refreshes,
 * from refreshFromState or a firing of timer 0.
 */
#include "PanelStandIns.h"

namespace
{
    const juce::Colour sectionColour (0xff27282c);
    const juce::Colour placeholderTextColour (0x66ffffff);

    // The caption is inset 8 pixels on each side and centred vertically; the final true lets
    // drawText shorten it with an ellipsis when it does not fit.
    void drawPlaceholderCaption (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& caption)
    {
        g.setColour (placeholderTextColour);
        g.setFont (juce::Font ("Regular", 13.0f, juce::Font::plain));
        g.drawText (caption, area.reduced (8, 0), juce::Justification::centredLeft, true);
    }
}

//==============================================================================
ScalePanel::ScalePanel (juce::AudioProcessorValueTreeState&, GlobalData&, juce::ValueTree mainTree, juce::UndoManager&)
    : tree (mainTree)
{
}

void ScalePanel::attachScaleTree (juce::ValueTree mainTree) { tree = mainTree; }
void ScalePanel::refreshFromState() { ++refreshCount; }

void ScalePanel::timerCallback (int timerId)
{
    // Stopping first makes each timer start give at most one refresh; any other id just stops.
    stopTimer (timerId);
    if (timerId == 0)
        ++refreshCount;
}

void ScalePanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff121212));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.0f);
    drawPlaceholderCaption (g, getLocalBounds().removeFromTop (32), "Scale");
}

PatternPanel::PatternPanel (juce::ValueTree mainTree, GlobalData&) : tree (mainTree) {}
void PatternPanel::attachMidiSelect() {}
void PatternPanel::attachScaleTree() {}

void PatternPanel::paint (juce::Graphics& g)
{
    g.setColour (sectionColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.0f);
    drawPlaceholderCaption (g, getLocalBounds().removeFromTop (32), "Pattern");
}
