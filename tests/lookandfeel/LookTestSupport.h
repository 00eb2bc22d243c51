#pragma once

// Helpers shared by the tests of the control looks: a component with a shared look installed, the
// ink of a picture, picture comparison, and strips of states for golden images.

#include "gui/GuiBench.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace LookTests
{
    /** The background of the contact sheets of the looks. */
    inline const juce::Colour sheetBackground (0xff1d1e22);

    /** A control of type Control with the shared Look installed, released before the look. */
    template <class Look, class Control>
    struct Looked
    {
        juce::SharedResourcePointer<Look> look;
        Control control;

        explicit Looked (int width = 60, int height = 30)
        {
            control.setLookAndFeel (&look.get());
            control.setSize (width, height);
        }

        ~Looked() { control.setLookAndFeel (nullptr); }

        Control* operator->() { return &control; }
        Control& operator*() { return control; }

        juce::Image paint (float scale = 1.0f, juce::Colour background = juce::Colours::transparentBlack)
        {
            return GuiBench::paintToImage (control, scale, background);
        }
    };

    /** The bounds of every pixel whose alpha reaches minimumAlpha; empty when there is none. */
    inline juce::Rectangle<int> inkBounds (const juce::Image& image, int minimumAlpha = 1)
    {
        int left = image.getWidth(), top = image.getHeight(), right = -1, bottom = -1;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt (x, y).getAlpha() >= minimumAlpha)
                {
                    left = juce::jmin (left, x);
                    right = juce::jmax (right, x);
                    top = juce::jmin (top, y);
                    bottom = juce::jmax (bottom, y);
                }
        return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1);
    }

    /** The two pictures are the same size and agree in every channel within the tolerance. */
    inline ::testing::AssertionResult sameImage (const juce::Image& actual, const juce::Image& expected, int tolerance = 0)
    {
        if (actual.getBounds() != expected.getBounds())
            return ::testing::AssertionFailure() << "sizes differ";

        int differing = 0;
        juce::Point<int> first;
        for (int y = 0; y < actual.getHeight(); ++y)
            for (int x = 0; x < actual.getWidth(); ++x)
                if (! GuiBench::coloursClose (actual.getPixelAt (x, y), expected.getPixelAt (x, y), tolerance))
                    if (differing++ == 0)
                        first = { x, y };

        if (differing == 0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << differing << " pixels differ, the first at " << first.toString() << ": "
                                             << actual.getPixelAt (first.x, first.y).toString() << " instead of "
                                             << expected.getPixelAt (first.x, first.y).toString();
    }

    /** A picture drawn with the function into a transparent image of the given size. */
    inline juce::Image drawn (int width, int height, const std::function<void (juce::Graphics&)>& paint, float scale = 1.0f)
    {
        return GuiBench::paintToImage (width, height, scale, juce::Colours::transparentBlack, paint);
    }

    /** Pictures side by side, 4 pixels apart, on the background: one golden image of several states. */
    inline juce::Image strip (const juce::Array<juce::Image>& images, juce::Colour background)
    {
        int width = 4, height = 0;
        for (auto& image : images)
        {
            width += image.getWidth() + 4;
            height = juce::jmax (height, image.getHeight());
        }

        juce::Image result (juce::Image::ARGB, width, height + 8, true, juce::SoftwareImageType());
        juce::Graphics g (result);
        g.fillAll (background);
        int x = 4;
        for (auto& image : images)
        {
            g.drawImageAt (image, x, 4);
            x += image.getWidth() + 4;
        }
        return result;
    }
}

namespace LookTests
{
    /** The four button colours the panels set, distinct enough to tell apart in a picture. */
    struct LookedColours
    {
        juce::Colour off { 0xff2a2c31 }, on { 0xfff6c481 }, textOff { 0xffc8c8c8 }, textOn { 0xff1a1b1e };
    };

    /** The colours a LookedButton has unless given others. */
    inline const LookedColours buttonColours;

    inline constexpr auto normal = juce::Button::buttonNormal;
    inline constexpr auto over = juce::Button::buttonOver;
    inline constexpr auto down = juce::Button::buttonDown;

    /** A text button with a shared look, its four colours set and a text. */
    template <class Look>
    struct LookedButton : Looked<Look, juce::TextButton>
    {
        LookedButton (const juce::String& text, int width, int height, LookedColours c = {})
            : Looked<Look, juce::TextButton> (width, height), colours (c)
        {
            auto& b = this->control;
            b.setButtonText (text);
            b.setColour (juce::TextButton::buttonColourId, c.off);
            b.setColour (juce::TextButton::buttonOnColourId, c.on);
            b.setColour (juce::TextButton::textColourOffId, c.textOff);
            b.setColour (juce::TextButton::textColourOnId, c.textOn);
        }

        /** Toggle state, and what the mouse does: normal, over (highlighted) or down (pressed). */
        LookedButton& set (bool toggled, juce::Button::ButtonState mouse = juce::Button::buttonNormal, bool enabled = true)
        {
            auto& b = this->control;
            b.setEnabled (enabled);
            b.setToggleState (toggled, juce::dontSendNotification);
            b.setState (mouse);
            return *this;
        }

        LookedColours colours;
    };

    /** One-line text as the looks draw it, 13-point "Regular" unless given. */
    inline void text13 (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area, juce::Colour colour,
                        juce::Justification j = juce::Justification::centred)
    {
        VoCLAF_Base::drawGlyphText (g, text, "Regular", area, colour, j, 13.0f);
    }
}
