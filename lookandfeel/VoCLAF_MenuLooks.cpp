/*
 * Draws the combo-box looks. VoCLAF_Menu outlines the box, draws two triangles with drawArrows and
 * sizes the label's font from the box's height and "fontsize" through fontFor. VoCLAF_NoteMenu
 * reuses both helpers, adds a fill and spreads its dropped list over columns. VoCLAF_MenuBox draws
 * a rounded fill and a chevron, places its label at a fixed inset and draws that label's text
 * itself. The framework asks for drawComboBox to paint the box, and for getComboBoxFont and
 * positionComboBoxText to set up its text label.
 */
#include "VoCLAF_MenuLooks.h"

#include "IconDrawing.h"
#include "MirkSeq_ColorTheme.h"
#include "StoredPaths.h"
#include "StyleProperties.h"

void VoCLAF_Menu::drawArrows (juce::Graphics& g, juce::Rectangle<float> b, juce::ComboBox& box)
{
    // Maps fractions of the button area to points: for an area at (100, 0) that is 20 by 24, at
    // (0.5, 0.25) gives (110, 6).
    auto at = [&b] (float fx, float fy) { return juce::Point<float> (b.getX() + fx * b.getWidth(), b.getY() + fy * b.getHeight()); };

    juce::Path arrows;
    // The up triangle spans 25% to 45% of the height and the down one 55% to 75%, leaving a gap of
    // a tenth between them.
    arrows.addTriangle (at (0.5f, 0.25f), at (0.67f, 0.45f), at (0.33f, 0.45f));
    arrows.addTriangle (at (0.5f, 0.75f), at (0.67f, 0.55f), at (0.33f, 0.55f));

    // The alpha is multiplied, so an opaque text colour becomes 0.6 (0.3 when disabled) and a
    // translucent one dims further.
    g.setColour (box.findColour (juce::ComboBox::textColourId).withMultipliedAlpha (box.isEnabled() ? 0.6f : 0.3f));
    g.fillPath (arrows);
}

juce::Font VoCLAF_Menu::fontFor (juce::ComboBox& box, const juce::String& typefaceName, double defaultSize)
{
    const auto share = StyleProperties::readDouble (box, StyleProperties::fontsize, defaultSize);
    // A box 24 high at the default 0.58 gives 13.92, rounded to 14 points.
    const auto points = juce::roundToInt (box.getHeight() * share);

    // Only the typeface name picks the face (VoCLAF_Base::getTypefaceForFont); the style is kept
    // for whoever asks the font for it.
    return juce::Font (typefaceName, "Bold", 12.0f).withPointHeight ((float) points);
}

void VoCLAF_Menu::drawComboBox (juce::Graphics& g, int width, int height, bool, int buttonX, int buttonY, int buttonW,
                                int buttonH, juce::ComboBox& box)
{
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    // Only a 1-pixel frame on the integer bounds; the box is not filled.
    g.drawRect (0, 0, width, height, 1);
    drawArrows (g, juce::Rectangle<int> (buttonX, buttonY, buttonW, buttonH).toFloat(), box);
}

juce::Font VoCLAF_Menu::getComboBoxFont (juce::ComboBox& box)
{
    return fontFor (box, "SemiBold", defaultFontSize);
}

void VoCLAF_Menu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label keeps the box's full height from 2 pixels down, and leaves the right fifth to the
    // arrows.
    label.setBounds (0, 2, box.getWidth() - juce::roundToInt (0.2 * box.getWidth()), box.getHeight());
    // getComboBoxFont is virtual, so a VoCLAF_NoteMenu laid out by this inherited method gets its
    // own "Regular" font at 0.4.
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centred);
    // Long item names may squash down to a tenth of their width before they are cut.
    label.setMinimumHorizontalScale (0.1f);
}

//==============================================================================
void VoCLAF_NoteMenu::drawComboBox (juce::Graphics& g, int width, int height, bool, int buttonX, int buttonY,
                                    int buttonW, int buttonH, juce::ComboBox& box)
{
    // The fill and the outline share the inset rectangle, and the fill goes first so that the
    // outline lies on top of it.
    const auto inner = juce::Rectangle<float> ((float) width, (float) height).reduced (0.5f);
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRect (inner);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (inner, 1.0f);
    drawArrows (g, juce::Rectangle<int> (buttonX, buttonY, buttonW, buttonH).toFloat(), box);
}

juce::Font VoCLAF_NoteMenu::getComboBoxFont (juce::ComboBox& box)
{
    return fontFor (box, "Regular", defaultFontSize);
}

juce::PopupMenu::Options VoCLAF_NoteMenu::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // 128 note names in one column would run off the screen: a column for every twelve.
    return VoCLAF_Base::getOptionsForComboBoxPopupMenu (box, label).withMinimumNumColumns (box.getNumItems() / 12 + 1);
}

//==============================================================================
VoCLAF_MenuBox::VoCLAF_MenuBox()
{
    setColour (juce::PopupMenu::backgroundColourId, juce::Colour (MirkSeq_ColorTheme::transparentPopupColour));
}

void VoCLAF_MenuBox::drawComboBox (juce::Graphics& g, int width, int height, bool, int, int, int, int,
                                   juce::ComboBox& box)
{
    const auto w = (float) width, h = (float) height;
    // isHeldDown is virtual; while it answers true the held colour replaces backgroundColourId.
    g.setColour (isHeldDown (box) ? juce::Colour (MirkSeq_ColorTheme::heldMenuBoxColour)
                                  : box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 2.0f);

    // The chevron is centred in the right 20 pixels, or in the whole box when it is narrower: at
    // width 100 its centre is x 90, at width 12 it is x 6.
    const auto arrowWidth = juce::jmin (20.0f, w);
    const auto arrowBox = juce::Rectangle<float> (8.5f, 8.5f).withCentre ({ w - arrowWidth / 2.0f, h / 2.0f });
    IconDrawing::stroke (g, IconPaths::menuChevron, arrowBox, box.findColour (juce::ComboBox::arrowColourId),
                         juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

juce::Font VoCLAF_MenuBox::getComboBoxFont (juce::ComboBox&)
{
    // A fixed 12 points, independent of the box's height and of "fontsize".
    return juce::Font ("Regular", 12.0f, juce::Font::plain).withPointHeight (12.0f);
}

void VoCLAF_MenuBox::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    // The label runs from x 8 to 20 pixels short of the right edge, so a box 120 wide puts it at
    // 8..100 and leaves the chevron's strip free.
    label.setBounds (8, 0, box.getWidth() - 28, box.getHeight());
}

void VoCLAF_MenuBox::drawLabel (juce::Graphics& g, juce::Label& label)
{
    // A 12-high box centred on the label, and the text always centred whatever the label's
    // justification.
    const auto area = juce::Rectangle<float> (0.0f, (float) label.getHeight() / 2.0f - 6.0f, (float) label.getWidth(), 12.0f);
    drawGlyphText (g, label.getText(), "Regular", area, label.findColour (juce::Label::textColourId),
                   juce::Justification::centred, 13.0f);
}
