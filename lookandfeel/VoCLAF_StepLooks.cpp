/*
 * Draws the step looks. VoCLAF_StepGateButton2 draws a step cell as a circle holding a slide arrow
 * or the step's number, and keeps the fitted paths for the last cell size and pixel scale in its
 * shapes member. VoCLAF_StpLckButton fills an ellipse. VoCLAF_MSlider draws a value bar from the
 * bottom and, while its "mouseover" and "mousedown" properties are both 1, draws the value text in
 * two colours split at the bar's top edge. Because the cache holds a single size, cells of
 * different sizes drawn by one instance rebuild it in turn.
 */
#include "VoCLAF_StepLooks.h"

#include "MirkSeq_ColorTheme.h"
#include "StepNumberOutlines.h"
#include "StoredPaths.h"
#include "StyleProperties.h"

// The stored arrow and each step number outline are loaded once here; shapesFor refits the arrow
// around each cell's centre.
VoCLAF_StepGateButton2::VoCLAF_StepGateButton2()
    : arrowPath (StoredPaths::fittedInto (StoredPaths::load (StoredPaths::slideArrow), { 18.0f, 18.0f, 20.0f, 16.0f }))
{
    for (size_t i = 0; i < numberPaths.size(); ++i)
        numberPaths[i] = StoredPaths::load (StepNumberOutlines[i]);
}

VoCLAF_StepGateButton2::Shapes& VoCLAF_StepGateButton2::shapesFor (float width, float height, float scale)
{
    // A cache hit needs all three floats to match exactly; any change rebuilds every path.
    if (shapes.width == width && shapes.height == height && shapes.scale == scale)
        return shapes;

    // Resetting also clears every numberFitted flag, so the numbers are refitted lazily for the
    // new size.
    shapes = {};
    shapes.width = width;
    shapes.height = height;
    shapes.scale = scale;

    const auto cx = width / 2.0f, cy = height / 2.0f;
    const juce::Rectangle<float> circle (cx - circleSize / 2.0f, cy - circleSize / 2.0f, circleSize, circleSize);
    shapes.circle.addEllipse (circle);

    // The 1 px outline of a circle, as the graphics context draws it: the ring between two circles.
    shapes.circleOutline.addEllipse (circle.expanded (0.5f));
    shapes.circleOutline.addEllipse (circle.reduced (0.5f));
    // Even-odd filling makes the inner ellipse a hole; with non-zero winding the two
    // same-direction ellipses would fill as a solid disc.
    shapes.circleOutline.setUsingNonZeroWinding (false);

    // The arrow's stroke, outlined exactly as the graphics context outlines one at this pixel scale.
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (shapes.arrowOutline, StoredPaths::fittedInto (arrowPath, { cx - 10.0f, cy - 8.0f, 20.0f, 16.0f }),
                            {}, scale);
    return shapes;
}

void VoCLAF_StepGateButton2::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                   bool, bool)
{
    // A step counts as on while it is toggled on or held down.
    const auto on = button.getToggleState() || button.getState() == juce::Button::buttonDown;
    const auto enabled = button.isEnabled();
    // Only "isgate" equal to 1 shows the number; any other value, or none, shows the arrow.
    const auto gate = StyleProperties::readInt (button, StyleProperties::isgate, 0) == 1;
    const auto fade = StyleProperties::readDouble (button, StyleProperties::fade, 0.0);

    const auto w = (float) button.getWidth(), h = (float) button.getHeight();
    g.setColour (StyleProperties::readColour (button, StyleProperties::bgc));
    g.fillRect (0.0f, 0.0f, w, h);

    const auto cx = w / 2.0f, cy = h / 2.0f;
    // The physical pixel scale is part of the key, so moving to a display with another scale
    // rebuilds the stroked arrow.
    auto& shape = shapesFor (w, h, g.getInternalContext().getPhysicalPixelScaleFactor());
    // The alpha grows with "fade": at fade 0 it is 0.65, at 0.5 it is 0.825, and at 1 or more it
    // is clamped to 1.
    const auto circleColour = enabled ? button.findColour (juce::TextButton::buttonColourId)
                                            .withAlpha ((float) juce::jlimit (0.0, 1.0, 0.65 + 0.35 * fade))
                                      : juce::Colour (MirkSeq_ColorTheme::disabledCircleColour);
    g.setColour (circleColour);
    // A step that is on gets a filled disc, one that is off gets only the ring.
    g.fillPath (on ? shape.circle : shape.circleOutline);

    // An enabled step that is off draws its mark in the circle's own colour; one that is on uses
    // textColourOnId.
    const auto markColour = enabled ? (on ? button.findColour (juce::TextButton::textColourOnId, false) : circleColour)
                                    : juce::Colour (on ? MirkSeq_ColorTheme::disabledMarkOnColour
                                                       : MirkSeq_ColorTheme::disabledMarkOffColour);
    g.setColour (markColour);

    if (! gate)
    {
        g.fillPath (shape.arrowOutline);
        return;
    }

    const auto text = button.getButtonText();
    // Texts "1".."16" map to indices 0..15; "20" clamps to 15, and a non-numeric text reads as 0,
    // clamps to index 0 and draws the first outline.
    const auto index = (size_t) juce::jlimit (0, 15, text.getIntValue() - 1);
    // Only "1" and "11" are narrow; they are fitted into a 29-wide box and cached in slots 16 and
    // 26, apart from their 30-wide fits in slots 0 and 10.
    const auto narrow = text == "1" || text == "11";
    const auto slot = index + (narrow ? 16 : 0);

    // Each slot is fitted at most once per cache generation, on its first draw.
    if (! shape.numberFitted[slot])
    {
        shape.numbers[slot] = StoredPaths::fittedInto (numberPaths[index], { cx - 15.0f, cy - textHeight / 2.0f,
                                                                             narrow ? 29.0f : 30.0f, textHeight });
        shape.numberFitted[slot] = true;
    }

    g.fillPath (shape.numbers[slot]);
}

//==============================================================================
void VoCLAF_StpLckButton::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                bool shouldDrawButtonAsHighlighted, bool)
{
    // A disabled button draws no background at all.
    if (! button.isEnabled())
        return;

    const auto on = button.getToggleState() || button.getState() == juce::Button::buttonDown;
    auto colour = button.findColour (on ? juce::TextButton::buttonOnColourId : juce::TextButton::buttonColourId, false);

    // Hovering brightens the on colour by 0.2 and the off colour by 0.08.
    if (shouldDrawButtonAsHighlighted)
        colour = colour.brighter (on ? 0.2f : 0.08f);

    g.setColour (colour);
    // The ellipse fills the whole bounds, so a button that is not square gets an oval.
    g.fillEllipse (button.getLocalBounds().toFloat());
}

//==============================================================================
VoCLAF_MSlider::VoCLAF_MSlider()
{
    // A bar slider without a text box gets a 1 px frame in this colour from the framework, which
    // would hide the 1 px bar of a step at value 0 and box in every step.
    setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
}

void VoCLAF_MSlider::drawLinearSlider (juce::Graphics& g, int, int, int, int, float, float, float,
                                       juce::Slider::SliderStyle, juce::Slider& slider)
{
    // Hover and press come from the slider's "mouseover" and "mousedown" properties, not from its
    // own mouse state.
    const auto over = StyleProperties::readInt (slider, StyleProperties::mouseover, 0) == 1;
    const auto down = StyleProperties::readInt (slider, StyleProperties::mousedown, 0) == 1;
    const auto enabled = slider.isEnabled();

    const auto w = (float) slider.getWidth(), h = (float) slider.getHeight();
    const auto range = slider.getRange();
    // The value is divided by the larger range end, but never by less than 1: a value of 64 in
    // 0..127 gives about 0.504, and in a range of 0..0.5 the value itself is used.
    const auto p = (float) (slider.getValue() / juce::jmax (1.0, juce::jmax (range.getStart(), range.getEnd())));

    g.setColour (StyleProperties::readColour (slider, StyleProperties::bgc));
    g.fillRect (0.0f, 0.0f, w, h);

    // The bar is at least 1 pixel high and its top is at most h - 1, so at value 0 a 1-pixel bar
    // sits on the bottom row; with h 100 and p 0.5 it spans 50 to 100.
    const auto barHeight = juce::jmax (h * p, 1.0f);
    const auto barTop = juce::jmin ((1.0f - p) * h, h - 1.0f);
    const juce::Rectangle<float> bar (0.0f, barTop, w, barHeight);
    const auto barColour = enabled ? slider.findColour (juce::Slider::thumbColourId)
                                   : juce::Colour (MirkSeq_ColorTheme::disabledBarColour);

    juce::Path barPath;
    // Only the top two corners are rounded, with a radius of at most 2 pixels, half the width and
    // half the bar's height.
    barPath.addRoundedRectangle (bar.getX(), bar.getY(), bar.getWidth(), bar.getHeight(),
                                 juce::jmin (w / 2.0f, 2.0f), juce::jmin (barHeight / 2.0f, 2.0f),
                                 true, true, false, false);
    g.setColour (barColour);
    g.fillPath (barPath);

    // The value text appears only when the slider is enabled, hovered and pressed.
    if (! (enabled && over && down))
        return;

    // The text row starts 2 pixels down, is at most 22 high and is inset 5 on the left and up to
    // 22 on the right: at w 60 and h 100 it is x 5, y 2, 33 by 22.
    auto row = juce::Rectangle<float> (0.0f, 0.0f, w, h);
    row.removeFromTop (2.0f);
    row = row.removeFromTop (juce::jmin (h - 2.0f, 22.0f));
    row.removeFromLeft (5.0f);
    row.removeFromRight (juce::jmin (row.getWidth(), 22.0f));

    juce::GlyphArrangement glyphs;
    // One line, squashed to no less than 0.8 of its width before it is cut.
    glyphs.addFittedText (fontWithPointHeight ("Regular", valuePointHeight), slider.getTextFromValue (slider.getValue()),
                          row.getX(), row.getY(), row.getWidth(), row.getHeight(),
                          juce::Justification::centredLeft, 1, 0.8f);
    juce::Path text;
    glyphs.createPath (text);

    {
        juce::Graphics::ScopedSaveState state (g);
        // The part of the text over the bar is drawn in the value-text colour, clipped to the bar.
        g.reduceClipRegion (bar.toNearestInt());
        g.setColour (juce::Colour (MirkSeq_ColorTheme::barValueTextColour));
        g.fillPath (text);
    }
    {
        juce::Graphics::ScopedSaveState state (g);
        // The part above the bar is drawn in the bar's colour, so the text stays readable across
        // the bar's edge; jmax keeps the height from going negative.
        g.reduceClipRegion (juce::Rectangle<float> (0.0f, 0.0f, w, juce::jmax (h - barHeight, 0.0f)).toNearestInt());
        g.setColour (barColour);
        g.fillPath (text);
    }
}
