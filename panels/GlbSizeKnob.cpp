/*
 * Puts a confirmation in front of the all-lanes length knob and builds that confirmation panel.
 * While lengthsDiffer is set, a press opens the editor's pop panel and records this in
 * pressOpenedConfirmation, so the drag and release that follow skip the slider's own handling, and
 * the release clears the flag. Each of the panel's two buttons posts a yes or a no command to the
 * owner through the message queue.
 */
#include "GlbSizeKnob.h"

#include "PanelHosts.h"
#include "PopUpColours.h"

GlbSizeKnob::GlbSizeKnob() = default;
GlbSizeKnob::~GlbSizeKnob() = default;

void GlbSizeKnob::mouseDown (const juce::MouseEvent& e)
{
    // Set on every press, so a press while the lengths match leaves it false and the later drag
    // and release reach the slider.
    pressOpenedConfirmation = lengthsDiffer;

    if (! lengthsDiffer)
    {
        AniSlider::mouseDown (e);
        return;
    }

    if (auto* editor = findParentComponentOfClass<SeqEditorBase>())
        editor->openGlbSizePopPanel();
}

void GlbSizeKnob::mouseDrag (const juce::MouseEvent& e)
{
    if (! pressOpenedConfirmation)
        AniSlider::mouseDrag (e);
}

void GlbSizeKnob::mouseUp (const juce::MouseEvent& e)
{
    // std::exchange reads and clears the flag in one step: the next press starts clean, and only a
    // release after a confirming press is swallowed.
    if (! std::exchange (pressOpenedConfirmation, false))
        AniSlider::mouseUp (e);
}

void GlbSizeKnob::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (! lengthsDiffer)
        AniSlider::mouseDoubleClick (e);
}

void GlbSizeKnob::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    if (! lengthsDiffer)
        AniSlider::mouseWheelMove (e, wheel);
}

void GlbSizeKnob::handleCommandMessage (int) {}

//==============================================================================
namespace
{
    using namespace PopUpColours;
}

GlbSizePopPanel::GlbSizePopPanel (juce::Component& ownerComponent)
    : owner (&ownerComponent)
{
    for (auto* b : { &yesButton, &noButton })
    {
        addAndMakeVisible (*b);
        b->setLookAndFeel (&buttonLook.get());
        b->setColour (juce::TextButton::buttonColourId, buttonColour);
        b->setColour (juce::TextButton::buttonOnColourId, buttonColour);
        b->setColour (juce::TextButton::textColourOffId, textColour);
        b->setColour (juce::TextButton::textColourOnId, textColour);
        // The on and off colours match, so a button's toggle state never changes its fill.
        b->colourOn = buttonColour;
        b->colourOff = buttonColour;
        b->amountOff = 0.07f;
    }

    yesButton.setButtonText ("Yes");
    noButton.setButtonText ("No");

    // The owner deletes this panel in answer, so the message goes through its queue.
    yesButton.onClick = [this] {
        if (auto* o = owner.getComponent())
            o->postCommandMessage (yesCommand);
    };
    noButton.onClick = [this] {
        if (auto* o = owner.getComponent())
            o->postCommandMessage (noCommand);
    };

    setSize (width, height);
}

GlbSizePopPanel::~GlbSizePopPanel() = default;

void GlbSizePopPanel::paint (juce::Graphics& g)
{
    g.setColour (panelColour);
    g.fillRoundedRectangle (getLocalBounds().toFloat(), 4.0f);

    // Same 16 by 14 padding as resized: the title takes the top 22 pixels and the question the
    // next 48, above the 28-pixel button row.
    auto area = getLocalBounds().reduced (16, 14);
    g.setColour (textColour);
    g.setFont (juce::Font ("Regular", 14.0f, juce::Font::plain).withExtraKerningFactor (0.04f));
    g.drawFittedText ("CHANGE ALL LANES", area.removeFromTop (22), juce::Justification::centred, 1);
    g.setFont (juce::Font ("Regular", 13.0f, juce::Font::plain));
    g.drawFittedText ("Do you want to change the length of all lanes?", area.removeFromTop (48),
                      juce::Justification::centred, 2);
}

void GlbSizePopPanel::resized()
{
    // On the 289-pixel panel the row is 257 wide, so each button is (257 - 8) / 2 = 124 wide and a
    // 9-pixel gap is left between them.
    auto buttons = getLocalBounds().reduced (16, 14).removeFromBottom (28);
    const auto half = (buttons.getWidth() - 8) / 2;
    yesButton.setBounds (buttons.removeFromLeft (half));
    noButton.setBounds (buttons.removeFromRight (half));
}
