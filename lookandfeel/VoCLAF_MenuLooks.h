#pragma once

#include "VoCLAF_Base.h"

/** The combo-box looks: the closed box (background, outline, arrow), the place and font of its
    text label, and for VoCLAF_NoteMenu the columns of the list it drops down. The list itself is
    drawn by VoCLAF_Base. They read the box's size, enablement and number of items, and its colour
    ids juce::ComboBox::backgroundColourId, textColourId, outlineColourId and arrowColourId.
*/

/** The MIDI export panel's bar-size box: a 1-pixel outline in outlineColourId, no fill, and an up
    and a down triangle in the right fifth in textColourId at 0.6 of its alpha (0.3 when disabled).
    The text label (drawn by the framework) fills the rest, 2 pixels lower, centred, in "SemiBold"
    at a point height of "fontsize" (default 0.58) times the box's height, rounded. Shared: hold a
    juce::SharedResourcePointer and install it with setLookAndFeel. */
class VoCLAF_Menu : public VoCLAF_Base
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;

    static constexpr double defaultFontSize = 0.58;

protected:
    /** The two triangles in the button area, in the text colour dimmed by enablement. */
    static void drawArrows (juce::Graphics&, juce::Rectangle<float> buttonArea, juce::ComboBox&);

    /** The font at the box's height times "fontsize" (or the default), rounded to whole points. */
    static juce::Font fontFor (juce::ComboBox&, const juce::String& typefaceName, double defaultFontSize);
};

/** The MIDI map window's base-note boxes: VoCLAF_Menu filled in backgroundColourId inside its
    half-pixel-reduced outline, "Regular" text at "fontsize" (default 0.4), and a list of at least
    one column per twelve items (128 notes: eleven columns). Shared. */
class VoCLAF_NoteMenu : public VoCLAF_Menu
{
public:
    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;

    static constexpr double defaultFontSize = 0.4;
};

/** The menu boxes of the global sequencer controls and the scale section: a rounded fill in
    backgroundColourId (0xff27282c while a mouse button is held on the box), the wide chevron in a
    20-pixel strip at the right in arrowColourId, and the text label at (8, 0, w - 28, h) drawn by
    this look: 13-point "Regular", centred, in the label's textColourId (which the framework takes
    from the box).

    Not shared: each panel holds one by value. Its own juce::PopupMenu::backgroundColourId is
    transparent, so that the dropped list's window shows the rounded corners VoCLAF_Base draws. */
class VoCLAF_MenuBox : public VoCLAF_Base
{
public:
    VoCLAF_MenuBox();

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                       int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawLabel (juce::Graphics&, juce::Label&) override;

protected:
    /** A mouse button is held on the box itself. */
    virtual bool isHeldDown (const juce::ComboBox& box) const { return box.isMouseButtonDown(); }
};
