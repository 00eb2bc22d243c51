// The label looks: text boxes, sizes and colours at the stated geometry, the tooltip's two columns,
// the information sign; contact sheets and golden images of their states.

#include "LookTestSupport.h"
#include "lookandfeel/StyleProperties.h"
#include "lookandfeel/VoCLAF_LabelLooks.h"

using namespace LookTests;

namespace
{
    // A label of fixed size whose text, colour and justification are set before any painting,
    // painted through its look by Looked.
    template <class Look>
    struct LookedLabel : Looked<Look, juce::Label>
    {
        LookedLabel (const juce::String& text, int width, int height, juce::Colour colour,
                     juce::Justification justification = juce::Justification::centredLeft)
            : Looked<Look, juce::Label> (width, height)
        {
            this->control.setText (text, juce::dontSendNotification);
            this->control.setColour (juce::Label::textColourId, colour);
            this->control.setJustificationType (justification);
        }
    };

    // The same text drawn directly with the base look's text drawing, with the values the look must
    // use: the look is right when its picture equals this one.
    juce::Image glyphText (int w, int h, const juce::String& text, const juce::String& face,
                           juce::Rectangle<float> area, juce::Colour colour, juce::Justification j, float pointHeight)
    {
        return drawn (w, h, [&] (juce::Graphics& g) { VoCLAF_Base::drawGlyphText (g, text, face, area, colour, j, pointHeight); });
    }

    // The size is a share of the area's height. For example, 0.6 of a 20-high area is 12 points.
    juce::Image scaledGlyphText (int w, int h, const juce::String& text, const juce::String& face,
                                 juce::Rectangle<float> area, float factor, juce::Colour colour, juce::Justification j)
    {
        return drawn (w, h, [&] (juce::Graphics& g) { VoCLAF_Base::drawGlyphTextScaled (g, text, face, area, factor, colour, j, 0.0f); });
    }

}

TEST (NameLabel, DrawsOpaqueTextDarkenedByFivePercentInABoxCentredOnTheIntegerHalfHeight)
{
    LookedLabel<VoCLAF_NameLabel> name ("Velocity", 140, 31, juce::Colour (0xff808080));

    // 128 / 1.05 = 121.9, truncated: 0x79. The box starts at 31 / 2 - 9 = 6 and is 18 high.
    EXPECT_TRUE (sameImage (name.paint(), glyphText (140, 31, "Velocity", "Regular", { 0, 6, 140, 18 },
                                                     juce::Colour (0xff797979), juce::Justification::centredLeft, 18.0f)));

    // An enabled label is opaque even when its colour is not; a disabled one gets alpha 0x61.
    name->setColour (juce::Label::textColourId, juce::Colour (0x40808080));
    // While the label is enabled, the colour's own alpha of 0x40 is ignored.
    EXPECT_TRUE (sameImage (name.paint(), glyphText (140, 31, "Velocity", "Regular", { 0, 6, 140, 18 },
                                                     juce::Colour (0xff797979), juce::Justification::centredLeft, 18.0f)));
    name->setEnabled (false);
    const auto disabled = name.paint();
    // Disabling keeps the darkened channels and sets alpha 0x61, rather than scaling the colour's
    // alpha.
    EXPECT_TRUE (sameImage (disabled, glyphText (140, 31, "Velocity", "Regular", { 0, 6, 140, 18 },
                                                 juce::Colour (0x61797979), juce::Justification::centredLeft, 18.0f)));
    // Read back from premultiplied pixels, a colour at alpha 0x61 may be off by a step or two.
    EXPECT_GT (GuiBench::countPixels (disabled, disabled.getBounds(),
                                      [] (juce::Colour c) { return GuiBench::coloursClose (c, juce::Colour (0x61797979), 2); }),
               20)
        << "fully covered pixels show 0x61797979";
}

TEST (Label, DrawsItsFontSizeShareOfTheHeightInItsFontFace)
{
    const juce::Colour white (0xffffffff);
    LookedLabel<VoCLAF_Label> label ("Midi File", 120, 20, white, juce::Justification::centred);

    // Without "fontsize": 0.6 of 20 = 12 points.
    EXPECT_TRUE (sameImage (label.paint(), scaledGlyphText (120, 20, "Midi File", "Regular", { 0, 0, 120, 20 }, 0.6f,
                                                            white, juce::Justification::centred)));

    // The text form of a number works like the number.
    label->getProperties().set (StyleProperties::fontsize, "0.5");
    // fontface chooses the glyph face by name.
    label->getProperties().set (StyleProperties::fontface, "Light");
    EXPECT_TRUE (sameImage (label.paint(), scaledGlyphText (120, 20, "Midi File", "Light", { 0, 0, 120, 20 }, 0.5f,
                                                            white, juce::Justification::centred)));

    label->setEnabled (false);
    // Disabling keeps the channels and sets alpha 0x61, as for the name label.
    EXPECT_TRUE (sameImage (label.paint(), scaledGlyphText (120, 20, "Midi File", "Light", { 0, 0, 120, 20 }, 0.5f,
                                                            juce::Colour (0x61ffffff), juce::Justification::centred)));

    // No look fills the background, whatever colour the panel gave it.
    label->setColour (juce::Label::backgroundColourId, juce::Colours::red);
    // With empty text, the only ink could come from a background fill, and there must be none.
    label->setText ({}, juce::dontSendNotification);
    EXPECT_TRUE (inkBounds (label.paint()).isEmpty());
}

TEST (MidiMapLabel, DrawsTwoSideBarsAndItsTextInTheHalfPixelReducedBounds)
{
    const juce::Colour grey (0x99ffffff);
    LookedLabel<VoCLAF_MidiMapLabel> label ("MIDI TRANSP", 100, 20, grey, juce::Justification::centred);

    const auto expected = drawn (100, 20, [&] (juce::Graphics& g) {
        juce::Path bars;
        // The bars are 1 wide and 19 high. The left one is at x 0.5 and the right one at x 99.
        bars.addRectangle (0.5f, 0.5f, 1.0f, 19.0f);
        bars.addRectangle (99.0f, 0.5f, 1.0f, 19.0f);
        g.setColour (juce::Colour (0xffd0d0d0));
        g.fillPath (bars);
        // 0.6 of 19: 11.4 points; the colour unchanged.
        VoCLAF_Base::drawGlyphTextScaled (g, "MIDI TRANSP", "Regular", { 0.5f, 0.5f, 99.0f, 19.0f }, 0.6f, grey,
                                          juce::Justification::centred, 0.0f);
    });
    EXPECT_TRUE (sameImage (label.paint(), expected));

    // Enablement plays no part.
    label->setEnabled (false);
    // The label is now disabled, yet it is expected to match the enabled picture exactly.
    EXPECT_TRUE (sameImage (label.paint(), expected));
}

TEST (Label2, DrawsThirteenPointTextInABoxSizeHighCentredOnTheLabel)
{
    const juce::Colour white (0xffe0e0e0);
    // The box is centred on the label at y = (30 - size) / 2, so the default size of 12 gives y 9.
    LookedLabel<VoCLAF_Label2> label ("SCALE", 80, 30, white, juce::Justification::topLeft);

    // Default box 12 high: (0, 9, 80, 12).
    EXPECT_TRUE (sameImage (label.paint(), glyphText (80, 30, "SCALE", "Regular", { 0, 9, 80, 12 }, white,
                                                      juce::Justification::topLeft, 13.0f)));

    // A box taller than the label: the top-justified text moves up with its edge; still 13 points.
    label->getProperties().set (StyleProperties::size, 40.0);
    // This look reads its face from font, not from fontface.
    label->getProperties().set (StyleProperties::font, "Medium");
    // (30 - 40) / 2 = -5, so the box starts 5 above the label.
    EXPECT_TRUE (sameImage (label.paint(), glyphText (80, 30, "SCALE", "Medium", { 0, -5, 80, 40 }, white,
                                                      juce::Justification::topLeft, 13.0f)));

    // A negative size is taken as 0: a box of no height on the middle line.
    label->getProperties().set (StyleProperties::size, -6.0);
    EXPECT_TRUE (sameImage (label.paint(), glyphText (80, 30, "SCALE", "Medium", { 0, 15, 80, 0 }, white,
                                                      juce::Justification::topLeft, 13.0f)));
}

TEST (TooltipLabel, SplitsAtUnderscoresOutsideQuotes)
{
    const struct
    {
        const char* text;
        juce::StringArray pieces;
    } cases[] = {
        { "Play mode: Forward.", { "Play mode: Forward." } },
        { "Velocity Value: 100_Adjust the velocity.", { "Velocity Value: 100", "Adjust the velocity." } },
        { "a_b_c", { "a", "b", "c" } },
        { "", {} },
        { "_", { "", "" } },
        { "Saves \"my_preset\" now", { "Saves \"my_preset\" now" } },
        { "Name \"x_y\"_Help", { "Name \"x_y\"", "Help" } },
    };

    for (auto& c : cases)
        EXPECT_EQ (VoCLAF_TooltipLabel::splitPieces (c.text), c.pieces) << c.text;
}

TEST (TooltipLabel, DrawsOnePieceAcrossTheLineTwoInColumnsAndNothingForMore)
{
    const juce::Colour colour (0x99ffffff);
    LookedLabel<VoCLAF_TooltipLabel> tip ("Play mode: Forward.", 600, 24, colour);
    const auto j = juce::Justification::centredLeft;

    // A single piece spans the full width at 13 points.
    EXPECT_TRUE (sameImage (tip.paint(), glyphText (600, 24, "Play mode: Forward.", "Regular", { 0, 0, 600, 24 }, colour, j, 13.0f)));

    tip->setText ("Velocity Value: 100_Adjust the velocity.", juce::dontSendNotification);
    // The first piece gets a 138-wide column from x 0. The second starts at x 154 and runs to the
    // right edge: 600 - 154 = 446, leaving a gap of 16.
    EXPECT_TRUE (sameImage (tip.paint(), drawn (600, 24, [&] (juce::Graphics& g) {
                                VoCLAF_Base::drawGlyphText (g, "Velocity Value: 100", "Regular", { 0, 0, 138, 24 }, colour, j, 13.0f);
                                VoCLAF_Base::drawGlyphText (g, "Adjust the velocity.", "Regular", { 154, 0, 446, 24 }, colour, j, 13.0f);
                            })));

    // Three pieces, or no text at all, draw nothing.
    for (auto text : { "a_b_c", "" })
    {
        tip->setText (text, juce::dontSendNotification);
        EXPECT_TRUE (inkBounds (tip.paint()).isEmpty()) << "\"" << text << "\"";
    }

    // Narrower than the name column: the first piece takes the whole width, the second nothing.
    tip->setSize (100, 24);
    // The text has two pieces, so only the column split decides what gets drawn.
    tip->setText ("Value: 1_Help", juce::dontSendNotification);
    EXPECT_TRUE (sameImage (tip.paint(), glyphText (100, 24, "Value: 1", "Regular", { 0, 0, 100, 24 }, colour, j, 13.0f)));

    juce::Font own (20.0f);
    tip->setFont (own);
    // The look returns a font set on the label unchanged.
    EXPECT_EQ (tip.look->getLabelFont (*tip), own);
}

TEST (InfoSvgLabel, FillsTheSignInTheTextColourAtAlphaE6AndIgnoresTheText)
{
    LookedLabel<VoCLAF_InfoSvgLabel> info ("anything", 20, 20, juce::Colour (0xffc0c0c0));
    info->setEnabled (false);
    const auto image = info.paint();

    const auto ink = inkBounds (image);
    EXPECT_EQ (ink, juce::Rectangle<int> (1, 1, 18, 18)) << "the disc fills the bounds less 1 on every side";
    // The label is disabled, yet the disc still takes the text colour at alpha 0xe6, so this look
    // ignores enablement.
    EXPECT_TRUE (GuiBench::pixelIs (image, 4, 10, juce::Colour (0xe6c0c0c0), 2)) << "the disc, left of the i";

    info->setSize (2, 2);
    // At 2 x 2, the inset of 1 on every side leaves no area, so nothing is drawn.
    EXPECT_TRUE (inkBounds (info.paint()).isEmpty());
}

TEST (LabelLooks, ContactSheetsAndGoldenImages)
{
    const juce::Colour text (0xffd9d9d9);

    {
        GuiBench::ContactSheet sheet ("look-name-label", 2);
        juce::Array<juce::Image> states;
        for (bool enabled : { true, false })
            for (float scale : { 1.0f, 2.0f })
            {
                LookedLabel<VoCLAF_NameLabel> label ("Velocity", 150, 31, juce::Colour (0xfff6c481));
                label->setEnabled (enabled);
                const auto image = label.paint (scale, sheetBackground);
                sheet.add (juce::String (enabled ? "enabled" : "disabled") + " x" + juce::String (scale), image);
                // Only the scale 1 images go into the golden strip. Scale 2 is for the sheet
                // alone.
                if (scale == 1.0f)
                    states.add (image);
            }
        sheet.write();
        EXPECT_TRUE (GuiBench::matchesGolden (strip (states, sheetBackground), "look-name-label"));
    }

    // One sheet and one golden strip per look; every state at scale 1 and 2, enabled and not.
    auto sheetFor = [&] (const juce::String& name, const std::function<void (std::function<void (const juce::String&, juce::Label&)>)>& fill) {
        GuiBench::ContactSheet sheet ("look-" + name, 4);
        juce::Array<juce::Image> states;
        fill ([&] (const juce::String& caption, juce::Label& label) {
            for (bool enabled : { true, false })
            {
                label.setEnabled (enabled);
                const auto image = GuiBench::paintToImage (label, 1.0f, sheetBackground);
                sheet.add (caption + (enabled ? "" : ", disabled"), image);
                sheet.add (caption + (enabled ? "" : ", disabled") + " x2", GuiBench::paintToImage (label, 2.0f, sheetBackground));
                states.add (image);
            }
            label.setEnabled (true);
        });
        sheet.write();
        EXPECT_TRUE (GuiBench::matchesGolden (strip (states, sheetBackground), "look-" + name));
    };

    sheetFor ("label", [&] (auto add) {
        LookedLabel<VoCLAF_Label> caption ("Midi File", 120, 24, text);
        add ("defaults", *caption);
        // These properties change the same label after its defaults were captured, so the next
        // pair of pictures shows only their effect.
        caption->getProperties().set (StyleProperties::fontsize, 0.8);
        caption->getProperties().set (StyleProperties::fontface, "Bold");
        add ("fontsize 0.8", *caption);
    });
    sheetFor ("midi-map-label", [&] (auto add) {
        LookedLabel<VoCLAF_MidiMapLabel> map ("MIDI PATTERN", 120, 24, text, juce::Justification::centred);
        add ("defaults", *map);
        map->getProperties().set (StyleProperties::fontsize, 0.4);
        add ("fontsize 0.4", *map);
    });
    sheetFor ("label2", [&] (auto add) {
        LookedLabel<VoCLAF_Label2> scale ("Transpose", 120, 24, text);
        add ("size 12", *scale);
        scale->getProperties().set (StyleProperties::size, 24.0);
        scale->setJustificationType (juce::Justification::bottomLeft);
        add ("size 24, bottom", *scale);
    });
    sheetFor ("info-svg-label", [&] (auto add) {
        LookedLabel<VoCLAF_InfoSvgLabel> info ({}, 24, 24, juce::Colour (0xffc0c0c0));
        add ("24 x 24", *info);
    });

    {
        GuiBench::ContactSheet sheet ("look-tooltip-label", 1);
        juce::Array<juce::Image> states;
        for (auto t : { "Play mode: Forward.", "Velocity Value: 100_Adjust the velocity. Global settings apply when the lane is disabled.",
                        "two_under_scores: nothing", "Name \"a_b\"_quoted underscore stays" })
        {
            LookedLabel<VoCLAF_TooltipLabel> tip (t, 520, 24, juce::Colour (0x99ffffff));
            const auto image = tip.paint (1.0f, sheetBackground);
            sheet.add (t, image);
            states.add (image);
        }
        LookedLabel<VoCLAF_TooltipLabel> tip ("Velocity Value: 100_Adjust the velocity.", 520, 24, juce::Colour (0x99ffffff));
        sheet.add ("x2", tip.paint (2.0f, sheetBackground));
        sheet.write();

        auto first = states;
        // Removes the third and fourth pictures, so the golden strip holds only the first two
        // tooltips.
        first.removeRange (2, 2);
        EXPECT_TRUE (GuiBench::matchesGolden (strip (first, sheetBackground), "look-tooltip-label"));
    }
}
