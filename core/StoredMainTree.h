#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

/** The main tree as a state stores it, read and written without a processor: what a stored tree
    becomes before it goes live, and the form in which a save writes a live one. Everything here
    works on trees that belong to the caller, on any thread.

    A stored tree may come from anywhere and hold anything: the values the engines read are
    brought into range, what it lacks is filled in, every pattern gets its snapshot, and the main
    tree shows the current pattern's lanes as its snapshot holds them.
*/
namespace StoredMainTree
{
    /** The scale that plays when a state is loaded; a loaded scale follows its lock. */
    struct LiveScale
    {
        bool locked = false;
        juce::ValueTree scaleTree;
        juce::var root, transposeOrder; // void when the live tree has none
    };

    /** The scale a main tree holds, as a load that follows it finds it. */
    LiveScale liveScaleOf (const juce::ValueTree& mainTree);

    /** The plug-in version a stored state was written by ("pluginVersion"), as the loader reads it. */
    float versionOf (const juce::XmlElement& state);

    /** The main tree of a stored state ("maintree"), ready to go live. version is the state's
        plug-in version, withParameters whether the state has its parameter part, and liveScale the
        scale playing, or nullptr while the instance starts (the stored scale then stays as it is). */
    juce::ValueTree load (const juce::XmlElement& storedMainTree, float version, bool withParameters, const LiveScale* liveScale);

    /** The form in which a save writes a live main tree: as it will stand once loaded, so that a
        state saved, loaded and saved again keeps its bytes. */
    std::unique_ptr<juce::XmlElement> storedForm (const juce::ValueTree& tree);

    /** Shows a lane (0..13) of a snapshot in a main tree: its size, direction, steps and locks,
        the lane's defaults where the snapshot holds none. */
    void copyLaneInto (juce::ValueTree target, const juce::ValueTree& snapshot, int laneIndex);
}
