/*
 * Turns a stored icon's bytes into a JUCE path and draws it: fill and stroke decode the icon anew
 * on each call, place it with StoredPaths::fittedInto, then paint it in the given colour.
 */
#include "IconDrawing.h"

#include "StoredPaths.h"

juce::Path IconDrawing::decode (const StoredIcon& icon)
{
    juce::Path path;
    path.loadPathFromData (icon.data, icon.size);
    return path;
}

juce::Path IconDrawing::stretchedOnto (const juce::Path& path, juce::Rectangle<float> box)
{
    // A box with no area gives an empty path, so nothing is drawn rather than the icon at its
    // stored position.
    if (box.isEmpty())
        return {};

    auto copy = path;
    // With proportions not kept, the path's bounds are mapped exactly onto the box's edges.
    copy.applyTransform (path.getTransformToScaleToFit (box, false));
    return copy;
}

void IconDrawing::fill (juce::Graphics& g, const StoredIcon& icon, juce::Rectangle<float> box, juce::Colour colour)
{
    g.setColour (colour);
    g.fillPath (StoredPaths::fittedInto (decode (icon), box));
}

void IconDrawing::stroke (juce::Graphics& g, const StoredIcon& icon, juce::Rectangle<float> box, juce::Colour colour,
                          const juce::PathStrokeType& strokeType)
{
    g.setColour (colour);
    g.strokePath (StoredPaths::fittedInto (decode (icon), box), strokeType);
}
