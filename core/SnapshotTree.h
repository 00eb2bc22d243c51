#pragma once

#include "SeqIds.h"

#include <juce_data_structures/juce_data_structures.h>

/** The snapshots of the main tree: pattern p (0..11) is stored in the child "snap" + (p + 1) of
    "snapmain". */
namespace SnapshotTree
{
    /** The name of pattern p's snapshot. 64-bit, so that a stored index at the end of the int
        range cannot overflow into another pattern's name. */
    inline juce::String nameOf (juce::int64 pattern) { return "snap" + juce::String (pattern + 1); }

    /** Pattern p's snapshot in a main tree; an invalid tree when it has none. */
    inline juce::ValueTree in (const juce::ValueTree& mainTree, juce::int64 pattern)
    {
        return mainTree.getChildWithName (SeqIds::snapMain).getChildWithName (nameOf (pattern));
    }
}
