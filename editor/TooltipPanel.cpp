/*
 * Shows the tooltip of whatever a real mouse is over, polled on a timer and cleared when nothing
 * under it has one. The panel pairs that label with a switch bound to "A_z" in the main tree,
 * which asks the enclosing MainPanel to toggle the bottom panel.
 */
#include "TooltipPanel.h"
#include "MainPanel.h"

TooltipComponent::TooltipComponent()
{
    // When the main mouse source is touch, no timer starts, so the label never shows a tip.
    if (! juce::Desktop::getInstance().getMainMouseSource().isTouch())
        startTimer (pollIntervalMs);
}

juce::String TooltipComponent::getTipFor (juce::Component* component)
{
    // Null or non-TooltipClient components give an empty tip, as does one blocked by a modal
    // component, so the label clears.
    if (auto* client = dynamic_cast<juce::TooltipClient*> (component))
        if (! component->isCurrentlyBlockedByAnotherModalComponent())
            return client->getTooltip();

    return {};
}

juce::Component* TooltipComponent::findComponentUnderMouse()
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    // Touch and pen sources yield null here, which clears the tip.
    return source.isMouse() ? source.getComponentUnderMouse() : nullptr;
}

void TooltipComponent::timerCallback()
{
    const auto tip = getTipFor (findComponentUnderMouse());

    // The label repaints only when its text changes.
    if (tip != getText())
        setText (tip, juce::dontSendNotification);
}

//==============================================================================
TooltipPanel::TooltipPanel (juce::ValueTree mainTree)
{
    tooltipText.setName ("tooltip");
    tooltipText.setLookAndFeel (&tooltipLook.get());
    tooltipText.setJustificationType (juce::Justification::centredLeft);
    tooltipText.setColour (juce::Label::textColourId, juce::Colour (0x99ffffff));
    addAndMakeVisible (tooltipText);

    bottomPanelSwitch.setName ("Preset");
    bottomPanelSwitch.setLookAndFeel (&switchLook.get());
    bottomPanelSwitch.setClickingTogglesState (true);
    bottomPanelSwitch.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffbbbbbb));
    bottomPanelSwitch.setColour (juce::TextButton::buttonColourId, juce::Colour (0xffbbbbbb));
    bottomPanelSwitch.setColour (juce::TextButton::textColourOffId, juce::Colour (0xb2ffffff));
    bottomPanelSwitch.setColour (juce::TextButton::textColourOnId, juce::Colour (0xb2ffffff));
    bottomPanelSwitch.colourOn = juce::Colour (0xffbbbbbb);
    bottomPanelSwitch.colourOff = juce::Colour (0xffbbbbbb);
    bottomPanelSwitch.amountOn = 0.95f;
    bottomPanelSwitch.amountOff = 0.95f;
    addAndMakeVisible (bottomPanelSwitch);

    // Clicks toggle the state and update "A_z". onClick also asks the nearest MainPanel ancestor
    // to toggle the bottom panel, and does nothing when there is none.
    attacher->attachButton (mainTree, "A_z", bottomPanelSwitch);

    bottomPanelSwitch.onClick = [this] {
        if (auto* mainPanel = findParentComponentOfClass<MainPanel>())
            mainPanel->toggleBottomPanel();
    };
}

void TooltipPanel::resized()
{
    // The label is 1000 pixels wide from x 16, so it ends at 1016, before the switch at 1060.
    tooltipText.setBounds (16, getHeight() / 2 - 8, 1000, 16);
    bottomPanelSwitch.setBounds (1060, 4, 128, 24);
}
