#pragma once

#include <juce_graphics/juce_graphics.h>

/** Small vector marks drawn by the looks, stored as constant path data in the text form of
    juce::Path (juce::Path::toString writes it, juce::Path::restoreFromString reads it). Each is
    parsed once by the look that draws it and fitted into its box when drawn. */
namespace StoredPaths
{
    /** A filled tick mark that fits a square: the ticked item of popup menus. */
    extern const char* const popupTick;

    /** An open chevron pointing right, stroked: the sub-menu mark of popup menus. */
    extern const char* const subMenuChevron;

    /** A right-pointing arrow, stroked: a horizontal shaft with two curved barbs. The steps of the
        slide lane show it. */
    extern const char* const slideArrow;

    /** Parses stored path data. */
    juce::Path load (const char* pathText);

    /** A copy of the path fitted into the box, proportions kept and centred; an empty path for a
        box without area. */
    juce::Path fittedInto (const juce::Path& path, juce::Rectangle<float> box);
}
