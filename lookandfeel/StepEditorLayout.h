#pragma once

#include "MirkSeq_ColorTheme.h"

#include <juce_graphics/juce_graphics.h>

/** The geometry both step editors share: sixteen 57 px columns from x 0 (912 px, whatever the
    editor's width), each step in its column less the column's leftmost pixel, and the step's lock
    toggle in the step's bottom-right corner. */
namespace StepEditorLayout
{
    inline juce::Rectangle<int> column (int index, int height)
    {
        return { MirkSeq_ColorTheme::stepWidth * index, 0, MirkSeq_ColorTheme::stepWidth, height };
    }

    inline juce::Rectangle<int> step (int index, int height)
    {
        return column (index, height).withTrimmedLeft (1);
    }

    /** The last 10 x 10 px of the step's bottom-right corner, less 2 px on the right and at the
        bottom: (57 i + 47, h - 10, 8, 8) for a height of at least 10. */
    inline juce::Rectangle<int> lock (int index, int height)
    {
        auto corner = step (index, height);
        corner = corner.removeFromRight (juce::jmin (corner.getWidth(), 10));
        corner = corner.removeFromBottom (juce::jmin (corner.getHeight(), 10));
        return corner.withSize (juce::jmax (0, corner.getWidth() - 2), juce::jmax (0, corner.getHeight() - 2));
    }

    /** The property name of a step's lock: the step prefix's lane with "d" ("B_c" gives "B_d3"). */
    inline juce::String lockProperty (const juce::String& stepPrefix, int index)
    {
        return stepPrefix.dropLastCharacters (1) + "d" + juce::String (index);
    }

    /** "A_x" of the main tree read as an int above 0 (missing reads 0, a bool true 1). */
    inline bool stepLockModeOn (const juce::ValueTree& mainTree)
    {
        return mainTree.getProperty ("A_x").toString().getIntValue() > 0;
    }
}
