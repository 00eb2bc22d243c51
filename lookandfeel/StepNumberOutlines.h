#pragma once

/** Ready-made outlines of the step numbers "1" to "16" that the gate lane's step toggles draw,
    made from the embedded text face, Manrope Regular, so that they match the editor's text.

    Entry i is the outline of the decimal text of i + 1, in the text form that juce::Path::toString
    writes and juce::Path::restoreFromString reads, in the frame of the number outline tables (one em
    36 units, baseline at y = 23.936, centred on x = 37); each reader fits it into its own box.
    Constant character data: loading the library runs no code for it.

    lookandfeel/StepNumberOutlines.cpp is written by tools/outlinegen; see docs/number-outlines.md.
*/
extern const char* const StepNumberOutlines[16];
