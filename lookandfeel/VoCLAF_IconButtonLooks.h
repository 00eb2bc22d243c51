#pragma once

#include "VoCLAF_Base.h"

/** The icon button looks, and the general text button that shares their frame. A look picks its
    icon by the button's text ("dice", "menu", "close", "pen", "<", ">", "heart", "undo", "redo",
    or a number) and draws it instead of the text; a text it does not know gets no icon. They read
    the four juce::TextButton colour ids (buttonColourId and buttonOnColourId are rewritten by
    AniButton while it fades), the toggle state ("on"), the pressed state (Button::buttonDown) and
    enablement, and the properties named with each look. Shared instances: hold a
    juce::SharedResourcePointer to the look and install it with setLookAndFeel.
*/

/** The nudge buttons of the lane menu and the gate section header (text 0: left arrow, 1: right
    arrow): a rounded fill in the on colour while pressed or on, else the off colour, and the arrow
    in textColourOnId (pressed, on or hovered) or textColourOffId; while "fade" is above 0, in
    textColourOffId brightened by 1.1 "fade". */
class VoCLAF_NudgeButton : public VoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}

protected:
    /** The arrow's box: 14 x 16 here, 18 x 18 for the main panel's nudge buttons. */
    virtual juce::Rectangle<float> arrowBox (float w, float h) const;
};

/** The main panel's shift-all-lanes buttons: VoCLAF_NudgeButton with a larger arrow. */
class VoCLAF_NudgeButton3 : public VoCLAF_NudgeButton
{
protected:
    juce::Rectangle<float> arrowBox (float w, float h) const override;
};

/** The six choices of the direction pop-up (text 0..5, "index" 0..5): a fill in buttonColourId,
    rounded at the left for "index" 0 and at the right for 5, the direction icon in
    buttonOnColourId, and a white veil at alpha 0x26 over all of it while pressed or on. */
class VoCLAF_DirSvgButton : public VoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** A lane's randomise ("dice"), lane menu ("menu") and the lane menu's close ("close") buttons:
    for "dice" and "menu" a square backdrop, white at alpha 0.08 "fade" (0xff3b3f45 while toggled
    on); the icon in buttonOnColourId while pressed or on, else buttonColourId. */
class VoCLAF_IconButton : public VoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** The scale section's edit ("pen") and menu ("menu") buttons: a square in buttonColourId, white
    at alpha 0.08 "fade" over it, and the icon at 0.9 of its box in textColourOnId when toggled on,
    else textColourOffId. */
class VoCLAF_IconMenuButton : public VoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override {}
};

/** The general text button (main panel, scale section, MIDI export panel): a frame half a pixel
    in, with corner size "cornerfactor" (default 2) and square corners where the button is
    connected, filled in buttonOnColourId when enabled and on or pressed, else buttonColourId;
    outlined in the on colour brightened by 0.1 while highlighted. Its text fills the bounds less
    0.08 of the height at a height of "fontsize" (default 0.65) in the style "fontface" (default
    "Regular"), in textColourOnId or textColourOffId. A disabled button shows its fill only. */
class VoCLAF_DirButton : public VoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
};

/** The top bar's step-lock button: a 32-pixel bar in buttonColourId (0x26ffffff while pressed;
    nothing when disabled) and a padlock in textColourOnId when toggled on, else 0xff505050. */
class VoCLAF_StpLockButton : public VoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
};

/** The top bar's preset buttons: the bar of VoCLAF_StpLockButton; with "svg" 1 an icon for "<",
    ">", "menu", "heart", "undo" or "redo" in white at alpha 0.7 (0.2 when disabled, 0xff616263
    while toggled on), otherwise the text (the preset name) in 16-point "Regular" at alpha 0.7. */
class VoCLAF_PresetButton : public VoCLAF_Base
{
public:
    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour&, bool, bool) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool, bool) override;
};
