#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** What the button looks read from a button, and the shapes more than one of them draws. */
namespace ButtonLookParts
{
    /** The mouse is held down on the button. */
    inline bool isPressed (const juce::Button& b)
    {
        return b.getState() == juce::Button::buttonDown;
    }

    /** Toggled on or pressed: the "on" of most looks. */
    inline bool isOn (const juce::Button& b)
    {
        return b.getToggleState() || isPressed (b);
    }

    /** The colour of an id: the button's own when its panel set one, else its look's. */
    inline juce::Colour colour (const juce::Button& b, int colourId)
    {
        return b.findColour (colourId);
    }

    inline juce::Rectangle<float> boundsOf (const juce::Component& c)
    {
        return c.getLocalBounds().toFloat();
    }

    /** A rounded rectangle whose corners stay square where the button is connected to a neighbour
        on either side that meets there. */
    inline juce::Path connectedRoundedRectangle (const juce::Button& b, juce::Rectangle<float> r, float cornerSize)
    {
        const auto left = b.isConnectedOnLeft(), right = b.isConnectedOnRight();
        const auto top = b.isConnectedOnTop(), bottom = b.isConnectedOnBottom();

        juce::Path p;
        p.addRoundedRectangle (r.getX(), r.getY(), r.getWidth(), r.getHeight(), cornerSize, cornerSize,
                               ! (left || top), ! (right || top), ! (left || bottom), ! (right || bottom));
        return p;
    }

    /** A copy of the path scaled by the factor about the point. */
    inline juce::Path scaledAbout (juce::Path p, float factor, juce::Point<float> centre)
    {
        p.applyTransform (juce::AffineTransform::scale (factor, factor, centre.x, centre.y));
        return p;
    }
}
