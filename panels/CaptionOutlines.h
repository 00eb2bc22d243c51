#pragma once

/** Ready-made outlines of the section captions of the bottom panel, made from the embedded text
    face, Manrope Regular, so that they match the editor's text.

    Each entry is the outline of one caption word in the text form that juce::Path::toString writes
    and juce::Path::restoreFromString reads, in the frame of the number outline tables (one em 36
    units, baseline at y = 23.936); the panels fit each into its caption box with its proportions
    kept. Constant character data: loading the library runs no code for it.

    panels/CaptionOutlines.cpp is written by tools/outlinegen; see docs/number-outlines.md.
*/
extern const char* const CaptionOutlines[8];

/** The entries of CaptionOutlines. */
namespace CaptionOutline
{
    enum Index
    {
        clock = 0,   // "CLOCK"
        swing,       // "SWING"
        length,      // "LENGTH"
        advanceMode, // "ADV MODE"
        octave,      // "OCTAVE"
        transpose,   // "TRANSPOSE"
        pattern,     // "PATTERN"
        scale        // "SCALE"
    };
}
