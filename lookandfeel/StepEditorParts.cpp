/*
 * Sets up, binds, lays out and rotates the sixteen lock toggles of a step editor, all of which
 * share one look. The constructor gives each toggle the theme's fixed colours and its tooltip.
 * bind then replaces the button colours with the lane's and attaches each toggle to its property,
 * and layOut places the toggles using StepEditorLayout.
 */
#include "StepEditorParts.h"

StepLockToggles::StepLockToggles()
{
    for (auto& l : buttons)
    {
        l.setLookAndFeel (&look.get());
        l.setClickingTogglesState (true);
        l.setColour (juce::TextButton::buttonColourId, juce::Colour (MirkSeq_ColorTheme::lockButtonColour));
        l.setColour (juce::TextButton::textColourOffId, juce::Colour (MirkSeq_ColorTheme::lockTextOffColour));
        l.setColour (juce::TextButton::textColourOnId, juce::Colour (MirkSeq_ColorTheme::lockTextOnColour));
        l.setTooltip ("Step Lock");
    }
}

StepLockToggles::~StepLockToggles()
{
    // Each toggle lets go of the shared look before the pointer that holds it is released.
    for (auto& l : buttons)
        l.setLookAndFeel (nullptr);
}

void StepLockToggles::addTo (juce::Component& editor)
{
    for (auto& l : buttons)
        editor.addAndMakeVisible (l);
}

void StepLockToggles::bind (VoParamAttacher& attacher, juce::ValueTree tree, const juce::String& stepPrefix,
                            juce::Colour onColour, juce::Colour offColour)
{
    for (int i = 0; i < (int) buttons.size(); ++i)
    {
        auto& l = buttons[(size_t) i];
        l.colourOn = onColour;
        l.colourOff = offColour;
        l.amountOn = MirkSeq_ColorTheme::lockHoverAmountOn;
        l.amountOff = MirkSeq_ColorTheme::lockHoverAmountOff;
        l.setColour (juce::TextButton::buttonOnColourId, onColour);
        l.setColour (juce::TextButton::buttonColourId, offColour);
        l.setVisible (false);
        attacher.attachButton (tree, StepEditorLayout::lockProperty (stepPrefix, i), l);
    }
}

void StepLockToggles::setActive (int lastStep)
{
    // With a lastStep of 3, toggles 0 to 3 are enabled and toggles 4 to 15 are disabled.
    for (int i = 0; i < (int) buttons.size(); ++i)
        buttons[(size_t) i].setEnabled (i <= lastStep);
}

void StepLockToggles::setVisible (bool visible)
{
    for (auto& l : buttons)
        l.setVisible (visible);
}

void StepLockToggles::layOut (int height)
{
    for (int i = 0; i < (int) buttons.size(); ++i)
        buttons[(size_t) i].setBounds (StepEditorLayout::lock (i, height));
}

void StepLockToggles::rotate (int count, int direction)
{
    std::vector<bool> states;
    for (int i = 0; i < count; ++i)
        states.push_back (isOn (i));

    // With three toggles on, off, off and a direction of 0, the states become off, off, on;
    // toggles past count keep their states.
    StepEditorLayout::rotateByOne (states, direction);

    for (int i = 0; i < count; ++i)
        buttons[(size_t) i].setToggleState (states[(size_t) i], juce::sendNotification);
}
