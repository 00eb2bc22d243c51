// The stored icons of the control looks: each decodes whole, fills or strokes the box it is fitted
// into, and draws nothing in a box without area.

#include "LookTestSupport.h"
#include "lookandfeel/IconDrawing.h"

#include <gtest/gtest.h>

namespace
{
    void draw (juce::Graphics& g, const NamedIcon& icon, juce::Rectangle<float> box)
    {
        if (icon.stroked)
            IconDrawing::stroke (g, *icon.icon, box, juce::Colours::white,
                                 juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        else
            IconDrawing::fill (g, *icon.icon, box, juce::Colours::white);
    }
}

TEST (IconPaths, EveryIconDecodesWholeWithItsFilledOutlinesClosed)
{
    for (auto& icon : IconPaths::allIcons)
    {
        SCOPED_TRACE (icon.name);
        ASSERT_GT (icon.icon->size, 2u);
        EXPECT_EQ (icon.icon->data[icon.icon->size - 1], 'e') << "the stream ends with its end mark";

        const auto path = IconDrawing::decode (*icon.icon);
        EXPECT_FALSE (path.isEmpty());
        EXPECT_FALSE (path.getBounds().isEmpty());

        if (icon.stroked)
            continue;

        // A filled outline left open would be closed by the filler anyway, but an open one here
        // means a design came out of the generator unfinished.
        bool open = false;
        for (juce::Path::Iterator it (path); it.next();)
        {
            if (it.elementType == juce::Path::Iterator::startNewSubPath && open)
                ADD_FAILURE() << "a sub-path is left open";
            open = it.elementType != juce::Path::Iterator::closePath;
        }
        EXPECT_FALSE (open) << "the last sub-path is left open";
    }
}

TEST (IconPaths, EveryIconFitsItsBoxWithItsProportionsKept)
{
    const juce::Rectangle<float> box (10.0f, 10.0f, 40.0f, 30.0f);

    for (auto& icon : IconPaths::allIcons)
    {
        SCOPED_TRACE (icon.name);
        juce::Image image (juce::Image::ARGB, 60, 50, true, juce::SoftwareImageType());
        {
            juce::Graphics g (image);
            draw (g, icon, box);
        }

        const auto ink = LookTests::inkBounds (image, 64).toFloat();
        const auto bounds = IconDrawing::decode (*icon.icon).getBounds();
        const auto scale = juce::jmin (box.getWidth() / bounds.getWidth(), box.getHeight() / bounds.getHeight());
        const auto expected = juce::Rectangle<float> (bounds.getWidth() * scale, bounds.getHeight() * scale)
                                  .withCentre (box.getCentre());

        // A stroke of width 1 reaches half a pixel beyond its line, anti-aliasing another pixel.
        const auto slack = icon.stroked ? 1.6f : 1.1f;
        EXPECT_NEAR (ink.getX(), expected.getX(), slack);
        EXPECT_NEAR (ink.getRight(), expected.getRight(), slack);
        EXPECT_NEAR (ink.getY(), expected.getY(), slack);
        EXPECT_NEAR (ink.getBottom(), expected.getBottom(), slack);
    }
}

TEST (IconDrawing, AnIconInABoxWithoutAreaDrawsNothing)
{
    // Fitted with JUCE's rule into such a box, these would draw at their stored coordinates,
    // which lie inside this image.
    for (auto box : { juce::Rectangle<float> (5.0f, 5.0f, 0.0f, 12.0f), juce::Rectangle<float> (5.0f, 5.0f, 12.0f, 0.0f),
                      juce::Rectangle<float> (5.0f, 5.0f, -3.0f, 12.0f) })
        for (auto& icon : IconPaths::allIcons)
        {
            juce::Image image (juce::Image::ARGB, 40, 40, true, juce::SoftwareImageType());
            {
                juce::Graphics g (image);
                draw (g, icon, box);
            }
            EXPECT_TRUE (LookTests::inkBounds (image).isEmpty()) << icon.name << " in " << box.toString();
        }

    const auto dots = IconDrawing::decode (IconPaths::threeDots);
    EXPECT_TRUE (IconDrawing::stretchedOnto (dots, { 3.0f, 3.0f, 0.0f, 14.0f }).isEmpty());
}

TEST (IconDrawing, StretchingMapsTheIconsBoundsOntoTheBox)
{
    const auto dots = IconDrawing::stretchedOnto (IconDrawing::decode (IconPaths::threeDots), { 18.5f, 3.0f, 3.0f, 14.0f });
    const auto b = dots.getBounds();
    EXPECT_NEAR (b.getX(), 18.5f, 1.0e-4f);
    EXPECT_NEAR (b.getY(), 3.0f, 1.0e-4f);
    EXPECT_NEAR (b.getWidth(), 3.0f, 1.0e-4f);
    EXPECT_NEAR (b.getHeight(), 14.0f, 1.0e-4f);
}
