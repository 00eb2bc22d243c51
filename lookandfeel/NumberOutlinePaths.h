#pragma once

/** Ready-made outlines of the number labels that the pattern buttons and the value boxes of the
    sequencer controls draw as shapes rather than as text.

    Each entry is the outline of one label in the text form that juce::Path::toString writes and
    juce::Path::restoreFromString reads: sub-paths of straight and quadratic segments, each closed,
    filled with the non-zero rule. All entries share one frame, so labels of one table line up and
    keep their relative widths.

    The texts are constant character data: loading the library runs no code and allocates nothing
    for them, so nothing here can fail while a host loads the plug-in, and any thread may read them
    at any time. A reader takes an entry in place (juce::StringRef (entry), no copy) and parses it
    at every paint; NumberOutlineDrawing.h holds the index rules of the readers and the drawing.

    lookandfeel/NumberOutlinePaths.cpp is written by tools/outlinegen; see docs/number-outlines.md.
*/

/** The signed values -100 to +100: entry = value + 100; a minus sign before negative values,
    none before 0, a plus sign before positive ones. */
extern const char* const SignedValueOutlines[201];

/** The clock divisions 1/1, 1/2, 1/3, 1/4, 1/6, 1/8, 1/12, 1/16, 1/24, 1/32, 1/48, 1/64, 1/96,
    1/128: entry = choice index of the master clock parameter "A_b". */
extern const char* const ClockDivisionOutlines[14];

/** The values 0 to 127 without sign or leading zeros: entry = value. */
extern const char* const MidiValueOutlines[128];
