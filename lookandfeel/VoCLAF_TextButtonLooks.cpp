/*
 * Paints the text and toggle button looks declared alongside. Each drawButtonBackground draws
 * everything its button shows, working from the button's size, state, text and colour ids through
 * the ButtonLookParts helpers. All text goes through drawText. The two lane-menu looks share one
 * background and one mark-colour rule. The two chevron looks share chevronAtRight and a single
 * stroke. The two pattern looks share drawPatternButton, which takes the background shape and a
 * callback that places the number.
 */
#include "VoCLAF_TextButtonLooks.h"

#include "ButtonLookParts.h"
#include "IconDrawing.h"
#include "MirkSeq_ColorTheme.h"
#include "NumberOutlineDrawing.h"
#include "StoredPaths.h"
#include "StyleProperties.h"
#include "core/ValueConversion.h"

using namespace ButtonLookParts;

namespace
{
    // The point height of every label drawn through drawText below.
    constexpr float textPointHeight = 13.0f;

    void drawText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Colour colour,
                   juce::Justification justification = juce::Justification::centred)
    {
        // Always the "Regular" face; only the area, colour and justification vary between looks.
        VoCLAF_Base::drawGlyphText (g, text, "Regular", area, colour, justification, textPointHeight);
    }

    // The background of the lane menu's text buttons: half a pixel in, corner size 2.
    void fillMenuButtonBackground (juce::Graphics& g, juce::Button& b)
    {
        // The fill follows the on state through the two button colour ids, so it also tracks
        // colours rewritten during a fade.
        g.setColour (colour (b, isOn (b) ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));
        // Insetting by half a pixel keeps the rounded edge off the component's border pixels.
        g.fillRoundedRectangle (boundsOf (b).reduced (0.5f), 2.0f);
    }

    // The off text of the lane menu's text buttons turns grey when disabled; the on text does not.
    juce::Colour menuButtonMarkColour (juce::Button& b)
    {
        // Being on takes precedence over enablement, so a disabled button that is on keeps its on
        // text colour.
        if (isOn (b))
            return colour (b, juce::TextButton::textColourOnId);
        return b.isEnabled() ? colour (b, juce::TextButton::textColourOffId)
                             : juce::Colour (MirkSeq_ColorTheme::disabledButtonTextColour);
    }

    // One pixel wide, mitered joins and butt caps, shared by the global-setting and scale-preset
    // chevrons.
    const juce::PathStrokeType chevronStroke (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);

    // The wide chevron centred on the middle of the icon slot at the right (s wide), fitted into a
    // square of the given size.
    juce::Path chevronAtRight (float w, float h, float slotWidth, float size)
    {
        // Example: w 100, h 20, slotWidth 24, size 10 places the square at (83, 5, 10, 10),
        // centred on x 88, the middle of the right slot.
        return StoredPaths::fittedInto (IconDrawing::decode (IconPaths::menuChevron),
                                        { w - slotWidth / 2.0f - size / 2.0f, h / 2.0f - size / 2.0f, size, size });
    }
}

//==============================================================================
void VoCLAF_RndRstButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    // Both the text and its colour come from the shared helpers, so this look only combines them.
    fillMenuButtonBackground (g, b);
    drawText (g, b.getButtonText(), boundsOf (b), menuButtonMarkColour (b));
}

void VoCLAF_RstLocksButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    fillMenuButtonBackground (g, b);

    // Example: a 200 px button leaves 38..162. The dot slot is 38..46 (centre 42), an 8 px gap
    // follows, and the text gets 54..162.
    auto inner = boundsOf (b).reduced (38.0f, 0.0f);
    const auto dotSlot = inner.removeFromLeft (8.0f);
    inner.removeFromLeft (8.0f);

    juce::Path dot;
    // A full turn from 0 to 2 pi of radius 4 starting a new subpath gives a closed disc exactly as
    // wide as its 8 px slot.
    dot.addCentredArc (dotSlot.getCentreX(), (float) b.getHeight() / 2.0f, 4.0f, 4.0f, 0.0f, 0.0f,
                       juce::MathConstants<float>::twoPi, true);
    // The dot uses the greyed disabled colour; the text below does not.
    g.setColour (menuButtonMarkColour (b));
    g.fillPath (dot);

    // The text colour depends on the on state alone, so a disabled button keeps its normal text
    // colour here.
    drawText (g, b.getButtonText(), inner,
              colour (b, isOn (b) ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
}

void VoCLAF_ClkGateButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    const auto on = isOn (b);
    g.setColour (colour (b, on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));
    g.fillRoundedRectangle (boundsOf (b), 2.0f);
    // The text colour comes from fixed theme constants rather than the button's text colour ids.
    drawText (g, b.getButtonText(), boundsOf (b),
              juce::Colour (on ? MirkSeq_ColorTheme::scaleLockTextOnColour : MirkSeq_ColorTheme::scaleLockTextOffColour));
}

void VoCLAF_OkButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    // Uses the pressed state, not the toggle state, for both the fill and the text.
    const auto pressed = isPressed (b);
    g.setColour (colour (b, pressed ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId));
    g.fillRoundedRectangle (boundsOf (b), 3.0f);

    const auto textColour = colour (b, pressed ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    // An exact, case-sensitive match; any other text, including "OK", stays centred.
    if (b.getButtonText() == "Cancel")
        drawText (g, b.getButtonText(), boundsOf (b).withTrimmedLeft (1.0f), textColour,
                  juce::Justification::centredLeft);
    else
        drawText (g, b.getButtonText(), boundsOf (b), textColour);
}

//==============================================================================
VoCLAF_MidiKeyButton::VoCLAF_MidiKeyButton() : keyboardIcon (IconDrawing::decode (IconPaths::keyboard)) {}

void VoCLAF_MidiKeyButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                 bool highlighted, bool)
{
    const auto on = isOn (b);
    const auto enabled = b.isEnabled();
    const auto w = (float) b.getWidth(), h = (float) b.getHeight();

    const auto background = colour (b, on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);
    // Disabled wins over both toggle and highlight: one theme colour whatever the state.
    g.setColour (enabled ? background.brighter (highlighted ? 0.06f : 0.0f)
                         : juce::Colour (MirkSeq_ColorTheme::disabledKeyButtonColour));
    g.fillRoundedRectangle (boundsOf (b), 2.0f);

    const auto markColour = enabled ? colour (b, on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId)
                                    : juce::Colour (MirkSeq_ColorTheme::disabledKeyMarkColour);
    // Example: a 24 px high button of width 80 gets a 24 px slot, a 14 x 14 icon at (5, 5) and
    // text over 24..80.
    const auto slot = (float) juce::jmin (b.getWidth(), 24);

    g.setColour (markColour);
    g.fillPath (StoredPaths::fittedInto (keyboardIcon, { 5.0f, 5.0f, slot - 10.0f, h - 10.0f }));
    drawText (g, b.getButtonText(), { slot, 0.0f, w - slot, h }, markColour);
}

void VoCLAF_SecTopButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    // Forcing off when disabled makes a disabled lane show the crossed eye and the off colour.
    const auto on = b.isEnabled() && isOn (b);
    const auto markColour = colour (b, on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId);

    // A pixel off the top and bottom, then a 13 px icon slot and an 8 px gap before the
    // left-aligned text.
    auto inner = juce::Rectangle<float> (0.0f, 1.0f, (float) b.getWidth(), (float) b.getHeight() - 2.0f);
    const auto iconSlot = inner.removeFromLeft (13.0f);
    inner.removeFromLeft (8.0f);

    IconDrawing::fill (g, on ? IconPaths::openEye : IconPaths::crossedEye, iconSlot, markColour);
    drawText (g, b.getButtonText(), inner, markColour, juce::Justification::centredLeft);
}

void VoCLAF_GlobalSettingButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool,
                                                       bool)
{
    // The raw toggle state is read here, so pressing alone does not flip the chevron.
    const auto toggled = b.getToggleState();
    // While pressed the mark takes the pressed theme colour whatever the toggle state.
    const auto markColour = isPressed (b) ? juce::Colour (MirkSeq_ColorTheme::pressedSettingsColour)
                                          : colour (b, toggled ? juce::TextButton::buttonOnColourId
                                                               : juce::TextButton::buttonColourId);
    const auto w = (float) b.getWidth(), h = (float) b.getHeight();
    const auto slot = juce::jmin (24.0f, w);

    // Pointing down while the bottom panel is hidden, up while it shows.
    auto chevron = chevronAtRight (w, h, slot, 10.0f);
    // The rotation centre (w - slot / 2, h / 2) is the centre of the chevron's square, so the
    // chevron flips in place.
    if (toggled)
        chevron.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::pi, w - slot / 2.0f, h / 2.0f));

    g.setColour (markColour);
    g.strokePath (chevron, chevronStroke);
    // Draws the fixed caption and ignores the button's own text; the text runs from x 4 to the
    // chevron slot.
    drawText (g, caption, { 4.0f, 0.0f, w - slot - 4.0f, h }, markColour, juce::Justification::centredLeft);
}

void VoCLAF_ScalePresetButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool,
                                                     bool)
{
    const auto pressed = isPressed (b);
    g.setColour (pressed ? juce::Colour (MirkSeq_ColorTheme::pressedScalePresetColour)
                         : colour (b, juce::TextButton::buttonColourId));
    g.fillRoundedRectangle (boundsOf (b), 2.0f);

    const auto markColour = colour (b, pressed ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId);
    const auto w = (float) b.getWidth(), h = (float) b.getHeight();
    // A narrower 20 px slot and an 8.5 px chevron than the global setting look.
    const auto slot = juce::jmin (20.0f, w);

    g.setColour (markColour);
    g.strokePath (chevronAtRight (w, h, slot, 8.5f), chevronStroke);
    // The text is centred between x 8 and the slot, not across the whole button.
    drawText (g, b.getButtonText(), { 8.0f, 0.0f, w - slot - 8.0f, h }, markColour);
}

void VoCLAF_GenButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&, bool, bool)
{
    const auto markColour = isPressed (b) ? juce::Colour (MirkSeq_ColorTheme::pressedGenerateColour)
                                          : colour (b, juce::TextButton::buttonColourId);
    const auto centre = boundsOf (b).getCentre();
    // No background is drawn; the icon is always 15 x 15 whatever the button's size.
    IconDrawing::fill (g, IconPaths::arrowLoop, juce::Rectangle<float> (15.0f, 15.0f).withCentre (centre), markColour);
}

void VoCLAF_ScaleNoteButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                   bool highlighted, bool)
{
    const auto on = isOn (b);
    const auto inner = boundsOf (b).reduced (1.0f);
    // The on state brightens more while hovered (0.2) than the off state (0.08); without a
    // highlight there is none.
    const auto brightening = highlighted ? (on ? 0.2f : 0.08f) : 0.0f;

    juce::Path circle;
    circle.addEllipse (inner);
    g.setColour (colour (b, on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId).brighter (brightening));
    g.fillPath (circle);

    // The note name is drawn only when the property is exactly 1; any other value, or the fallback
    // 0, leaves just the circle.
    if (StyleProperties::readInt (b, StyleProperties::istext, 0) != 1)
        return;

    // A 13 px band centred on the circle's middle: for an inner height of 20, y runs 4.5..17.5
    // around centre 11.
    drawText (g, b.getButtonText(), { 1.0f, 1.0f + inner.getHeight() / 2.0f - 6.5f, inner.getWidth(), 13.0f },
              colour (b, on ? juce::TextButton::textColourOnId : juce::TextButton::textColourOffId));
}

//==============================================================================
namespace
{
    // What both pattern looks share after their background shape: the background colour, and the
    // number outline in its box.
    void drawPatternButton (juce::Graphics& g, juce::Button& b, bool highlighted, const juce::Path& shape,
                            const std::function<juce::Rectangle<float> (int number)>& numberBox)
    {
        const auto on = isOn (b);
        // Enabled and on is needed for the on colour, and the brightening differs (0.05 on, 0.08
        // off). A disabled button that is on gets the off fill but keeps the on number colour.
        const auto background = b.isEnabled() && on
                                    ? colour (b, juce::TextButton::buttonOnColourId).brighter (highlighted ? 0.05f : 0.0f)
                                    : colour (b, juce::TextButton::buttonColourId).brighter (highlighted ? 0.08f : 0.0f);
        g.setColour (background);
        g.fillPath (shape);

        // The number only decides the box; the outline itself is chosen from the full button text.
        const auto number = ValueConversion::leadingInteger (b.getButtonText());
        // Each look supplies its own callback here: a fixed 13 px band or a margin that depends on
        // the number.
        auto box = numberBox (number);

        // The 1 and the 11 get a box 2 pixels narrower, which moves them a pixel to the left.
        if (number == 1 || number == 11)
            box.removeFromRight (juce::jmin (box.getWidth(), 2.0f));

        NumberOutlineDrawing::fill (g, NumberOutlineDrawing::forPatternButton (b.getButtonText()), box,
                                    on ? colour (b, juce::TextButton::textColourOnId)
                                       : juce::Colour (MirkSeq_ColorTheme::patternNumberOffColour));
    }
}

void VoCLAF_PatternButton::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                 bool highlighted, bool)
{
    // A button with no width or height draws nothing; this skips building a shape and a number box
    // for it.
    if (b.getWidth() <= 0 || b.getHeight() <= 0)
        return;

    const auto w = (float) b.getWidth(), h = (float) b.getHeight();
    // The number box is the full width, 13 px high, centred vertically; its corners are rounded by
    // connectedRoundedRectangle with 2.5.
    drawPatternButton (g, b, highlighted, connectedRoundedRectangle (b, boundsOf (b), 2.5f),
                       [&] (int) { return juce::Rectangle<float> (0.0f, h / 2.0f - 6.5f, w, 13.0f); });
}

void VoCLAF_PatternButton2::drawButtonBackground (juce::Graphics& g, juce::Button& b, const juce::Colour&,
                                                  bool highlighted, bool)
{
    if (b.getWidth() <= 0 || b.getHeight() <= 0)
        return;

    juce::Path circle;
    circle.addEllipse (boundsOf (b));
    drawPatternButton (g, b, highlighted, circle, [&] (int number) {
        // Example: a 40 x 40 button gives a 16 x 16 box, or 18 x 18 for 10 and 12.
        return boundsOf (b).reduced (number == 10 || number == 12 ? 11.0f : 12.0f);
    });
}
