#pragma once

#include <juce_graphics/juce_graphics.h>

/** How the looks that draw number outlines pick their entry and draw it. Every reader clamps its
    index into the table it reads, so any value a control holds draws some entry. */
namespace NumberOutlineDrawing
{
    /** The "prmid" of the value boxes of the global sequencer controls. No control shows 3: a value
        box with it draws its value as text, like one without "prmid". */
    enum CtrlBoxParameter
    {
        clockKnob = 0,
        swingKnob = 1,
        lengthKnob = 2,
        octaveKnob = 4,
        transposeKnob = 5
    };

    /** The entry of MidiValueOutlines a pattern button draws: its text read as a decimal integer
        (leading white space and a sign allowed; 0 when the text does not begin with a number),
        clamped to 0..12. */
    const char* forPatternButton (const juce::String& buttonText);

    /** The entry a value box of the global sequencer controls draws for its knob and slider
        value, or nullptr for any other "prmid" (3 included), where the box draws its value as
        text. */
    const char* forCtrlBox (int prmid, double sliderValue);

    /** An entry in a fresh path, as juce::Path::restoreFromString would read it, but several times
        faster: without a heap string per token, which made the longest labels cost more to read
        than to fill. Locale-independent; a token that is no number reads as 0, as there. */
    juce::Path restore (const char* entry);

    /** Draws an entry as every reader does: parses it into a fresh path, closes its last sub-path
        if still open, fits it into the box with its proportions kept and centred, and fills it. A
        box without area draws nothing (fitted into it, the outline would stay at its stored
        coordinates, outside the control). */
    void fill (juce::Graphics& g, const char* entry, juce::Rectangle<float> box, juce::Colour colour);
}
