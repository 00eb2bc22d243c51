#include "StoredPaths.h"

// Drawn on a 24-unit grid; only the proportions count, since every user fits the path into its box.
const char* const StoredPaths::popupTick =
    "m 2 13.2 l 4.4 10.8 9.2 15.6 19.6 5.2 22 7.6 9.2 20.4 z";

const char* const StoredPaths::subMenuChevron =
    "m 8 2 l 18 12 8 22";

const char* const StoredPaths::slideArrow =
    "m 1 8 l 19 8 m 12.5 1.5 q 14.5 6 19 8 q 14.5 10 12.5 14.5";

juce::Path StoredPaths::load (const char* pathText)
{
    juce::Path path;
    path.restoreFromString (juce::StringRef (pathText));
    return path;
}

juce::Path StoredPaths::fittedInto (const juce::Path& path, juce::Rectangle<float> box)
{
    // A box without area shows nothing, rather than the path at its stored coordinates.
    if (box.isEmpty() || path.getBounds().isEmpty())
        return {};

    auto copy = path;
    copy.applyTransform (path.getTransformToScaleToFit (box, true, juce::Justification::centred));
    return copy;
}
