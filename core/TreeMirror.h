#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** A private deep copy of a live value tree, kept equal to it change by change.

    The live tree belongs to the message thread, and a value tree may not be read on one thread
    while another changes it. The owner reports each change of the live tree from its listener
    callbacks (message thread) and the mirror repeats it on its own copy; another thread can then
    take a deep copy of the mirror without ever touching the live tree. The owner serialises both
    sides with its own lock: this class takes none.

    The copy keeps the live tree's property order and value types, so the XML written from it is
    byte for byte the XML the live tree would give.
*/
class TreeMirror
{
public:
    /** Copies the live tree whole and follows that tree from now on. */
    void reset (const juce::ValueTree& liveRoot);

    /** A property of liveNode (the root or any tree below it) was set or removed. */
    void propertyChanged (const juce::ValueTree& liveNode, const juce::Identifier& property);

    /** liveParent gained, lost or reordered children. */
    void childrenChanged (const juce::ValueTree& liveParent);

    /** A deep copy of the mirror, owned by the caller. */
    juce::ValueTree copy() const { return mirror.createCopy(); }

    const juce::ValueTree& getLiveRoot() const noexcept { return live; }

    /** The mirror itself, to read under the owner's lock. */
    const juce::ValueTree& getMirror() const noexcept { return mirror; }

private:
    juce::ValueTree mirrorNodeFor (const juce::ValueTree& liveNode) const;
    static void copyPropertiesInOrder (const juce::ValueTree& from, juce::ValueTree& to);

    juce::ValueTree live;
    juce::ValueTree mirror;
};
