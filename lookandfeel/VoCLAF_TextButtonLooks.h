#pragma once

#include "VoCLAF_Base.h"

/** The text and toggle button looks. Each draws the whole button in drawButtonBackground
    (background, icon or number outline, and text) and nothing in drawButtonText. They read the
    button's size, toggle state, pressed state (Button::buttonDown), enablement, text and the four
    juce::TextButton colour ids: buttonColourId and buttonOnColourId (backgrounds, rewritten by
    AniButton while it fades), textColourOffId and textColourOnId. "On" means pressed or toggled
    on unless said otherwise. Text is 13-point "Regular". Shared instances: hold a
    juce::SharedResourcePointer to the look and install it with setLookAndFeel.
*/

/** "Randomize" and "Reset" of the lane menu: a rounded fill, half a pixel in, in the on or off
    button colour, and the text centred in textColourOnId when on, else textColourOffId
    (0xff909090 when disabled). */
class VoCLAF_RndRstButton : public VoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** "Reset Locks" of the lane menu: the background of VoCLAF_RndRstButton, a dot of radius 4 in
    the text colour (0xff909090 when disabled and off) 38 pixels in from the left, and the text in
    the area after it, in the on or off text colour whatever the enablement. */
class VoCLAF_RstLocksButton : public VoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** The "Scale Lock" toggles: a rounded fill in the on or off button colour, the text centred in
    0xff1a1b1e when on, 0xa6ffffff when off (enablement not consulted). */
class VoCLAF_ClkGateButton : public VoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** "OK" and "Cancel" of the rename dialog: by the pressed state only (not the toggle state), a
    fill with corner size 3 and the text centred; the exact text "Cancel" is drawn left-aligned
    1 pixel from the left edge. */
class VoCLAF_OkButton : public VoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** The MIDI pattern-select toggle: a rounded fill in the button colour (brightened by 0.06 while
    highlighted; 0x0affffff when disabled), the keyboard icon in a square of up to 24 pixels at the
    left and the text beside it, both in the text colour (0x4cffffff when disabled). */
class VoCLAF_MidiKeyButton : public VoCLAF_Base
{
public:
    VoCLAF_MidiKeyButton();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    /** A frame with two black keys, in a 14 x 14 square; filled with the even-odd rule. */
    juce::Path keyboardIcon;
};

/** The section headers' lane toggles: no background; an open eye (on) or a crossed-out eye (off)
    at the left and the text after it, in buttonOnColourId when on and buttonColourId when off. A
    disabled button is always drawn off. */
class VoCLAF_SecTopButton : public VoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** The tooltip panel's bottom-panel toggle: always the caption "Global Settings" and a wide
    chevron at the right pointing down (up while toggled on), in buttonOnColourId when toggled on,
    buttonColourId when off, 0xb2ffffff while pressed. No background. */
class VoCLAF_GlobalSettingButton : public VoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

    static inline const juce::String caption { "Global Settings" };
};

/** The scale preset button: a rounded fill in buttonColourId (0x14ffffff while pressed), the text
    centred left of a wide chevron, both in textColourOnId while pressed, else textColourOffId. */
class VoCLAF_ScalePresetButton : public VoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** The pattern panel's generate button: only the loop of two arrows, 15 x 15 in the middle, in
    buttonColourId (0x80ffffff while pressed). */
class VoCLAF_GenButton : public VoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** The scale section's note buttons: a circle in the on or off button colour, brightened by 0.2
    (on) or 0.08 (off) while highlighted; the note name over it, in the on or off text colour, only
    when the property "istext" is exactly 1. */
class VoCLAF_ScaleNoteButton : public VoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** The pattern buttons 1 to 12: a rounded background (square where the button is connected to a
    neighbour) in the on colour when enabled and on, else the off colour, each brightened while
    highlighted; the button's number as a number outline (text read as an integer, clamped to
    0..12) 13 high, in textColourOnId when on (also when disabled), else 0xb2ffffff. A button of no
    width or height draws nothing. */
class VoCLAF_PatternButton : public VoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** The pattern buttons in the second layout: as VoCLAF_PatternButton on a round background, the
    number fitted into the button less a margin of 12 (11 for 10 and 12). */
class VoCLAF_PatternButton2 : public VoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};
