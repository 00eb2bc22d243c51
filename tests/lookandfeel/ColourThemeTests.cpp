/*
 * Checks the shared colour theme's fixed values, the lane colour it gives each row id, that two
 * holders of the theme reach one instance, and how the style property readers turn values stored
 * on a component into numbers and colours. Each test makes its own holder or component, so no test
 * depends on the order the others run in.
 */
#include "lookandfeel/MirkSeq_ColorTheme.h"
#include "lookandfeel/StyleProperties.h"

#include <gtest/gtest.h>

TEST (ColourTheme, ValuesAndLockOffColour)
{
    juce::SharedResourcePointer<MirkSeq_ColorTheme> theme;

    EXPECT_EQ (theme->panelColour, juce::Colour (0xff121212));
    EXPECT_EQ (theme->fadeRate, 45);
    // Integer division drops the fraction. 1000 / 45 is 22.2, so the timer interval is 22, not 23.
    EXPECT_EQ (1000 / theme->fadeRate, 22) << "the fade timer interval in whole milliseconds";

    // 0xff3d4147 brightened by 0.1: 255 - (255 - c) / 1.1, truncated; alpha 0.45 rounds to 0x73.
    const auto brighten = [] (int c) { return (juce::uint32) (255.0 - (255 - c) / 1.1); };
    // Worked for the red channel: 255 - (255 - 61) / 1.1 = 255 - 176.4 = 78.6, which truncates to
    // 78, or 0x4e. Pinning the packed value separately from the theme check tells a change to this
    // formula apart from a change to the theme.
    const auto expected = (0x73u << 24) | (brighten (0x3d) << 16) | (brighten (0x41) << 8) | brighten (0x47);
    EXPECT_EQ (expected, 0x734e5257u);
    EXPECT_EQ (theme->lockOffColour.getARGB(), 0x734e5257u);
}

TEST (ColourTheme, LaneColourRuleByRowId)
{
    juce::SharedResourcePointer<MirkSeq_ColorTheme> theme;

    const struct
    {
        int rowId;
        juce::uint32 colour;
    } cases[] = {
        { 0, 0xffedaf91 },
        { 1, 0xffffe484 },
        { 2, 0xfff6c481 },
        { 3, 0xffffafe4 },
        { 4, 0xfff6c481 },
        { 5, 0xffffafe4 },
        { 6, 0xfff6c481 },
        { 7, 0xfff6c481 },
        { 8, 0xffffafe4 },
        { 9, 0xffffe484 },
        { 10, 0xffffe484 },
        { 11, 0xffffe484 },
        { 12, 0xffffafe4 },
        { 13, 0xffffafe4 },
        { -1, 0xffffafe4 },
        { 14, 0xffffafe4 },
        { 1000, 0xffffafe4 },
    };

    // Ids outside the listed rows, here -1, 14 and 1000, are expected to get the same colour as
    // rows 3, 5, 8, 12 and 13.
    for (const auto& c : cases)
        EXPECT_EQ (LaneColourRule (*theme, c.rowId).getARGB(), c.colour) << "RowId " << c.rowId;
}

TEST (ColourTheme, OneSharedInstanceWhileHeld)
{
    juce::SharedResourcePointer<MirkSeq_ColorTheme> first;
    juce::SharedResourcePointer<MirkSeq_ColorTheme> second;
    // Both pointers are alive at the same time, so they must hold the same object rather than two
    // copies.
    EXPECT_EQ (&first.get(), &second.get());
}

TEST (StyleProperties, NumbersAreReadThroughTheirText)
{
    juce::Component c;
    EXPECT_EQ (StyleProperties::readDouble (c, StyleProperties::fade, 0.0), 0.0) << "absent: the default";
    EXPECT_EQ (StyleProperties::readInt (c, StyleProperties::prmid, -1), -1);

    c.getProperties().set (StyleProperties::fade, "0.5");
    EXPECT_EQ (StyleProperties::readDouble (c, StyleProperties::fade, 0.0), 0.5);
    c.getProperties().set (StyleProperties::isgate, true);
    EXPECT_EQ (StyleProperties::readInt (c, StyleProperties::isgate, 0), 1) << "a bool true reads 1";
    c.getProperties().set (StyleProperties::isgate, "gate");
    EXPECT_EQ (StyleProperties::readInt (c, StyleProperties::isgate, 0), 0) << "other text reads 0";

    // Numbers of every kind read exactly as their text reads, however often they are read (the
    // readers remember recent doubles).
    const juce::var numbers[] = { 0.9f, 0.1f, 1.0 - 0.99999988f, 0.99999988f, 1.0 / 3.0, 1.0e-7, 1.0e21, -0.0, -2.5, 7, -3, true, false,
                                  juce::int64 (1) << 40, "0.25", "12abc" };

    // Three rounds send the same values through the readers again, so a remembered result must
    // equal a fresh one.
    for (int round = 0; round < 3; ++round)
    {
        for (const auto& v : numbers)
        {
            c.getProperties().set (StyleProperties::fade, v);
            EXPECT_EQ (StyleProperties::readDouble (c, StyleProperties::fade, 9.0), v.toString().getDoubleValue()) << v.toString();
            // The var's text for true is "1", so readInt gives 1 for it. "12abc" reads as its
            // leading digits, 12, as getIntValue would read it.
            EXPECT_EQ (StyleProperties::readInt (c, StyleProperties::fade, 9), v.toString().getIntValue()) << v.toString();
        }
    }

    EXPECT_TRUE (StyleProperties::readColour (c, StyleProperties::bgc).isTransparent()) << "absent: transparent";
    c.getProperties().set (StyleProperties::bgc, "ff303135");
    EXPECT_EQ (StyleProperties::readColour (c, StyleProperties::bgc), juce::Colour (0xff303135));
    // The text is eight hex digits with alpha first, the same form the bgc value set above is read
    // from.
    EXPECT_EQ (StyleProperties::colourText (juce::Colour (0xff27282c)).toString(), "ff27282c");
}
