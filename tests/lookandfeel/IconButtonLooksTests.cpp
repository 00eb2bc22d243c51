// The icon button looks and the general text button: icons, frames, veils and colours at the
// stated geometry in every state they distinguish; contact sheets and golden images.

#include "LookTestSupport.h"
#include "lookandfeel/IconDrawing.h"
#include "lookandfeel/StoredPaths.h"
#include "lookandfeel/StyleProperties.h"
#include "lookandfeel/VoCLAF_IconButtonLooks.h"

using namespace LookTests;
using State = juce::Button::ButtonState;

namespace
{

    // The stroke every expected arrow uses: width 1, curved joints and rounded ends. The pictures
    // match only if the looks stroke the same way.
    const juce::PathStrokeType arrowStroke (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    // Paints the background or bar of an expected picture as a single rounded rectangle in one
    // colour.
    void fillRounded (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour colour)
    {
        g.setColour (colour);
        g.fillRoundedRectangle (r, corner);
    }

    // Carries a look type as a value, so the generic sheetFor lambda, which takes it as auto, can
    // recover the type with decltype.
    template <class Look>
    struct LookTag
    {
        using type = Look;
    };

    // Stretches the decoded icon onto box without keeping its proportions, then shrinks it to 0.9
    // about centre. An icon stretched onto 16 x 16 thus ends up 14.4 square.
    juce::Path stretchedScaled (const StoredIcon& icon, juce::Rectangle<float> box, juce::Point<float> centre)
    {
        auto p = IconDrawing::stretchedOnto (IconDrawing::decode (icon), box);
        p.applyTransform (juce::AffineTransform::scale (0.9f, 0.9f, centre.x, centre.y));
        return p;
    }
}

//==================================================================================================

TEST (NudgeButton, DrawsItsArrowByTextAndLetsTheFadeDecideItsColour)
{
    const struct
    {
        const char* text;
        // An index into IconPaths::directionIcons.
        int icon; // -1: none
    } texts[] = { { "0", 1 }, { "1", 0 }, { "2", -1 }, { "left", 1 } };

    // Text "0" expects icon 1 and "1" expects icon 0. "2" expects no arrow, and "left" expects the
    // same arrow as "0".
    for (auto& t : texts)
        for (auto [toggled, mouse, fade] : { std::tuple { false, normal, 0.0 }, std::tuple { true, normal, 0.0 },
                                             std::tuple { false, down, 0.0 }, std::tuple { true, normal, 0.5 } })
        {
            LookedButton<VoCLAF_NudgeButton> b (t.text, 30, 30);
            b.set (toggled, mouse);
            b->getProperties().set (StyleProperties::fade, fade);

            // Pressing counts as active just as toggling does, so both get the on fill.
            const auto active = toggled || mouse == down;
            // Any fade above 0 overrides the state's text colour, even on a toggled button. Fade
            // 0.5 brightens textOff by 1.1 * 0.5 = 0.55.
            const auto arrow = fade > 0 ? buttonColours.textOff.brighter ((float) (1.1 * fade)) : (active ? buttonColours.textOn : buttonColours.textOff);
            const auto expected = drawn (30, 30, [&] (juce::Graphics& g) {
                // The background sits half a pixel in from every side of the 30 x 30 button, with
                // corner 2.
                fillRounded (g, { 0.5f, 0.5f, 29, 29 }, 2, active ? buttonColours.on : buttonColours.off);
                if (t.icon >= 0)
                    IconDrawing::stroke (g, IconPaths::directionIcons[t.icon], { 8, 7, 14, 16 }, arrow, arrowStroke);
            });
            EXPECT_TRUE (sameImage (b.paint(), expected)) << t.text << ", toggled " << toggled << ", fade " << fade;
        }

    // The larger variant strokes the same arrow in an 18 x 18 box at 6, 6, instead of 14 x 16 at
    // 8, 7.
    LookedButton<VoCLAF_NudgeButton3> big ("1", 30, 30);
    const auto expected = drawn (30, 30, [&] (juce::Graphics& g) {
        fillRounded (g, { 0.5f, 0.5f, 29, 29 }, 2, buttonColours.off);
        IconDrawing::stroke (g, IconPaths::directionIcons[0], { 6, 6, 18, 18 }, buttonColours.textOff, arrowStroke);
    });
    EXPECT_TRUE (sameImage (big.paint(), expected));
}

TEST (DirSvgButton, RoundsTheEndsOfItsRowAndVeilsTheChosenDirection)
{
    constexpr float w = 50, h = 30;
    // Both insets are 0.28 * 30 = 8.4. That gives a width of 50 - 16.8 = 33.2 and a height of 30 -
    // 16.8 = 13.2, centred on x 25.
    const juce::Rectangle<float> box (w / 2 - 16.6f, 8.4f, 33.2f, 13.2f); // inset by 0.28 h

    for (int text = 0; text <= 6; ++text)
        for (juce::var index : { juce::var(), juce::var (3), juce::var (5) })
            for (bool toggled : { false, true })
            {
                LookedButton<VoCLAF_DirSvgButton> b (juce::String (text), (int) w, (int) h);
                if (! index.isVoid())
                    b->getProperties().set (StyleProperties::index, index);
                b.set (toggled);

                juce::Path shape;
                // Without an index only the left corners are rounded. At index 5 only the right
                // ones are, and at any other index none are.
                if (index.isVoid())
                    shape.addRoundedRectangle (0, 0, w, h, 4, 4, true, false, true, false);
                else if ((int) index == 5)
                    shape.addRoundedRectangle (0, 0, w, h, 4, 4, false, true, false, true);
                else
                    shape.addRectangle (0, 0, w, h);

                const auto expected = drawn ((int) w, (int) h, [&] (juce::Graphics& g) {
                    g.setColour (buttonColours.off);
                    g.fillPath (shape);
                    // Texts 0 and 1 stroke in the box reduced by 1.1 and 1.0. Texts 2 and 3 stroke
                    // in the full box, and 4 and 5 fill the box reduced by 1.5. Text 6 draws no
                    // icon, only the background shape.
                    if (text <= 1)
                        IconDrawing::stroke (g, IconPaths::directionIcons[text], box.reduced (1.1f, 1.0f), buttonColours.on, arrowStroke);
                    else if (text <= 3)
                        IconDrawing::stroke (g, IconPaths::directionIcons[text], box, buttonColours.on, arrowStroke);
                    else if (text <= 5)
                        IconDrawing::fill (g, IconPaths::directionIcons[text], box.reduced (1.5f), buttonColours.on);
                    // The veil is laid over the whole shape after the icon, so it tints the icon
                    // as well as the background.
                    if (toggled)
                    {
                        g.setColour (juce::Colour (0x26ffffff));
                        g.fillPath (shape);
                    }
                });
                EXPECT_TRUE (sameImage (b.paint(), expected)) << "text " << text << ", index " << index.toString()
                                                              << ", toggled " << toggled;
            }
}

TEST (IconButton, DrawsItsBackdropOnlyBehindTheDieAndTheMenu)
{
    // Builds the expected 24 x 40 picture: a 24-pixel square backdrop from y 8, then the icon in
    // the given colour.
    auto expected = [&] (const juce::String& text, juce::Colour backdrop, juce::Colour icon) {
        return drawn (24, 40, [&] (juce::Graphics& g) {
            // The close icon never gets a backdrop, whatever the state.
            if (text != "close")
                fillRounded (g, { 0, 8, 24, 24 }, 2, backdrop);
            g.setColour (icon);
            if (text == "dice")
                IconDrawing::fill (g, IconPaths::dieFace, { 5.5f, 13.5f, 13, 13 }, icon);
            else if (text == "close")
                IconDrawing::fill (g, IconPaths::smallCross, { 6, 14, 12, 12 }, icon);
            else
                g.fillPath (stretchedScaled (IconPaths::threeDots, { 10.5f, 13, 3, 14 }, { 12, 20 }));
        });
    };

    for (auto text : { "dice", "menu", "close" })
    {
        LookedButton<VoCLAF_IconButton> b (text, 24, 40);
        // At rest the backdrop is transparent, so only the icon in the off colour leaves ink.
        EXPECT_TRUE (sameImage (b.paint(), expected (text, juce::Colours::transparentWhite, buttonColours.off))) << text;

        b->getProperties().set (StyleProperties::fade, 1.0);
        // A fade of 1 brings in a faint white backdrop but leaves the icon in the off colour.
        EXPECT_TRUE (sameImage (b.paint(), expected (text, juce::Colour (0x14ffffff), buttonColours.off))) << text << ", fade 1";

        b.set (true);
        // Toggling gives an opaque backdrop and the on icon colour, even though the fade of 1 is
        // still set.
        EXPECT_TRUE (sameImage (b.paint(), expected (text, juce::Colour (0xff3b3f45), buttonColours.on))) << text << ", on";

        b.set (false, down);
        // Pressed and untoggled keeps the on icon colour but shows the faint backdrop, not the
        // toggled one. The fade of 1 is still set here.
        EXPECT_TRUE (sameImage (b.paint(), expected (text, juce::Colour (0x14ffffff), buttonColours.on))) << text << ", pressed";
    }
}

TEST (IconMenuButton, ShrinksItsStretchedIconsToNineTenths)
{
    LookedButton<VoCLAF_IconMenuButton> pen ("pen", 30, 30);
    // A transparent background and white marks make the pencil the only ink, so inkBounds measures
    // the icon alone.
    pen->setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    pen->setColour (juce::TextButton::textColourOffId, juce::Colours::white);

    // The pencil stretched onto 16 x 16 and shrunk to 0.9: 14.4 pixels square on the middle.
    const auto ink = inkBounds (pen.paint(), 1);
    // Centred on 15, the icon runs from 15 - 7.2 to 15 + 7.2. That touches pixel columns and rows
    // 7 through 22, sixteen in all.
    EXPECT_EQ (ink, juce::Rectangle<int> (7, 7, 16, 16)) << "x and y 7.8 to 22.2";

    for (auto text : { "pen", "menu", "other" })
        for (bool toggled : { false, true })
        {
            LookedButton<VoCLAF_IconMenuButton> b (text, 30, 40);
            b.set (toggled);
            b->getProperties().set (StyleProperties::fade, 0.5);
            const juce::String t (text);
            const auto expected = drawn (30, 40, [&] (juce::Graphics& g) {
                // Every text gets the off background first. "other" stops there, so it draws no
                // veil and no icon.
                fillRounded (g, { 0, 5, 30, 30 }, 2, buttonColours.off);
                if (t == "other")
                    return;
                // The fade veil, white at alpha 0.04, covers the background before the icon is
                // drawn, so the icon itself stays unveiled.
                fillRounded (g, { 0, 5, 30, 30 }, 2, juce::Colours::white.withAlpha (0.04f));
                // The icon colour follows the toggle alone. The fade set above does not change it.
                g.setColour (toggled ? buttonColours.textOn : buttonColours.textOff);
                // The pencil is stretched onto 16 x 16 and the dots onto a 3 x 14 strip. Both are
                // shrunk about the button's centre, 15, 20.
                g.fillPath (t == "pen" ? stretchedScaled (IconPaths::pencil, { 7, 12, 16, 16 }, { 15, 20 })
                                       : stretchedScaled (IconPaths::threeDots, { 13.5f, 13, 3, 14 }, { 15, 20 }));
            });
            EXPECT_TRUE (sameImage (b.paint(), expected)) << text << ", toggled " << toggled;
        }
}

TEST (StpLockAndPresetButtons, DrawTheirBarAndTheirIconsInTheStatedColours)
{
    auto bar = [] (juce::Graphics& g, float w, float h, juce::Colour colour) {
        // The bar is 32 high, centred vertically, and as wide as the button.
        fillRounded (g, { 0, h / 2 - 16, w, 32 }, 2, colour);
    };

    for (auto [toggled, mouse, enabled] : { std::tuple { false, normal, true }, std::tuple { true, normal, true },
                                            std::tuple { false, down, true }, std::tuple { true, normal, false } })
    {
        LookedButton<VoCLAF_StpLockButton> lock ("lock", 40, 40);
        lock.set (toggled, mouse, enabled);
        // (A lambda captures structured bindings by name only from C++20 on.)
        const auto expected = drawn (40, 40, [&, on = toggled, pressed = mouse == down, shown = enabled] (juce::Graphics& g) {
            // A disabled lock draws no bar. A pressed one draws a translucent white bar instead of
            // the off colour.
            if (shown)
                bar (g, 40, 40, pressed ? juce::Colour (0x26ffffff) : buttonColours.off);
            // The padlock is drawn in every state. Its colour depends only on the toggle, not on
            // enablement or pressing.
            IconDrawing::fill (g, IconPaths::padlock, { 13, 12, 14, 16 }, on ? buttonColours.textOn : juce::Colour (0xff505050));
        });
        EXPECT_TRUE (sameImage (lock.paint(), expected)) << "toggled " << toggled << ", enabled " << enabled;
    }

    // Icon mode: the outline and box by text; alpha 0.7, 0.2 when disabled, 0xff616263 when on.
    const juce::PathStrokeType thin (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    for (auto text : { "<", ">", "menu", "heart", "undo", "redo", "name" })
        for (auto [toggled, enabled] : { std::pair { false, true }, std::pair { false, false }, std::pair { true, false } })
        {
            LookedButton<VoCLAF_PresetButton> b (text, 40, 36);
            // With svg set, the preset button draws an icon chosen by its text instead of drawing
            // the text.
            b->getProperties().set (StyleProperties::svg, 1);
            b.set (toggled, normal, enabled);

            const juce::String t (text);
            // The toggle is checked first, so a toggled, disabled button still gets the opaque on
            // colour. 0xb2 and 0x33 are the 0.7 and 0.2 alphas as bytes.
            const auto colour = juce::Colour (toggled ? 0xff616263 : (enabled ? 0xb2ffffff : 0x33ffffff));
            const auto expected = drawn (40, 36, [&, shown = enabled] (juce::Graphics& g) {
                if (shown)
                    bar (g, 40, 36, buttonColours.off);
                if (t == "<" || t == ">")
                    IconDrawing::stroke (g, t == "<" ? IconPaths::thinChevronLeft : IconPaths::thinChevronRight, { 17, 11, 6, 14 },
                                         colour, thin);
                else if (t == "menu")
                    IconDrawing::fill (g, IconPaths::threeDots, { 18.95f, 10, 2.1f, 16 }, colour);
                else if (t == "heart")
                    IconDrawing::fill (g, IconPaths::heart, { 0, 7, 40, 22 }, colour); // d20 = int (7.2)
                else if (t != "name")
                    IconDrawing::fill (g, t == "undo" ? IconPaths::undoArrow : IconPaths::redoArrow, { 10, 8, 20, 20 }, colour);
            });
            EXPECT_TRUE (sameImage (b.paint(), expected)) << text << ", toggled " << toggled << ", enabled " << enabled;
        }

    // Text mode: the preset name at alpha 0.7, enabled or not.
    for (bool enabled : { true, false })
    {
        LookedButton<VoCLAF_PresetButton> b ("My Preset", 160, 36);
        b.set (false, normal, enabled);
        const auto expected = drawn (160, 36, [&] (juce::Graphics& g) {
            // Disabling drops the bar but leaves the name as it is.
            if (enabled)
                bar (g, 160, 36, buttonColours.off);
            // The name starts 12 in from the left and keeps 12 clear on the right, so it is 160 -
            // 24 = 136 wide, full height, at 16 points.
            VoCLAF_Base::drawGlyphText (g, "My Preset", "Regular", { 12, 0, 136, 36 }, juce::Colour (0xb2ffffff),
                                        juce::Justification::centredLeft, 16.0f);
        });
        EXPECT_TRUE (sameImage (b.paint(), expected)) << "enabled " << enabled;
    }
}

TEST (DirButton, FillsItsFrameOutlinesItWhileHighlightedAndScalesItsText)
{
    // Builds the frame half a pixel in from the edges. squareLeft rounds only the right corners,
    // as for a button connected on its left.
    auto frame = [] (float w, float h, float corner, bool squareLeft) {
        juce::Path p;
        p.addRoundedRectangle (0.5f, 0.5f, w - 1, h - 1, corner, corner, ! squareLeft, true, ! squareLeft, true);
        return p;
    };
    auto expected = [&] (juce::Colour fill, bool outline, bool text, juce::Colour textColour, float corner = 2.0f,
                         bool squareLeft = false, const juce::String& face = "Regular", float size = 0.65f) {
        return drawn (100, 30, [&] (juce::Graphics& g) {
            const auto f = frame (100, 30, corner, squareLeft);
            g.setColour (fill);
            g.fillPath (f);
            if (outline)
            {
                g.setColour (buttonColours.on.brighter (0.1f));
                // The highlight outline is the on colour brightened by 0.1, stroked along the same
                // half-pixel frame that was filled.
                g.strokePath (f, juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
            }
            if (text)
                VoCLAF_Base::drawGlyphTextScaled (g, "Export", face, { 2.4f, 2.4f, 95.2f, 25.2f }, size, textColour,
                                                  juce::Justification::centred, 0.0f);
        });
    };

    LookedButton<VoCLAF_DirButton> b ("Export", 100, 30);
    EXPECT_TRUE (sameImage (b.paint(), expected (buttonColours.off, false, true, buttonColours.textOff)));
    b.set (false, over);
    // Hover alone adds the outline but keeps the off fill and the off text colour.
    EXPECT_TRUE (sameImage (b.paint(), expected (buttonColours.off, true, true, buttonColours.textOff)));
    b.set (true, over);
    EXPECT_TRUE (sameImage (b.paint(), expected (buttonColours.on, true, true, buttonColours.textOn)));
    b.set (true, over, false);
    // Disabled overrides both the toggle and the hover: no outline, no text, only the off fill.
    EXPECT_TRUE (sameImage (b.paint(), expected (buttonColours.off, false, false, {}))) << "disabled: the off fill only";

    b.set (false);
    // Connecting on the left squares the left corners. cornerfactor 6 becomes the corner radius,
    // and the text "0.5" works as the number.
    b->setConnectedEdges (juce::Button::ConnectedOnLeft);
    b->getProperties().set (StyleProperties::cornerfactor, 6.0);
    b->getProperties().set (StyleProperties::fontsize, "0.5");
    b->getProperties().set (StyleProperties::fontface, "Light");
    EXPECT_TRUE (sameImage (b.paint(), expected (buttonColours.off, false, true, buttonColours.textOff, 6.0f, true, "Light", 0.5f)));

    for (auto size : { juce::Point<int> (1, 30), juce::Point<int> (100, 1) })
    {
        b->setSize (size.x, size.y);
        const auto image = GuiBench::paintToImage (10, 10, 1.0f, {}, [&] (juce::Graphics& g) {
            // The look is called directly, so only its background drawing shows, with the button 1
            // pixel thin in one direction.
            b.look->drawButtonBackground (g, *b, {}, true, false);
        });
        EXPECT_TRUE (inkBounds (image).isEmpty()) << "a button 1 pixel wide or high draws no frame";
    }
}

//==================================================================================================

TEST (IconButtonLooks, ContactSheetsAndGoldenImages)
{
    const struct
    {
        bool toggled;
        State mouse;
        bool enabled;
        double fade;
        const char* name;
    } states[] = {
        { false, normal, true, 0.0, "off" },
        { false, over, true, 1.0, "hover, fade 1" },
        { true, normal, true, 0.0, "on" },
        { false, down, true, 0.0, "pressed" },
        { false, normal, false, 0.0, "disabled" },
        { true, normal, false, 0.0, "disabled, on" },
    };

    // Colours as the panels give them: icons in the button colours for the icon buttons, dark
    // backgrounds with grey and lane-coloured marks for the others.
    LookedColours panel;
    panel.textOff = juce::Colour (0xff8a8d93);
    LookedColours icons = panel;
    icons.off = juce::Colour (0xff8a8d93);
    LookedColours topBar = panel;
    topBar.textOn = juce::Colour (0xfff6c481);

    // Paints every text in every state at scale 1 for both the sheet and the golden strip. It then
    // adds resting and toggled pictures at scale 2 to the sheet only, so the golden check covers
    // the scale 1 states alone.
    auto sheetFor = [&] (const juce::String& name, auto lookTag, const juce::StringArray& texts, int w, int h,
                         LookedColours marks,
                         const std::function<void (juce::TextButton&, const juce::String&)>& prepare = {}) {
        using Look = typename decltype (lookTag)::type;
        GuiBench::ContactSheet sheet ("look-" + name, 6);
        juce::Array<juce::Image> golden;
        for (auto& text : texts)
        {
            for (auto& s : states)
            {
                // A fresh button for each state, so nothing carries over from the previous one.
                LookedButton<Look> b (text, w, h, marks);
                // The preparation runs before the state is set, on the same button that gets
                // painted.
                if (prepare)
                    prepare (*b, text);
                b.set (s.toggled, s.mouse, s.enabled);
                b->getProperties().set (StyleProperties::fade, s.fade);
                const auto image = b.paint (1.0f, sheetBackground);
                sheet.add (text + ", " + s.name, image);
                golden.add (image);
            }
            LookedButton<Look> b (text, w, h, marks);
            if (prepare)
                prepare (*b, text);
            sheet.add (text + " x2", b.paint (2.0f, sheetBackground));
            b.set (true);
            sheet.add (text + ", on x2", b.paint (2.0f, sheetBackground));
        }
        sheet.write();
        // The scale 1 images, in text order and then state order, are compared as one strip
        // against the golden named like the sheet.
        EXPECT_TRUE (GuiBench::matchesGolden (strip (golden, sheetBackground), "look-" + name));
    };

    auto svg = [] (juce::TextButton& b, const juce::String&) { b.getProperties().set (StyleProperties::svg, 1); };
    // Sets index to the text's number, so text "5" gets index 5 and its right end rounded.
    auto index = [] (juce::TextButton& b, const juce::String& text) {
        b.getProperties().set (StyleProperties::index, text.getIntValue());
    };

    sheetFor ("nudge-button", LookTag<VoCLAF_NudgeButton>(), { "0", "1" }, 30, 30, panel);
    sheetFor ("nudge-button3", LookTag<VoCLAF_NudgeButton3>(), { "0", "1" }, 36, 36, panel);
    sheetFor ("dir-svg-button", LookTag<VoCLAF_DirSvgButton>(), { "0", "1", "2", "3", "4", "5" }, 50, 30, panel, index);
    sheetFor ("icon-button", LookTag<VoCLAF_IconButton>(), { "dice", "menu", "close" }, 24, 40, icons);
    sheetFor ("icon-menu-button", LookTag<VoCLAF_IconMenuButton>(), { "pen", "menu" }, 30, 30, topBar);
    sheetFor ("dir-button", LookTag<VoCLAF_DirButton>(), { "Export" }, 100, 30, panel);
    sheetFor ("stp-lock-button", LookTag<VoCLAF_StpLockButton>(), { "lock" }, 40, 40, topBar);
    sheetFor ("preset-button", LookTag<VoCLAF_PresetButton>(), { "<", ">", "menu", "heart", "undo", "redo" }, 40, 40, topBar, svg);
    // Without svg the preset button draws its text, so it is made 200 wide to fit the name.
    sheetFor ("preset-button-text", LookTag<VoCLAF_PresetButton>(), { "Deep Bass Line" }, 200, 40, topBar);
}
