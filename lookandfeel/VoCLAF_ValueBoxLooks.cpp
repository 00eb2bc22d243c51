/*
 * Paints the value box looks: rotary sliders drawn as boxes that show their value as a number
 * outline, glyph text or a direction icon, with chevrons beside it. Each draw first reads the
 * slider's size, enablement, text colour and "fade" property into a BoxState. The fade drives the
 * chevrons' alpha or a background tint. The three step-size looks share numeralFor, which fits one
 * of the sixteen outlines that the constructor loads, and the global and CC boxes share the
 * disabled colour and the strip chevrons.
 */
#include "VoCLAF_ValueBoxLooks.h"

#include "IconDrawing.h"
#include "MirkSeq_ColorTheme.h"
#include "NumberOutlineDrawing.h"
#include "StepNumberOutlines.h"
#include "StoredPaths.h"
#include "StyleProperties.h"

#include <cmath>

namespace
{
    // A snapshot of the slider read once per paint, so each look reads the same values throughout.
    struct BoxState
    {
        float w, h;
        bool enabled;
        juce::Colour text;
        // The "fade" property with 0 as its fallback, used as an alpha or alpha factor.
        double fade;
    };

    BoxState stateOf (const juce::Slider& slider)
    {
        return { (float) slider.getWidth(), (float) slider.getHeight(), slider.isEnabled(),
                 slider.findColour (juce::Slider::textBoxTextColourId),
                 StyleProperties::readDouble (slider, StyleProperties::fade, 0.0) };
    }

    // A colour at an alpha computed from the fade, which may run a hair outside 0..1.
    juce::Colour atAlpha (juce::Colour colour, double alpha)
    {
        // Example: a fade of 1.02 is clamped to 1.0, and a negative alpha to 0.
        return colour.withAlpha ((float) juce::jlimit (0.0, 1.0, alpha));
    }

    // Curved joins and butt caps, one pixel wide, for every chevron in these boxes.
    const juce::PathStrokeType boxChevronStroke (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt);

    void strokeChevrons (juce::Graphics& g, juce::Rectangle<float> box, juce::Colour colour)
    {
        IconDrawing::stroke (g, IconPaths::upDownChevrons, box, colour, boxChevronStroke);
    }

    // The global and CC boxes show their value dimmed when disabled, and their chevrons, in the
    // right strip less 1 pixel at its left and 9.5 at its right, only while enabled.
    juce::Colour valueColour (const BoxState& s)
    {
        // Disabled replaces the text colour entirely with the theme constant.
        return s.enabled ? s.text : juce::Colour (MirkSeq_ColorTheme::disabledValueTextColour);
    }

    void strokeStripChevrons (juce::Graphics& g, juce::Rectangle<float> strip, const BoxState& s)
    {
        if (! s.enabled)
            return;

        // Example: a 20 px strip at x 80 keeps 81..90.5 for the chevrons.
        strip.removeFromLeft (1.0f);
        strip.removeFromRight (9.5f);
        strokeChevrons (g, strip, atAlpha (valueColour (s), s.fade));
    }

    juce::String valueText (juce::Slider& slider)
    {
        // The slider's own value-to-text conversion, so suffixes and number formatting come from
        // the slider.
        return slider.getTextFromValue (slider.getValue());
    }
}

//==============================================================================
VoCLAF_StepSizeLook::VoCLAF_StepSizeLook()
{
    // Slot i holds the outline for the number i + 1, as numeralFor indexes it with n - 1.
    for (size_t i = 0; i < numeralPaths.size(); ++i)
        numeralPaths[i] = StoredPaths::load (StepNumberOutlines[i]);
}

juce::Path VoCLAF_StepSizeLook::numeralFor (juce::Slider& slider, float x, float width, float height,
                                            float centreY) const
{
    // The number is parsed from the displayed text, not taken from the raw value.
    const auto n = valueText (slider).getIntValue();
    const auto narrow = n == 1 || n == 11;
    // Clamped so any value maps to an outline: 0 or text with no number gives slot 0 (the "1"),
    // and 20 gives slot 15. The narrow test above uses the unclamped n.
    const auto& numeral = numeralPaths[(size_t) juce::jlimit (0, 15, n - 1)];
    // Example: a 30 px box becomes 28 px for 1 and 11, so their thin outlines are not stretched as
    // wide as two-digit numbers.
    return StoredPaths::fittedInto (numeral, { x, centreY - height / 2.0f, narrow ? width - 2.0f : width, height });
}

void VoCLAF_StepSizebox::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                           juce::Slider& slider)
{
    const auto s = stateOf (slider);
    if (! s.enabled)
        return;

    // 10 px bands at the top and bottom hold the chevrons; the numeral sits centred in what
    // remains.
    auto b = juce::Rectangle<float> (s.w, s.h);
    auto top = b.removeFromTop (10.0f);
    auto bottom = b.removeFromBottom (10.0f);

    // The numeral stays at a fixed 0.8 alpha; only the chevrons follow the fade.
    g.setColour (atAlpha (s.text, 0.8));
    g.fillPath (numeralFor (slider, s.w / 2.0f - 15.0f, 30.0f, textHeight, b.getCentreY()));

    // Trimming the outer 5 px leaves each chevron a 5 px band next to the numeral.
    top.removeFromTop (5.0f);
    bottom.removeFromBottom (5.0f);
    auto chevrons = StoredPaths::fittedInto (IconDrawing::decode (IconPaths::upChevron), top);
    chevrons.addPath (StoredPaths::fittedInto (IconDrawing::decode (IconPaths::downChevron), bottom));
    g.setColour (atAlpha (s.text, s.fade));
    g.strokePath (chevrons, boxChevronStroke);
}

void VoCLAF_StepSizebox2::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                            juce::Slider& slider)
{
    const auto s = stateOf (slider);
    if (! s.enabled)
        return;

    auto b = juce::Rectangle<float> (s.w, s.h).reduced (2.0f, 0.0f);
    const auto left = b.removeFromLeft (12.0f).reduced (0.0f, 7.0f);
    const auto right = b.removeFromRight (12.0f).reduced (0.0f, 7.0f);
    // Example: fade 0 gives alpha 0.25 and fade 1 gives full opacity, so the numeral and arrows
    // never vanish.
    const auto colour = atAlpha (s.text, 0.25 + 0.75 * s.fade);

    g.setColour (colour);
    g.fillPath (numeralFor (slider, s.w / 2.0f - 15.25f, 30.5f, smallTextHeight, s.h / 2.0f));
    IconDrawing::stroke (g, IconPaths::leftChevron, left, colour, boxChevronStroke);
    IconDrawing::stroke (g, IconPaths::rightChevron, right, colour, boxChevronStroke);
}

void VoCLAF_StepSizebox3::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                            juce::Slider& slider)
{
    const auto s = stateOf (slider);
    if (! s.enabled)
        return;

    auto b = juce::Rectangle<float> (s.w, s.h).reduced (4.0f, 0.0f);
    const auto left = b.removeFromLeft (12.0f).reduced (0.0f, 8.0f);
    const auto right = b.removeFromRight (12.0f).reduced (0.0f, 8.0f);
    // The numeral and arrows keep one fixed theme colour; the fade shows only as the background
    // tint below.
    const auto colour = juce::Colour (MirkSeq_ColorTheme::stepSizeKnobColour);

    g.setColour (atAlpha (s.text, 0.09 * s.fade));
    g.fillRoundedRectangle (0.0f, 0.0f, s.w, s.h, 2.0f);

    g.setColour (colour);
    g.fillPath (numeralFor (slider, s.w / 2.0f - 15.25f, 30.5f, smallTextHeight, s.h / 2.0f));
    IconDrawing::stroke (g, IconPaths::leftChevron, left, colour, boxChevronStroke);
    IconDrawing::stroke (g, IconPaths::rightChevron, right, colour, boxChevronStroke);
}

//==============================================================================
void VoCLAF_CtrlBox::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                       juce::Slider& slider)
{
    const auto s = stateOf (slider);
    auto valueArea = juce::Rectangle<float> (s.w, s.h);
    // A 20 px strip at the right holds the chevrons; the value is drawn in the area left of it.
    const auto right = valueArea.removeFromRight (20.0f);
    const auto colour = valueColour (s);

    // With the fallback -1, forCtrlBox decides whether this parameter gets a number outline; a
    // null result falls through to plain text.
    const auto prmid = StyleProperties::readInt (slider, StyleProperties::prmid, -1);
    if (const auto* outline = NumberOutlineDrawing::forCtrlBox (prmid, slider.getValue()))
    {
        // The clock divisions get a slightly taller box: their slash reaches below the digits.
        const auto box = prmid == NumberOutlineDrawing::clockKnob
                             ? juce::Rectangle<float> (0.0f, s.h / 2.0f - 15.0f, s.w - 20.0f, 29.0f)
                             : juce::Rectangle<float> (0.0f, s.h / 2.0f - 13.5f, s.w - 20.0f, 26.0f);
        NumberOutlineDrawing::fill (g, outline, box, colour);
    }
    else
    {
        // The text fallback uses the "Light" face at 36 points over the same area left of the
        // strip.
        drawGlyphText (g, valueText (slider), "Light", valueArea, colour, juce::Justification::centred, 36.0f);
    }

    strokeStripChevrons (g, right, s);
}

void VoCLAF_CtrlBoxCc::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                         juce::Slider& slider)
{
    const auto s = stateOf (slider);
    auto textArea = juce::Rectangle<float> (s.w, s.h);
    // A narrower 18 px strip and 18-point text than the control box.
    const auto right = textArea.removeFromRight (18.0f);

    drawGlyphText (g, valueText (slider), "Light", textArea, valueColour (s), juce::Justification::centred, 18.0f);
    strokeStripChevrons (g, right, s);
}

void VoCLAF_Dirbox::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                      juce::Slider& slider)
{
    const auto s = stateOf (slider);
    // The tint is drawn before the enablement check, so a disabled box still shows it.
    g.setColour (atAlpha (juce::Colours::white, 0.08 * s.fade));
    g.fillRoundedRectangle (0.0f, 0.0f, s.w, s.h, 2.0f);

    // Truncation maps a value such as 2.7 to icon 2. Values outside 0..5 and NaN fail the test and
    // draw no icon.
    const auto direction = std::trunc (slider.getValue());
    if (! s.enabled || ! (direction >= 0.0 && direction <= 5.0))
        return;

    const auto d = (int) direction;
    const juce::Rectangle<float> box (s.w / 2.0f - 10.0f, s.h / 2.0f - 8.0f, 20.0f, 16.0f);
    // The text colour is forced fully opaque, so the fade does not dim the icon.
    const auto colour = s.text.withAlpha (1.0f);
    const auto& icon = IconPaths::directionIcons[d];

    // The four arrows are lines; the two random kinds are filled question marks.
    if (d < 4)
        IconDrawing::stroke (g, icon, box, colour,
                             juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    else
        IconDrawing::fill (g, icon, box, colour);
}

void VoCLAF_Numbox2::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                       juce::Slider& slider)
{
    const auto s = stateOf (slider);
    if (! s.enabled)
        return;

    // Half a pixel in, 2 px off the left and a 16 px chevron strip at the right; the text is inset
    // 4 px vertically and sits at the bottom.
    auto b = juce::Rectangle<float> (s.w, s.h).reduced (0.5f);
    b.removeFromLeft (2.0f);
    auto right = b.removeFromRight (16.0f);
    const auto textArea = b.reduced (0.0f, 4.0f);

    drawGlyphText (g, valueText (slider), "Regular", textArea, atAlpha (s.text, 0.8),
                   juce::Justification::centredBottom, 20.0f);

    // The chevrons get the strip less 4 px at the left, 3 at the bottom and 6 at top and bottom.
    // Their alpha runs from 0.3 at fade 0 to 0.93 at fade 1.
    right.removeFromLeft (4.0f);
    right.removeFromBottom (3.0f);
    strokeChevrons (g, right.reduced (0.0f, 6.0f), atAlpha (s.text, 0.3 + 0.63 * s.fade));
}

void VoCLAF_Barbox::drawRotarySlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                      juce::Slider& slider)
{
    const auto s = stateOf (slider);
    // The background comes from the slider's background colour and is drawn even when disabled.
    g.setColour (slider.findColour (juce::Slider::backgroundColourId));
    g.fillRoundedRectangle (0.0f, 0.0f, s.w, s.h, 2.0f);

    if (! s.enabled)
        return;

    auto b = juce::Rectangle<float> (s.w, s.h).reduced (0.0f, 2.0f);
    auto right = b.removeFromRight (24.0f);
    // Removing 24 px from both sides keeps the text centred in the whole box while the chevrons
    // take the right side.
    b.removeFromLeft (24.0f);

    drawGlyphText (g, valueText (slider), "Regular", b, s.text, juce::Justification::centred, 13.0f);

    right.removeFromLeft (4.0f);
    // The chevrons sit 3 px inside the strip and fade fully out at fade 0, up to 0.8 alpha.
    strokeChevrons (g, right.reduced (3.0f), atAlpha (s.text, 0.8 * s.fade));
}
