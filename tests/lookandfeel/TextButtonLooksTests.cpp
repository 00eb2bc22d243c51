// The text and toggle button looks: backgrounds, texts, icons and number outlines at the stated
// geometry and colours in every state they distinguish; contact sheets and golden images.

#include "LookTestSupport.h"
#include "lookandfeel/IconDrawing.h"
#include "lookandfeel/NumberOutlineDrawing.h"
#include "lookandfeel/NumberOutlinePaths.h"
#include "lookandfeel/StoredPaths.h"
#include "lookandfeel/StyleProperties.h"
#include "lookandfeel/VoCLAF_TextButtonLooks.h"

using namespace LookTests;
using State = juce::Button::ButtonState;

namespace
{

    // Fills the rounded rectangle the tests expect as a button background. Callers pass either the
    // full bounds or bounds inset by half a pixel on each side, e.g. { 0.5, 0.5, 89, 25 } for a 90
    // by 26 button.
    void roundedFill (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour colour)
    {
        g.setColour (colour);
        g.fillRoundedRectangle (r, corner);
    }

    // The lock reset's dot: a full turn of an arc of radius 4.
    void dot (juce::Graphics& g, float x, float y, juce::Colour colour)
    {
        juce::Path p;
        // With the arc started as a new subpath from 0 to 2π, the filled path is a disc covering x
        // - 4 to x + 4. For x = 42 that is the 38 to 46 slot the reset-locks test names.
        p.addCentredArc (x, y, 4, 4, 0, 0, juce::MathConstants<float>::twoPi, true);
        g.setColour (colour);
        g.fillPath (p);
    }

    // One row of the state table: the toggle state, mouse state and enablement handed to
    // LookedButton::set, plus the label shown on the contact sheet.
    struct StateCase
    {
        bool toggled;
        State mouse;
        bool enabled;
        const char* name;
    };

    // Each row but the last differs from "off" in one field; the last combines toggled and
    // disabled. Pressed and highlighted are only painted untoggled.
    const StateCase buttonStates[] = {
        { false, normal, true, "off" },
        { true, normal, true, "on" },
        { false, down, true, "pressed" },
        { false, over, true, "highlighted" },
        { false, normal, false, "disabled" },
        { true, normal, false, "disabled, on" },
    };

    /** Every state of the look's button, at scale 1 on the sheet and in the golden strip, and the
        first two at scale 2 on the sheet. */
    template <class Look>
    void sheetOfStates (const juce::String& name, const juce::StringArray& texts, int w, int h,
                        const std::function<void (juce::TextButton&)>& prepare = {}, LookedColours colours = {})
    {
        // For each text the six states go both to the sheet and to pictures, but only pictures
        // feeds the golden strip. The two scale-2 images added afterwards therefore appear on the
        // sheet alone and take no part in the golden comparison.
        GuiBench::ContactSheet sheet ("look-" + name, 6);
        juce::Array<juce::Image> pictures;
        for (auto& text : texts)
        {
            for (auto& s : buttonStates)
            {
                // A new button per state, so nothing set for an earlier case carries over. prepare
                // runs before set, so any property it adds is in place when the button paints.
                LookedButton<Look> b (text, w, h, colours);
                if (prepare)
                    prepare (*b);
                b.set (s.toggled, s.mouse, s.enabled);
                const auto image = b.paint (1.0f, sheetBackground);
                sheet.add (text + ", " + s.name, image);
                pictures.add (image);
            }
            for (bool toggled : { false, true })
            {
                LookedButton<Look> b (text, w, h, colours);
                if (prepare)
                    prepare (*b);
                // Called with the toggle flag alone, set keeps its other arguments at their
                // defaults, giving the plain off and on buttons at scale 2.
                b.set (toggled);
                sheet.add (text + (toggled ? ", on x2" : ", off x2"), b.paint (2.0f, sheetBackground));
            }
        }
        sheet.write();
        // The scale-1 pictures are joined on sheetBackground and must match the stored golden
        // image under the same "look-" name as the sheet.
        EXPECT_TRUE (GuiBench::matchesGolden (strip (pictures, sheetBackground), "look-" + name));
    }
}

//==================================================================================================

TEST (RndRstButton, FillsHalfAPixelInAndGreysOnlyItsOffTextWhenDisabled)
{
    // Expected background and text colour per state: toggled or pressed gives the on pair, and
    // only the disabled off case greys its text to 0xff909090, while disabled on keeps textOn. The
    // highlighted state is not in this table.
    const struct
    {
        bool toggled;
        State mouse;
        bool enabled;
        juce::Colour background, text;
    } cases[] = {
        { false, normal, true, buttonColours.off, buttonColours.textOff },
        { true, normal, true, buttonColours.on, buttonColours.textOn },
        { false, down, true, buttonColours.on, buttonColours.textOn },
        { false, normal, false, buttonColours.off, juce::Colour (0xff909090) },
        { true, normal, false, buttonColours.on, buttonColours.textOn },
    };

    for (auto& k : cases)
    {
        LookedButton<VoCLAF_RndRstButton> b ("Randomize", 90, 26);
        b.set (k.toggled, k.mouse, k.enabled);
        // The expected fill is inset by half a pixel, { 0.5, 0.5, 89, 25 } in 90 by 26, while the
        // text still spans the full bounds.
        EXPECT_TRUE (sameImage (b.paint(), drawn (90, 26, [&] (juce::Graphics& g) {
                                    roundedFill (g, { 0.5f, 0.5f, 89, 25 }, 2, k.background);
                                    text13 (g, "Randomize", { 0, 0, 90, 26 }, k.text);
                                })))
            << "toggled " << k.toggled << ", state " << k.mouse << ", enabled " << k.enabled;
    }
}

// Expected layout for 150 by 26: a dot centred at (42, 13), which fills the 38 to 46 slot at
// mid-height. The text starts at x 54 with width w - 92 = 58, ending at 112, which is 38 pixels
// before the right edge.
TEST (RstLocksButton, PutsItsDotThirtyEightPixelsInAndItsTextAfterIt)
{
    LookedButton<VoCLAF_RstLocksButton> b ("Reset Locks", 150, 26);
    const auto expected = drawn (150, 26, [&] (juce::Graphics& g) {
        roundedFill (g, { 0.5f, 0.5f, 149, 25 }, 2, buttonColours.off);
        dot (g, 42, 13, buttonColours.textOff);
        text13 (g, "Reset Locks", { 54, 0, 58, 26 }, buttonColours.textOff);
    });
    EXPECT_TRUE (sameImage (b.paint(), expected)) << "dot slot x 38 to 46, text area (54, 0, w - 92, h)";

    // Disabled and off: the dot turns grey, the text keeps its colour.
    b.set (false, normal, false);
    const auto disabled = b.paint();
    // The dot's centre pixel must be exactly the disabled grey. No pixel in the text area may have
    // that colour, which tells the dot's greying apart from the text's.
    EXPECT_TRUE (GuiBench::pixelIs (disabled, 42, 13, juce::Colour (0xff909090)));
    EXPECT_EQ (GuiBench::countPixels (disabled, { 54, 0, 58, 26 }, [] (juce::Colour x) { return x == juce::Colour (0xff909090); }), 0);

    // Narrower than 76: the dot still shows, centred at x = 38, and the text has no room.
    LookedButton<VoCLAF_RstLocksButton> narrow ("Reset Locks", 60, 26);
    // At width 60 the text area would be 60 - 92 = -32 wide, so only the background and the dot,
    // now centred at x 38, are expected.
    const auto narrowExpected = drawn (60, 26, [&] (juce::Graphics& g) {
        roundedFill (g, { 0.5f, 0.5f, 59, 25 }, 2, buttonColours.off);
        dot (g, 38, 13, buttonColours.textOff);
    });
    EXPECT_TRUE (sameImage (narrow.paint(), narrowExpected));
}

// All four toggle and enablement combinations are painted, and only toggling changes the image. On
// gives the on fill with 0xff1a1b1e text, off gives the off fill with 0xa6ffffff text. The fill
// covers the whole 80 by 24 bounds with no half-pixel inset.
TEST (ClkGateAndOkButtons, DrawTheirFixedTextColoursAndCancelLeftAligned)
{
    for (bool enabled : { true, false })
        for (bool toggled : { false, true })
        {
            LookedButton<VoCLAF_ClkGateButton> b ("Scale Lock", 80, 24);
            b.set (toggled, normal, enabled);
            EXPECT_TRUE (sameImage (b.paint(), drawn (80, 24, [&] (juce::Graphics& g) {
                                        roundedFill (g, { 0, 0, 80, 24 }, 2, toggled ? buttonColours.on : buttonColours.off);
                                        text13 (g, "Scale Lock", { 0, 0, 80, 24 }, juce::Colour (toggled ? 0xff1a1b1e : 0xa6ffffff));
                                    })))
                << "enablement plays no part";
        }

    // The OK button answers to the pressed state only.
    for (auto [text, mouse, toggled] : { std::tuple { "OK", normal, true }, std::tuple { "OK", down, false },
                                         std::tuple { "Cancel", normal, false }, std::tuple { "cancel", down, false } })
    {
        // Cases: OK toggled but not pressed, which must look plain off; OK pressed; "Cancel"
        // normal; and lowercase "cancel" pressed. Only the exact string "Cancel" is expected
        // left-aligned, so the lowercase one is drawn like any other pressed text.
        LookedButton<VoCLAF_OkButton> b (text, 70, 24);
        b.set (toggled, mouse);
        const auto pressed = mouse == down;
        EXPECT_TRUE (sameImage (b.paint(), drawn (70, 24, [&, text = text] (juce::Graphics& g) {
                                    // Corner radius 3 here, against 2 for the other rectangular
                                    // looks in this file. Pressed switches both fill and text to
                                    // the on pair.
                                    roundedFill (g, { 0, 0, 70, 24 }, 3, pressed ? buttonColours.on : buttonColours.off);
                                    // "Cancel" keeps the off text colour and sits left-aligned in
                                    // { 1, 0, 69, 24 }, one pixel in from the left edge.
                                    if (juce::String (text) == "Cancel")
                                        text13 (g, text, { 1, 0, 69, 24 }, buttonColours.textOff, juce::Justification::centredLeft);
                                    else
                                        text13 (g, text, { 0, 0, 70, 24 }, pressed ? buttonColours.textOn : buttonColours.textOff);
                                })))
            << text << (pressed ? ", pressed" : "");
    }
}

TEST (MidiKeyButton, DrawsTheKeyboardInASquareOfUpToTwentyFourPixelsAndItsTextBeside)
{
    // The shared look instance exposes keyboardIcon, so its path can be checked directly. It must
    // use even-odd winding and have bounds of exactly 0 to 14 on both axes.
    juce::SharedResourcePointer<VoCLAF_MidiKeyButton> look;
    EXPECT_FALSE (look->keyboardIcon.isUsingNonZeroWinding()) << "the keys are cut out with the even-odd rule";
    EXPECT_EQ (look->keyboardIcon.getBounds(), juce::Rectangle<float> (0, 0, 14, 14));

    auto expected = [&] (int w, juce::Colour background, juce::Colour mark) {
        // s is the icon square's side, the width capped at 24. For w = 70, s = 24: the icon box is
        // { 5, 5, 14, 14 } and the text takes the remaining 46 from x 24. For w = 18, s = 18: the
        // icon box narrows to { 5, 5, 8, 14 } and the text area is zero wide.
        const auto s = (float) juce::jmin (w, 24);
        return drawn (w, 24, [&] (juce::Graphics& g) {
            roundedFill (g, { 0, 0, (float) w, 24 }, 2, background);
            g.setColour (mark);
            g.fillPath (StoredPaths::fittedInto (look->keyboardIcon, { 5, 5, s - 10, 14 }));
            text13 (g, "Midi", { s, 0, (float) w - s, 24 }, mark);
        });
    };

    LookedButton<VoCLAF_MidiKeyButton> b ("Midi", 70, 24);
    EXPECT_TRUE (sameImage (b.paint(), expected (70, buttonColours.off, buttonColours.textOff)));
    b.set (true);
    EXPECT_TRUE (sameImage (b.paint(), expected (70, buttonColours.on, buttonColours.textOn)));
    b.set (false, over);
    // Highlighted off brightens the off fill by 0.06 and keeps the off mark colour.
    EXPECT_TRUE (sameImage (b.paint(), expected (70, buttonColours.off.brighter (0.06f), buttonColours.textOff)));
    b.set (true, normal, false);
    // Disabled outweighs toggling: the fill becomes 0x0affffff and both icon and text 0x4cffffff,
    // although the button is on.
    EXPECT_TRUE (sameImage (b.paint(), expected (70, juce::Colour (0x0affffff), juce::Colour (0x4cffffff))));

    LookedButton<VoCLAF_MidiKeyButton> small ("Midi", 18, 24);
    EXPECT_TRUE (sameImage (small.paint(), expected (18, buttonColours.off, buttonColours.textOff))) << "s = w below 24";
}

// Nothing is expected behind this look: icon in { 0, 1, 13, 18 }, text from x 21, both in one
// colour. The open eye and on colour follow toggled on or pressed, even when untoggled. Disabled
// shows the crossed eye in the off colour even when toggled on.
TEST (SecTopButton, ShowsAnOpenEyeWhenOnAndACrossedEyeWhenOffOrDisabled)
{
    auto expected = [&] (const StoredIcon& eye, juce::Colour colour) {
        return drawn (90, 20, [&] (juce::Graphics& g) {
            IconDrawing::fill (g, eye, { 0, 1, 13, 18 }, colour);
            text13 (g, "Velocity", { 21, 1, 69, 18 }, colour, juce::Justification::centredLeft);
        });
    };

    LookedButton<VoCLAF_SecTopButton> b ("Velocity", 90, 20);
    EXPECT_TRUE (sameImage (b.paint(), expected (IconPaths::crossedEye, buttonColours.off)));
    b.set (true);
    EXPECT_TRUE (sameImage (b.paint(), expected (IconPaths::openEye, buttonColours.on)));
    b.set (false, down);
    EXPECT_TRUE (sameImage (b.paint(), expected (IconPaths::openEye, buttonColours.on)));
    b.set (true, normal, false);
    EXPECT_TRUE (sameImage (b.paint(), expected (IconPaths::crossedEye, buttonColours.off)));
}

// The button's own text is ignored and "Global Settings" is drawn, left-aligned from x 4 and 132
// wide. Beside it is a chevron stroked 1 pixel wide, mitered and butt-capped, in a 10-pixel box at
// (143, 10).
TEST (GlobalSettingButton, AlwaysSaysGlobalSettingsWithAChevronThatTurnsUpWhenOn)
{
    const juce::PathStrokeType stroke (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    auto expected = [&] (bool up, juce::Colour colour) {
        return drawn (160, 30, [&] (juce::Graphics& g) {
            auto chevron = StoredPaths::fittedInto (IconDrawing::decode (IconPaths::menuChevron), { 143, 10, 10, 10 });
            // (148, 15) is the centre of that chevron box, so rotating by π about it flips the
            // chevron in place.
            if (up)
                chevron.applyTransform (juce::AffineTransform::rotation (juce::MathConstants<float>::pi, 148, 15));
            g.setColour (colour);
            g.strokePath (chevron, stroke);
            text13 (g, "Global Settings", { 4, 0, 132, 30 }, colour, juce::Justification::centredLeft);
        });
    };

    LookedButton<VoCLAF_GlobalSettingButton> b ("whatever the text", 160, 30);
    EXPECT_TRUE (sameImage (b.paint(), expected (false, buttonColours.off)));
    b.set (true);
    EXPECT_TRUE (sameImage (b.paint(), expected (true, buttonColours.on)));
    b.set (true, down);
    // Pressed while on switches chevron and text together to 0xb2ffffff.
    EXPECT_TRUE (sameImage (b.paint(), expected (true, juce::Colour (0xb2ffffff))));

    // Up means the point is at the top: ink above the chevron box's middle row reaches further in.
    b.set (true);
    const auto upImage = b.paint();
    b.set (false);
    const auto downImage = b.paint();
    // Takes a 3-pixel-wide column at x 147 to 150, through the chevron's middle, and returns the
    // top of the ink inkBounds finds there. The up chevron's top must lie more than one row above
    // the down chevron's.
    const auto tipRow = [] (const juce::Image& image) {
        return inkBounds (image.getClippedImage ({ 147, 0, 3, 30 }), 100).getY();
    };
    EXPECT_LT (tipRow (upImage), tipRow (downImage) - 1);
}

// Both passes set the button on, yet the normal pass must show the off fill and off colours.
// Pressed fills 0x14ffffff and draws chevron and text in textOn.
TEST (ScalePresetAndGenButtons, DrawTheirIconsAndPressedColours)
{
    const juce::PathStrokeType stroke (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    for (State mouse : { normal, down })
    {
        LookedButton<VoCLAF_ScalePresetButton> b ("Major", 120, 26);
        b.set (true, mouse);
        const auto pressed = mouse == down;
        EXPECT_TRUE (sameImage (b.paint(), drawn (120, 26, [&] (juce::Graphics& g) {
                                    roundedFill (g, { 0, 0, 120, 26 }, 2, pressed ? juce::Colour (0x14ffffff) : buttonColours.off);
                                    g.setColour (pressed ? buttonColours.textOn : buttonColours.textOff);
                                    // The chevron's 8.5-pixel box is centred vertically, since (26
                                    // - 8.5) / 2 = 8.75. The text area { 8, 0, 92, 26 } ends at x
                                    // 100, before the chevron.
                                    g.strokePath (StoredPaths::fittedInto (IconDrawing::decode (IconPaths::menuChevron), { 105.75f, 8.75f, 8.5f, 8.5f }),
                                                  stroke);
                                    text13 (g, "Major", { 8, 0, 92, 26 }, pressed ? buttonColours.textOn : buttonColours.textOff);
                                })))
            << (pressed ? "pressed" : "toggled on is not consulted");

        // With no text, GenButton draws only the filled arrowLoop icon, 15 square and centred at
        // 7.5 in 30. Pressed draws it in 0x80ffffff; normal draws it in the off colour although
        // the button is toggled on.
        LookedButton<VoCLAF_GenButton> gen ({}, 30, 30);
        gen.set (true, mouse);
        EXPECT_TRUE (sameImage (gen.paint(), drawn (30, 30, [&] (juce::Graphics& g) {
                                    IconDrawing::fill (g, IconPaths::arrowLoop, { 7.5f, 7.5f, 15, 15 }, pressed ? juce::Colour (0x80ffffff) : buttonColours.off);
                                })));
    }
}

TEST (ScaleNoteButton, DrawsItsNoteNameOnlyWhenIstextIsExactlyOne)
{
    // amount is the expected brightening: none when not highlighted, 0.08 for highlighted off and
    // 0.2 for highlighted on.
    for (auto [toggled, mouse, amount] : { std::tuple { false, normal, 0.0f }, std::tuple { false, over, 0.08f },
                                           std::tuple { true, over, 0.2f }, std::tuple { true, normal, 0.0f } })
        for (juce::var istext : { juce::var(), juce::var (0), juce::var (1), juce::var (2), juce::var ("1") })
        {
            // istext is tried unset, as the numbers 0, 1 and 2, and as the string "1". Text is
            // expected whenever toString gives "1", which holds for both var (1) and var ("1").
            LookedButton<VoCLAF_ScaleNoteButton> b ("C#", 30, 30);
            // The void case leaves the property unset rather than storing a void var.
            if (! istext.isVoid())
                b->getProperties().set (StyleProperties::istext, istext);
            b.set (toggled, mouse);

            EXPECT_TRUE (sameImage (b.paint(), drawn (30, 30, [&, toggled = toggled, amount = amount] (juce::Graphics& g) {
                                        juce::Path circle;
                                        // Circle inset one pixel, 28 across in 30. The name sits
                                        // in { 1, 8.5, 28, 13 }, centred vertically since (30 -
                                        // 13) / 2 = 8.5.
                                        circle.addEllipse (1, 1, 28, 28);
                                        g.setColour ((toggled ? buttonColours.on : buttonColours.off).brighter (amount));
                                        g.fillPath (circle);
                                        if (istext.toString() == "1")
                                            text13 (g, "C#", { 1, 8.5f, 28, 13 }, toggled ? buttonColours.textOn : buttonColours.textOff);
                                    })))
                << "istext " << istext.toString() << ", toggled " << toggled << ", state " << mouse;
        }
}

TEST (PatternButton, DrawsItsNumberClampedWithTheNarrowOneAndElevenAndSquareConnectedCorners)
{
    // Rows pair the button text with the MidiValueOutlines entry expected and whether the narrow
    // box applies. "13" clamps to 12, "3a" shows 3, and empty and "-4" show 0. Only "1" and "11"
    // are narrow; "12" is not.
    const struct
    {
        const char* text;
        int entry;
        bool narrow;
    } texts[] = { { "13", 12, false }, { "3a", 3, false }, { "", 0, false }, { "-4", 0, false }, { "1", 1, true }, { "11", 11, true }, { "12", 12, false } };

    for (auto& t : texts)
    {
        LookedButton<VoCLAF_PatternButton> b (t.text, 40, 30);
        // For a button connected on the left, the expected shape passes false, true, false, true
        // as its corner flags, rounding only the top-right and bottom-right corners.
        b->setConnectedEdges (juce::Button::ConnectedOnLeft);
        EXPECT_TRUE (sameImage (b.paint(), drawn (40, 30, [&] (juce::Graphics& g) {
                                    juce::Path shape;
                                    shape.addRoundedRectangle (0, 0, 40, 30, 2.5f, 2.5f, false, true, false, true);
                                    g.setColour (buttonColours.off);
                                    g.fillPath (shape);
                                    // Number box { 0, 8.5, w, 13 }, centred in the 30-pixel
                                    // height. It is 38 wide for narrow numbers and 40 otherwise,
                                    // drawn in 0xb2ffffff when off.
                                    NumberOutlineDrawing::fill (g, MidiValueOutlines[t.entry], { 0, 8.5f, t.narrow ? 38.0f : 40.0f, 13 },
                                                                juce::Colour (0xb2ffffff));
                                })))
            << "\"" << t.text << "\"";

        LookedButton<VoCLAF_PatternButton2> round (t.text, 40, 40);
        // The round look insets the number by 12 on every side: "13" (entry 12) gets { 12, 12, 16,
        // 16 }. The text "12" gets 11, giving { 11, 11, 18, 18 }. Narrow numbers lose 2 more in
        // width, so "1" gets { 12, 12, 14, 16 }.
        const auto margin = juce::String (t.text) == "12" ? 11.0f : 12.0f;
        EXPECT_TRUE (sameImage (round.paint(), drawn (40, 40, [&] (juce::Graphics& g) {
                                    juce::Path circle;
                                    circle.addEllipse (0, 0, 40, 40);
                                    g.setColour (buttonColours.off);
                                    g.fillPath (circle);
                                    NumberOutlineDrawing::fill (g, MidiValueOutlines[t.entry],
                                                                { margin, margin, 40 - 2 * margin - (t.narrow ? 2.0f : 0.0f), 40 - 2 * margin },
                                                                juce::Colour (0xb2ffffff));
                                })))
            << "round \"" << t.text << "\"";
    }

    // Disabled but toggled on: the off background with the on number colour; highlighted: both
    // backgrounds brightened.
    LookedButton<VoCLAF_PatternButton> b ("5", 40, 30);
    auto expected = [&] (juce::Colour background, juce::Colour number) {
        return drawn (40, 30, [&] (juce::Graphics& g) {
            juce::Path shape;
            // All four corners are rounded here, as this button has no connected edges.
            shape.addRoundedRectangle (0, 0, 40, 30, 2.5f);
            g.setColour (background);
            g.fillPath (shape);
            NumberOutlineDrawing::fill (g, MidiValueOutlines[5], { 0, 8.5f, 40, 13 }, number);
        });
    };
    b.set (true, normal, false);
    EXPECT_TRUE (sameImage (b.paint(), expected (buttonColours.off, buttonColours.textOn)));
    b.set (true, over);
    // Highlighted on brightens the on fill by 0.05. Highlighted off brightens the off fill by 0.08
    // and draws the number in 0xb2ffffff.
    EXPECT_TRUE (sameImage (b.paint(), expected (buttonColours.on.brighter (0.05f), buttonColours.textOn)));
    b.set (false, over);
    EXPECT_TRUE (sameImage (b.paint(), expected (buttonColours.off.brighter (0.08f), juce::Colour (0xb2ffffff))));

    // Each size zeroes one dimension. drawButtonBackground is called directly into a 40 by 30
    // image, which must equal one where nothing was drawn.
    for (auto size : { juce::Point<int> (0, 30), juce::Point<int> (40, 0) })
    {
        b->setSize (size.x, size.y);
        EXPECT_TRUE (sameImage (GuiBench::paintToImage (40, 30, 1.0f, {}, [&] (juce::Graphics& g) {
                                    b.look->drawButtonBackground (g, *b, {}, false, false);
                                }),
                                drawn (40, 30, [] (juce::Graphics&) {})))
            << "a pattern button without area draws nothing";
    }
}

//==================================================================================================

TEST (TextButtonLooks, ContactSheetsAndGoldenImages)
{
    sheetOfStates<VoCLAF_RndRstButton> ("rnd-rst-button", { "Randomize" }, 90, 26);
    // At 180 wide the text area is 180 - 92 = 88 pixels.
    sheetOfStates<VoCLAF_RstLocksButton> ("rst-locks-button", { "Reset Locks" }, 180, 26);
    sheetOfStates<VoCLAF_ClkGateButton> ("clk-gate-button", { "Scale Lock" }, 80, 24);
    sheetOfStates<VoCLAF_OkButton> ("ok-button", { "OK", "Cancel" }, 70, 24);
    sheetOfStates<VoCLAF_MidiKeyButton> ("midi-key-button", { "Midi Ptrn" }, 90, 24);
    // Looks that draw no background take their marks from the button colours: a grey when off.
    LookedColours marks;
    // Only the off colour changes; the other LookedColours fields keep their defaults.
    marks.off = juce::Colour (0xff8a8d93);
    sheetOfStates<VoCLAF_SecTopButton> ("sec-top-button", { "Velocity" }, 90, 20, {}, marks);
    sheetOfStates<VoCLAF_GlobalSettingButton> ("global-setting-button", { "" }, 160, 30, {}, marks);
    sheetOfStates<VoCLAF_ScalePresetButton> ("scale-preset-button", { "Harmonic Minor" }, 130, 26);
    sheetOfStates<VoCLAF_GenButton> ("gen-button", { "" }, 30, 30, {}, marks);
    // istext is set to 1 so the sheet shows the note name, which the look draws only for that
    // value.
    sheetOfStates<VoCLAF_ScaleNoteButton> ("scale-note-button", { "C#" }, 30, 30, [] (juce::TextButton& b) {
        b.getProperties().set (StyleProperties::istext, 1);
    });
    // The texts cover a narrow number ("1"), a plain two-digit one ("10") and "12", which the
    // round look insets by 11 instead of 12.
    sheetOfStates<VoCLAF_PatternButton> ("pattern-button", { "1", "10", "12" }, 40, 30);
    sheetOfStates<VoCLAF_PatternButton2> ("pattern-button2", { "1", "10", "12" }, 40, 40);
}
