// The value-box looks: boxes, numerals, outlines, chevrons and colours at the stated geometry, in
// every state they distinguish; contact sheets and golden images.

#include "LookTestSupport.h"
#include "lookandfeel/IconDrawing.h"
#include "lookandfeel/NumberOutlineDrawing.h"
#include "lookandfeel/NumberOutlinePaths.h"
#include "lookandfeel/StepNumberOutlines.h"
#include "lookandfeel/StoredPaths.h"
#include "lookandfeel/StyleProperties.h"
#include "lookandfeel/VoCLAF_ValueBoxLooks.h"

using namespace LookTests;

namespace
{
    // Every Box sets this as its text-box text colour, and the expected images draw in it, so the
    // looks take their colour from that slider colour.
    const juce::Colour lane (0xfff6c481);
    // The 1-pixel stroke with curved joins and butt caps used for every expected chevron; the
    // Dirbox arrows use their own rounded-cap stroke.
    const juce::PathStrokeType chevronStroke (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::butt);

    template <class Look>
    struct Box : Looked<Look, juce::Slider>
    {
        // Rotary drag with no text box, so the painted image holds only what the look draws. The
        // value is set without notification, and the range and step decide what the value text
        // reads.
        Box (int width, int height, double minimum, double maximum, double value, double step = 0.0)
            : Looked<Look, juce::Slider> (width, height)
        {
            auto& s = this->control;
            s.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
            s.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
            s.setRange (minimum, maximum, step);
            s.setValue (value, juce::dontSendNotification);
            s.setColour (juce::Slider::textBoxTextColourId, lane);
        }

        // Stores the fade property the looks read and returns the box, so calls can chain.
        Box& fade (double f)
        {
            this->control.getProperties().set (StyleProperties::fade, f);
            return *this;
        }

        // Replaces textFromValueFunction, which turns the value into the text the looks show, e.g.
        // 75 into "CC 74" in the CtrlBoxCc test.
        Box& text (std::function<juce::String (double)> f)
        {
            this->control.textFromValueFunction = std::move (f);
            return *this;
        }
    };

    /** A lane-length slider as the right panel has it, shown as value + 1 (with room for values
        no panel sets). */
    template <class Look>
    struct StepSizeBox : Box<Look>
    {
        // Range -20 to 40 in steps of 1, with value shown - 1 and text value + 1, so the text is
        // the requested number: 8 is stored as 7 and reads "8". Out-of-range texts such as 0, -3
        // or 40 stay reachable for the clamping tests.
        StepSizeBox (int w, int h, int shown) : Box<Look> (w, h, -20, 40, shown - 1, 1)
        {
            this->text ([] (double v) { return juce::String ((int) v + 1); });
        }
    };

    juce::Colour alpha (juce::Colour c, float a)
    {
        return c.withAlpha (a);
    }

    void fillNumeral (juce::Graphics& g, int shown, juce::Rectangle<float> box, juce::Colour colour)
    {
        g.setColour (colour);
        // Reads StepNumberOutlines[shown - 1], so shown must be 1 or more; numeral 16 reads entry
        // 15.
        g.fillPath (StoredPaths::fittedInto (StoredPaths::load (StepNumberOutlines[shown - 1]), box));
    }

    void strokeIcon (juce::Graphics& g, const StoredIcon& icon, juce::Rectangle<float> box, juce::Colour colour)
    {
        IconDrawing::stroke (g, icon, box, colour, chevronStroke);
    }
}

//==================================================================================================
// Step-size boxes

TEST (StepSizebox3, OnTheMainPanelsKnobSizeDrawsTheStatedBoxes)
{
    // Fade changes only the background: 0 gives alpha 0, 1 gives the lane colour at alpha 0.09.
    // Numeral and chevrons stay 0xffcccccc at every fade.
    for (double fade : { 0.0, 1.0 })
        for (int shown : { 8, 1, 16 })
        {
            StepSizeBox<VoCLAF_StepSizebox3> box (72, 32, shown);
            box.fade (fade);

            // The numeral box is centred in 72 by 32: (72 - 30.5) / 2 = 20.75 and (32 - 12.5) / 2
            // = 9.75. The 12-wide chevrons sit 4 pixels in from each side, at 4 and at 56 ending
            // on 68.
            const auto expected = drawn (72, 32, [&] (juce::Graphics& g) {
                g.setColour (alpha (lane, 0.09f * (float) fade));
                g.fillRoundedRectangle (0, 0, 72, 32, 2);
                // The narrow 1 gets a box 2 pixels narrower at the same x.
                fillNumeral (g, shown, { 20.75f, 9.75f, shown == 1 ? 28.5f : 30.5f, 12.5f }, juce::Colour (0xffcccccc));
                strokeIcon (g, IconPaths::leftChevron, { 4, 8, 12, 16 }, juce::Colour (0xffcccccc));
                strokeIcon (g, IconPaths::rightChevron, { 56, 8, 12, 16 }, juce::Colour (0xffcccccc));
            });
            EXPECT_TRUE (sameImage (box.paint(), expected)) << "fade " << fade << ", numeral " << shown;
        }
}

TEST (StepSizebox, ClampsItsNumeralAndFadesOnlyItsChevrons)
{
    // Value text -> numeral shown and its box width.
    const struct
    {
        // text is the value text, shown the numeral expected after clamping to 1 to 16, width the
        // numeral box width. The 28 width applies only when the text itself is 1 or 11; a 0 or -3
        // clamped up to 1 keeps 30.
        int text, shown;
        float width;
    } cases[] = { { 0, 1, 30 }, { -3, 1, 30 }, { 1, 1, 28 }, { 11, 11, 28 }, { 7, 7, 30 }, { 17, 16, 30 }, { 40, 16, 30 } };

    for (auto c : cases)
        for (double fade : { 0.0, 1.0 })
        {
            StepSizeBox<VoCLAF_StepSizebox> box (40, 46, c.text);
            box.fade (fade);

            const auto expected = drawn (40, 46, [&] (juce::Graphics& g) {
                // Middle: 10 to 36, centred at 23; the numeral box stays at x = 20 - 15.
                fillNumeral (g, c.shown, { 5, 16.5f, c.width, 13 }, alpha (lane, 0.8f));
                // Chevrons appear only when fade is above 0, and then at full lane alpha: up in {
                // 0, 5, 40, 5 }, down in { 0, 36, 40, 5 }.
                if (fade > 0)
                {
                    strokeIcon (g, IconPaths::upChevron, { 0, 5, 40, 5 }, lane);
                    strokeIcon (g, IconPaths::downChevron, { 0, 36, 40, 5 }, lane);
                }
            });
            EXPECT_TRUE (sameImage (box.paint(), expected)) << "text " << c.text << ", fade " << fade;
        }
}

TEST (StepSizebox2, DrawsNumeralAndChevronsAtOneAlphaThatFollowsTheFade)
{
    for (double fade : { 0.0, 0.5, 1.0 })
    {
        StepSizeBox<VoCLAF_StepSizebox2> box (70, 30, 12);
        box.fade (fade);
        // Numeral and chevrons share one alpha, 0.25 + 0.75 × fade: 0.25, 0.625 and 1 for fades 0,
        // 0.5 and 1.
        const auto colour = alpha (lane, (float) (0.25 + 0.75 * fade));

        const auto expected = drawn (70, 30, [&] (juce::Graphics& g) {
            // Numeral 12 uses the full 30.5 width, centred: (70 - 30.5) / 2 = 19.75 and (30 -
            // 12.5) / 2 = 8.75. The chevrons at 2 and 56 each end 2 pixels from the edges.
            fillNumeral (g, 12, { 19.75f, 8.75f, 30.5f, 12.5f }, colour);
            strokeIcon (g, IconPaths::leftChevron, { 2, 7, 12, 16 }, colour);
            strokeIcon (g, IconPaths::rightChevron, { 56, 7, 12, 16 }, colour);
        });
        EXPECT_TRUE (sameImage (box.paint(), expected)) << "fade " << fade;
    }
}

//==================================================================================================
// Global sequencer knobs

TEST (CtrlBox, ShowsTheStatedOutlineForEachPrmidAndTheValueTextOtherwise)
{
    constexpr int w = 90, h = 40;
    // prmid 0 draws its outline in clockBox and every other outline prmid in numberBox. Both are
    // 70 wide, leaving x 71 to 80.5 for the chevrons in the 90-wide box.
    const juce::Rectangle<float> clockBox (0, 5, 70, 29), numberBox (0, 6.5f, 70, 26), chevrons (71, 0, 9.5f, 40);

    // Each case holds the prmid, the slider's range and value, and the outline expected; the
    // trailing comments give its reading. Signed readings sit at index reading + 100, so +55 is
    // entry 155 and -55 entry 45. The ±0.559 cases read ±55, so the fraction is dropped toward
    // zero rather than rounded to 56.
    const struct
    {
        int prmid;
        double minimum, maximum, value;
        const char* outline;
    } cases[] = {
        { 0, 0, 13, 7, ClockDivisionOutlines[7] },     // 1/16
        { 1, -1, 1, 1, SignedValueOutlines[200] },     // +100
        { 1, -1, 1, -1, SignedValueOutlines[0] },      // -100
        { 1, -1, 1, 0.559, SignedValueOutlines[155] }, // +55
        { 1, -1, 1, -0.559, SignedValueOutlines[45] }, // -55
        { 2, 0, 1, 1, MidiValueOutlines[100] },        // 100
        { 4, 0, 4, 2, SignedValueOutlines[100] },      // 0
        { 5, 0, 24, 12, SignedValueOutlines[100] },    // 0
        { 5, 0, 30, 30, SignedValueOutlines[112] },    // +12
    };

    for (auto& c : cases)
        for (double fade : { 0.0, 1.0 })
        {
            Box<VoCLAF_CtrlBox> box (w, h, c.minimum, c.maximum, c.value);
            box.fade (fade);
            box->getProperties().set (StyleProperties::prmid, c.prmid);

            const auto expected = drawn (w, h, [&] (juce::Graphics& g) {
                NumberOutlineDrawing::fill (g, c.outline, c.prmid == 0 ? clockBox : numberBox, lane);
                // The outline stays in the full lane colour. Only the chevrons' alpha equals the
                // fade, so at fade 0 they leave no ink.
                strokeIcon (g, IconPaths::upDownChevrons, chevrons, alpha (lane, (float) fade));
            });
            EXPECT_TRUE (sameImage (box.paint(), expected)) << "prmid " << c.prmid << ", value " << c.value;
        }

    // Without "prmid", and with 3 (no knob shows it): the value text in 36-point "Light".
    for (juce::var prmid : { juce::var(), juce::var (3), juce::var (9) })
    {
        // The expected text comes from getTextFromValue, so it follows whatever the slider formats
        // 0.5 as. It is drawn in 36-point "Light" over the first 70 pixels, for an unset prmid, 3
        // and 9 alike.
        Box<VoCLAF_CtrlBox> box (w, h, 0, 1, 0.5);
        box.fade (1.0);
        if (! prmid.isVoid())
            box->getProperties().set (StyleProperties::prmid, prmid);

        const auto expected = drawn (w, h, [&] (juce::Graphics& g) {
            VoCLAF_Base::drawGlyphText (g, box->getTextFromValue (0.5), "Light", { 0, 0, 70, 40 }, lane,
                                        juce::Justification::centred, 36.0f);
            strokeIcon (g, IconPaths::upDownChevrons, chevrons, lane);
        });
        EXPECT_TRUE (sameImage (box.paint(), expected)) << "prmid " << prmid.toString();
    }

    // Disabled: the value in 0xff464646, no chevrons, whatever the fade.
    Box<VoCLAF_CtrlBox> disabled (w, h, 0, 13, 7);
    // Fade 1 is set so the expected image shows disablement hiding chevrons that the fade would
    // otherwise show.
    disabled.fade (1.0);
    disabled->getProperties().set (StyleProperties::prmid, 0);
    disabled->setEnabled (false);
    EXPECT_TRUE (sameImage (disabled.paint(), drawn (w, h, [&] (juce::Graphics& g) {
                                NumberOutlineDrawing::fill (g, ClockDivisionOutlines[7], clockBox, juce::Colour (0xff464646));
                            })));
}

TEST (CtrlBoxCc, ShowsItsValueTextAlsoWhenDisabledAndItsChevronsOnlyWhenEnabled)
{
    // Range 0 to 128 in steps of 1 at 75. The text function subtracts one, so 75 reads "CC 74" and
    // anything below 1 reads "CC --".
    Box<VoCLAF_CtrlBoxCc> box (70, 30, 0, 128, 75, 1);
    box.text ([] (double v) { return v < 1 ? juce::String ("CC --") : "CC " + juce::String ((int) v - 1); });
    box.fade (0.5);

    EXPECT_TRUE (sameImage (box.paint(), drawn (70, 30, [&] (juce::Graphics& g) {
                                // The text stays at full lane alpha, while the chevrons in { 53,
                                // 0, 7.5, 30 } take the fade of 0.5 as their alpha.
                                VoCLAF_Base::drawGlyphText (g, "CC 74", "Light", { 0, 0, 52, 30 }, lane, juce::Justification::centred, 18.0f);
                                strokeIcon (g, IconPaths::upDownChevrons, { 53, 0, 7.5f, 30 }, alpha (lane, 0.5f));
                            })));

    box->setEnabled (false);
    // Disabled keeps the same text in 0xff464646 and drops the chevrons.
    EXPECT_TRUE (sameImage (box.paint(), drawn (70, 30, [&] (juce::Graphics& g) {
                                VoCLAF_Base::drawGlyphText (g, "CC 74", "Light", { 0, 0, 52, 30 }, juce::Colour (0xff464646),
                                                            juce::Justification::centred, 18.0f);
                            })));
}

TEST (Numbox2AndBarbox, DrawTheirTextAndChevronsInTheStatedAreas)
{
    Box<VoCLAF_Numbox2> numbox (60, 40, 0, 100, 42, 1);
    numbox.fade (1.0);
    // At fade 1 the Numbox2 text is bottom-centred in Regular 20 at alpha 0.8, and its chevrons
    // are drawn at alpha 0.93.
    EXPECT_TRUE (sameImage (numbox.paint(), drawn (60, 40, [&] (juce::Graphics& g) {
                                VoCLAF_Base::drawGlyphText (g, "42", "Regular", { 2.5f, 4.5f, 41, 31 }, alpha (lane, 0.8f),
                                                            juce::Justification::centredBottom, 20.0f);
                                strokeIcon (g, IconPaths::upDownChevrons, { 47.5f, 6.5f, 12, 24 }, alpha (lane, 0.93f));
                            })));
    numbox->setEnabled (false);
    EXPECT_TRUE (inkBounds (numbox.paint()).isEmpty()) << "a disabled Numbox2 draws nothing";

    Box<VoCLAF_Barbox> barbox (100, 24, 1, 64, 4, 1);
    // Value 4 reads "4 Bar". The fill comes from the slider's backgroundColourId and covers the
    // full bounds with corner 2.
    barbox.text ([] (double v) { return juce::String ((int) v) + " Bar"; });
    barbox->setColour (juce::Slider::backgroundColourId, juce::Colour (0xff2a2b30));
    barbox.fade (0.5);
    EXPECT_TRUE (sameImage (barbox.paint(), drawn (100, 24, [&] (juce::Graphics& g) {
                                g.setColour (juce::Colour (0xff2a2b30));
                                g.fillRoundedRectangle (0, 0, 100, 24, 2);
                                VoCLAF_Base::drawGlyphText (g, "4 Bar", "Regular", { 24, 2, 52, 20 }, lane, juce::Justification::centred, 13.0f);
                                // At fade 0.5 the chevrons are drawn at alpha 0.4, while the text
                                // stays at full lane colour.
                                strokeIcon (g, IconPaths::upDownChevrons, { 83, 5, 14, 14 }, alpha (lane, 0.4f));
                            })));
    barbox->setEnabled (false);
    EXPECT_TRUE (sameImage (barbox.paint(), drawn (100, 24, [&] (juce::Graphics& g) {
                                g.setColour (juce::Colour (0xff2a2b30));
                                g.fillRoundedRectangle (0, 0, 100, 24, 2);
                            })))
        << "a disabled Barbox draws only its background";
}

TEST (Dirbox, StrokesArrowsFillsTheRandomKindsAndShowsOnlyItsHoverFillOutsideZeroToFive)
{
    // A 20 by 16 icon box centred in 40 by 30. hover is a white fill over the whole box at alpha
    // 0.08 × fade.
    const juce::Rectangle<float> iconBox (10, 7, 20, 16);
    auto hover = [] (juce::Graphics& g, double fade) {
        g.setColour (juce::Colours::white.withAlpha ((float) (0.08 * fade)));
        g.fillRoundedRectangle (0, 0, 40, 30, 2);
    };

    // Directions 0 to 3 are stroked with rounded caps; 4 and 5 are filled. The text colour is
    // given alpha 0.3, yet the icons are expected in the full lane colour. The range -2 to 8
    // leaves room for the out-of-range values below.
    for (int d = 0; d <= 5; ++d)
    {
        Box<VoCLAF_Dirbox> box (40, 30, -2, 8, d, 1);
        box->setColour (juce::Slider::textBoxTextColourId, lane.withAlpha (0.3f));
        box.fade (1.0);
        EXPECT_TRUE (sameImage (box.paint(), drawn (40, 30, [&] (juce::Graphics& g) {
                                    hover (g, 1.0);
                                    if (d < 4)
                                        IconDrawing::stroke (g, IconPaths::directionIcons[d], iconBox, lane,
                                                             juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
                                    else
                                        IconDrawing::fill (g, IconPaths::directionIcons[d], iconBox, lane);
                                })))
            << "direction " << d << ", in the text colour at full alpha";
    }

    // Values 6 and -1 draw no icon, only the hover fill at half strength.
    for (double value : { 6.0, -1.0 })
    {
        Box<VoCLAF_Dirbox> box (40, 30, -2, 8, value, 1);
        box.fade (0.5);
        EXPECT_TRUE (sameImage (box.paint(), drawn (40, 30, [&] (juce::Graphics& g) { hover (g, 0.5); })))
            << "value " << value;
    }

    // A disabled Dirbox still draws the hover fill but no icon, even for direction 2.
    Box<VoCLAF_Dirbox> disabled (40, 30, 0, 5, 2, 1);
    disabled.fade (1.0);
    disabled->setEnabled (false);
    EXPECT_TRUE (sameImage (disabled.paint(), drawn (40, 30, [&] (juce::Graphics& g) { hover (g, 1.0); })));
}

TEST (ValueBoxLooks, DisabledStepSizeBoxesDrawNothing)
{
    StepSizeBox<VoCLAF_StepSizebox> one (40, 46, 5);
    StepSizeBox<VoCLAF_StepSizebox2> two (70, 30, 5);
    StepSizeBox<VoCLAF_StepSizebox3> three (72, 32, 5);
    // Fade 1 would show chevrons on all three looks, so an empty image means disablement hides
    // numeral and chevrons together.
    for (auto* slider : { &one.control, &two.control, &three.control })
    {
        slider->getProperties().set (StyleProperties::fade, 1.0);
        slider->setEnabled (false);
        EXPECT_TRUE (inkBounds (GuiBench::paintToImage (*slider)).isEmpty());
    }
}

//==================================================================================================

TEST (ValueBoxLooks, ContactSheetsAndGoldenImages)
{
    // Each look: every state it distinguishes at scale 1, the main ones again at 2; the golden
    // image holds the scale-1 states.
    auto sheetFor = [] (const juce::String& name, int columns, const std::function<void (GuiBench::ContactSheet&, juce::Array<juce::Image>&)>& fill) {
        // Writes the sheet, then compares only the images the fill function put into states
        // against the golden image of the same name.
        GuiBench::ContactSheet sheet ("look-" + name, columns);
        juce::Array<juce::Image> states;
        fill (sheet, states);
        sheet.write();
        EXPECT_TRUE (GuiBench::matchesGolden (strip (states, sheetBackground), "look-" + name));
    };

    // Per slider: enabled at fade 0, enabled at fade 1 and disabled at fade 0, with disabled at
    // fade 1 skipped. These three go to both the sheet and the golden strip. The slider is then
    // re-enabled at fade 1 for a scale-2 image on the sheet only, making four images, one row of a
    // 4-column sheet.
    auto addStates = [] (GuiBench::ContactSheet& sheet, juce::Array<juce::Image>& states, juce::Slider& slider,
                         const juce::String& label) {
        for (bool enabled : { true, false })
            for (double fade : { 0.0, 1.0 })
            {
                if (! enabled && fade > 0)
                    continue;
                slider.setEnabled (enabled);
                slider.getProperties().set (StyleProperties::fade, fade);
                const auto image = GuiBench::paintToImage (slider, 1.0f, sheetBackground);
                // Disabled labels omit the fade, since disabled sliders are only painted at fade
                // 0.
                sheet.add (label + (enabled ? "" : ", disabled") + (enabled ? ", fade " + juce::String (fade) : ""), image);
                states.add (image);
            }
        slider.setEnabled (true);
        slider.getProperties().set (StyleProperties::fade, 1.0);
        sheet.add (label + " x2", GuiBench::paintToImage (slider, 2.0f, sheetBackground));
    };

    sheetFor ("step-size-box", 4, [&] (auto& sheet, auto& states) {
        // 1 and 11 use the narrower numeral box, and 16 is the top of the clamp.
        for (int shown : { 1, 11, 16 })
        {
            StepSizeBox<VoCLAF_StepSizebox> box (40, 46, shown);
            addStates (sheet, states, *box, "numeral " + juce::String (shown));
        }
    });
    sheetFor ("step-size-box2", 4, [&] (auto& sheet, auto& states) {
        for (int shown : { 1, 16 })
        {
            StepSizeBox<VoCLAF_StepSizebox2> box (70, 30, shown);
            addStates (sheet, states, *box, "numeral " + juce::String (shown));
        }
    });
    sheetFor ("step-size-box3", 4, [&] (auto& sheet, auto& states) {
        for (int shown : { 1, 16 })
        {
            StepSizeBox<VoCLAF_StepSizebox3> box (72, 32, shown);
            addStates (sheet, states, *box, "numeral " + juce::String (shown));
        }
    });

    sheetFor ("ctrl-box", 4, [&] (auto& sheet, auto& states) {
        const struct
        {
            int prmid;
            double minimum, maximum, value;
        } knobs[] = { { 0, 0, 13, 7 }, { 0, 0, 13, 13 }, { 1, -1, 1, -0.559 }, { 1, -1, 1, 1 }, { 2, 0, 1, 0.5 }, { 4, 0, 4, 0 }, { 5, 0, 24, 24 }, { -1, 0, 1, 0.25 }, { 3, 0, 1, 0.75 } };
        for (auto& k : knobs)
        {
            Box<VoCLAF_CtrlBox> box (90, 40, k.minimum, k.maximum, k.value);
            if (k.prmid >= 0)
                box->getProperties().set (StyleProperties::prmid, k.prmid);
            addStates (sheet, states, *box, "prmid " + juce::String (k.prmid) + " = " + juce::String (k.value));
        }
    });

    sheetFor ("ctrl-box-cc", 4, [&] (auto& sheet, auto& states) {
        Box<VoCLAF_CtrlBoxCc> cc (70, 30, 0, 128, 75, 1);
        // Value 75 reads "CC 74"; this text function has no branch for values below 1.
        cc.text ([] (double v) { return "CC " + juce::String ((int) v - 1); });
        addStates (sheet, states, *cc, "CC 74");
    });
    sheetFor ("numbox2", 4, [&] (auto& sheet, auto& states) {
        Box<VoCLAF_Numbox2> numbox (60, 40, 0, 100, 42, 1);
        addStates (sheet, states, *numbox, "42");
    });
    sheetFor ("barbox", 4, [&] (auto& sheet, auto& states) {
        Box<VoCLAF_Barbox> barbox (100, 24, 1, 64, 4, 1);
        barbox.text ([] (double v) { return juce::String ((int) v) + " Bar"; });
        barbox->setColour (juce::Slider::backgroundColourId, juce::Colour (0xff2a2b30));
        addStates (sheet, states, *barbox, "4 Bar");
    });

    sheetFor ("dir-box", 4, [&] (auto& sheet, auto& states) {
        // The range 0 to 6 lets direction 6 add the case with no icon, only the hover fill, to the
        // sheet.
        for (int d = 0; d <= 6; ++d)
        {
            Box<VoCLAF_Dirbox> box (40, 30, 0, 6, d, 1);
            addStates (sheet, states, *box, "direction " + juce::String (d));
        }
    });
}
