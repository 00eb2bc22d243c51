#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstring>

/** The component properties by which controls and panels hand drawing options and animation
    state to the looks that draw them. Writers set them with getProperties().set(); the looks read
    them at paint time with the readers below, which take the default when a property is absent.

    Numbers are read through their text form, so "0.5" works like 0.5 and any other text reads 0;
    colours are eight hex digits AARRGGBB without prefix ("ff27282c").
*/
namespace StyleProperties
{
    /** Hover or play-highlight strength 0..1 of an animated control (double, default 0). */
    inline const juce::Identifier fade { "fade" };
    /** Current background colour of a step control (hex text, default "0": transparent). */
    inline const juce::Identifier bgc { "bgc" };
    /** The mouse is over this step bar (int 0 or 1). */
    inline const juce::Identifier mouseover { "mouseover" };
    /** A mouse button is held on this step bar (int 0 or 1). */
    inline const juce::Identifier mousedown { "mousedown" };
    /** 1 marks the steps of the gate lane. */
    inline const juce::Identifier isgate { "isgate" };
    /** Position of the control in its row: step 0..15, direction choice 0..5, pattern number. */
    inline const juce::Identifier index { "index" };
    /** Which global control a value box shows (default -1). */
    inline const juce::Identifier prmid { "prmid" };
    /** The lane a direction pop-up belongs to (default -1). */
    inline const juce::Identifier prmindex { "prmindex" };
    /** 1: a scale note button draws its note name over its circle. */
    inline const juce::Identifier istext { "istext" };
    /** Text height as a fraction of the control's height (default per look). */
    inline const juce::Identifier fontsize { "fontsize" };
    /** Typeface style name (default "Regular"). */
    inline const juce::Identifier fontface { "fontface" };
    /** Typeface style name of the second label style (default "Regular"). */
    inline const juce::Identifier font { "font" };
    /** Height of the text box of the second label style (default 12). */
    inline const juce::Identifier size { "size" };
    /** 1: the top-bar button draws its icon instead of its text. */
    inline const juce::Identifier svg { "svg" };
    /** Corner size of a button's rounded background (default 2). */
    inline const juce::Identifier cornerfactor { "cornerfactor" };

    inline juce::String readString (const juce::Component& c, const juce::Identifier& name, const juce::String& fallback)
    {
        if (const auto* v = c.getProperties().getVarPointer (name))
            return v->toString();
        return fallback;
    }

    /** A number read through its text form. Printing a double is slow and the animated controls
        write the same few fade values over and over, on every tick of every fade, so the last
        results for doubles are kept (message thread only, like all painting). */
    inline double numberThroughText (const juce::var& value)
    {
        if (value.isInt() || value.isBool())
            return (double) (int) value; // the text of a whole number reads back as that number

        if (! value.isDouble())
            return value.toString().getDoubleValue();

        struct Entry
        {
            double written = 0.0, read = 0.0;
            bool used = false;
        };

        static std::array<Entry, 32> recent;
        static size_t next = 0;
        const auto written = (double) value;

        for (const auto& e : recent)
            if (e.used && std::memcmp (&e.written, &written, sizeof (double)) == 0)
                return e.read;

        auto& e = recent[next];
        next = (next + 1) % recent.size();
        e = { written, value.toString().getDoubleValue(), true };
        return e.read;
    }

    inline double readDouble (const juce::Component& c, const juce::Identifier& name, double fallback)
    {
        if (const auto* v = c.getProperties().getVarPointer (name))
            return numberThroughText (*v);
        return fallback;
    }

    inline int readInt (const juce::Component& c, const juce::Identifier& name, int fallback)
    {
        if (const auto* v = c.getProperties().getVarPointer (name))
            return v->isInt() || v->isBool() ? (int) *v : v->toString().getIntValue();
        return fallback;
    }

    /** A colour property; "0" (and anything that is not hex) reads as transparent. */
    inline juce::Colour readColour (const juce::Component& c, const juce::Identifier& name, const juce::String& fallback = "0")
    {
        return juce::Colour::fromString (readString (c, name, fallback));
    }

    /** How a colour is stored in a property: Colour::toString, "ff303135". */
    inline juce::var colourText (juce::Colour colour)
    {
        return colour.toString();
    }
}
