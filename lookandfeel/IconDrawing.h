#pragma once

#include "IconPaths.h"

#include <juce_graphics/juce_graphics.h>

/** How the looks place a stored icon or a number outline in their box.

    Fitting scales the path's own bounds uniformly to the largest size that fits the box and
    centres it there (juce::Path::getTransformToScaleToFit, proportions kept); stretching maps the
    bounds onto the box exactly. A box without area draws nothing: JUCE's fit would leave the path
    where it is stored, which for most icons is outside the control. */
namespace IconDrawing
{
    /** A fresh path read from the icon's bytes. */
    juce::Path decode (const StoredIcon& icon);

    /** Fits the path into the box; empties it and returns false when the box has no area. */
    bool fitInto (juce::Path& path, juce::Rectangle<float> box);

    /** Stretches the path onto the box; empties it and returns false when the box has no area. */
    bool stretchOnto (juce::Path& path, juce::Rectangle<float> box);

    /** Decodes the icon, fits it into the box and fills it. */
    void fill (juce::Graphics& g, const StoredIcon& icon, juce::Rectangle<float> box, juce::Colour colour);

    /** Decodes the icon, fits it into the box and strokes it. */
    void stroke (juce::Graphics& g, const StoredIcon& icon, juce::Rectangle<float> box, juce::Colour colour,
                 const juce::PathStrokeType& strokeType);
}
