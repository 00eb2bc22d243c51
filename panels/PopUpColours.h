#pragma once

#include <juce_graphics/juce_graphics.h>

/** The colours of the small pop-ups the rows and the length knob open: their panel, their buttons
    and the buttons' text. */
namespace PopUpColours
{
    inline const juce::Colour panelColour { 0xff40434a };
    inline const juce::Colour buttonColour { 0xff4d5159 };
    inline const juce::Colour textColour { 0xb2ffffff };
}
