#include "IconDrawing.h"

juce::Path IconDrawing::decode (const StoredIcon& icon)
{
    juce::Path path;
    path.loadPathFromData (icon.data, icon.size);
    return path;
}

bool IconDrawing::fitInto (juce::Path& path, juce::Rectangle<float> box)
{
    if (box.isEmpty())
    {
        path.clear();
        return false;
    }

    path.applyTransform (path.getTransformToScaleToFit (box, true, juce::Justification::centred));
    return true;
}

bool IconDrawing::stretchOnto (juce::Path& path, juce::Rectangle<float> box)
{
    if (box.isEmpty())
    {
        path.clear();
        return false;
    }

    path.applyTransform (path.getTransformToScaleToFit (box, false));
    return true;
}

void IconDrawing::fill (juce::Graphics& g, const StoredIcon& icon, juce::Rectangle<float> box, juce::Colour colour)
{
    auto path = decode (icon);
    if (! fitInto (path, box))
        return;

    g.setColour (colour);
    g.fillPath (path);
}

void IconDrawing::stroke (juce::Graphics& g, const StoredIcon& icon, juce::Rectangle<float> box, juce::Colour colour,
                          const juce::PathStrokeType& strokeType)
{
    auto path = decode (icon);
    if (! fitInto (path, box))
        return;

    g.setColour (colour);
    g.strokePath (path, strokeType);
}
