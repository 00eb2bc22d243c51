/*
 * Twelve radio buttons select a pattern through a hidden slider bound to a tree property. A click
 * on a button that was off writes the slider synchronously and asks the main panel for a
 * lane-length check. Every change of the bound value restarts a short timer, and when it fires the
 * matching button is lit without notification. The two layouts share this code and differ only in
 * look and resized.
 */
#include "PatternButtons.h"

#include "PanelHosts.h"

#include "lookandfeel/StyleProperties.h"

#include <cmath>

namespace
{
    /** Which edges of button i touch a neighbour in the grid: the grid's look rounds only the
        corners between two free edges. */
    int connectedEdgesOf (int i)
    {
        using B = juce::Button;
        // Buttons 0, 5, 6 and 11 are the corners of the two-by-six grid, so each keeps one free
        // corner; all others join on both sides.
        switch (i)
        {
            case 0: return B::ConnectedOnRight | B::ConnectedOnBottom;
            case 5: return B::ConnectedOnLeft | B::ConnectedOnBottom;
            case 6: return B::ConnectedOnRight | B::ConnectedOnTop;
            case 11: return B::ConnectedOnLeft | B::ConnectedOnTop;
            default: return B::ConnectedOnLeft | B::ConnectedOnRight;
        }
    }
}

template <typename Look>
PatternButtonGroup<Look>::PatternButtonGroup()
{
    for (int i = 0; i < numButtons; ++i)
    {
        auto& b = buttons[(size_t) i];
        addAndMakeVisible (b);
        b.setRadioGroupId (1000);
        b.setLookAndFeel (look);
        b.setClickingTogglesState (true);
        b.setButtonText (juce::String (i + 1));
        b.getProperties().set (StyleProperties::index, i);
        b.setTooltip ("Select active pattern. Right click to access editing features.");
        ButtonColours { juce::Colour (0xff737fbc), juce::Colour (0xff27282c), 0.19f, 0.07f, juce::Colour (0xb2ffffff),
                        juce::Colour (0xff1a1b1e) }
            .applyTo (b);
        b.setConnectedEdges (connectedEdgesOf (i));
        b.onClick = [this, &b] { buttonClicked (&b); };
    }

    patternSlider.setRange (0.0, 11.0, 1.0);
}

template <typename Look>
PatternButtonGroup<Look>::~PatternButtonGroup()
{
    stopTimer (followTimer);
    patternSlider.getValueObject().removeListener (this);

    for (auto& b : buttons)
        b.setLookAndFeel (nullptr);
}

template <typename Look>
int PatternButtonGroup<Look>::patternIndexOf (double value)
{
    if (! std::isfinite (value))
        return 0;

    // The value is clamped to ±1e6 before the int cast so the cast cannot overflow. NaN gives 0,
    // 14.7 gives 11 and −3 gives 0.
    return juce::jlimit (0, numButtons - 1, (int) juce::jlimit (-1.0e6, 1.0e6, value));
}

template <typename Look>
void PatternButtonGroup<Look>::setAttachment (juce::ValueTree tree, const juce::Identifier& property)
{
    // Removing first keeps repeated calls from registering the listener twice.
    patternSlider.getValueObject().removeListener (this);
    paramAttacher->attachSlider (tree, property, 0.0f, juce::NormalisableRange<double> (0.0, 11.0, 1.0, 1.0), patternSlider);
    patternSlider.getValueObject().addListener (this);

    currentIndex = patternIndexOf (patternSlider.getValue());
    buttons[(size_t) currentIndex].setToggleState (true, juce::dontSendNotification);
}

template <typename Look>
void PatternButtonGroup<Look>::buttonClicked (juce::Button* button)
{
    // Turning a button on turns the previous one off with a click of its own: that one is no choice.
    if (button == nullptr || ! button->getToggleState())
        return;

    const auto index = StyleProperties::readInt (*button, StyleProperties::index, -1);

    if (index == currentIndex || ! juce::isPositiveAndBelow (index, numButtons))
        return;

    currentIndex = index;
    // The change also reaches valueChanged; when the timer fires it finds index equal to
    // currentIndex and changes nothing.
    patternSlider.setValue (index, juce::sendNotificationSync);

    if (auto* mainPanel = findParentComponentOfClass<MainPanelBase>())
        mainPanel->startLaneLengthCheck (laneLengthCheckDelayMs);
}

template <typename Look>
void PatternButtonGroup<Look>::valueChanged (juce::Value&)
{
    // Each change restarts the timer, so a burst of changes leads to one update 100 ms after the
    // last one.
    startTimer (followTimer, followDelayMs);
}

template <typename Look>
void PatternButtonGroup<Look>::timerCallback (int)
{
    const auto index = patternIndexOf (patternSlider.getValue());

    if (index != currentIndex)
    {
        currentIndex = index;
        // Sent without notification, so following an outside change never writes the value back.
        buttons[(size_t) index].setToggleState (true, juce::dontSendNotification);
    }

    stopTimer (followTimer);
}

// Explicit instantiations, because the template's members are defined only in this file.
template class PatternButtonGroup<VoCLAF_PatternButton>;
template class PatternButtonGroup<VoCLAF_PatternButton2>;

//==============================================================================
void PatternButton::resized()
{
    for (int c = 0; c < 6; ++c)
    {
        // A 53 px pitch with 52 px buttons leaves 1 px gaps; the second row starts at y 33.
        buttons[(size_t) c].setBounds (53 * c, 0, 52, 32);
        buttons[(size_t) c + 6].setBounds (53 * c, 33, 52, 32);
    }
}

void PatternButton2::resized()
{
    // Semitone indices of the white keys at a 42 px pitch; k 6 puts button 11 at x 252.
    const int whiteKeys[] = { 0, 2, 4, 5, 7, 9, 11 };

    for (int k = 0; k < 7; ++k)
        buttons[(size_t) whiteKeys[k]].setBounds (42 * k, 34, 34, 34);

    // Each black key sits 22 pixels right of the white key below its left half.
    const std::pair<int, int> blackKeys[] = { { 1, 0 }, { 3, 2 }, { 6, 5 }, { 8, 7 }, { 10, 9 } };

    for (auto [black, white] : blackKeys)
        buttons[(size_t) black].setBounds (buttons[(size_t) white].getX() + 22, 0, 34, 34);
}
