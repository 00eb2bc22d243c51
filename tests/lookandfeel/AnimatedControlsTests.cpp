/*
 * Tests for the hover-animated controls: each drives a control through mouse events and timer
 * ticks, then checks its fade and colour style properties, or its JUCE colour ids, against a
 * recomputed brightening. The helpers read the style properties straight off the component, so
 * each check sees what the control last wrote. Timer ticks come from the bench, so no message loop
 * has to run. The last test paints the background component to an image and checks which pixels a
 * covered area leaves out.
 */
#include "gui/GuiBench.h"
#include "lookandfeel/AnimatedControls.h"
#include "lookandfeel/StyleProperties.h"

#include <gtest/gtest.h>

using namespace GuiBench;

namespace
{
    // Reads the fade property, giving -1 when it is absent, so a control that never wrote it fails
    // a check against 0.
    double fadeOf (const juce::Component& c)
    {
        return StyleProperties::readDouble (c, StyleProperties::fade, -1.0);
    }

    juce::String bgcOf (const juce::Component& c)
    {
        return StyleProperties::readString (c, StyleProperties::bgc, {});
    }

    /** The brightening rule recomputed: 255 - (255 - c) / (1 + a), truncated, alpha kept. */
    juce::String brightened (juce::uint32 argb, double a)
    {
        // Each channel moves toward 255 by the factor 1 / (1 + a). For example, 0x27 (39) with a =
        // 0.045 gives 255 - 216 / 1.045 = 48.3, which truncates to 0x30. That is why a fully
        // hovered 0xff27282c reads "ff303135".
        const auto channel = [a] (juce::uint32 c) { return (juce::uint32) (255.0 - (255.0 - c) / (1.0 + a)); };
        const auto value = (argb & 0xff000000u) | (channel ((argb >> 16) & 0xff) << 16)
                           | (channel ((argb >> 8) & 0xff) << 8) | channel (argb & 0xff);
        // Uses eight padded hex digits, the same form as the bgc property and Colour::toString, so
        // the strings compare directly.
        return juce::String::toHexString ((juce::int64) value).paddedLeft ('0', 8);
    }
}

// Each tick raises the progress by 0.1. The tenth tick reaches full fade but leaves the timer
// running, and only the next tick stops it.
TEST (AnimatedControls, StepButtonFadesInTenTicksOf22Milliseconds)
{
    AniStepButton step;
    step.setSize (56, 52);
    EXPECT_EQ (fadeOf (step), 0.0);
    EXPECT_EQ (bgcOf (step), "ff27282c");

    step.mouseEnter (anyEvent (step));
    EXPECT_TRUE (step.isTimerRunning());
    EXPECT_EQ (step.getTimerInterval(), 22);

    tickTimer (step, 1);
    EXPECT_NEAR (fadeOf (step), 0.1, 1.0e-6);

    tickTimer (step, 9);
    EXPECT_FLOAT_EQ ((float) fadeOf (step), 0.99999988f);
    EXPECT_EQ (bgcOf (step), "ff303135");
    // Cross-checks the literal colour against the rule, using hover amount 0.045 at the reached
    // fade.
    EXPECT_EQ (bgcOf (step), brightened (0xff27282c, 0.045 * 0.99999988));
    EXPECT_TRUE (step.isTimerRunning());

    tickTimer (step, 1);
    EXPECT_FALSE (step.isTimerRunning()) << "the eleventh tick stops the fade";

    // Leaving restarts from progress 0 the other way: the first tick shows 0.9.
    step.mouseExit (anyEvent (step));
    tickTimer (step, 1);
    EXPECT_NEAR (fadeOf (step), 0.9, 1.0e-6);
    // Counts the ticks left until the timer stops.
    EXPECT_EQ (tickUntilStopped (step), 10);
    EXPECT_NEAR (fadeOf (step), 1.0 - 0.99999988, 1.0e-6);
    EXPECT_EQ (bgcOf (step), "ff27282c");
}

// A play highlight jumps straight to full fade and its own colour, with no timer. Hovering during
// play only records the flag.
TEST (AnimatedControls, PlayingStepHoldsItsBrightnessAndFadesOutAfterwards)
{
    AniStepButton step;
    step.setPlayHighlight (true);
    EXPECT_EQ (bgcOf (step), "ff404144");
    EXPECT_EQ (fadeOf (step), 1.0);
    EXPECT_FALSE (step.isTimerRunning());

    // Entering a playing step marks it hovered, changes no colour; leaving clears the mark.
    step.mouseEnter (anyEvent (step));
    EXPECT_TRUE (step.hovered);
    EXPECT_FALSE (step.isTimerRunning());
    EXPECT_EQ (bgcOf (step), "ff404144");
    step.mouseExit (anyEvent (step));
    EXPECT_FALSE (step.hovered);
    EXPECT_EQ (bgcOf (step), "ff404144");

    // The highlight moves away from the unhovered step: it fades out with the amount 0.048, and its
    // first tick already drops from the play brightness to 0.9 x 0.048.
    step.setPlayHighlight (false);
    // The fade-out is animated only because the step is no longer hovered. The second case below
    // shows a hovered step stays put.
    EXPECT_TRUE (step.isTimerRunning());
    tickTimer (step, 1);
    EXPECT_EQ (bgcOf (step), brightened (0xff27282c, 0.9 * 0.048));
    EXPECT_FLOAT_EQ (step.amount, 0.048f);

    // Hovered when the highlight leaves: held at the hover brightness of 0.048.
    AniStepButton hoveredStep;
    hoveredStep.mouseEnter (anyEvent (hoveredStep));
    hoveredStep.setPlayHighlight (true);
    hoveredStep.setPlayHighlight (false);
    EXPECT_FALSE (hoveredStep.isTimerRunning());
    EXPECT_EQ (bgcOf (hoveredStep), brightened (0xff27282c, 0.048));
}

// The slider's thumb keeps its base RGB, and only its alpha follows the fade: the hovered alpha is
// rounded from (0.5 + 0.2 x fade) x 255.
TEST (AnimatedControls, StepSliderAnimatesItsThumbAlpha)
{
    AniStepSlider bar;
    bar.thumbBaseColour = juce::Colour (0xfff6c481);
    EXPECT_EQ (bgcOf (bar), "ff27282c");

    bar.mouseEnter (anyEvent (bar));
    tickTimer (bar, 10);
    EXPECT_EQ (bgcOf (bar), "ff303135");
    EXPECT_EQ (bar.findColour (juce::Slider::thumbColourId).getAlpha(), juce::roundToInt ((0.5 + 0.2 * 0.99999988) * 255));
    EXPECT_EQ (bar.findColour (juce::Slider::thumbColourId).withAlpha ((juce::uint8) 255), juce::Colour (0xfff6c481));

    bar.setPlayHighlight (true);
    EXPECT_EQ (bgcOf (bar), "ff404144");
    EXPECT_EQ (bar.findColour (juce::Slider::thumbColourId), juce::Colour (0xfff6c481));
    bar.setPlayHighlight (false);
    // After the highlight leaves a hovered bar, the thumb returns to the hover alpha rather than
    // full opacity.
    EXPECT_EQ (bar.findColour (juce::Slider::thumbColourId).getAlpha(), 0xb2) << "still hovered";
}

// Both button colour ids are brightened, each by its own amount. Disabling stops the timer, zeroes
// the fade and restores both base colours at once.
TEST (AnimatedControls, ButtonFadesBothColoursAndResetsOnEnablement)
{
    AniButton button;
    button.colourOn = juce::Colour (0xffffafe4);
    button.colourOff = juce::Colour (0x734e5257);
    button.amountOn = 0.2f;
    button.amountOff = 0.07f;
    EXPECT_EQ (fadeOf (button), 0.0);

    button.mouseEnter (anyEvent (button));
    tickTimer (button, 10);
    EXPECT_FLOAT_EQ ((float) fadeOf (button), 0.99999988f);
    EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId).toString(),
               brightened (0xffffafe4, 0.2 * 0.99999988));
    EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId).toString(),
               brightened (0x734e5257, 0.07 * 0.99999988));

    button.setEnabled (false);
    EXPECT_FALSE (button.isTimerRunning());
    EXPECT_EQ (fadeOf (button), 0.0);
    EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId), juce::Colour (0xffffafe4));
    EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), juce::Colour (0x734e5257));

    // A disabled button ignores the mouse, also through a disabled parent.
    button.mouseEnter (anyEvent (button));
    EXPECT_FALSE (button.isTimerRunning());
    button.setEnabled (true);
    juce::Component parent;
    parent.addAndMakeVisible (button);
    // A component's enabled state includes its parents', so a disabled parent also blocks the
    // hover.
    parent.setEnabled (false);
    button.mouseEnter (anyEvent (button));
    EXPECT_FALSE (button.isTimerRunning());
}

// The over state set by a click is kept while the fade-out runs. The tick that ends it, the
// eleventh, puts the button back to normal.
TEST (AnimatedControls, ClickedButtonReturnsToNormalWhenItsFadeOutEnds)
{
    AniButton button;
    button.setState (juce::Button::buttonOver);
    button.mouseExit (anyEvent (button));
    tickTimer (button, 10);
    EXPECT_EQ (button.getState(), juce::Button::buttonOver);
    tickTimer (button, 1);
    EXPECT_EQ (button.getState(), juce::Button::buttonNormal);
}

TEST (AnimatedControls, SliderComboAndBackground)
{
    AniSlider slider;
    slider.baseColour = juce::Colour (0xff121212);
    slider.amount = 0.06f;
    slider.mouseEnter (anyEvent (slider));
    tickTimer (slider, 10);
    EXPECT_EQ (slider.findColour (juce::Slider::backgroundColourId).toString(),
               brightened (0xff121212, 0.06 * 0.99999988));

    AniCombo combo;
    combo.baseColour = juce::Colour (0xff121212);
    combo.amount = 0.06f;
    combo.mouseEnter (anyEvent (combo));
    // Five ticks give fade 0.5, so the combo background shows half its amount. It writes the
    // colour id only.
    tickTimer (combo, 5);
    EXPECT_EQ (combo.findColour (juce::ComboBox::backgroundColourId).toString(), brightened (0xff121212, 0.06 * 0.5));
    EXPECT_FALSE (combo.getProperties().contains (StyleProperties::fade)) << "the combo box writes no property";

    VoBgComp background (juce::Colour (0xff0d0d0d));
    background.setSize (40, 30);
    EXPECT_TRUE (background.isOpaque());
    // The component is opaque and fills its whole bounds with the given colour.
    EXPECT_TRUE (areaIs (paintToImage (background), { 0, 0, 40, 30 }, juce::Colour (0xff0d0d0d)));

    // An area that something in front paints whole is left out, but only its whole pixels: the
    // pixels it covers in part keep the background under them.
    juce::RectangleList<float> covered ({ 10.5f, 5.0f, 10.0f, 10.25f });
    covered.addWithoutMerging ({ 0.0f, 25.0f, 0.5f, 5.0f }); // no whole pixel
    background.setCoveredArea (covered);
    const auto picture = paintToImage (background);
    // The first rectangle spans x 10.5 to 20.5 and y 5 to 15.25, so only columns 11 to 19 and rows
    // 5 to 14 are wholly inside. That is 9 x 10 = 90 pixels, which matches the transparent count
    // below.
    EXPECT_TRUE (areaIs (picture, { 11, 5, 9, 10 }, juce::Colours::transparentBlack));
    EXPECT_TRUE (areaIs (picture, { 10, 5, 1, 11 }, juce::Colour (0xff0d0d0d)));
    EXPECT_TRUE (areaIs (picture, { 20, 5, 1, 11 }, juce::Colour (0xff0d0d0d)));
    EXPECT_TRUE (areaIs (picture, { 11, 15, 9, 1 }, juce::Colour (0xff0d0d0d)));
    EXPECT_TRUE (areaIs (picture, { 0, 25, 1, 5 }, juce::Colour (0xff0d0d0d)));
    EXPECT_EQ (GuiBench::countPixels (picture, picture.getBounds(), [] (juce::Colour c) { return c.isTransparent(); }), 90);
}
