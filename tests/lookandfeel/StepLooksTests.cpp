#include "gui/GuiBench.h"
#include "lookandfeel/AnimatedControls.h"
#include "lookandfeel/StyleProperties.h"
#include "lookandfeel/VoCLAF_StepLooks.h"

#include <gtest/gtest.h>

using namespace GuiBench;

namespace
{
    constexpr juce::uint32 gateColour = 0xffffafe4;
    constexpr juce::uint32 markOnColour = 0xff202121;

    /** A step toggle set up as the step on/off editor sets up its gate steps, 56 x 52. */
    struct GateStep
    {
        explicit GateStep (const juce::String& text = "3", bool gate = true)
        {
            button.setLookAndFeel (&look.get());
            button.setClickingTogglesState (true);
            button.setButtonText (text);
            button.setColour (juce::TextButton::buttonColourId, juce::Colour (gateColour));
            button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (gateColour));
            button.setColour (juce::TextButton::textColourOffId, juce::Colour (gateColour));
            button.setColour (juce::TextButton::textColourOnId, juce::Colour (markOnColour));
            if (gate)
                button.getProperties().set (StyleProperties::isgate, 1);
            button.setSize (56, 52);
        }

        ~GateStep() { button.setLookAndFeel (nullptr); }

        juce::Image paint (bool on, double fade, bool enabled = true)
        {
            button.setToggleState (on, juce::dontSendNotification);
            button.getProperties().set (StyleProperties::fade, fade);
            button.setEnabled (enabled);
            return paintToImage (button);
        }

        juce::SharedResourcePointer<VoCLAF_StepGateButton2> look;
        AniStepButton button;
    };

    int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        int n = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    ++n;
        return n;
    }

    struct Bar
    {
        Bar (double minimum, double maximum, double value)
        {
            slider.setLookAndFeel (&look.get());
            slider.setSliderStyle (juce::Slider::LinearBarVertical);
            slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
            slider.setRange (minimum, maximum);
            slider.setValue (value, juce::dontSendNotification);
            slider.setColour (juce::Slider::thumbColourId, juce::Colour (0xfff6c481));
            slider.textFromValueFunction = [] (double v) { return juce::String ((int) std::floor (v * 127.0)); };
            slider.setSize (56, 68);
        }

        ~Bar() { slider.setLookAndFeel (nullptr); }

        juce::SharedResourcePointer<VoCLAF_MSlider> look;
        AniStepSlider slider;
    };
}

TEST (StepGateLook, CircleOpacityFollowsTheFade)
{
    GateStep step;

    // On, fade 0: the circle at alpha 166 (0.65 x 255, rounded); at fade 1 fully opaque. Sampled
    // inside the circle, below the number.
    const auto background = juce::Colour (0xff27282c);
    const auto expectedAtZero = background.overlaidWith (juce::Colour (gateColour).withAlpha ((juce::uint8) 166));
    EXPECT_TRUE (pixelIs (step.paint (true, 0.0), 28, 26 + 12, expectedAtZero, 1));
    EXPECT_TRUE (pixelIs (step.paint (true, 1.0), 28, 26 + 12, juce::Colour (gateColour)));

    // The background is the "bgc" colour, the circle 32 px across, centred.
    step.button.getProperties().set (StyleProperties::bgc, "ff303135");
    const auto lit = step.paint (true, 1.0);
    EXPECT_TRUE (pixelIs (lit, 2, 2, juce::Colour (0xff303135)));
    EXPECT_TRUE (pixelIs (lit, 28 - 15, 26, juce::Colour (gateColour), 40)) << "inside the left edge";
    EXPECT_TRUE (pixelIs (lit, 28 - 17, 26, juce::Colour (0xff303135))) << "outside it";

    // Off: only an outline 1 px wide, the inside shows the background.
    const auto off = step.paint (false, 1.0);
    EXPECT_TRUE (pixelIs (off, 28, 26 + 12, juce::Colour (0xff303135)));
    EXPECT_GT (off.getPixelAt (28, 26 + 16).getRed(), 0x80) << "the outline at the circle's bottom";
}

TEST (StepGateLook, MarkColoursAndDisabledState)
{
    GateStep step;
    // The numbers are 13 px high: count the pixels of their strokes that come near the colour.
    const auto countOf = [] (const juce::Image& image, juce::uint32 colour) {
        return countPixels (image, { 13, 19, 30, 14 }, [colour] (juce::Colour c) { return coloursClose (c, juce::Colour (colour), 12); });
    };

    // Enabled and on: the number in the button's own text-on colour.
    EXPECT_GT (countOf (step.paint (true, 1.0), markOnColour), 3);

    // Disabled and on: a filled 0xff383b41 circle and a 0xff1f2024 number, whatever the fade.
    const auto disabledOn = step.paint (true, 1.0, false);
    EXPECT_TRUE (pixelIs (disabledOn, 28, 26 + 12, juce::Colour (0xff383b41)));
    EXPECT_GT (countOf (disabledOn, 0xff1f2024), 3);

    // Disabled and off: the circle's outline in 0xff383b41 and the number in 0xff373a40.
    const auto disabledOff = step.paint (false, 1.0, false);
    EXPECT_GT (countOf (disabledOff, 0xff373a40), 3);
}

TEST (StepGateLook, NumberTextIsClampedAndSlideStepsShowTheArrow)
{
    const auto numberImage = [] (const juce::String& text) {
        GateStep step (text);
        return step.paint (true, 1.0);
    };

    // Text that is no step number draws the outline of 1 (in a box 1 px wider than the one "1"
    // itself gets, so at most half a pixel to the side).
    const auto one = numberImage ("1");
    const auto zero = numberImage ("0");
    const auto numberInk = [] (const juce::Image& image) {
        return countPixels (image, { 13, 19, 30, 14 }, [] (juce::Colour c) { return c.getRed() < 0x80; });
    };
    for (auto text : { "", "x", "-4" })
        EXPECT_EQ (differingPixels (numberImage (text), zero), 0) << "'" << text << "'";
    EXPECT_NEAR (numberInk (zero), numberInk (one), 3);
    EXPECT_GT (numberInk (numberImage ("2")), numberInk (one) + 5);

    const auto sixteen = numberImage ("16");
    EXPECT_EQ (differingPixels (numberImage ("17"), sixteen), 0);
    EXPECT_EQ (differingPixels (numberImage ("999"), sixteen), 0);
    EXPECT_GT (differingPixels (numberImage ("2"), one), 10);

    // The slide lane (no "isgate"): the arrow, stroked in the mark colour, no number.
    GateStep slide ("3", false);
    const auto arrow = slide.paint (true, 1.0);
    EXPECT_GT (differingPixels (arrow, numberImage ("3")), 10);
    const auto markPixels = countPixels (arrow, { 18, 18, 20, 16 }, [] (juce::Colour c) {
        return c.getRed() < 0x60 && c.getAlpha() == 0xff;
    });
    EXPECT_GT (markPixels, 15) << "the arrow lies in (18, 18, 20, 16)";
}

TEST (StepLockLook, EllipseInItsStateColourAndNothingWhenDisabled)
{
    juce::SharedResourcePointer<VoCLAF_StpLckButton> look;
    juce::TextButton lock;
    lock.setLookAndFeel (&look.get());
    lock.setColour (juce::TextButton::buttonOnColourId, juce::Colour (gateColour));
    lock.setColour (juce::TextButton::buttonColourId, juce::Colour (0x734e5257));
    lock.setSize (16, 16);

    EXPECT_TRUE (pixelIs (paintToImage (lock), 8, 8, juce::Colour (0x734e5257), 1));
    lock.setToggleState (true, juce::dontSendNotification);
    EXPECT_TRUE (pixelIs (paintToImage (lock), 8, 8, juce::Colour (gateColour)));
    EXPECT_TRUE (pixelIs (paintToImage (lock), 0, 0, juce::Colours::transparentBlack)) << "an ellipse, not a square";

    lock.setState (juce::Button::buttonOver);
    EXPECT_TRUE (pixelIs (paintToImage (lock), 8, 8, juce::Colour (gateColour).brighter (0.2f)));

    lock.setEnabled (false);
    const auto disabled = paintToImage (lock);
    EXPECT_EQ (countPixels (disabled, disabled.getBounds(), [] (juce::Colour c) { return c.getAlpha() > 0; }), 0);
    lock.setLookAndFeel (nullptr);
}

TEST (StepBarLook, BarHeightFollowsTheValueShare)
{
    const auto barColour = juce::Colour (0xfff6c481);

    {
        Bar bar (0.0, 1.0, 0.0);
        const auto image = paintToImage (bar.slider);
        EXPECT_TRUE (areaIs (image, { 2, 67, 52, 1 }, barColour)) << "a 1 px bar at value 0";
        EXPECT_TRUE (pixelIs (image, 28, 66, juce::Colour (0xff27282c))) << "the background above it";
    }
    {
        Bar bar (0.0, 127.0, 127.0);
        EXPECT_TRUE (areaIs (paintToImage (bar.slider), { 2, 2, 52, 66 }, barColour)) << "full height";
    }
    {
        // The divisor is the larger end of the range, at least 1: 0.5 of 0..0.5 is half the height.
        Bar bar (0.0, 0.5, 0.5);
        const auto image = paintToImage (bar.slider);
        EXPECT_TRUE (areaIs (image, { 2, 35, 52, 33 }, barColour));
        EXPECT_TRUE (pixelIs (image, 28, 33, juce::Colour (0xff27282c)));
    }
    {
        Bar bar (0.0, 1.0, 0.5);
        bar.slider.setEnabled (false);
        EXPECT_TRUE (pixelIs (paintToImage (bar.slider), 28, 60, juce::Colour (0xff373a40))) << "disabled";
    }
}

TEST (StepBarLook, ValueTextOnlyWhileHoveredAndEditedInvertedOverTheBarTop)
{
    // 0.8 of 68 px: the bar's top at y 13.6, inside the text row (2..24), so the text crosses it.
    Bar bar (0.0, 1.0, 0.8);
    const auto plain = paintToImage (bar.slider);

    const auto withFlags = [&] (int over, int down) {
        bar.slider.getProperties().set (StyleProperties::mouseover, over);
        bar.slider.getProperties().set (StyleProperties::mousedown, down);
        return paintToImage (bar.slider);
    };

    EXPECT_EQ (differingPixels (withFlags (1, 0), plain), 0);
    EXPECT_EQ (differingPixels (withFlags (0, 1), plain), 0);

    const auto text = withFlags (1, 1);
    EXPECT_GT (differingPixels (text, plain), 20);

    // Inside the bar the text is 0xff2c2e33; above it in the bar colour; only in the text row.
    const auto dark = countPixels (text, { 5, 14, 29, 10 }, [] (juce::Colour c) { return coloursClose (c, juce::Colour (0xff2c2e33), 40); });
    const auto light = countPixels (text, { 5, 2, 29, 11 }, [] (juce::Colour c) { return coloursClose (c, juce::Colour (0xfff6c481), 40); });
    EXPECT_GT (dark, 10);
    EXPECT_GT (light, 10);
    ContactSheet sheet ("step-bar-value-text", 2);
    sheet.add ("value text 1x", text);
    sheet.add ("value text 4x", paintToImage (bar.slider, 4.0f));
    sheet.write();
    EXPECT_EQ (differingPixels (text.getClippedImage ({ 0, 26, 56, 42 }), plain.getClippedImage ({ 0, 26, 56, 42 })), 0);
}
