#pragma once

#include "IconPaths.h"

#include <juce_graphics/juce_graphics.h>

/** How the looks draw a stored icon: decoded afresh at every paint, then fitted into their box
    (StoredPaths::fittedInto: proportions kept, centred) or stretched onto it, and filled or
    stroked. A box without area draws nothing: JUCE's fit would leave the icon where it is stored,
    which for most icons is outside the control. */
namespace IconDrawing
{
    /** A fresh path read from the icon's bytes. */
    juce::Path decode (const StoredIcon& icon);

    /** A copy of the path with its bounds mapped onto the box exactly (proportions not kept); an
        empty path for a box without area. */
    juce::Path stretchedOnto (const juce::Path& path, juce::Rectangle<float> box);

    /** Decodes the icon, fits it into the box and fills it. */
    void fill (juce::Graphics& g, const StoredIcon& icon, juce::Rectangle<float> box, juce::Colour colour);

    /** Decodes the icon, fits it into the box and strokes it. */
    void stroke (juce::Graphics& g, const StoredIcon& icon, juce::Rectangle<float> box, juce::Colour colour,
                 const juce::PathStrokeType& strokeType);
}
