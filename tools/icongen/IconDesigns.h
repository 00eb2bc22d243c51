#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

/** The icons the control looks draw, each drawn once here at its design extent.

    makeIconDesigns builds every icon as a juce::Path; the generator stores each path in the stream
    form that juce::Path::loadPathFromData reads (lookandfeel/IconPaths.cpp), and the looks fit the
    decoded path into their boxes. Stroked icons keep their curves (the looks stroke them one pixel
    wide at whatever size they are drawn); filled icons are closed polygons, flattened finely. */
struct IconDesign
{
    const char* name;              // the identifier in IconPaths; designs of one array share a name
    int arrayIndex;                // the entry of that array, or -1 for a single icon
    const char* description;       // what it shows and who draws it
    bool stroked;                  // false: filled with the non-zero rule (even-odd where the path says so)
    juce::Rectangle<float> extent; // the design extent: the path's bounds, exactly
    juce::Rectangle<float> box;    // the box a look fits it into (for the preview sheet), proportions kept
    juce::Path path;
};

std::vector<IconDesign> makeIconDesigns();
