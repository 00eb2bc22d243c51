#include "PanelStandIns.h"

#include "panels/PanelHosts.h"

namespace
{
    const juce::Colour sidePanelColour (0xff27282c);
    const juce::Colour placeholderTextColour (0x66ffffff);

    void drawPlaceholderCaption (juce::Graphics& g, juce::Rectangle<int> area, const juce::String& caption)
    {
        g.setColour (placeholderTextColour);
        g.setFont (juce::Font ("Regular", 13.0f, juce::Font::plain));
        g.drawText (caption, area.reduced (8, 0), juce::Justification::centredLeft, true);
    }
}

//==============================================================================
void LeftCtrlPanel::attachLane (juce::ValueTree&, juce::String, juce::String, int) {}
void LeftCtrlPanel::setAttachment2 (juce::AudioProcessorValueTreeState&, juce::String) {}
void LeftCtrlPanel::closeDirSelWindow() {}

//==============================================================================
RightCtrlPanel::RightCtrlPanel (GlobalData&, bool)
{
    stepSizeSlider.setComponentID ("Step Size");
    stepSizeSlider.setName ("Step Size");
    stepSizeSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    stepSizeSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    stepSizeSlider.setRange (0.0, 15.0, 1.0);
    addAndMakeVisible (stepSizeSlider);
}

void RightCtrlPanel::setAttachment (juce::ValueTree& tree, juce::String laneLetter, int)
{
    attacher->attachSlider (tree, laneLetter + "_a", 15.0f, { 0.0, 15.0, 1.0 }, stepSizeSlider);
    stepSizeSlider.onValueChange = [this] { applyLastStep(); };
    applyLastStep();
}

void RightCtrlPanel::applyLastStep()
{
    if (auto* mainPanel = findParentComponentOfClass<MainPanelBase>())
        mainPanel->startLaneLengthCheck (500);
}

void RightCtrlPanel::setLastStepValue (double step)
{
    if (stepSizeSlider.getValue() != step)
        stepSizeSlider.setValue (step, juce::sendNotificationSync);
}

void RightCtrlPanel::resized()
{
    stepSizeSlider.setBounds (8, getHeight() / 2 - 20, juce::jmin (32, getWidth()), 40);
}

//==============================================================================
LaneBasePanel::LaneBasePanel (GlobalData& model, juce::ValueTree tree, bool hasRange)
    : rightPanel (model, hasRange), laneTree (tree)
{
    addAndMakeVisible (leftPanel);
    addAndMakeVisible (rightPanel);
}

void LaneBasePanel::setAttachment (juce::ValueTree& tree, juce::String lastStepId, juce::String directionId, int rowId)
{
    laneTree = tree;
    leftPanel.attachLane (tree, lastStepId, directionId, rowId);
    rightPanel.setAttachment (tree, laneLetter, rowId);
}

void LaneBasePanel::setLaneName (juce::String name)
{
    leftPanel.laneName = name;
    repaint();
}

void LaneBasePanel::updateBackgroundPath()
{
    repaint();
}

void LaneBasePanel::shiftSteps (int direction)
{
    const auto last = juce::jlimit (0, 15, (int) laneTree.getProperty (laneLetter + "_a", 15));

    for (const auto* kind : { "_c", "_d" })
    {
        juce::Array<juce::var> values;
        for (int i = 0; i <= last; ++i)
            values.add (laneTree.getProperty (laneLetter + kind + juce::String (i)));

        for (int i = 0; i <= last; ++i)
        {
            const auto from = direction == 0 ? (i + 1) % (last + 1) : (i + last) % (last + 1);
            const juce::Identifier id (laneLetter + kind + juce::String (i));

            if (values.getReference (from).isVoid())
                laneTree.removeProperty (id, nullptr);
            else
                laneTree.setProperty (id, values.getReference (from), nullptr);
        }
    }
}

void LaneBasePanel::paint (juce::Graphics& g)
{
    g.setColour (sidePanelColour);
    g.fillRoundedRectangle (leftPanel.getBounds().toFloat(), 2.0f);
    g.fillRoundedRectangle (rightPanel.getBounds().toFloat(), 2.0f);
    drawPlaceholderCaption (g, leftPanel.getBounds(), leftPanel.laneName);

    g.setColour (sidePanelColour.withAlpha (0.35f));
    for (int i = 0; i < 16; ++i)
        g.fillRect (stepArea.getX() + 57 * i + 1, stepArea.getY(), 55, stepArea.getHeight());
}

void LaneBasePanel::resized()
{
    auto inner = juce::Rectangle<int> (8, 0, juce::jmax (0, getWidth() - 16), getHeight());
    leftPanel.setBounds (inner.removeFromLeft (juce::jmin (160, inner.getWidth())));
    stepArea = inner.removeFromLeft (juce::jmin (912, inner.getWidth()));
    inner.removeFromLeft (1);
    rightPanel.setBounds (inner);
}

StepOnOffLanePanel::StepOnOffLanePanel (GlobalData& model, juce::ValueTree tree) : LaneBasePanel (model, tree, false) { laneLetter = "B"; }
SlideLanePanel::SlideLanePanel (GlobalData& model, juce::ValueTree tree) : LaneBasePanel (model, tree, false) { laneLetter = "J"; }
PitchLanePanel::PitchLanePanel (GlobalData& model, juce::ValueTree tree) : LaneBasePanel (model, tree, true) { laneLetter = "C"; }
VeloLanePanel::VeloLanePanel (GlobalData& model, juce::ValueTree tree) : LaneBasePanel (model, tree, true) { laneLetter = "F"; }
CcLanePanel::CcLanePanel (GlobalData& model, juce::ValueTree tree) : LaneBasePanel (model, tree, true) { laneLetter = "K"; }

//==============================================================================
void GlbSizeKnob::mouseDown (const juce::MouseEvent& e)
{
    if (! lengthsDiffer)
    {
        AniSlider::mouseDown (e);
        return;
    }

    if (auto* editor = findParentComponentOfClass<SeqEditorBase>())
        editor->openGlbSizePopPanel();
}

void GlbSizeKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! lengthsDiffer)
        AniSlider::mouseWheelMove (e, wheel);
}

//==============================================================================
GlbSizePopPanel::GlbSizePopPanel (juce::Component& owner)
{
    yesButton.onClick = [&owner] { owner.postCommandMessage (1006); };
    noButton.onClick = [&owner] { owner.postCommandMessage (1007); };
    addAndMakeVisible (yesButton);
    addAndMakeVisible (noButton);
}

void GlbSizePopPanel::paint (juce::Graphics& g)
{
    g.setColour (juce::Colour (0xff40434a));
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);
    g.setColour (juce::Colour (0xb2ffffff));
    g.setFont (juce::Font ("Regular", 13.0f, juce::Font::plain));
    g.drawText ("CHANGE ALL LANES", 16, 16, getWidth() - 32, 20, juce::Justification::centredLeft);
    g.drawFittedText ("Do you want to change the length of all lanes?", 16, 44, getWidth() - 32, 40,
                      juce::Justification::topLeft, 2);
}

void GlbSizePopPanel::resized()
{
    noButton.setBounds (16, getHeight() - 40, 80, 24);
    yesButton.setBounds (getWidth() - 96, getHeight() - 40, 80, 24);
}

//==============================================================================
SeqCtrlPanel::SeqCtrlPanel (juce::ValueTree) {}
void SeqCtrlPanel::setAttachment (juce::AudioProcessorValueTreeState&) {}

void SeqCtrlPanel::paint (juce::Graphics& g)
{
    g.setColour (sidePanelColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.0f);
    drawPlaceholderCaption (g, getLocalBounds().removeFromTop (32), "Sequencer");
}

ScalePanel::ScalePanel (juce::AudioProcessorValueTreeState&, GlobalData&, juce::ValueTree mainTree, juce::UndoManager&)
    : tree (mainTree)
{
}

void ScalePanel::attachScaleTree (juce::ValueTree mainTree) { tree = mainTree; }
void ScalePanel::refreshFromState() { ++refreshCount; }

void ScalePanel::timerCallback (int timerId)
{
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
    g.setColour (sidePanelColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 2.0f);
    drawPlaceholderCaption (g, getLocalBounds().removeFromTop (32), "Pattern");
}
