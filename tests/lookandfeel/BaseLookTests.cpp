/*
 * Tests for the base look and feel: its embedded font mapping, its squeeze-then-cut glyph text,
 * and the geometry and colours of popup menu items. They also cover the ideal item sizes, the
 * call-out box and the bubble. Drawing is done into images through the bench's paintToImage, and
 * the checks look at ink bounds, alphas and colours. The last test writes a contact sheet and
 * compares a few images with stored golden images.
 */
#include "gui/GuiBench.h"
#include "lookandfeel/MirkSeq_ColorTheme.h"
#include "lookandfeel/VoCLAF_Base.h"

#include <gtest/gtest.h>

using namespace GuiBench;

namespace
{
    // One row of the sample menu. The flags follow the order of the drawPopupMenuItem arguments.
    struct MenuItem
    {
        juce::String text;
        bool separator = false, active = true, highlighted = false, ticked = false, subMenu = false;
    };

    // Covers each flag alone and combined, plus a separator and an inactive row, so one painted
    // menu shows every item form.
    const std::vector<MenuItem> sampleMenu {
        { "Plain item" },
        { "Highlighted item", false, true, true },
        { "Ticked item", false, true, false, true },
        { "Sub-menu", false, true, false, false, true },
        { "Ticked with sub-menu", false, true, true, true, true },
        { {}, true },
        { "Inactive item", false, false },
    };

    constexpr int menuWidth = 180;
    constexpr int separatorHeight = 17;

    // Sums the rows as drawn below, giving separators their own height, so the image exactly fits
    // the stacked items.
    int menuHeight()
    {
        int h = 0;
        for (const auto& item : sampleMenu)
            h += item.separator ? separatorHeight : VoCLAF_Base::menuItemHeight;
        return h;
    }

    // Paints the background first, then each item stacked in list order, at the given scale so 1x
    // and 2x can be compared.
    juce::Image paintMenu (VoCLAF_Base& look, float scale)
    {
        return paintToImage (menuWidth, menuHeight(), scale, {}, [&look] (juce::Graphics& g) {
            look.drawPopupMenuBackgroundWithOptions (g, menuWidth, menuHeight(), juce::PopupMenu::Options());
            int y = 0;
            for (const auto& item : sampleMenu)
            {
                const auto h = item.separator ? separatorHeight : VoCLAF_Base::menuItemHeight;
                look.drawPopupMenuItem (g, { 0, y, menuWidth, h }, item.separator, item.active, item.highlighted,
                                        item.ticked, item.subMenu, item.text, {}, nullptr, nullptr);
                y += h;
            }
        });
    }

    juce::Image paintItem (VoCLAF_Base& look, juce::Rectangle<int> area, const MenuItem& item)
    {
        // Sizes the image to the area's right and bottom edges, so an item area with an offset
        // still lies wholly inside the image.
        return paintToImage (area.getRight(), area.getBottom(), 1.0f, {}, [&] (juce::Graphics& g) {
            look.drawPopupMenuItem (g, area, item.separator, item.active, item.highlighted, item.ticked, item.subMenu,
                                    item.text, {}, nullptr, nullptr);
        });
    }

    /** The bounds of every pixel that is not fully transparent. */
    juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Rectangle<int> within)
    {
        // An empty rectangle is returned when no pixel has ink. The first inked pixel seeds the
        // bounds, so the union never takes in the origin.
        juce::Rectangle<int> bounds;
        bool any = false;
        for (int y = within.getY(); y < within.getBottom(); ++y)
            for (int x = within.getX(); x < within.getRight(); ++x)
                if (image.getPixelAt (x, y).getAlpha() > 0)
                {
                    const juce::Rectangle<int> p (x, y, 1, 1);
                    bounds = any ? bounds.getUnion (p) : p;
                    any = true;
                }
        return bounds;
    }

    // A minimal concrete bubble: BubbleComponent's content methods are pure virtual, and
    // drawBubble only needs the component's colours.
    struct TestBubble : juce::BubbleComponent
    {
        void getContentSize (int& w, int& h) override { w = h = 10; }
        void paintContent (juce::Graphics&, int, int) override {}
    };
}

// Every style name, and an empty or unknown one, resolves to the embedded Manrope. Names are
// grouped so that Black shares Bold's typeface and Thin shares Light's, while Medium has its own.
// An unknown name falls back to the regular typeface even when the font asks for bold.
TEST (BaseLook, EveryStyleNameDrawsTheEmbeddedFace)
{
    juce::SharedResourcePointer<VoCLAF_Base> look;

    const auto regular = look->getTypefaceForFont (juce::Font ("Regular", 12.0f, juce::Font::plain));
    ASSERT_NE (regular, nullptr);
    EXPECT_EQ (regular->getName(), "Manrope");

    for (auto name : { "Thin", "Light", "Medium", "SemiBold", "Bold", "Black", "Numb", "Arial", "" })
        EXPECT_EQ (look->getTypefaceForFont (juce::Font (name, 12.0f, juce::Font::plain))->getName(), "Manrope") << name;

    EXPECT_EQ (look->getTypefaceForFont (juce::Font ("Black", 10.0f, juce::Font::plain)),
               look->getTypefaceForFont (juce::Font ("Bold", 10.0f, juce::Font::plain)));
    EXPECT_EQ (look->getTypefaceForFont (juce::Font ("Thin", 10.0f, juce::Font::plain)),
               look->getTypefaceForFont (juce::Font ("Light", 10.0f, juce::Font::plain)));
    EXPECT_EQ (look->getTypefaceForFont (juce::Font ("NoSuchFace", 10.0f, juce::Font::bold)), regular);
    EXPECT_NE (look->getTypefaceForFont (juce::Font ("Medium", 10.0f, juce::Font::plain)), regular)
        << "each group has its own holder";

    // Installed as the default look, it also serves fonts that the framework's components ask for.
    ScopedVureLook installed;
    // A font created with no name goes through the installed default look, so this shows the
    // mapping reaches framework components too.
    EXPECT_EQ (juce::Font (14.0f).getTypefacePtr()->getName(), "Manrope");
}

// A line is first squeezed horizontally as far as the given minimum of 0.9. Only text still too
// wide after that is cut and ends in three dots.
TEST (BaseLook, GlyphTextIsSqueezedToNinetyPercentThenCut)
{
    const auto font = VoCLAF_Base::fontWithPointHeight ("Regular", 13.0f);
    EXPECT_NEAR (font.getHeightInPoints(), 13.0f, 1.0e-4f);

    const juce::String text ("Randomize all the unlocked steps of this lane now");
    const auto natural = font.getStringWidthFloat (text);

    const auto layout = [&] (float width) {
        return VoCLAF_Base::layoutFittedLine (text, font, { 0.0f, 0.0f, width, 20.0f },
                                              juce::Justification::centredLeft, 0.9f);
    };
    const auto endsWithEllipsis = [] (juce::GlyphArrangement glyphs) {
        const auto n = glyphs.getNumGlyphs();
        return n >= 3 && glyphs.getGlyph (n - 1).getCharacter() == '.' && glyphs.getGlyph (n - 2).getCharacter() == '.'
               && glyphs.getGlyph (n - 3).getCharacter() == '.';
    };

    // 300 px of text into 280 px: squeezed, every glyph kept.
    const auto squeezed = layout (natural * 280.0f / 300.0f);
    EXPECT_EQ (squeezed.getNumGlyphs(), text.length());
    EXPECT_FALSE (endsWithEllipsis (squeezed));
    EXPECT_NEAR (squeezed.getBoundingBox (0, -1, false).getRight(), natural * 280.0f / 300.0f, 1.0f);

    // Into 200 px: squeezed to 90 % and cut.
    auto cut = layout (natural * 200.0f / 300.0f);
    EXPECT_LT (cut.getNumGlyphs(), text.length());
    EXPECT_TRUE (endsWithEllipsis (cut));
    const auto firstWidth = cut.getGlyph (0).getRight() - cut.getGlyph (0).getLeft();
    const auto naturalFirst = font.getStringWidthFloat (text.substring (0, 1));
    EXPECT_NEAR (firstWidth / naturalFirst, 0.9f, 0.01f);

    // The scaled form: the height is a share of the area's, and it squeezes down to 60 %.
    const auto image = paintToImage (200, 40, 1.0f, {}, [&] (juce::Graphics& g) {
        VoCLAF_Base::drawGlyphTextScaled (g, "Wide label text", "Regular", { 0.0f, 0.0f, 200.0f, 40.0f }, 0.5f,
                                          juce::Colours::white, juce::Justification::centred, 0.05f);
    });
    const auto ink = inkBounds (image, image.getBounds());
    // A share of 0.5 of a 40 px area gives a 20-point line, whose ink is about 0.75 of that, 15
    // px, within 4 px.
    EXPECT_NEAR (ink.getHeight(), 0.5 * 40 * 0.75, 4.0) << "cap-and-descender ink of a 20-point line";
}

TEST (BaseLook, PopupMenuItemGeometry)
{
    juce::SharedResourcePointer<VoCLAF_Base> look;

    // Ticked, 100 x 35: text area from x 16 with width 48; the tick inside (68, 4, 12, 27).
    const auto ticked = paintItem (*look, { 0, 0, 100, 35 }, { "", false, true, false, true });
    const auto tick = inkBounds (ticked, ticked.getBounds());
    // Checks containment rather than exact bounds, because anti-aliased ink edges vary with the
    // glyph rendering.
    EXPECT_TRUE (juce::Rectangle<int> (68, 4, 12, 27).contains (tick)) << tick.toString();
    EXPECT_GE (tick.getWidth(), 11) << "fitted to the column's width";
    EXPECT_GT (countPixels (ticked, tick, [] (juce::Colour c) { return c.getAlpha() == 0xb2; }), 10)
        << "filled in 0xb2ffffff";

    // A sub-menu chevron in the mark column reduced by 8: inside (72, 8, 4, 19).
    const auto chevron = paintItem (*look, { 0, 0, 100, 35 }, { "", false, true, false, false, true });
    const auto chevronInk = inkBounds (chevron, chevron.getBounds());
    // Expects the chevron inside its box widened by one pixel on each side, to allow for
    // anti-aliased edges.
    EXPECT_TRUE (juce::Rectangle<int> (71, 7, 6, 21).contains (chevronInk)) << chevronInk.toString();
    EXPECT_GE (chevronInk.getWidth(), 3);

    // Ticked with a sub-menu: the chevron's box, the column reduced by 12, has no width left, so
    // only the tick shows.
    const auto both = paintItem (*look, { 0, 0, 100, 35 }, { "", false, true, false, true, true });
    // Equality with the tick-only bounds proves the chevron added no ink at all.
    EXPECT_EQ (inkBounds (both, both.getBounds()), tick);

    // Text: starts at the text area's left, in the active or the inactive colour.
    const auto text = paintItem (*look, { 0, 0, 180, 35 }, { "Menu" });
    const auto textInk = inkBounds (text, text.getBounds());
    EXPECT_GE (textInk.getX(), 16);
    EXPECT_LE (textInk.getX(), 18);
    // The text ends before the right margin, the same 16 px as on the left, plus the 20 px mark
    // column: 180 - 16 - 20 = 144.
    EXPECT_LE (textInk.getRight(), 180 - 16 - 20);
    // Anti-aliasing only lowers alpha, so the most opaque pixel gives the text colour's own alpha:
    // 0xb2 when active, 0x40 when inactive.
    const auto maxAlpha = [] (const juce::Image& image) {
        int a = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                a = juce::jmax (a, (int) image.getPixelAt (x, y).getAlpha());
        return a;
    };
    EXPECT_EQ (maxAlpha (text), 0xb2);
    EXPECT_EQ (maxAlpha (paintItem (*look, { 0, 0, 180, 35 }, { "Menu", false, false })), 0x40);

    // Highlighted: the whole item filled with 0x14dce8ff.
    const auto lit = paintItem (*look, { 0, 0, 180, 35 }, { "", false, true, true });
    EXPECT_TRUE (areaIs (lit, { 0, 0, 180, 35 }, juce::Colour (0x14dce8ff), 4)) << "translucent: channels are coarse";

    // Separator 20 high: the dark row at y 9, the light one at y 10, 5 px in from each side.
    const auto separator = paintItem (*look, { 0, 0, 100, 20 }, { {}, true });
    // A tolerance of 1 allows for rounding in translucent pixels.
    EXPECT_TRUE (areaIs (separator, { 5, 9, 90, 1 }, juce::Colour (0x33000000), 1));
    EXPECT_TRUE (areaIs (separator, { 5, 10, 90, 1 }, juce::Colour (0x40ffffff), 1));
    EXPECT_EQ (inkBounds (separator, separator.getBounds()), juce::Rectangle<int> (5, 9, 90, 2));
}

TEST (BaseLook, IdealPopupMenuItemSizes)
{
    juce::SharedResourcePointer<VoCLAF_Base> look;
    int w = 0, h = 0;

    // Long text is capped at a width of 180, and a normal item is 35 high whatever standard height
    // is passed.
    look->getIdealPopupMenuItemSize ("A very long menu item text that does not fit anywhere", false, 24, w, h);
    EXPECT_EQ (w, 180);
    EXPECT_EQ (h, 35);

    look->getIdealPopupMenuItemSize ("Short", false, 0, w, h);
    EXPECT_EQ (h, 35);
    EXPECT_GT (w, 70);
    EXPECT_LT (w, 180);

    // A separator is 50 wide. Its height follows the standard height: 12 when it is 24, and 10
    // when it is 0.
    look->getIdealPopupMenuItemSize ({}, true, 24, w, h);
    EXPECT_EQ (w, 50);
    EXPECT_EQ (h, 12);
    look->getIdealPopupMenuItemSize ({}, true, 0, w, h);
    EXPECT_EQ (h, 10);
}

TEST (BaseLook, CallOutBoxBubbleAndSheet)
{
    ScopedVureLook installed;
    auto& look = installed.look();

    // A call-out box inside a parent: fill 0xff40434a, a soft shadow under it, corner 3, no border.
    juce::Component parent;
    parent.setSize (320, 200);
    juce::Component content;
    content.setSize (120, 60);
    juce::CallOutBox box (content, { 150, 10, 20, 10 }, &parent);
    EXPECT_EQ (look.getCallOutBoxBorderSize (box), 0);
    EXPECT_FLOAT_EQ (look.getCallOutBoxCornerSize (box), 3.0f);

    const auto boxImage = paintToImage (box, 1.0f);
    const auto contentArea = content.getBounds();
    EXPECT_TRUE (pixelIs (boxImage, contentArea.getCentreX(), contentArea.getCentreY(), juce::Colour (0xff40434a)));
    int bottom = contentArea.getCentreY();
    // Walks down from the content centre while the fill colour holds, to find the box's lower
    // edge. The pixel two below it must be shadow.
    while (boxImage.getPixelAt (contentArea.getCentreX(), bottom + 1) == juce::Colour (0xff40434a))
        ++bottom;
    const auto shadowPixel = boxImage.getPixelAt (contentArea.getCentreX(), bottom + 2);
    EXPECT_GT (shadowPixel.getAlpha(), 0) << "the shadow shows below the box";
    EXPECT_LE (shadowPixel.getAlpha(), 0x33);
    // The 3 px rounded corner leaves the image's top-left pixel unpainted.
    EXPECT_TRUE (pixelIs (boxImage, 0, 0, juce::Colours::transparentBlack)) << "rounded corner";

    // A bubble: body (10, 10, 100, 30), tip at (60, 55); filled and outlined in its own colours.
    TestBubble bubble;
    bubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xff202226));
    bubble.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xffd9d9d9));
    const auto bubbleImage = paintToImage (120, 60, 1.0f, {}, [&] (juce::Graphics& g) {
        look.drawBubble (g, bubble, { 60.0f, 55.0f }, { 10.0f, 10.0f, 100.0f, 30.0f });
    });
    EXPECT_TRUE (pixelIs (bubbleImage, 60, 25, juce::Colour (0xff202226)));
    EXPECT_GT (bubbleImage.getPixelAt (60, 50).getAlpha(), 0) << "the arrow reaches down to the tip";
    // Looks for light pixels along the body's top edge, y 9 to 10, where the outline colour is
    // drawn.
    EXPECT_GT (countPixels (bubbleImage, { 10, 9, 100, 2 }, [] (juce::Colour c) { return c.getRed() > 0x80; }), 80)
        << "outlined along the top";

    // The sheet: the menu at 1x and 2x, the box and the bubble.
    ContactSheet sheet ("base-look", 4);
    sheet.add ("popup menu 1x", paintMenu (look, 1.0f));
    sheet.add ("popup menu 2x", paintMenu (look, 2.0f));
    sheet.add ("call-out box", boxImage);
    sheet.add ("bubble", bubbleImage);
    // Three rows of rising length in a 120 px row, to show the text fitting, then squeezed, then
    // cut.
    sheet.add ("glyph text: fits, squeezed, cut", paintToImage (200, 60, 1.0f, juce::Colour (0xff27282c), [] (juce::Graphics& g) {
                   const juce::Rectangle<float> row (4.0f, 0.0f, 120.0f, 20.0f);
                   VoCLAF_Base::drawGlyphText (g, "Velocity 100", "Regular", row, juce::Colours::white,
                                               juce::Justification::centredLeft, 13.0f);
                   VoCLAF_Base::drawGlyphText (g, "Adjust the velocity now", "Regular", row.translated (0, 20),
                                               juce::Colours::white, juce::Justification::centredLeft, 13.0f);
                   VoCLAF_Base::drawGlyphText (g, "Adjust the velocity of every step", "Regular",
                                               row.translated (0, 40), juce::Colours::white,
                                               juce::Justification::centredLeft, 13.0f);
               }));
    EXPECT_TRUE (sheet.write().existsAsFile());

    EXPECT_TRUE (matchesGolden (paintMenu (look, 1.0f), "popup-menu"));
    EXPECT_TRUE (matchesGolden (boxImage, "call-out-box"));
    EXPECT_TRUE (matchesGolden (bubbleImage, "bubble"));
}
